/*
 * Turns system codes and figures into display text. Most code functions run one linear search over
 * a constant table, while the platform and version functions choose by comparison; both kinds
 * return pointers to fixed strings that the caller must neither free nor change. The formatting
 * functions write into the caller's buffer and return that same pointer, so a call can stand
 * directly as an argument. Nothing here keeps state between calls, and a code without an entry
 * still gives a printable text, so callers need no NULL check.
 */
#include "dialogs/sys_info_texts.h"

// A code and what it reads.
struct CODE_TEXT {
    DWORD dwCode;
    LPCWSTR pszText;
};

// Works only on a real array: given a pointer it would compile and yield a wrong count. So the
// count is taken where the table is still visible as an array and passed on with it.
#define COUNT_OF(a) (sizeof(a) / sizeof((a)[0]))

// Returns the text of the first row that matches, so a second row with the same code would never
// be read. Rows need no order, and the codes may have gaps.
static LPCWSTR LookUp(const CODE_TEXT* pTable, size_t nCount, DWORD dwCode) {
    for (size_t i = 0; i < nCount; i++) {
        if (pTable[i].dwCode == dwCode) return pTable[i].pszText;
    }
    return INFO_UNKNOWN;
}

static const CODE_TEXT s_bluetooth[] = {
    {0, TEXT("关闭")},
    {1, TEXT("打开")},
    {2, TEXT("可发现")},
};

// Day 0 is Sunday, the numbering that SYSTEMTIME uses for wDayOfWeek.
static const CODE_TEXT s_weekdays[] = {
    {0, TEXT("星期天")}, {1, TEXT("星期一")}, {2, TEXT("星期二")}, {3, TEXT("星期三")},
    {4, TEXT("星期四")}, {5, TEXT("星期五")}, {6, TEXT("星期六")},
};

static const CODE_TEXT s_acLine[] = {
    {AC_LINE_OFFLINE, TEXT("无")},
    {AC_LINE_ONLINE, TEXT("已连接")},
};

// The flag is a set of bits: charging comes with the level the battery is at, and reads as
// charging whatever that level is.
static const CODE_TEXT s_batteryFlag[] = {
    {BATTERY_FLAG_HIGH, TEXT("高")},
    {BATTERY_FLAG_LOW, TEXT("低")},
    {BATTERY_FLAG_CRITICAL, TEXT("极低")},
    {BATTERY_FLAG_CHARGING, TEXT("充电中")},
    {BATTERY_FLAG_CHARGING | BATTERY_FLAG_HIGH, TEXT("充电中")},
    {BATTERY_FLAG_CHARGING | BATTERY_FLAG_LOW, TEXT("充电中")},
    {BATTERY_FLAG_CHARGING | BATTERY_FLAG_CRITICAL, TEXT("充电中")},
    {BATTERY_FLAG_NO_BATTERY, TEXT("无")},
};

static const CODE_TEXT s_architecture[] = {
    {PROCESSOR_ARCHITECTURE_INTEL, TEXT("INTEL")},
    {PROCESSOR_ARCHITECTURE_MIPS, TEXT("MIPS")},
    {PROCESSOR_ARCHITECTURE_SHX, TEXT("SHX")},
    {PROCESSOR_ARCHITECTURE_ARM, TEXT("ARM")},
};

static const CODE_TEXT s_processorType[] = {
    {PROCESSOR_HITACHI_SH3DSP, TEXT("SH3DSP")},
    {PROCESSOR_INTEL_386, TEXT("386")},
    {PROCESSOR_INTEL_486, TEXT("486")},
    {PROCESSOR_INTEL_PENTIUM, TEXT("Pentium")},
    {PROCESSOR_INTEL_PENTIUMII, TEXT("PentiumII")},
    {PROCESSOR_ARM720, TEXT("ARM270")},
    {PROCESSOR_STRONGARM, TEXT("StrongARM")},
    {PROCESSOR_MIPS_R4000, TEXT("R4000")},
    {PROCESSOR_MIPS_R5000, TEXT("R5000")},
    {PROCESSOR_HITACHI_SH3, TEXT("SH3")},
    {PROCESSOR_HITACHI_SH4, TEXT("SH4")},
};

// Levels by architecture, the architecture in the high word.
#define LEVEL(arch, level) (((DWORD)(arch) << 16) | (level))
static const CODE_TEXT s_processorLevel[] = {
    {LEVEL(PROCESSOR_ARCHITECTURE_INTEL, 4), TEXT("Intel 80486")},
    {LEVEL(PROCESSOR_ARCHITECTURE_INTEL, 5), TEXT("Pentium")},
    {LEVEL(PROCESSOR_ARCHITECTURE_MIPS, 3), TEXT("MIPS R3000")},
    {LEVEL(PROCESSOR_ARCHITECTURE_MIPS, 4), TEXT("MIPS R4000")},
    {LEVEL(PROCESSOR_ARCHITECTURE_MIPS, 5), TEXT("MIPS R5000")},
    {LEVEL(PROCESSOR_ARCHITECTURE_SHX, 3), TEXT("SH3 or SH3-DSP")},
    {LEVEL(PROCESSOR_ARCHITECTURE_SHX, 4), TEXT("SH4")},
    {LEVEL(PROCESSOR_ARCHITECTURE_ARM, 4), TEXT("ARM version 4")},
};

LPCWSTR BluetoothModeText(DWORD dwMode) {
    return LookUp(s_bluetooth, COUNT_OF(s_bluetooth), dwMode);
}

LPCWSTR WeekdayText(WORD wDayOfWeek) {
    return LookUp(s_weekdays, COUNT_OF(s_weekdays), wDayOfWeek);
}

// Ticks are milliseconds. Hours are not carried into days, so the largest DWORD reads
// 1193小时02分钟47秒. The caller's buffer must have room for the text, since wsprintfW is given no
// size.
LPWSTR FormatUptime(DWORD dwTicks, LPWSTR pszText) {
    // The seconds past the last full hour: 3725000 ticks are 3725 seconds, of which 125 remain,
    // and the text becomes 1小时02分钟05秒. Odd milliseconds are dropped.
    DWORD dwSeconds = dwTicks / 1000 % 3600;
    wsprintfW(pszText, TEXT("%d小时%02d分钟%02d秒"), (int)(dwTicks / 3600000),
              (int)(dwSeconds / 60), (int)(dwSeconds % 60));
    return pszText;
}

LPCWSTR AcLineText(BYTE bStatus) { return LookUp(s_acLine, COUNT_OF(s_acLine), bStatus); }

// The whole byte has to equal a row; no bit is tested by itself. 9, charging (8) with high (1),
// has a row, while 255, the system's unknown flag, has none.
LPCWSTR BatteryFlagText(BYTE bFlag) {
    return LookUp(s_batteryFlag, COUNT_OF(s_batteryFlag), bFlag);
}

LPWSTR FormatBatteryPercent(BYTE bPercent, LPWSTR pszText) {
    // Tested first, since the marker 255 would otherwise be printed as 255%.
    if (bPercent == BATTERY_PERCENTAGE_UNKNOWN)
        lstrcpyW(pszText, INFO_UNKNOWN);
    else
        wsprintfW(pszText, TEXT("%d%%"), (int)bPercent);
    return pszText;
}

LPWSTR FormatBatteryLife(DWORD dwSeconds, LPWSTR pszText) {
    // The marker has all bits set and would come out of %d as -1.
    if (dwSeconds == BATTERY_LIFE_UNKNOWN)
        lstrcpyW(pszText, INFO_UNKNOWN);
    else
        wsprintfW(pszText, TEXT("%d"), (int)dwSeconds);
    return pszText;
}

// Megabytes of a byte count, in single precision as the pages show them.
static float Megabytes(DWORD dwBytes) { return (float)dwBytes / 1048576.0f; }

LPWSTR FormatMegabytes(DWORD dwBytes, LPWSTR pszText) {
    // wsprintfW has no floating-point formats, hence _snwprintf here. The count is the full
    // INFO_VALUE_CHARS, so pszText must really be that long. 1572864 bytes read 1.50MB.
    _snwprintf(pszText, INFO_VALUE_CHARS, TEXT("%.2fMB"), (double)Megabytes(dwBytes));
    return pszText;
}

// The percentage is printed as given and is not checked against dwBytes.
LPWSTR FormatMegabytesLoad(DWORD dwBytes, DWORD dwPercent, LPWSTR pszText) {
    _snwprintf(pszText, INFO_VALUE_CHARS, TEXT("%.2fMB(%d%%)"), (double)Megabytes(dwBytes),
               (int)dwPercent);
    return pszText;
}

// dwBytes is only printed; the percentage comes from dwUsed and dwWhole alone, which must share
// one unit. For the part left over, the caller passes those bytes as dwBytes, still gives the used
// amount in dwUsed and sets bUsed to FALSE.
LPWSTR FormatMegabytesShare(DWORD dwBytes, DWORD dwUsed, DWORD dwWhole, BOOL bUsed,
                            LPWSTR pszText) {
    // A store or address space of no size has nothing used and nothing left.
    float fPercent = 0.0f;
    if (dwWhole != 0) {
        // With 16 MB used of 64 MB this is 25, shown as 25% when bUsed is set and as 75% when it
        // is not.
        float fUsed = (float)dwUsed / (float)dwWhole * 100.0f;
        fPercent = bUsed ? fUsed : 100.0f - fUsed;
    }
    _snwprintf(pszText, INFO_VALUE_CHARS, TEXT("%.2fMB(%.0f%%)"), (double)Megabytes(dwBytes),
               (double)fPercent);
    return pszText;
}

LPCWSTR ProcessorArchitectureText(WORD wArchitecture) {
    return LookUp(s_architecture, COUNT_OF(s_architecture), wArchitecture);
}

LPCWSTR ProcessorTypeText(DWORD dwType) {
    return LookUp(s_processorType, COUNT_OF(s_processorType), dwType);
}

// A level number means something only within its architecture, so both go into one key. ARM (5)
// with level 4 is looked up as 0x00050004, Intel (0) with level 4 as 0x00000004.
LPCWSTR ProcessorLevelText(WORD wArchitecture, WORD wLevel) {
    return LookUp(s_processorLevel, COUNT_OF(s_processorLevel), LEVEL(wArchitecture, wLevel));
}

// The minor version matters only for VER_PLATFORM_WIN32_WINDOWS.
LPCWSTR PlatformText(DWORD dwPlatformId, DWORD dwMinorVersion) {
    switch (dwPlatformId) {
        case VER_PLATFORM_WIN32s:
            return TEXT("Windows 3.1");
        case VER_PLATFORM_WIN32_WINDOWS:
            return dwMinorVersion != 0 ? TEXT("Windows 98") : TEXT("Windows 95");
        case VER_PLATFORM_WIN32_NT:
        case VER_PLATFORM_WIN32_CE:
            return TEXT("Windows CE");
    }
    return INFO_UNKNOWN;
}

// Major version 3 is decided without its minor version; 4 and 5 need a listed one. 5.2 reads
// Windows Mobile 6.0, while 5.0 matches nothing and reads INFO_UNKNOWN.
LPCWSTR OsVersionText(DWORD dwMajorVersion, DWORD dwMinorVersion) {
    if (dwMajorVersion == 3) return TEXT("Mobile 2003");
    if (dwMajorVersion == 4 && dwMinorVersion == 21) return TEXT("Mobile 2003 SE");
    if (dwMajorVersion == 4 || dwMajorVersion == 5) {
        if (dwMinorVersion == 1) return TEXT("Windows Mobile 5.0");
        if (dwMinorVersion == 2) return TEXT("Windows Mobile 6.0");
    }
    return INFO_UNKNOWN;
}
