// The phone killed while the task editor's OK saves the settings: after every kill the
// registry opens and the program's key is wholly as before the OK or wholly as it asked.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/registry/registry_store.h"
#include "testing/kill_at_random.h"
#include "testing/phone_process.h"
#include "testing/temp_dir.h"

namespace {

using platform::RegistryError;
using platform::RegistryRoot;
using platform::RegistryStore;
using platform::RegistryValue;
using testing_support::BuiltExecutable;

// The key's values, in the store's order.
using KeyImage = std::vector<std::tuple<std::u16string, std::uint32_t, std::vector<std::uint8_t>>>;

// Slot 1 made an alarm at HH:MM with Sunday and Saturday toggled, then OK. From a weekday
// alarm at 07:30 the one to 08:45 gives every day at 08:45, and back.
std::string EditSlotOne(const std::string& time, bool makeAlarm) {
    return "wait 2s\n"
           "key down action\n" +  // the editor on slot 1
           std::string(makeAlarm ? "key right right right\n" : "") +
           "key down " + time +
           "\n"
           "key down action\n"                           // Sunday
           "key down down down down down down action\n"  // Saturday
           "key softleft\n"                              // OK
           "wait 500ms\n";
}

class EditorCrashTest : public ::testing::Test {
protected:
    std::filesystem::path device() const { return dir_.path() / "device"; }
    std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }

    std::vector<std::string> PhoneWords(const std::string& script) const {
        return {BuiltExecutable("orlivan").string(),
                "--device",
                device().string(),
                "--headless",
                "--clock",
                "2007-05-10T08:00:00",
                "--script",
                file(script).string(),
                "--events",
                "-"};
    }

    // The program's key; fails the test (and gives nothing) when the registry does not pass
    // the full check or does not open.
    KeyImage Image() {
        const std::filesystem::path db = device() / "registry.db";
        if (auto problem = RegistryStore::Check(db)) {
            ADD_FAILURE() << *problem;
            return {};
        }
        std::string error;
        auto store = RegistryStore::Open(db, &error);
        if (store == nullptr) {
            ADD_FAILURE() << error;
            return {};
        }
        platform::RegistryKeyId key = 0;
        std::vector<RegistryValue> values;
        if (store->OpenKey(RegistryStore::RootId(RegistryRoot::CurrentUser), u"SoftWare\\Orlivan",
                           &key) != RegistryError::None ||
            store->ListValues(key, &values) != RegistryError::None) {
            ADD_FAILURE() << "the program's key cannot be read";
            return {};
        }
        KeyImage image;
        for (auto& value : values)
            image.emplace_back(std::move(value.name), value.type, std::move(value.data));
        return image;
    }

    void RunWhole(const std::string& script) {
        const auto words = PhoneWords(script);
        const auto r = testing_support::RunProcess(words[0], {words.begin() + 1, words.end()});
        ASSERT_EQ(r.status, 0) << r.err;
    }

    testing_support::TempDir dir_;
};

TEST_F(EditorCrashTest, APhoneKilledWhileOkSavesLeavesTheProgramsKeyOldOrNew) {
    std::ofstream(file("first.txt")) << EditSlotOne("0 7 3 0 0 0", true);
    std::ofstream(file("to_b.txt")) << EditSlotOne("0 8 4 5 0 0", false);
    std::ofstream(file("to_a.txt")) << EditSlotOne("0 7 3 0 0 0", false);
    ASSERT_NO_FATAL_FAILURE(RunWhole("first.txt"));
    const KeyImage a = Image();
    ASSERT_NO_FATAL_FAILURE(RunWhole("to_b.txt"));
    const KeyImage b = Image();
    ASSERT_FALSE(a.empty());
    ASSERT_NE(a, b) << "the edit changes the key";
    ASSERT_NO_FATAL_FAILURE(RunWhole("to_a.txt"));
    ASSERT_EQ(Image(), a) << "the edits undo each other";

    // The kill comes a while after the OK key reached the phone. The while follows the save:
    // longer after a kill that came before it, shorter after one that came after, so that
    // kills crowd round the moment the settings are written, wherever that falls on this
    // machine's load.
    const std::string mark = "\"vk\":112,\"up\":false";
    double typical = 3000;  // microseconds
    std::mt19937 random(14);
    bool atA = true;
    int before = 0;
    int after = 0;
    const int kills = testing_support::CrashKills(60);
    for (int i = 0; i < kills; ++i) {
        const auto words = PhoneWords(atA ? "to_b.txt" : "to_a.txt");
        std::vector<const char*> argv;
        for (const auto& word : words) argv.push_back(word.c_str());
        argv.push_back(nullptr);
        const int delay =
            std::uniform_int_distribution<int>(0, static_cast<int>(2 * typical))(random);
        const auto run = testing_support::RunAndKillAfterLine(argv.data(), mark, delay);
        ASSERT_TRUE(run.marked) << "kill " << i << ": the phone ended before the OK, status "
                                << run.status;
        const KeyImage now = Image();
        const KeyImage& old = atA ? a : b;
        const KeyImage& asked = atA ? b : a;
        ASSERT_TRUE(now == old || now == asked)
            << "kill " << i << " after " << delay << " us: the key is neither before nor after";
        if (run.status == 0) {
            ASSERT_EQ(now, asked) << "kill " << i << ": a finished OK is kept";
        } else {
            EXPECT_EQ(run.status, 128 + SIGKILL) << "kill " << i;
        }
        if (now == old) {
            ++before;
            typical = std::min(typical * 1.25, 500000.0);
        } else {
            ++after;
            typical = std::max(typical * 0.8, 20.0);
            atA = !atA;
        }
    }
    // Kills landed on both sides of the save.
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
    RecordProperty("killed_before_save", before);
    RecordProperty("killed_after_save", after);
}

}  // namespace
