/*
 * Drives the Win32-style Reg calls against the temporary registry that RegistryTest sets up, and
 * checks status codes together with what can be read back. Writes made through an opened handle
 * stay private to it until a flush or a close commits them, so many tests close a key and open it
 * again before looking. Query, SubkeyNames and ValueNames wrap the two-call and index-by-index
 * protocols, so that a test can compare whole results. The tests share the process-wide session
 * and handle table, so each one must close what it opened.
 */
#include <cstring>
#include <string>
#include <vector>

#include "registry_fixture.h"

namespace {

using Bytes = std::vector<BYTE>;

// Sizes are in bytes, two for each UTF-16 unit. Only the text is copied, so the terminator is the
// pair of zero bytes left from filling the vector: a two-character text gives 4 bytes without it
// and 6 with it.
Bytes Utf16Bytes(std::u16string_view text, bool terminator) {
    Bytes bytes(text.size() * 2 + (terminator ? 2 : 0), 0);
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    return bytes;
}

// What Query found. When its first call fails, data stays empty and only status is meaningful.
struct Stored {
    LONG status = 0;
    DWORD type = 0;
    Bytes data;
};

// Asks twice: first without a buffer to learn the type and the size in bytes, then with a buffer
// of that size. A failing first call returns early, so its status is the one the caller sees.
Stored Query(HKEY key, const char16_t* name) {
    Stored stored;
    DWORD size = 0;
    stored.status = RegQueryValueExW(key, name, nullptr, &stored.type, nullptr, &size);
    if (stored.status != ERROR_SUCCESS) return stored;
    stored.data.resize(size);
    // For an empty value the vector's pointer may be null, which makes this another size query; it
    // must still succeed with size 0.
    stored.status = RegQueryValueExW(key, name, nullptr, &stored.type, stored.data.data(), &size);
    // The second call reports the size again. Trimming to it makes a wrong count show up as
    // different data in the caller's comparison.
    stored.data.resize(size);
    return stored;
}

// Walks the indexes from 0 until the call reports that there are no more. Another error is
// recorded as a test failure and also ends the loop, which has no other bound.
std::vector<std::u16string> SubkeyNames(HKEY key) {
    std::vector<std::u16string> names;
    for (DWORD i = 0;; ++i) {
        WCHAR name[256];
        // In and out: the capacity with the terminator going in, the length without it coming out.
        // It has to be set again for each index, or a short name would shrink the room for the
        // next one.
        DWORD size = 256;
        const LONG status = RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        EXPECT_EQ(status, ERROR_SUCCESS);
        if (status != ERROR_SUCCESS) break;
        names.emplace_back(name, size);
    }
    return names;
}

// Works as SubkeyNames does, including its stop on errors. A value name longer than 255 characters
// would not fit the buffer and would fail the expectation rather than be cut.
std::vector<std::u16string> ValueNames(HKEY key) {
    std::vector<std::u16string> names;
    for (DWORD i = 0;; ++i) {
        WCHAR name[256];
        DWORD size = 256;
        const LONG status = RegEnumValueW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        EXPECT_EQ(status, ERROR_SUCCESS);
        if (status != ERROR_SUCCESS) break;
        // The length is passed explicitly, because size excludes the terminator after a success.
        names.emplace_back(name, size);
    }
    return names;
}

TEST_F(RegistryTest, KeyAndValueNamesIgnoreCaseAndKeepTheirFirstSpelling) {
    // The two spellings differ only in case. Each serves both as a key path and as the name of a
    // value in that key; a backslash separates keys in the first use and is an ordinary character
    // in the second.
    struct Case {
        const char16_t* created;
        const char16_t* opened;
    };
    const Case cases[] = {
        {u"ConTrolPanel\\SoundCategories", u"controlpanel\\SOUNDCATEGORIES"},
        {u"Ünïcødé", u"üNÏCØDÉ"},
        {u"Профиль", u"пРОФИЛЬ"},
        {u"Ωμέγα", u"ΩΜΈΓΑ"},
        {u"鸣钟精灵", u"鸣钟精灵"},
    };
    for (const Case& c : cases) {
        HKEY created = nullptr;
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, c.created, 0, nullptr, 0, 0, nullptr, &created,
                                  &disposition),
                  ERROR_SUCCESS);
        // This holds only while no earlier case has made the same key, so the cases must differ by
        // more than case.
        EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
        EXPECT_EQ(SetDword(created, c.created, 7), ERROR_SUCCESS);
        EXPECT_EQ(RegCloseKey(created), ERROR_SUCCESS);

        HKEY opened = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, c.opened, 0, nullptr, 0, 0, nullptr, &opened,
                                  &disposition),
                  ERROR_SUCCESS);
        // The disposition tells a match from a second key created beside the first, which a bare
        // success would hide.
        EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
        EXPECT_EQ(GetDword(opened, c.opened), 7u);
        // Writing under another spelling replaces the value and keeps the first name.
        EXPECT_EQ(SetDword(opened, c.opened, 8), ERROR_SUCCESS);
        EXPECT_EQ(RegCloseKey(opened), ERROR_SUCCESS);

        // Opened anew after the close, so the names and the value come from committed state and
        // not from the pending writes of the handle above.
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, c.created, 0, 0, &opened), ERROR_SUCCESS);
        const std::u16string created_path(c.created);
        // Comparing the whole list also proves that the second spelling did not add a second
        // value.
        EXPECT_EQ(ValueNames(opened), std::vector<std::u16string>{created_path});
        EXPECT_EQ(GetDword(opened, c.created), 8u);
        EXPECT_EQ(RegCloseKey(opened), ERROR_SUCCESS);
    }
    // An empty path opens the root itself. Only first path components are its subkeys, so
    // SoundCategories is not listed. The initials sort as C (U+0043), Ü (U+00DC), Ω (U+03A9), П
    // (U+041F) and 鸣 (U+9E23), which differs from the order of creation.
    HKEY root = Create(HKEY_CURRENT_USER, u"");
    // In the order of their upper-case forms' code points.
    EXPECT_EQ(SubkeyNames(root), (std::vector<std::u16string>{u"ConTrolPanel", u"Ünïcødé", u"Ωμέγα",
                                                              u"Профиль", u"鸣钟精灵"}));
    RegCloseKey(root);
}

TEST_F(RegistryTest, DataReadsBackExactlyAsWritten) {
    struct Case {
        const char16_t* name;
        DWORD type;
        Bytes data;
    };
    // Type and bytes are independent: text may lack a terminator or have an odd length, and a
    // REG_DWORD may hold one byte, all without padding or trimming. The multi-string gives its
    // length of 4 because a plain literal would end at the first null; with the added terminator
    // it comes to 10 bytes. The empty name is the key's default value.
    const Case cases[] = {
        {u"TextWithoutTerminator", REG_SZ, Utf16Bytes(u"2007-5-10 6:0:0", false)},
        {u"TextWithTerminator", REG_SZ, Utf16Bytes(u"ReSound\\Alarm.wav", true)},
        {u"ChineseText", REG_SZ, Utf16Bytes(u"振动", false)},
        {u"EmptyText", REG_SZ, {}},
        {u"OddText", REG_SZ, {0x41, 0x00, 0x42}},
        {u"Binary", REG_BINARY, {0x00, 0xff, 0x00, 0x00, 0x7f}},
        {u"Zeros", REG_BINARY, Bytes(600, 0)},
        {u"Dword", REG_DWORD, {0x6f, 0x09, 0x11, 0x00}},
        {u"ShortDword", REG_DWORD, {0x05}},
        {u"Multi", REG_MULTI_SZ, Utf16Bytes(std::u16string(u"a\0b\0", 4), true)},
        {u"Nothing", REG_NONE, {}},
        {u"", REG_SZ, Utf16Bytes(u"default value", true)},
        {u"OddType", 0x1234, {1, 2, 3}},
    };
    HKEY key = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan");
    for (const Case& c : cases) {
        // Empty data may arrive as a null pointer with size 0, which has to be accepted;
        // BadArgumentsAreRefused covers null with a size above 0.
        ASSERT_EQ(RegSetValueExW(key, c.name, 0, c.type, c.data.data(),
                                 static_cast<DWORD>(c.data.size())),
                  ERROR_SUCCESS);
    }
    // Through the writing handle before the commit, and through a new one after it.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            // Tells in a failure message whether the pending writes (0) or the stored ones (1)
            // were wrong.
            SCOPED_TRACE(pass);
            const Stored stored = Query(key, c.name);
            EXPECT_EQ(stored.status, ERROR_SUCCESS);
            EXPECT_EQ(stored.type, c.type);
            EXPECT_EQ(stored.data, c.data);
        }
        // The close commits the values, so it must come before the session is released. The key is
        // then opened again for the next pass, and the last one opened is closed after the loop.
        RegCloseKey(key);
        platform::RegistrySession::Instance().Release();  // read back from the file
        key = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan");
    }
    RegCloseKey(key);
}

// The text has 18 characters and no terminator, so the size to expect throughout is 36 bytes.
TEST_F(RegistryTest, QueryFollowsTheSizeProtocol) {
    HKEY key = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan");
    const Bytes text = Utf16Bytes(u"ReSound\\Report.wav", false);
    ASSERT_EQ(RegSetValueExW(key, u"AudioReport", 0, REG_SZ, text.data(),
                             static_cast<DWORD>(text.size())),
              ERROR_SUCCESS);

    // Starts at a value that is not the expected type, so the check below proves that the call
    // wrote it.
    DWORD type = 99;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"audioreport", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, text.size());

    // 8 bytes are too few for 36. The call must still report the type and the full size, so that a
    // caller can allocate and try again, and the fill pattern shows that no partial data was
    // copied.
    Bytes small(8, 0xAA);
    size = 8;
    type = 99;
    EXPECT_EQ(RegQueryValueExW(key, u"AudioReport", nullptr, &type, small.data(), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, text.size());
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(small, Bytes(8, 0xAA)) << "a failed query leaves the buffer alone";

    // The boundary case: a buffer of exactly 36 bytes is enough, with no extra room asked for a
    // terminator.
    Bytes exact(text.size(), 0);
    size = static_cast<DWORD>(exact.size());
    EXPECT_EQ(RegQueryValueExW(key, u"AudioReport", nullptr, nullptr, exact.data(), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(exact, text);

    Bytes large(520, 0);
    // A larger buffer is fine too, and size comes down from 520 to the 36 bytes in use.
    size = 520;
    EXPECT_EQ(RegQueryValueExW(key, u"AudioReport", nullptr, nullptr, large.data(), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, text.size());

    // Each failure has its own code: a missing value, a buffer given without a size, and a null
    // key.
    size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"Absent", nullptr, nullptr, large.data(), &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExW(key, u"AudioReport", nullptr, nullptr, large.data(), nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExW(nullptr, u"AudioReport", nullptr, nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
    RegCloseKey(key);
}

TEST_F(RegistryTest, EnumerationListsValuesInWriteOrderAndKeysByName) {
    HKEY key = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan");
    SetDword(key, u"0Mode", 1);
    SetDword(key, u"TrayIcon", 1);
    // Commits the two values, so the edits further down act on stored values as well as on a new
    // one.
    RegCloseKey(key);
    HKEY sub = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan\\zeta");
    RegCloseKey(sub);
    sub = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan\\Alpha");
    RegCloseKey(sub);
    sub = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan\\beta");
    RegCloseKey(sub);

    key = Create(HKEY_CURRENT_USER, u"software\\orlivan");
    // Pending writes show through the writing handle: a new value at the end, a changed one
    // in its place, a deleted one gone.
    SetDword(key, u"HotKey", 1);
    // Matches 0Mode despite the case. The value keeps its first spelling and its place ahead of
    // HotKey.
    SetDword(key, u"0mode", 3);
    EXPECT_EQ(RegDeleteValueW(key, u"TRAYICON"), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key), (std::vector<std::u16string>{u"0Mode", u"HotKey"}));
    // The keys were created as zeta, Alpha, beta, so this order comes from the names and not from
    // creation.
    EXPECT_EQ(SubkeyNames(key), (std::vector<std::u16string>{u"Alpha", u"beta", u"zeta"}));

    WCHAR name[5];
    // HotKey, at index 1, needs 7 characters with its terminator. When the buffer is too small the
    // reported size counts the terminator, unlike the size after a success.
    DWORD size = 4;
    EXPECT_EQ(RegEnumValueW(key, 1, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 7u) << "six characters and the terminator";
    size = 5;  // "zeta" and its terminator, exactly
    EXPECT_EQ(RegEnumKeyExW(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // Built without a length, so it also checks that the terminator was written into the fifth
    // element.
    EXPECT_EQ(std::u16string(name), u"zeta");
    // Indexes 0 to 2 are taken, so 3 is the first one past the end.
    EXPECT_EQ(RegEnumKeyExW(key, 3, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);

    DWORD type = 0;
    DWORD data = 0;
    // One call can return name, type and data. The name's size counts characters, while this one
    // counts bytes.
    DWORD cb = sizeof data;
    WCHAR full[16];
    size = 16;
    EXPECT_EQ(
        RegEnumValueW(key, 0, full, &size, nullptr, &type, reinterpret_cast<BYTE*>(&data), &cb),
        ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(full, size), u"0Mode");
    EXPECT_EQ(type, REG_DWORD);
    // The pending 3 is returned, not the committed 1: enumeration sees the handle's own writes
    // just as a query does.
    EXPECT_EQ(data, 3u);
    RegCloseKey(key);
}

// Order is committed by the close before it is deleted, so the deletion has to reach stored data
// and not merely cancel a pending write.
TEST_F(RegistryTest, DeletingKeysAndValues) {
    HKEY key = Create(HKEY_CURRENT_USER, u"ControlPanel\\Profiles\\Normal");
    SetDword(key, u"Order", 1);
    RegCloseKey(key);
    key = Create(HKEY_CURRENT_USER, u"ControlPanel\\Profiles\\Silent");
    RegCloseKey(key);

    key = Create(HKEY_CURRENT_USER, u"ControlPanel\\Profiles\\Normal");
    EXPECT_EQ(RegDeleteValueW(key, u"order"), ERROR_SUCCESS);
    // The first deletion is still pending, yet the same handle already treats the value as gone.
    EXPECT_EQ(RegDeleteValueW(key, u"Order"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    key = Create(HKEY_CURRENT_USER, u"ControlPanel\\Profiles\\Normal");
    // GetDword returns ~0u for a missing value, so the deletion outlived the close.
    EXPECT_EQ(GetDword(key, u"Order"), ~0u);
    RegCloseKey(key);

    // A key goes with everything below it.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"controlpanel\\PROFILES"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Profiles\\Silent", 0, 0, &key),
              ERROR_FILE_NOT_FOUND);
    // The variable still held the handle closed above; a failed open must overwrite it with null.
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"ControlPanel\\Profiles"), ERROR_FILE_NOT_FOUND);
    key = Create(HKEY_CURRENT_USER, u"ControlPanel");
    EXPECT_TRUE(SubkeyNames(key).empty());
    RegCloseKey(key);

    // An empty path and a null one both mean the root itself, which cannot be deleted.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, nullptr), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, AHandleOnADeletedKeyReportsItAndKeepsNothing) {
    HKEY doomed = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan");
    SetDword(doomed, u"Committed", 1);
    RegCloseKey(doomed);

    doomed = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan");
    // Succeeds because the key still exists. This write is pending when the key is deleted through
    // the root.
    EXPECT_EQ(SetDword(doomed, u"Pending", 2), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"SoftWare\\Orlivan"), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(doomed, u"Later", 3), ERROR_KEY_DELETED);
    DWORD size = 0;
    // The handle reports the deleted key rather than a missing value, for committed and pending
    // names alike.
    EXPECT_EQ(RegQueryValueExW(doomed, u"Committed", nullptr, nullptr, nullptr, &size),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryValueExW(doomed, u"Pending", nullptr, nullptr, nullptr, &size),
              ERROR_KEY_DELETED);
    // Recreating the key does not revive the old handle's writes.
    HKEY again = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan");
    // The key is recreated before this close, so a commit that went by path would land in the new
    // key. The close reports the loss but must still free the handle, or the leak check in
    // TearDown would fail.
    EXPECT_EQ(RegCloseKey(doomed), ERROR_KEY_DELETED);
    EXPECT_EQ(ValueNames(again), std::vector<std::u16string>{});
    RegCloseKey(again);
}

TEST_F(RegistryTest, WritesOfAHandleBecomeVisibleToOthersWhenItCloses) {
    HKEY writer = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan");
    // A second handle on the same key in the same process: the separation is between handles, not
    // just between processes.
    HKEY reader = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan");
    SetDword(writer, u"0Mode", 2);
    SetDword(writer, u"1Mode", 3);
    EXPECT_EQ(GetDword(writer, u"0Mode"), 2u);
    EXPECT_EQ(GetDword(reader, u"0Mode"), ~0u) << "not committed yet";
    EXPECT_EQ(ValueNames(reader), std::vector<std::u16string>{});

    // A flush commits what is pending and leaves the handle open. Later writes are pending again,
    // so the reader keeps seeing 3 until the close brings 4.
    EXPECT_EQ(RegFlushKey(writer), ERROR_SUCCESS);
    EXPECT_EQ(GetDword(reader, u"1Mode"), 3u);
    SetDword(writer, u"1Mode", 4);
    EXPECT_EQ(GetDword(reader, u"1Mode"), 3u);
    EXPECT_EQ(RegCloseKey(writer), ERROR_SUCCESS);
    EXPECT_EQ(GetDword(reader, u"1Mode"), 4u);

    // A root key has no close: its writes are committed at once.
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, u"AtRoot", 5), ERROR_SUCCESS);
    HKEY root = nullptr;
    // A null path opens the root as an ordinary handle, which must be closed, unlike the
    // predefined one.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, nullptr, 0, 0, &root), ERROR_SUCCESS);
    EXPECT_EQ(GetDword(root, u"atroot"), 5u);
    // An opened handle on a root is a key like any other: committed when closed.
    SetDword(root, u"ThroughHandle", 6);
    // The predefined root shows only committed values, so it does not see the write pending in the
    // opened handle.
    EXPECT_EQ(GetDword(HKEY_CURRENT_USER, u"ThroughHandle"), ~0u);
    RegCloseKey(root);
    EXPECT_EQ(GetDword(HKEY_CURRENT_USER, u"ThroughHandle"), 6u);
    RegCloseKey(reader);
}

TEST_F(RegistryTest, HandlesAreCountedAndClosedOnce) {
    const std::size_t before = platform::KeyHandleTable::Instance().Count();
    HKEY a = Create(HKEY_CURRENT_USER, u"A");
    HKEY b = Create(HKEY_LOCAL_MACHINE, u"A");
    HKEY c = nullptr;
    // An empty path opens the same key again, under a handle of its own that is counted and closed
    // separately.
    ASSERT_EQ(RegOpenKeyExW(a, u"", 0, 0, &c), ERROR_SUCCESS);
    EXPECT_NE(a, c);
    EXPECT_EQ(platform::KeyHandleTable::Instance().Count(), before + 3);
    SetDword(a, u"X", 1);
    EXPECT_EQ(GetDword(b, u"X"), ~0u) << "the roots are separate trees";
    for (HKEY key : {a, b, c}) EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(a), ERROR_INVALID_HANDLE);
    // Closing a predefined root succeeds without effect on the count, since it was never entered
    // in the table.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_EQ(platform::KeyHandleTable::Instance().Count(), before);
}

TEST_F(RegistryTest, BadArgumentsAreRefused) {
    // Starts non-null, so the check for null proves that the failed call cleared it.
    HKEY key = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(1));
    // A doubled, a leading and a trailing backslash each leave an empty path component.
    for (const char16_t* path : {u"a\\\\b", u"\\a", u"a\\"}) {
        EXPECT_EQ(
            RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, 0, nullptr, &key, nullptr),
            ERROR_BAD_PATHNAME);
        EXPECT_EQ(key, nullptr) << "a failed open leaves no handle";
    }
    // One component of 256 characters, one more than the Windows limit for a key name.
    const std::u16string tooLong(256, u'k');
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, tooLong.c_str(), 0, nullptr, 0, 0, nullptr, &key,
                              nullptr),
              ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"A", 0, nullptr, 0, 0, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"X", 0, REG_BINARY, nullptr, 4),
              ERROR_INVALID_PARAMETER);
    // A number that no open call returned must be turned down by lookup, not followed as a
    // pointer.
    EXPECT_EQ(SetDword(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234)), u"X", 1),
              ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, WithoutADeviceEveryCallFailsAndNothingIsWritten) {
    // Replaces the paths from SetUp with empty ones. The temporary directory still exists, so db()
    // can show that no file appeared there.
    platform::SetDevicePaths({});
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SoftWare\\Orlivan", 0, nullptr, 0, 0, nullptr,
                              &key, nullptr),
              ERROR_CANTOPEN);
    EXPECT_EQ(key, nullptr);
    EXPECT_FALSE(std::filesystem::exists(db()));
}

TEST_F(RegistryTest, ADamagedRegistryIsRefusedAndLeftAsItWas) {
    const std::vector<char> garbage = {'n',    'o', 't', ' ', 'a', ' ', 'd', 'b', '\0', '\x01',
                                       '\xff', 'x', 'y', 'z', '1', '2', '3', '4', '5',  '6'};
    WriteFile(db(), garbage);
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SoftWare\\Orlivan", 0, nullptr, 0, 0, nullptr,
                              &key, nullptr),
              ERROR_BADDB);
    EXPECT_EQ(key, nullptr);
    // A write straight to a root opens no key first, so it has to meet the damaged file by itself
    // and give the same error.
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, u"X", 1), ERROR_BADDB);
    // Compared byte for byte: neither the failed open nor the failed write may repair, replace or
    // extend the file.
    EXPECT_EQ(ReadFile(db()), garbage);
}

}  // namespace
