// What the system information pages make of the system's codes and figures.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/sys_info_texts.h"

namespace {

// The lookups are tried at both ends of their ranges: weekday 6 is the last one named and 7 the
// first refused, and large codes such as 0xFFFFFFFF must fall through to the unknown text rather
// than index past a table.
TEST(SysInfoTexts, CodesOutsideTheTablesReadUnknown) {
    // All results are gathered before the first comparison, so each returned pointer must stay
    // readable after later calls; text kept in one shared buffer would fail here.
    struct Case {
        LPCWSTR actual;
        const char16_t* expected;
    } cases[] = {
        {BluetoothModeText(0), u"关闭"},
        {BluetoothModeText(2), u"可发现"},
        {BluetoothModeText(3), u"未知"},
        {BluetoothModeText(0xFFFFFFFF), u"未知"},
        {WeekdayText(0), u"星期天"},
        {WeekdayText(6), u"星期六"},
        {WeekdayText(7), u"未知"},
        {AcLineText(0), u"无"},
        {AcLineText(1), u"已连接"},
        {AcLineText(AC_LINE_UNKNOWN), u"未知"},
        {ProcessorArchitectureText(5), u"ARM"},
        {ProcessorArchitectureText(4), u"SHX"},
        {ProcessorArchitectureText(0xFFFF), u"未知"},
        {ProcessorArchitectureText(9), u"未知"},
        {ProcessorTypeText(1824), u"ARM270"},
        {ProcessorTypeText(105), u"SH3DSP"},
        {ProcessorTypeText(10005), u"SH4"},
        {ProcessorTypeText(2080), u"未知"},
        {ProcessorTypeText(0xFFFF), u"未知"},
        {ProcessorLevelText(0, 4), u"Intel 80486"},
        {ProcessorLevelText(1, 3), u"MIPS R3000"},
        {ProcessorLevelText(4, 3), u"SH3 or SH3-DSP"},
        {ProcessorLevelText(5, 4), u"ARM version 4"},
        {ProcessorLevelText(5, 5), u"未知"},
        {ProcessorLevelText(4, 5), u"未知"},
        {ProcessorLevelText(9, 4), u"未知"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::u16string(c.actual), c.expected);
}

// The flag is a set of bits: charging is shown whatever level comes with it; the backup
// battery reads the same words as the main one.
TEST(SysInfoTexts, BatteryFlags) {
    // Bit 8 outranks the level bits, so 9 (8 with 1) reads as charging, while two levels at once,
    // as in 3, read unknown. Bit 0x80 counts only alone: 0x88 is unknown although its charging bit
    // is set.
    struct Case {
        BYTE flag;
        const char16_t* expected;
    } cases[] = {
        {1, u"高"},     {2, u"低"},      {4, u"极低"},    {8, u"充电中"},
        {9, u"充电中"}, {10, u"充电中"}, {12, u"充电中"}, {0x80, u"无"},
        {0, u"未知"},   {3, u"未知"},    {0x88, u"未知"}, {0xFF, u"未知"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        EXPECT_EQ(std::u16string(BatteryFlagText(c.flag)), c.expected);
    }
    // One buffer serves every call below, which works because each result is copied into a string
    // before the next call writes.
    WCHAR text[INFO_VALUE_CHARS];
    EXPECT_EQ(std::u16string(FormatBatteryPercent(255, text)), u"未知");
    EXPECT_EQ(std::u16string(FormatBatteryPercent(0, text)), u"0%");
    EXPECT_EQ(std::u16string(FormatBatteryPercent(100, text)), u"100%");
    EXPECT_EQ(std::u16string(FormatBatteryLife(BATTERY_LIFE_UNKNOWN, text)), u"未知");
    EXPECT_EQ(std::u16string(FormatBatteryLife(7200, text)), u"7200");
}

// Neither number decides alone: minor 1 and 2 are known under both major 4 and 5, but 21 only
// under 4, so 5.21 reads unknown.
TEST(SysInfoTexts, SystemVersions) {
    struct Case {
        DWORD major, minor;
        const char16_t* expected;
    } cases[] = {
        {3, 0, u"Mobile 2003"},
        {4, 20, u"未知"},
        {4, 21, u"Mobile 2003 SE"},
        {4, 1, u"Windows Mobile 5.0"},
        {5, 1, u"Windows Mobile 5.0"},
        {5, 2, u"Windows Mobile 6.0"},
        {4, 2, u"Windows Mobile 6.0"},
        {5, 21, u"未知"},
        {6, 1, u"未知"},
        {5, 0, u"未知"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        EXPECT_EQ(std::u16string(OsVersionText(c.major, c.minor)), c.expected);
    }
    // The second argument matters for platform 1, where 0 and 10 give different names.
    EXPECT_EQ(std::u16string(PlatformText(0, 0)), u"Windows 3.1");
    EXPECT_EQ(std::u16string(PlatformText(1, 0)), u"Windows 95");
    EXPECT_EQ(std::u16string(PlatformText(1, 10)), u"Windows 98");
    EXPECT_EQ(std::u16string(PlatformText(2, 0)), u"Windows CE");
    EXPECT_EQ(std::u16string(PlatformText(3, 2)), u"Windows CE");
    EXPECT_EQ(std::u16string(PlatformText(4, 0)), u"未知");
}

// Ticks are milliseconds, and part seconds are dropped: 3599999 stays at 59 minutes 59 seconds.
// Hours never roll over into days. The largest DWORD is 4294967 whole seconds, or 1193 hours and
// 167 seconds, which gives 02 and 47.
TEST(SysInfoTexts, UptimeInHoursMinutesAndSeconds) {
    struct Case {
        DWORD ticks;
        const char16_t* expected;
    } cases[] = {
        {0, u"0小时00分钟00秒"},
        {90061000, u"25小时01分钟01秒"},
        {3599999, u"0小时59分钟59秒"},
        {0xFFFFFFFF, u"1193小时02分钟47秒"},
    };
    WCHAR text[INFO_VALUE_CHARS];
    for (const Case& c : cases) EXPECT_EQ(std::u16string(FormatUptime(c.ticks, text)), c.expected);
}

// Megabytes with two decimals; a share of a whole of nothing is 0%, never a division by 0.
TEST(SysInfoTexts, MemoryFigures) {
    WCHAR text[INFO_VALUE_CHARS];
    EXPECT_EQ(std::u16string(FormatMegabytes(64u << 20, text)), u"64.00MB");
    EXPECT_EQ(std::u16string(FormatMegabytes(0, text)), u"0.00MB");
    // Just under 4096 MB, so the second decimal is rounded, not cut to 4095.99.
    EXPECT_EQ(std::u16string(FormatMegabytes(0xFFFFFFFF, text)), u"4096.00MB");
    EXPECT_EQ(std::u16string(FormatMegabytes(1536u << 10, text)), u"1.50MB");
    EXPECT_EQ(std::u16string(FormatMegabytesLoad(34u << 20, 53, text)), u"34.00MB(53%)");
    // With TRUE the percentage is that of the second argument in the third: 44 of 128 is 34.375,
    // shown as 34. With FALSE it is that of the rest, 66.
    EXPECT_EQ(std::u16string(FormatMegabytesShare(44u << 20, 44u << 20, 128u << 20, TRUE, text)),
              u"44.00MB(34%)");
    EXPECT_EQ(std::u16string(FormatMegabytesShare(84u << 20, 44u << 20, 128u << 20, FALSE, text)),
              u"84.00MB(66%)");
    EXPECT_EQ(std::u16string(FormatMegabytesShare(0, 0, 0, TRUE, text)), u"0.00MB(0%)");
    // The empty whole has to be caught before the rest is taken, or this would read 100%.
    EXPECT_EQ(std::u16string(FormatMegabytesShare(0, 0, 0, FALSE, text)), u"0.00MB(0%)");
    // A hundred times this part does not fit in 32 bits, so the percentage needs wider arithmetic
    // to reach 100.
    EXPECT_EQ(std::u16string(FormatMegabytesShare(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, TRUE, text)),
              u"4096.00MB(100%)");
}

}  // namespace
