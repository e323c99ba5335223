// The home screen's line about what a jump of the clock skipped.
#include <gtest/gtest.h>

#include "platform/host/missed_events.h"

namespace {

// All happenings share one day, so only the HH:MM given here can show up in the summary.
platform::Happening At(const std::string& hhmm, const std::string& what) {
    return {"2007-05-10T" + hhmm + ":00.000", what, "", {}};
}

TEST(MissedSummaryTest, AlarmsComeFirstThenActionsThenChimesEachWithItsFirstTime) {
    struct Case {
        std::vector<platform::Happening> missed;
        std::u16string line;
    };
    // The third case starts with a chime at 06:30, yet chimes are told last: the groups have a
    // fixed order, and each shows its own earliest time. Nothing missed gives an empty line.
    const Case cases[] = {
        {{At("07:00", "alarm")}, u"错过 1 个闹钟 (07:00)"},
        {{At("07:00", "chime"), At("07:30", "chime"), At("08:00", "chime")},
         u"错过 3 次报时 (07:00)"},
        {{At("06:30", "chime"), At("07:00", "alarm"), At("07:00", "chime"), At("07:15", "radio"),
          At("07:20", "alarm")},
         u"错过 2 个闹钟 (07:00)，1 项操作 (07:15)，2 次报时 (06:30)"},
        {{}, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::MissedSummary(c.missed), c.line);
}

}  // namespace
