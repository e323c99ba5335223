// What the system information pages show for the system's codes and figures. A code that is
// in none of the tables reads INFO_UNKNOWN.
#pragma once

#include "windows.h"

#define INFO_UNKNOWN TEXT("未知")

// The pages' value texts are formatted into buffers of this many characters.
#define INFO_VALUE_CHARS 256

// "关闭", "打开", "可发现" for the Bluetooth modes 0-2.
LPCWSTR BluetoothModeText(DWORD dwMode);
// "星期天" to "星期六" for days 0-6.
LPCWSTR WeekdayText(WORD wDayOfWeek);
// "%d小时%02d分钟%02d秒" of a tick count.
LPWSTR FormatUptime(DWORD dwTicks, LPWSTR pszText);

LPCWSTR AcLineText(BYTE bStatus);
// A battery's flag: one level ("高", "低", "极低"), "充电中" with or without a level, or
// "无". The backup battery reads the same texts.
LPCWSTR BatteryFlagText(BYTE bFlag);
// "%d%%", or INFO_UNKNOWN for 255.
LPWSTR FormatBatteryPercent(BYTE bPercent, LPWSTR pszText);
// "%d" seconds, or INFO_UNKNOWN for BATTERY_LIFE_UNKNOWN.
LPWSTR FormatBatteryLife(DWORD dwSeconds, LPWSTR pszText);

// "%.2fMB" of a byte count.
LPWSTR FormatMegabytes(DWORD dwBytes, LPWSTR pszText);
// "%.2fMB(%d%%)" with a percentage the system gives.
LPWSTR FormatMegabytesLoad(DWORD dwBytes, DWORD dwPercent, LPWSTR pszText);
// "%.2fMB(%.0f%%)" with dwPart as a share of dwWhole; bUsed: the share itself, else what is
// left of 100. Of a whole of 0 both shares are 0%.
LPWSTR FormatMegabytesShare(DWORD dwBytes, DWORD dwUsed, DWORD dwWhole, BOOL bUsed, LPWSTR pszText);

LPCWSTR ProcessorArchitectureText(WORD wArchitecture);
LPCWSTR ProcessorTypeText(DWORD dwType);
LPCWSTR ProcessorLevelText(WORD wArchitecture, WORD wLevel);

// "Windows 3.1", "Windows 95", "Windows 98" or "Windows CE".
LPCWSTR PlatformText(DWORD dwPlatformId, DWORD dwMinorVersion);
// "Mobile 2003", "Mobile 2003 SE", "Windows Mobile 5.0" or "Windows Mobile 6.0".
LPCWSTR OsVersionText(DWORD dwMajorVersion, DWORD dwMinorVersion);
