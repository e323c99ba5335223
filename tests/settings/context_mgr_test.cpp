/*
 * Tests how CContextMgr turns registry values into its public arrays and members and back. Its
 * constructor loads, so a test stores raw values first and then builds an object, or changes the
 * members of one, calls Save and looks at the result through GetRaw or a second object. Between
 * them the tests fix the defaults, the packing of weekdays and profiles into decimal digits, the
 * time text, and what happens to values of odd size, type or range.
 */
#include "settings/context_mgr.h"

#include <functional>
#include <string>

#include "settings_fixture.h"

namespace {

using Week = std::vector<DWORD>;

// Copies the slot's seven entries into a vector, so that one comparison covers the whole week and
// a failure prints all of it.
Week WeekOf(const CContextMgr& ctx, int slot) {
    return Week(ctx.m_dwWeek[slot], ctx.m_dwWeek[slot] + 7);
}

TEST_F(SettingsTest, ANewUserGetsTheDefaultSchedule) {
    CContextMgr ctx;
    for (int i = 0; i < TASK_SLOT_COUNT; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ctx.m_dwMode[i], i == 0 ? DWORD{TM_HOURLY_CHIME} : DWORD{TM_NONE});
        EXPECT_EQ(ctx.m_nStartTime[i], 6 * 3600);
        EXPECT_EQ(ctx.m_nEndTime[i], 22 * 3600);
        EXPECT_EQ(ctx.m_dwHalf[i], 1u);
        EXPECT_EQ(WeekOf(ctx, i), Week(7, 1));
        EXPECT_EQ(ctx.m_dwProfiles[i][0], 3u);
        EXPECT_EQ(ctx.m_dwProfiles[i][1], 1u);
    }
    EXPECT_EQ(ctx.m_dwTrayIcon, 1u);
    EXPECT_EQ(ctx.m_dwTrayWeekIcon, 0u);
    EXPECT_EQ(ctx.m_dwHotKey, 1u);
    EXPECT_EQ(ctx.m_dwHotKeyVk, 131u);
    EXPECT_EQ(ctx.m_dwVolumeAlarm, 9u);
    EXPECT_EQ(ctx.m_dwVolumeReport, 11u);
    EXPECT_EQ(ctx.m_dwVolumeHalf, 11u);
    EXPECT_EQ(ctx.m_dwVolumeOrlivan, 6u);
    EXPECT_EQ(ctx.m_dwVolumeCount, 1u);
    // Loading opened the key the way every access does: it exists now, still empty.
    HKEY hKey = nullptr;
    // RegOpenKeyExW never creates a key, so success shows that loading did. The lower-case
    // spelling works because registry key names ignore case.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\orlivan", 0, 0, &hKey), ERROR_SUCCESS);
    DWORD size = 0;
    // Defaults live in the members only: loading must not write them, or this value would be
    // found.
    EXPECT_EQ(RegQueryValueExW(hKey, u"0Mode", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(hKey);
}

// One row of the loading table: store fills the registry before the object is built, check looks
// at the object afterwards, and what names the row in a failure message.
struct LoadCase {
    const char* what;
    std::function<void()> store;
    std::function<void(const CContextMgr&)> check;
};

TEST_F(SettingsTest, StoredValuesLoadByTheirEncoding) {
    // The registry type does not decide how a value is read, its bytes do. The string "12" is 31
    // 00 32 00, which as a little-endian number is 0x00320031. The number 0x00370032 is 32 00 37
    // 00, which as text is "27"; with no time in it the result is 0, not the default of 22 hours.
    const LoadCase cases[] = {
        {"HotKeyVk 999 is kept", [] { PutDword(u"HotKeyVk", 999); },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_dwHotKeyVk, 999u); }},
        {"HotKeyVk 1000 is the default", [] { PutDword(u"HotKeyVk", 1000); },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_dwHotKeyVk, 131u); }},
        {"HotKeyVk 0 is kept", [] { PutDword(u"HotKeyVk", 0); },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_dwHotKeyVk, 0u); }},
        {"week 111110 is Monday to Friday", [] { PutDword(u"0Week", 111110); },
         [](const CContextMgr& c) {
             // Read as seven digits this is 0111110, and the leftmost digit goes to index 0.
             EXPECT_EQ(WeekOf(c, 0), (Week{0, 1, 1, 1, 1, 1, 0}));
         }},
        {"week 12345678 keeps its seven lowest digits", [] { PutDword(u"5Week", 12345678); },
         [](const CContextMgr& c) {
             // The eighth digit from the right, the leading 1, is dropped and 2345678 remains.
             EXPECT_EQ(WeekOf(c, 5), (Week{2, 3, 4, 5, 6, 7, 8}));
         }},
        {"week 0 is no day", [] { PutDword(u"11Week", 0); },
         [](const CContextMgr& c) { EXPECT_EQ(WeekOf(c, 11), Week(7, 0)); }},
        {"profiles 5 is no switch, then 5", [] { PutDword(u"3Profiles", 5); },
         [](const CContextMgr& c) {
             // The tens digit goes to index 0 and the units digit to index 1, so 5 counts as 05.
             EXPECT_EQ(c.m_dwProfiles[3][0], 0u);
             EXPECT_EQ(c.m_dwProfiles[3][1], 5u);
         }},
        {"profiles 987 keeps two digits", [] { PutDword(u"10Profiles", 987); },
         [](const CContextMgr& c) {
             // Of 987 the hundreds are dropped: 8 is the tens digit and 7 the units digit.
             EXPECT_EQ(c.m_dwProfiles[10][0], 8u);
             EXPECT_EQ(c.m_dwProfiles[10][1], 7u);
         }},
        {"06:05:00", [] { PutString(u"2sTime", u"2007-5-10 6:5:0"); },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_nStartTime[2], 21900); }},
        {"abc is midnight", [] { PutString(u"2sTime", u"abc"); },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_nStartTime[2], 0); }},
        {"25 hours are not range-checked", [] { PutString(u"4eTime", u"2007-5-10 25:0:0"); },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_nEndTime[4], 90000); }},
        {"a time stored with its terminator",
         [] {
             const std::u16string text = u"2007-5-10 6:5:0";
             std::vector<BYTE> bytes;
             // Each character becomes two bytes, low byte first; a zero high byte is right because
             // the text is plain ASCII.
             for (char16_t ch : text) bytes.insert(bytes.end(), {static_cast<BYTE>(ch), 0});
             bytes.insert(bytes.end(), {0, 0});
             PutRaw(u"1sTime", REG_SZ, bytes);
         },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_nStartTime[1], 21900); }},
        {"a 300-character time is absent",
         [] { PutString(u"7sTime", u"2007-5-10 " + std::u16string(286, u'0') + u"7:0:0"); },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_nStartTime[7], 6 * 3600); }},
        {"a 259-character time is read",
         [] { PutString(u"7sTime", u"2007-5-10 " + std::u16string(244, u'0') + u"7:0:0"); },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_nStartTime[7], 7 * 3600); }},
        {"mode 9 is kept", [] { PutDword(u"6Mode", 9); },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_dwMode[6], 9u); }},
        {"half 2 is kept", [] { PutDword(u"0Half", 2); },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_dwHalf[0], 2u); }},
        {"a string where a number belongs reads its bytes",
         [] { PutString(u"VolumeCount", u"12"); },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_dwVolumeCount, 0x00320031u); }},
        {"a number of eight bytes is absent",
         [] {
             // Eight zero bytes are used because a truncated read would give 0, which differs from
             // the default of 1.
             PutRaw(u"TrayIcon", REG_BINARY, {0, 0, 0, 0, 0, 0, 0, 0});
         },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_dwTrayIcon, 1u); }},
        {"a number of two bytes has zero high bytes",
         [] {
             // Low byte first, 34 12 makes 0x1234. The two absent bytes must count as zero, not as
             // whatever the variable held before.
             PutRaw(u"VolumeAlarm", REG_DWORD, {0x34, 0x12});
         },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_dwVolumeAlarm, 0x1234u); }},
        {"a number where a time belongs", [] { PutDword(u"0eTime", 0x00370032); },
         [](const CContextMgr& c) { EXPECT_EQ(c.m_nEndTime[0], 0) << "\"27\" is a year only"; }},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Deleting the parent key has to take the program's key with it; a value left behind would
        // reach the next case.
        RegDeleteKeyW(HKEY_CURRENT_USER, u"SoftWare");  // the previous case's values
        c.store();
        // Built only after store has run, because the constructor is what loads the values.
        CContextMgr ctx;
        c.check(ctx);
        // The value's neighbours keep their defaults.
        EXPECT_EQ(ctx.m_dwMode[0] + ctx.m_dwMode[1], 1u);
    }
}

TEST_F(SettingsTest, SaveWritesEveryValueInItsEncoding) {
    CContextMgr ctx;
    ctx.m_nStartTime[0] = 6 * 3600 + 5 * 60;
    // A negative time is written part by part with its sign: -1 is 0 hours, 0 minutes and -1
    // second, which gives "0:0:-1" below.
    ctx.m_nEndTime[0] = -1;
    const DWORD week[7] = {0, 1, 1, 1, 1, 1, 0};
    for (int k = 0; k < 7; k++) ctx.m_dwWeek[0][k] = week[k];
    ctx.m_dwProfiles[0][0] = 0;
    ctx.m_dwProfiles[0][1] = 5;
    ctx.m_dwMode[11] = TM_PROFILE;
    ctx.m_dwHotKeyVk = 120;
    ctx.Save();

    const auto text = [](const Raw& raw) {
        return std::u16string(reinterpret_cast<const char16_t*>(raw.data.data()),
                              raw.data.size() / 2);
    };
    // Puts the number together from its bytes, lowest first, and so does not depend on the
    // alignment of the raw data.
    const auto number = [](const Raw& raw) {
        DWORD value = 0;
        for (std::size_t i = 0; i < raw.data.size() && i < 4; i++)
            value |= DWORD{raw.data[i]} << (8 * i);
        return value;
    };
    const Raw start = GetRaw(u"0sTime");
    EXPECT_EQ(start.type, REG_SZ);
    // Fifteen characters of two bytes each; a stored terminator would make it 32.
    EXPECT_EQ(start.data.size(), 30u) << "no terminator";
    EXPECT_EQ(text(start), u"2007-5-10 6:5:0");
    EXPECT_EQ(text(GetRaw(u"0eTime")), u"2007-5-10 0:0:-1");
    EXPECT_EQ(text(GetRaw(u"11eTime")), u"2007-5-10 22:0:0");
    const Raw weekRaw = GetRaw(u"0Week");
    EXPECT_EQ(weekRaw.type, REG_DWORD);
    EXPECT_EQ(weekRaw.data.size(), 4u);
    EXPECT_EQ(number(weekRaw), 111110u);
    EXPECT_EQ(number(GetRaw(u"1Week")), 1111111u);
    // Profiles 0 and 5 are packed as 0 * 10 + 5.
    EXPECT_EQ(number(GetRaw(u"0Profiles")), 5u);
    EXPECT_EQ(number(GetRaw(u"11Mode")), 6u);
    EXPECT_EQ(number(GetRaw(u"HotKeyVk")), 120u);

    // All of it: six values for each of the twelve slots and nine globals.
    HKEY hKey = Key();
    DWORD count = 0;
    for (;; count++) {
        WCHAR name[32];
        // RegEnumValueW replaces size with the length of the name it found, so the buffer's
        // capacity has to be set again in each round. Otherwise a longer name after a short one
        // would fail and end the count early.
        DWORD size = 32;
        if (RegEnumValueW(hKey, count, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
    }
    RegCloseKey(hKey);
    EXPECT_EQ(count, 81u);
}

TEST_F(SettingsTest, LoadAfterSaveGivesBackEveryMember) {
    CContextMgr saved;
    for (int i = 0; i < TASK_SLOT_COUNT; i++) {
        saved.m_dwMode[i] = static_cast<DWORD>(i % 8);  // 7 is no mode, and is kept
        // Runs from -7200 to 32389, so negative times and times with uneven minutes and seconds
        // are both covered. Slot 1 holds -3601.
        saved.m_nStartTime[i] = i * 3599 - 7200;
        // The two extremes of int must survive being split into hours, minutes and seconds and
        // added up again.
        saved.m_nEndTime[i] = i == 0 ? INT32_MIN : (i == 1 ? INT32_MAX : i * 7919);
        saved.m_dwHalf[i] = static_cast<DWORD>(i % 3);
        // Neighbouring slots get different digits, so a mixed-up slot or day shows. Slot 0 begins
        // with 0, a leading digit that the stored number does not show.
        for (int k = 0; k < 7; k++) saved.m_dwWeek[i][k] = static_cast<DWORD>((i + k) % 10);
        saved.m_dwProfiles[i][0] = static_cast<DWORD>(i % 6);
        saved.m_dwProfiles[i][1] = static_cast<DWORD>(9 - i % 10);
    }
    saved.m_dwTrayIcon = 0;
    saved.m_dwTrayWeekIcon = 1;
    saved.m_dwHotKey = 0;
    saved.m_dwHotKeyVk = 999;
    saved.m_dwVolumeAlarm = 0;
    saved.m_dwVolumeReport = 7;
    saved.m_dwVolumeHalf = 8;
    saved.m_dwVolumeOrlivan = 10;
    // Volumes have no upper limit in storage: all 32 bits have to come back.
    saved.m_dwVolumeCount = 0xFFFFFFFF;
    saved.Save();

    // A second object gets its values from the registry alone, so nothing still in memory in saved
    // can hide a value that was not written.
    CContextMgr loaded;
    for (int i = 0; i < TASK_SLOT_COUNT; i++) {
        SCOPED_TRACE(i);
        TaskSlot a;
        TaskSlot b;
        saved.GetTaskSlot(i, &a);
        loaded.GetTaskSlot(i, &b);
        EXPECT_EQ(a.dwMode, b.dwMode);
        EXPECT_EQ(a.nStartTime, b.nStartTime);
        EXPECT_EQ(a.nEndTime, b.nEndTime);
        EXPECT_EQ(a.dwHalf, b.dwHalf);
        EXPECT_EQ(Week(a.dwWeek, a.dwWeek + 7), Week(b.dwWeek, b.dwWeek + 7));
        EXPECT_EQ(a.dwProfiles[0], b.dwProfiles[0]);
        EXPECT_EQ(a.dwProfiles[1], b.dwProfiles[1]);
    }
    EXPECT_EQ(loaded.m_dwTrayIcon, 0u);
    EXPECT_EQ(loaded.m_dwTrayWeekIcon, 1u);
    EXPECT_EQ(loaded.m_dwHotKey, 0u);
    EXPECT_EQ(loaded.m_dwHotKeyVk, 999u);
    EXPECT_EQ(loaded.m_dwVolumeAlarm, 0u);
    EXPECT_EQ(loaded.m_dwVolumeReport, 7u);
    EXPECT_EQ(loaded.m_dwVolumeHalf, 8u);
    EXPECT_EQ(loaded.m_dwVolumeOrlivan, 10u);
    EXPECT_EQ(loaded.m_dwVolumeCount, 0xFFFFFFFFu);

    // What the encoding cannot hold: digits above 9 and key codes above 999.
    saved.m_dwWeek[0][6] = 12;
    saved.m_dwProfiles[0][1] = 10;
    saved.m_dwHotKeyVk = 1000;
    saved.Save();
    // Load also works on an object already filled and replaces what it held.
    loaded.Load();
    EXPECT_EQ(loaded.m_dwWeek[0][6], 2u);
    // Slot 0 held the digits 0123456. With 12 in the last place the sum is 123450 + 12 = 123462,
    // so the last digit reads 2 and the carry turns the 5 before it into 6.
    EXPECT_EQ(loaded.m_dwWeek[0][5], saved.m_dwWeek[0][5] + 1);
    // 0 * 10 + 10 is stored as 10, whose units digit is 0; the 1 moves to the other profile.
    EXPECT_EQ(loaded.m_dwProfiles[0][1], 0u);
    EXPECT_EQ(loaded.m_dwHotKeyVk, 131u);
}

TEST_F(SettingsTest, WithoutARegistryLoadGivesDefaultsAndSaveDoesNothing) {
    // Has to come before the object is built, since the constructor already reads the registry.
    platform::SetDevicePaths({});
    CContextMgr ctx;
    EXPECT_EQ(ctx.m_dwMode[0], DWORD{TM_HOURLY_CHIME});
    EXPECT_EQ(ctx.m_nEndTime[3], 22 * 3600);
    // Set to something other than the default, so the last check shows two things: Save kept
    // nothing, and Load puts defaults over a changed member instead of leaving it.
    ctx.m_dwMode[0] = TM_ALARM;
    ctx.Save();
    ctx.Load();
    EXPECT_EQ(ctx.m_dwMode[0], DWORD{TM_HOURLY_CHIME});
}

TEST_F(SettingsTest, TaskSlotsCopyOneIndexOfTheArrays) {
    CContextMgr ctx;
    TaskSlot slot;
    slot.dwMode = TM_ALARM;
    slot.nStartTime = 7 * 3600 + 30 * 60;
    slot.nEndTime = 8 * 3600;
    slot.dwHalf = 0;
    for (int k = 0; k < 7; k++) slot.dwWeek[k] = static_cast<DWORD>(k % 2);
    slot.dwProfiles[0] = 2;
    slot.dwProfiles[1] = 4;
    ctx.SetTaskSlot(4, &slot);
    // Slots run from 0 to 11, so 12 is the first index past the arrays and must be refused rather
    // than written.
    ctx.SetTaskSlot(12, &slot);  // no such slot: nothing happens
    EXPECT_EQ(ctx.m_dwMode[4], DWORD{TM_ALARM});
    EXPECT_EQ(ctx.m_nStartTime[4], 27000);
    EXPECT_EQ(ctx.m_dwWeek[4][1], 1u);
    EXPECT_EQ(ctx.m_dwProfiles[4][1], 4u);
    // The slot next to the changed one still has its default, so the copy touched one index only.
    EXPECT_EQ(ctx.m_dwMode[3], DWORD{TM_NONE});
    TaskSlot back;
    ctx.GetTaskSlot(4, &back);
    EXPECT_EQ(back.nEndTime, 8 * 3600);
}

}  // namespace
