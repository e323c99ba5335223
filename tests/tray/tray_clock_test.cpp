// The clock in the title bar, seen from outside: the `tray` events of scripted runs, with the
// icons as rows of '#' (opaque) and '.' (see-through).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "scheduler/scheduled_run.h"

namespace {

using scheduler_testing::Events;
using scheduler_testing::Only;
using scheduler_testing::ScheduledRun;
using scheduler_testing::TimeOf;
using Rows = std::vector<std::string>;

const char kProgramFolder[] = "fs/Program Files/鸣钟精灵";

// 2007-05-15 is a Tuesday.
const char kTuesday0904[] = "2007-05-15T09:04:58";

// The built-in 16-pixel strips at 09:05 on a Tuesday: 0 and 9 at x 0 and 7, the colon at 14;
// 0 and 5 at x 0 and 7, the weekday 2 at (14, 9). Rows 0, 1, 14 and 15 stay see-through.
const Rows kHour0905 = {
    "................", "................", ".####...####....", "######.######...",
    "##..##.##..##...", "##..##.##..##.##", "##..##.##..##.##", "##..##.######...",
    "##..##.######...", "##..##.....##.##", "##..##.....##.##", "##..##.....##...",
    "######.######...", ".####...####....", "................", "................",
};
const Rows kMinute0905Tuesday = {
    "................", "................", ".####...####....", "######.######...",
    "##..##.##.......", "##..##.##.......", "##..##.##.......", "##..##.######...",
    "##..##.######...", "##..##.....##.##", "##..##.....##..#", "##..##.....##.##",
    "######.######.#.", ".####...####..##", "................", "................",
};

// The last icon each id showed in a run, and how often each id changed.
struct TrayShown {
    Rows hour;
    Rows minute;
    int hourChanges = 0;
    int minuteChanges = 0;
};

char& At(Rows& rows, int x, int y) {
    return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

const std::string& Row(const Rows& rows, int y) { return rows[static_cast<std::size_t>(y)]; }

Rows RowsOf(const nlohmann::json& event) { return event.value("rows", Rows()); }

TrayShown Shown(const Events& events) {
    TrayShown shown;
    for (const auto& e : Only(events, "tray")) {
        const int id = e.value("id", 0);
        const std::string action = e.value("action", "");
        if (action == "delete") continue;
        (id == 1 ? shown.hour : shown.minute) = RowsOf(e);
        ++(id == 1 ? shown.hourChanges : shown.minuteChanges);
    }
    return shown;
}

// The minute of day, "HH:MM", of each tray event of one id and action.
std::vector<std::string> Minutes(const Events& events, int id, const std::string& action) {
    std::vector<std::string> minutes;
    for (const auto& e : Only(events, "tray")) {
        if (e.value("id", 0) == id && e.value("action", "") == action)
            minutes.push_back(TimeOf(e).substr(0, 5));
    }
    return minutes;
}

// A file beside the program, as a user copies it there.
void PutProgramFile(const ScheduledRun& run, const std::string& name, const std::string& bytes) {
    std::ofstream(run.device() / kProgramFolder / name, std::ios::binary | std::ios::trunc)
        << bytes;
}

void Put16(std::string& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// A strip as a BMP file of 24 or 8 bits per pixel (two grey levels), stored top-down or
// bottom-up; white where `white` says so.
std::string StripBmp(int width, int height, int bpp, bool topDown,
                     const std::function<bool(int, int)>& white) {
    const int stride = ((width * bpp / 8) + 3) & ~3;
    const int palette = bpp == 8 ? 2 : 0;
    const auto offset = static_cast<std::size_t>(14 + 40 + 4 * palette);
    std::string b(offset + static_cast<std::size_t>(stride * height), '\0');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        Put16(b, at, v & 0xFFFF);
        Put16(b, at + 2, v >> 16);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, static_cast<std::uint32_t>(offset));
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(topDown ? -height : height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<std::uint32_t>(bpp));
    put32(46, static_cast<std::uint32_t>(palette));
    if (palette != 0) put32(58, 0x00FFFFFF);  // index 0 black, index 1 white
    for (int y = 0; y < height; ++y) {
        const std::size_t line = offset + static_cast<std::size_t>(topDown ? y : height - 1 - y) *
                                              static_cast<std::size_t>(stride);
        for (int x = 0; x < width; ++x) {
            if (!white(x, y)) continue;
            if (bpp == 8) {
                b[line + static_cast<std::size_t>(x)] = 1;
            } else {
                for (int c = 0; c < 3; ++c) b[line + static_cast<std::size_t>(3 * x + c)] = '\xFF';
            }
        }
    }
    return b;
}

// A strip whose every cell can be told apart: digit k is white on row k + 1 and on its own
// column k % 6, the colon cell is white on its last row.
bool MarkedCell(int x, int y, int height) {
    if (x >= 60) return y == height - 1;
    const int k = x / 6;
    return y == k + 1 || x % 6 == k % 6;
}

// The hour icon at 09 cut from a marked strip of `height` rows: cells at x 0, 7 and 14, the
// strip's row r at icon row r + (16 - height) / 2.
Rows MarkedHour09(int height) {
    Rows rows(16, std::string(16, '.'));
    const int top = (16 - height) / 2;
    for (int y = 0; y < 16; ++y) {
        const int r = y - top;
        if (r < 0 || r >= height) continue;
        for (int x = 0; x < 6; ++x) {
            if (MarkedCell(0 * 6 + x, r, height)) At(rows, x, y) = '#';
            if (MarkedCell(9 * 6 + x, r, height)) At(rows, 7 + x, y) = '#';
        }
        for (int x = 0; x < 2; ++x) {
            if (MarkedCell(60 + x, r, height)) At(rows, 14 + x, y) = '#';
        }
    }
    return rows;
}

TEST(TrayClockTest, AtNineOhFiveOnATuesdayTheIconsShowTheDigitsColonAndWeekdayInTheirPlaces) {
    ScheduledRun run;
    run.SetDword("TrayWeekIcon", 1);
    const Events events = run.Run("wait 5s\n", {"--clock", kTuesday0904});
    const TrayShown shown = Shown(events);
    EXPECT_EQ(shown.hour, kHour0905);
    EXPECT_EQ(shown.minute, kMinute0905Tuesday);
    // Added at the main window's start, hour first; the first tick draws both anew.
    EXPECT_EQ(Minutes(events, 1, "add"), std::vector<std::string>({"09:04"}));
    EXPECT_EQ(Minutes(events, 2, "add"), std::vector<std::string>({"09:04"}));
}

TEST(TrayClockTest, TheWeekdayMarkShowsTheDayAndSundayAsSeven) {
    struct Case {
        const char* clock;
        Rows mark;  // the minute icon's columns 14 and 15, rows 9 to 13
    };
    const Case cases[] = {
        {"2007-05-15T09:04:58", {"##", ".#", "##", "#.", "##"}},  // Tuesday: 2
        {"2007-05-19T09:04:58", {"##", "#.", "##", "##", "##"}},  // Saturday: 6
        {"2007-05-20T09:04:58", {"##", ".#", ".#", ".#", ".#"}},  // Sunday: 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        ScheduledRun run;
        run.SetDword("TrayWeekIcon", 1);
        const Rows minute = Shown(run.Run("wait 5s\n", {"--clock", c.clock})).minute;
        ASSERT_EQ(minute.size(), 16u);
        Rows mark;
        for (int y = 9; y <= 13; ++y) mark.push_back(Row(minute, y).substr(14, 2));
        EXPECT_EQ(mark, c.mark);
    }
}

TEST(TrayClockTest, TheMinuteIconIsRebuiltOnceAMinuteAndTheHourIconOnceAnHour) {
    ScheduledRun run;
    const Events events = run.Run("wait 3m\n", {"--clock", "2007-05-15T10:58:30"});
    EXPECT_EQ(Minutes(events, 1, "modify"), std::vector<std::string>({"10:58", "11:00"}));
    EXPECT_EQ(Minutes(events, 2, "modify"),
              std::vector<std::string>({"10:58", "10:59", "11:00", "11:01"}));
}

TEST(TrayClockTest, AtMidnightTheMinuteIconTakesTheNewWeekday) {
    ScheduledRun run;
    run.SetDword("TrayWeekIcon", 1);
    const Events events = run.Run("wait 1m\n", {"--clock", "2007-05-19T23:59:30"});
    const Rows minute = Shown(events).minute;
    ASSERT_EQ(minute.size(), 16u);
    EXPECT_EQ(minute[10].substr(14, 2), ".#");  // Sunday's 7, no longer Saturday's 6
    EXPECT_EQ(Minutes(events, 2, "modify").back(), "00:00");
}

TEST(TrayClockTest, WithTheOptionOffNoIconIsShownAndTicksBuildNone) {
    ScheduledRun run;
    run.SetDword("TrayIcon", 0);
    const Events events = run.Run("wait 2m\n", {"--clock", kTuesday0904});
    EXPECT_TRUE(Only(events, "tray").empty());
}

TEST(TrayClockTest, ExitDeletesBothIconsHourFirst) {
    ScheduledRun run;
    // "退出" is the menu's last entry.
    const Events events =
        run.Run("wait 3s\nkey softright\nwait 200ms\nkey up\nkey action\nwait 2s\n",
                {"--clock", kTuesday0904});
    std::vector<int> deleted;
    for (const auto& e : Only(events, "tray"))
        if (e.value("action", "") == "delete") deleted.push_back(e.value("id", 0));
    EXPECT_EQ(deleted, std::vector<int>({1, 2}));
}

TEST(TrayClockTest, TheIconSizeFollowsTheModelAndOlderSystemsDrawSixteenPixels) {
    struct Case {
        const char* os;
        std::size_t side;
        std::string row4;  // the hour icon at 09 on a row of both digits' sides and the colon
    };
    const Case cases[] = {
        {"5.2", 22, "##.....##.##.....##.##"},
        {"4.21", 16, "##..##.##..##.##"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.os);
        ScheduledRun run;
        std::ifstream in(run.device() / "device.toml");
        std::stringstream model;
        model << in.rdbuf();
        run.SetModel(
            std::regex_replace(model.str(), std::regex("small_icon = 16"), "small_icon = 22"));
        const Rows hour = Shown(run.Run("wait 1s\n", {"--clock", kTuesday0904, "--os", c.os})).hour;
        ASSERT_EQ(hour.size(), c.side);
        for (const std::string& row : hour) EXPECT_EQ(row.size(), c.side);
        EXPECT_EQ(Row(hour, c.side == 22 ? 7 : 5), c.row4);
    }
}

TEST(TrayClockTest, AUsersDigitStripIsCutIntoItsOwnCellsWhateverItsEncodingAndHeight) {
    struct Case {
        const char* name;
        int height;
        int bpp;
        bool topDown;
    };
    const Case cases[] = {
        {"24 bits, top-down", 12, 24, true},
        {"8 bits, bottom-up", 12, 8, false},
        // Centred at y = -2: the strip's top and bottom two rows fall outside the icon.
        {"20 rows", 20, 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduledRun run;
        const int height = c.height;
        PutProgramFile(run, "Time16.bmp",
                       StripBmp(62, height, c.bpp, c.topDown,
                                [height](int x, int y) { return MarkedCell(x, y, height); }));
        const Rows hour = Shown(run.Run("wait 1s\n", {"--clock", kTuesday0904})).hour;
        EXPECT_EQ(hour, MarkedHour09(height));
    }
}

TEST(TrayClockTest, AStripFileThatGivesNoBitmapLeavesTheBuiltInStrip) {
    std::string truncated = StripBmp(62, 12, 24, false, [](int, int) { return true; });
    truncated.resize(truncated.size() / 2);
    std::string huge = StripBmp(1, 1, 24, false, [](int, int) { return true; });
    huge[18] = '\x10';  // 10000 x 10000 pixels, and no more data
    huge[19] = '\x27';
    huge[22] = '\x10';
    huge[23] = '\x27';
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"truncated", truncated},
        {"10000 x 10000", huge},
        {"not a bitmap", "BMnot a bitmap at all, only text in a file named .bmp"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        ScheduledRun run;
        run.SetDword("TrayWeekIcon", 1);
        PutProgramFile(run, "Time16.bmp", bytes);
        PutProgramFile(run, "Week2.bmp", bytes);
        const TrayShown shown = Shown(run.Run("wait 5s\n", {"--clock", kTuesday0904}));
        EXPECT_EQ(shown.hour, kHour0905);
        EXPECT_EQ(shown.minute, kMinute0905Tuesday);
    }
}

TEST(TrayClockTest, AOnePixelStripDrawsWhatLiesInsideIt) {
    ScheduledRun run;
    run.SetDword("TrayWeekIcon", 1);
    const auto white = [](int, int) { return true; };
    PutProgramFile(run, "Time16.bmp", StripBmp(1, 1, 24, false, white));
    PutProgramFile(run, "Week2.bmp", StripBmp(1, 1, 24, false, white));
    const TrayShown shown = Shown(run.Run("wait 5s\n", {"--clock", kTuesday0904}));
    // Only the tens digit 0 has a cell inside the strip: its one pixel at (0, 7).
    Rows expected(16, std::string(16, '.'));
    At(expected, 0, 7) = '#';
    EXPECT_EQ(shown.hour, expected);
    EXPECT_EQ(shown.minute, expected);
}

}  // namespace
