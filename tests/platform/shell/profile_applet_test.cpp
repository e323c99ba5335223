// The profile applet as the program drives it (started through the shell, found by its
// title, sent a digit key from a worker thread) and as a user does, and the profiles a new
// phone has.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commctrl.h"
#include "platform/hardware/current_model.h"
#include "platform/hardware/event_log.h"
#include "platform/shell/profile_store.h"
#include "shell_test_support.h"
#include "testing/temp_device.h"
#include "testing/temp_dir.h"
#include "windows.h"

namespace {

// Reads the volume of one sound category. 99 stands for a key that cannot be opened, and also for
// a missing value, because value keeps its initial 99 when the query fails.
DWORD InitVol(const char16_t* category) {
    HKEY key = nullptr;
    const std::u16string path = std::u16string(u"ControlPanel\\SoundCategories\\") + category;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 99;
    DWORD value = 99;
    DWORD size = sizeof value;
    RegQueryValueExW(key, u"InitVol", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return value;
}

// The expected lists below follow this order: {0, 2, 1, 0} means ring 0, alarm 2, notification 1
// and system 0.
std::vector<DWORD> Volumes() {
    return {InitVol(u"Ring"), InitVol(u"Alarm"), InitVol(u"Notification"), InitVol(u"System")};
}

// Reads a string value and returns "-" when the key or the value is absent, which keeps a missing
// value apart from an empty one.
std::u16string Text(const char16_t* path, const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return u"-";
    WCHAR buffer[64] = {};
    // One WCHAR is held back: at most 126 of the 128 bytes are filled, so the zeroed last
    // character ends the text even if the stored value has no terminator.
    DWORD size = sizeof buffer - 2;
    const LONG result =
        RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? std::u16string(buffer) : u"-";
}

// Gives a profile another place in the list, creating its key if there is none. A failed ASSERT
// leaves this helper but not the test that called it.
void SetOrder(const char16_t* profile, DWORD order) {
    HKEY key = nullptr;
    const std::u16string path = std::u16string(u"ControlPanel\\Profiles\\") + profile;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"Order", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&order), 4);
    RegCloseKey(key);
}

class ProfileAppletTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The profiles have to be in the registry before an applet starts, as its list is made
        // from them.
        ASSERT_TRUE(platform::SeedProfileRegistry());
        ASSERT_TRUE(platform::EventLog::Instance().Open((log_.path() / "e.jsonl").string()));
    }
    void TearDown() override {
        // The applet closes as Back would close it, and its thread ends.
        if (HWND applet = Applet()) SendMessageW(applet, WM_COMMAND, IDCANCEL, 0);
        // Lets the applet's thread run to its end before the log is closed and the base fixture is
        // torn down.
        Settle();
        platform::EventLog::Instance().Close();
        ShellTest::TearDown();
    }

    // What the program's worker does: start the applet through the shell, look for its
    // window every 50 ms, bring it up. Returns the window and how long the search took.
    HWND Launch(DWORD* waited = nullptr) {
        SHELLEXECUTEINFO info{};
        info.cbSize = 60;
        info.lpVerb = u"Open";
        info.lpFile = u"Windows\\Profiles.exe";
        info.lpDirectory = u"\\";
        info.nShow = SW_SHOW;
        EXPECT_TRUE(ShellExecuteEx(&info));
        // Timing starts once ShellExecuteEx has returned, so waited covers the search alone and is
        // 0 when the first look finds the window.
        const DWORD start = GetTickCount();
        HWND hwnd = nullptr;
        // 100 tries 50 ms apart give up after 5000 ms, so an applet that does not appear fails the
        // test instead of hanging it.
        for (int tries = 0; hwnd == nullptr && tries < 100; ++tries) {
            // The title depends on the phone's language, so both are tried on each round.
            hwnd = FindWindowW(u"Dialog", u"情景模式");
            if (hwnd == nullptr) hwnd = FindWindowW(u"Dialog", u"Profiles");
            if (hwnd == nullptr) Sleep(50);
        }
        if (waited != nullptr) *waited = GetTickCount() - start;
        // ASSERT cannot be used in a function that returns a value, so the callers check the
        // window again before they go on.
        EXPECT_NE(hwnd, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        SetActiveWindow(hwnd);
        return hwnd;
    }
    // Returns null when no applet is open, which the tests use to see that it has closed.
    static HWND Applet() {
        HWND hwnd = FindWindowW(u"Dialog", u"情景模式");
        return hwnd != nullptr ? hwnd : FindWindowW(u"Dialog", u"Profiles");
    }
    // ordered_json keeps the keys in the order of the log line, so dump gives order before name;
    // the plain json type would sort them and break the string comparison.
    std::vector<std::string> ProfileEvents() const {
        std::ifstream in(log_.path() / "e.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            auto json = nlohmann::ordered_json::parse(line);
            if (json["ev"] != "profile") continue;
            json.erase("t");
            json.erase("ev");
            lines.push_back(json.dump());
        }
        return lines;
    }
    // The names the applet's list shows, top down.
    static std::vector<std::u16string> Names(HWND applet) {
        // 1001 is the list's control id within the applet; Selected uses it as well.
        HWND list = GetDlgItem(applet, 1001);
        std::vector<std::u16string> names;
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // A fresh zeroed buffer for each row, so a row whose text cannot be read gives an
            // empty name and not the one before it.
            WCHAR text[64] = {};
            LVITEMW item;
            item.iSubItem = 0;
            item.pszText = text;
            item.cchTextMax = 64;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&item));
            names.emplace_back(text);
        }
        return names;
    }
    // Starting the search at -1 includes row 0. The result is the row index, or -1 when nothing is
    // selected.
    static int Selected(HWND applet) {
        return static_cast<int>(SendMessageW(GetDlgItem(applet, 1001), LVM_GETNEXTITEM,
                                             static_cast<WPARAM>(-1), LVNI_SELECTED));
    }

    testing_support::TempDevice device_;
    testing_support::TempDir log_;
};

TEST_F(ProfileAppletTest, ADigitKeyFromAWorkerAppliesTheProfileOfThatOrder) {
    HWND applet = Launch();
    ASSERT_NE(applet, nullptr);
    // Rows count from 0 and orders from 1, so the profile with order 3 stands in row 2.
    EXPECT_EQ(Names(applet),
              (std::vector<std::u16string>{u"正常", u"静音", u"会议", u"户外", u"自动"}));
    EXPECT_EQ(Selected(applet), 0);
    // The key-down alone, as the program sends it; the answer comes once it is handled.
    SendMessageW(applet, WM_KEYDOWN, '3', 0);
    EXPECT_EQ(Volumes(), (std::vector<DWORD>{0, 2, 1, 0}));
    EXPECT_EQ(platform::ActiveProfileKey(), u"Meeting");
    EXPECT_EQ(ProfileEvents(), (std::vector<std::string>{R"({"order":3,"name":"会议"})"}));
    EXPECT_EQ(Selected(applet), 2);
    // The applet stays in front, at its list.
    EXPECT_EQ(GetForegroundWindow(), applet);

    SendMessageW(applet, WM_KEYDOWN, '4', 0);
    // 4 is the order of Outdoor, which sets all four categories to 5.
    EXPECT_EQ(Volumes(), (std::vector<DWORD>{5, 5, 5, 5}));
    // A digit no profile has changes nothing.
    SendMessageW(applet, WM_KEYDOWN, '7', 0);
    // The seeded orders run from 1 to 5, so neither 7 nor 0 matches; the active profile stays
    // Outdoor and the event count stays at 2.
    SendMessageW(applet, WM_KEYDOWN, '0', 0);
    EXPECT_EQ(platform::ActiveProfileKey(), u"Outdoor");
    EXPECT_EQ(ProfileEvents().size(), 2u);
}

TEST_F(ProfileAppletTest, ItRunsOnceAndAStartBringsItUpAtOnce) {
    HWND first = Launch();
    ASSERT_NE(first, nullptr);
    // Preset to something other than 0, so the check below proves that Launch wrote it.
    DWORD waited = 99;
    HWND again = Launch(&waited);
    EXPECT_EQ(again, first);
    EXPECT_EQ(waited, 0u);
    // A second applet, had one been started, gets time to open its window before the windows are
    // counted.
    Settle();
    int applets = 0;
    // The callback captures nothing, so the counter travels as a pointer in the LPARAM. Returning
    // TRUE keeps the enumeration going through all windows.
    EnumWindows(
        [](HWND hwnd, LPARAM count) -> BOOL {
            WCHAR title[32] = {};
            GetWindowTextW(hwnd, title, 32);
            if (std::u16string(title) == u"情景模式") ++*reinterpret_cast<int*>(count);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&applets));
    EXPECT_EQ(applets, 1);
}

TEST_F(ProfileAppletTest, TheListFollowsTheOrderInTheRegistry) {
    // Swaps the orders of Silent (2) and Automatic (5) before the applet starts, so the list has
    // to come out as Normal, Automatic, Meeting, Outdoor, Silent.
    SetOrder(u"Silent", 5);
    SetOrder(u"Automatic", 2);
    HWND applet = Launch();
    ASSERT_NE(applet, nullptr);
    EXPECT_EQ(Names(applet),
              (std::vector<std::u16string>{u"正常", u"自动", u"会议", u"户外", u"静音"}));
    // In the seeded order 5 would be Automatic; here it must pick Silent, whose volumes are all 0.
    SendMessageW(applet, WM_KEYDOWN, '5', 0);
    EXPECT_EQ(platform::ActiveProfileKey(), u"Silent");
    EXPECT_EQ(Volumes(), (std::vector<DWORD>{0, 0, 0, 0}));
}

TEST_F(ProfileAppletTest, TheKeypadWorksTheApplet) {
    HWND applet = Launch();
    ASSERT_NE(applet, nullptr);
    // A digit on the keypad reaches the list, which tells the applet.
    Key('2');
    // A digit applies its profile and leaves the applet open, unlike the action key further down.
    EXPECT_EQ(platform::ActiveProfileKey(), u"Silent");
    EXPECT_NE(Applet(), nullptr);
    // Down to the next entry and the action key: applied, and the applet closes.
    Key(VK_DOWN);
    Key(VK_RETURN);
    // The digit had selected Silent in row 1, so one step down lands on Meeting in row 2, and the
    // action key applies that.
    EXPECT_EQ(platform::ActiveProfileKey(), u"Meeting");
    EXPECT_EQ(Applet(), nullptr);

    applet = Launch();
    EXPECT_EQ(Selected(applet), 2);  // the profile in use
    // Moves the selection from Meeting to Outdoor, so that Back has an unconfirmed choice to throw
    // away.
    Key(VK_DOWN);
    Key(VK_TBACK);  // Back closes without a change
    EXPECT_EQ(Applet(), nullptr);
    EXPECT_EQ(platform::ActiveProfileKey(), u"Meeting");
    // Two events for two applied profiles; the selection given up with Back is not logged.
    EXPECT_EQ(ProfileEvents(), (std::vector<std::string>{R"({"order":2,"name":"静音"})",
                                                         R"({"order":3,"name":"会议"})"}));
}

class EnglishProfileAppletTest : public ProfileAppletTest {
protected:
    void SetUp() override {
        // The language goes into the model before the base SetUp, so it is already in place when
        // the registry is seeded and the applet starts.
        platform::DeviceModel model = platform::CurrentModel();
        model.language = "en-GB";
        platform::SetCurrentModel(model);
        ProfileAppletTest::SetUp();
    }
};

TEST_F(EnglishProfileAppletTest, AnEnglishPhoneTitlesItProfiles) {
    HWND applet = Launch();
    ASSERT_NE(applet, nullptr);
    // Launch accepts either title, so the test has to check for itself that the Chinese one is not
    // in use.
    EXPECT_EQ(FindWindowW(u"Dialog", u"情景模式"), nullptr);
    EXPECT_EQ(FindWindowW(u"Dialog", u"Profiles"), applet);
}

// The registry a phone's programs find at power-on.
class ProfileRegistryTest : public testing_support::VirtualClockTest {
protected:
    testing_support::TempDevice device_;
};

TEST_F(ProfileRegistryTest, ANewPhoneGetsTheModelsProfilesAndOwner) {
    platform::DeviceModel model = platform::CurrentModel();
    // Seeding copies the model's owner into the Name value under ControlPanel\\Owner.
    model.owner = u"张三";
    platform::SetCurrentModel(model);
    ASSERT_TRUE(platform::SeedProfileRegistry());
    const std::vector<platform::ProfileEntry> profiles = platform::ReadProfiles();
    ASSERT_EQ(profiles.size(), 5u);
    // ReadProfiles returns the entries by order, so index 0 is order 1 and index 4 is order 5.
    EXPECT_EQ(profiles[0].key, u"Normal");
    EXPECT_EQ(profiles[2].name, u"会议");
    EXPECT_EQ(profiles[4].order, 5u);
    EXPECT_EQ(Text(u"ControlPanel\\Profiles\\Outdoor", u"LocName"), u"户外");
    EXPECT_EQ(Text(u"ControlPanel\\Owner", u"Name"), u"张三");
    // Nothing has been applied yet; a newly seeded phone starts with Normal active.
    EXPECT_EQ(platform::ActiveProfileKey(), u"Normal");
}

TEST_F(ProfileRegistryTest, WhatThePhoneHasIsKept) {
    platform::DeviceModel model = platform::CurrentModel();
    model.owner = u"张三";
    platform::SetCurrentModel(model);
    ASSERT_TRUE(platform::SeedProfileRegistry());
    // The user renames one profile, deletes another, picks one and names the owner.
    HKEY key = nullptr;
    DWORD disposition = 0;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Profiles\\Normal", 0, nullptr, 0,
                    KEY_ALL_ACCESS, nullptr, &key, &disposition);
    // The size is in bytes and includes the terminator: two characters and the zero make three
    // WCHARs, 6 bytes. The owner's name below is stored the same way.
    RegSetValueExW(key, u"LocName", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"日常"), 6);
    RegCloseKey(key);
    RegDeleteKeyW(HKEY_CURRENT_USER, u"ControlPanel\\Profiles\\Silent");
    // Applied directly, without the applet; the fields are key, shown name and order.
    platform::ApplyProfile({u"Outdoor", u"户外", 4});
    RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Owner", 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &key, &disposition);
    RegSetValueExW(key, u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"李四"), 6);
    RegCloseKey(key);

    // Seeding again stands for the next power-on. It must not bring back Silent, undo the new
    // name, return to Normal or put the model's owner over the user's.
    ASSERT_TRUE(platform::SeedProfileRegistry());
    const std::vector<platform::ProfileEntry> profiles = platform::ReadProfiles();
    // Five seeded profiles less Silent leave four, and Meeting moves up from index 2 to index 1.
    ASSERT_EQ(profiles.size(), 4u);
    EXPECT_EQ(profiles[0].name, u"日常");
    EXPECT_EQ(profiles[1].key, u"Meeting");
    EXPECT_EQ(platform::ActiveProfileKey(), u"Outdoor");
    EXPECT_EQ(Text(u"ControlPanel\\Owner", u"Name"), u"李四");
}

TEST_F(ProfileRegistryTest, WithoutAnOwnerInTheModelTheNameStaysAbsent) {
    ASSERT_TRUE(platform::SeedProfileRegistry());
    // The model is left as it is here and has no owner, so no Name value is written and Text
    // answers "-".
    EXPECT_EQ(Text(u"ControlPanel\\Owner", u"Name"), u"-");
}

TEST_F(ProfileRegistryTest, AProfileTheModelDoesNotKnowKeepsTheVolumes) {
    ASSERT_TRUE(platform::SeedProfileRegistry());
    // Meeting is applied first because its volumes are distinctive; volumes that were reset or set
    // to one level would show up against {0, 2, 1, 0}.
    ASSERT_TRUE(platform::ApplyProfile({u"Meeting", u"会议", 3}));
    EXPECT_EQ(Volumes(), (std::vector<DWORD>{0, 2, 1, 0}));
    // One the user added with the registry tool.
    EXPECT_TRUE(platform::ApplyProfile({u"Car", u"车载", 6}));
    EXPECT_EQ(Volumes(), (std::vector<DWORD>{0, 2, 1, 0}));
    // Car becomes the active profile although the model has no volumes for it.
    EXPECT_EQ(platform::ActiveProfileKey(), u"Car");
}

}  // namespace
