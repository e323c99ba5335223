/*
 * Checks the registry helpers against raw bytes: values for the getters are planted with PutRaw,
 * and what the setters store is read back with GetRaw, so a getter and a setter that share a
 * mistake cannot hide it from each other. When a read fails, the caller's default must land in the
 * output along with the error status. The cases of a table share one value name, each overwriting
 * the last. Every handle taken from Key() is closed again, because the fixture's teardown compares
 * the number of open keys.
 */
#include "settings/reg_helpers.h"

#include <string>

#include "settings_fixture.h"

namespace {

TEST_F(SettingsTest, RegGetDwordReadsFourLittleEndianBytesOfAnyType) {
    struct Case {
        const char* what;
        DWORD type;
        std::vector<BYTE> data;
        LONG status;
        DWORD value;
    };
    // Only the size decides: up to four bytes are read low byte first, whatever the type, and
    // missing high bytes count as zero, so {0x34, 0x12} gives 0x1234. Five bytes or more fail and
    // give the default 77.
    const Case cases[] = {
        {"a DWORD", REG_DWORD, {0x78, 0x56, 0x34, 0x12}, ERROR_SUCCESS, 0x12345678},
        {"binary of four bytes", REG_BINARY, {1, 0, 0, 0}, ERROR_SUCCESS, 1},
        {"a string of two characters", REG_SZ, {'1', 0, '2', 0}, ERROR_SUCCESS, 0x00320031},
        {"two bytes", REG_DWORD, {0x34, 0x12}, ERROR_SUCCESS, 0x1234},
        {"no bytes", REG_DWORD, {}, ERROR_SUCCESS, 0},
        {"five bytes", REG_DWORD, {1, 2, 3, 4, 5}, ERROR_MORE_DATA, 77},
        {"a long string", REG_SZ, {'1', 0, '2', 0, '3', 0}, ERROR_MORE_DATA, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutRaw(u"Value", c.type, c.data);
        HKEY hKey = Key();
        // This filler matches no expected value, so a case passes only if the helper writes the
        // output, even for the empty value that reads as 0.
        DWORD value = 0xCCCCCCCC;
        // Stored as "Value" and asked for as "value": the lookup must ignore case.
        EXPECT_EQ(RegGetDword(hKey, u"value", &value, 77), c.status);
        EXPECT_EQ(value, c.value);
        RegCloseKey(hKey);
    }
    HKEY hKey = Key();
    DWORD value = 0;
    EXPECT_EQ(RegGetDword(hKey, u"Absent", &value, 5), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, 5u);
    RegCloseKey(hKey);
    // A null key still has to set the output to the default.
    EXPECT_EQ(RegGetDword(nullptr, u"Value", &value, 6), ERROR_INVALID_HANDLE);
    EXPECT_EQ(value, 6u);
}

TEST_F(SettingsTest, RegGetStringGivesTheStoredCharactersOrTheDefault) {
    struct Case {
        const char* what;
        std::vector<BYTE> data;
        const char16_t* fallback;
        std::u16string expected;
    };
    // Splits each character low byte first, so 振 (U+632F) becomes 2F 63.
    const auto chars = [](std::u16string_view text, bool terminator) {
        std::vector<BYTE> bytes;
        for (char16_t c : text) {
            bytes.push_back(static_cast<BYTE>(c & 0xFF));
            bytes.push_back(static_cast<BYTE>(c >> 8));
        }
        if (terminator) bytes.insert(bytes.end(), {0, 0});
        return bytes;
    };
    const std::u16string s259(259, u'x');
    // 259 characters are the longest text that comes back, with or without a stored terminator.
    // One more gives the default instead of a cut text, or an empty string when the default is
    // null. An odd last byte is dropped.
    const Case cases[] = {
        {"without terminator", chars(u"ReSound\\Alarm.wav", false), u"def", u"ReSound\\Alarm.wav"},
        {"with terminator", chars(u"振动", true), u"def", u"振动"},
        {"empty", {}, u"def", u""},
        {"an odd byte count", {'a', 0, 'b', 0, 'c'}, u"def", u"ab"},
        {"259 characters", chars(s259, false), u"def", s259},
        {"259 characters and the terminator", chars(s259, true), u"def", s259},
        {"260 characters", chars(std::u16string(260, u'y'), false), u"def", u"def"},
        {"300 characters", chars(std::u16string(300, u'z'), false), u"def", u"def"},
        {"300 characters, no default", chars(std::u16string(300, u'z'), false), nullptr, u""},
        {"four bytes, no default", {'A', 0, 'B', 0}, nullptr, u"AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutRaw(u"Text", REG_SZ, c.data);
        HKEY hKey = Key();
        // The guard sits directly behind the buffer, so a write past the end changes its '#'
        // marks.
        struct {
            WCHAR buffer[REG_STRING_CHARS];
            WCHAR guard[4];
        } space;
        for (WCHAR& ch : space.buffer) ch = u'#';
        for (WCHAR& ch : space.guard) ch = u'#';
        RegGetString(hKey, u"TEXT", space.buffer, c.fallback);
        EXPECT_EQ(std::u16string(space.buffer), c.expected);
        // The guard has no terminator, hence the explicit length of 4.
        EXPECT_EQ(std::u16string(space.guard, 4), u"####") << "nothing written past the buffer";
        RegCloseKey(hKey);
    }
    WCHAR buffer[REG_STRING_CHARS];
    EXPECT_EQ(RegGetString(nullptr, u"Text", buffer, u"ReSound\\Remind.wav"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(std::u16string(buffer), u"ReSound\\Remind.wav");
    const std::u16string longDefault(400, u'd');
    RegGetString(nullptr, u"Text", buffer, longDefault.c_str());
    EXPECT_EQ(std::u16string(buffer), longDefault.substr(0, 259)) << "a default is cut to fit";
}

TEST_F(SettingsTest, SettersWriteTheProgramsFormat) {
    HKEY hKey = Key();
    EXPECT_EQ(RegSetString(hKey, u"AudioAlarm", u"振动"), ERROR_SUCCESS);
    EXPECT_EQ(RegSetDword(hKey, u"State", 0x01020304), ERROR_SUCCESS);
    RegCloseKey(hKey);
    const Raw text = GetRaw(u"AudioAlarm");
    EXPECT_EQ(text.type, REG_SZ);
    // 振 is U+632F and 动 is U+52A8, each stored low byte first.
    EXPECT_EQ(text.data, (std::vector<BYTE>{0x2F, 0x63, 0xA8, 0x52}))
        << "two characters, no terminator";
    const Raw number = GetRaw(u"State");
    EXPECT_EQ(number.type, REG_DWORD);
    EXPECT_EQ(number.data, (std::vector<BYTE>{4, 3, 2, 1}));
}

}  // namespace
