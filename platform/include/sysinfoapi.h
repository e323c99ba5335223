// System facts: screen metrics, the platform's type and name, the system's version.
#pragma once

#include "wintypes.h"

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME

// The metric asked for, or 0 for one the phone does not know.
int GetSystemMetrics(int nIndex);

#define SPI_GETPLATFORMTYPE 257
#define SPI_GETOEMINFO 258

// SPI_GETPLATFORMTYPE writes "SmartPhone" or "PocketPC", SPI_GETOEMINFO the maker's
// name: UTF-16 with its NUL into pvParam, which holds uiParam bytes.
BOOL SystemParametersInfoW(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
#define SystemParametersInfo SystemParametersInfoW

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
#define VER_PLATFORM_WIN32_CE 3

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize = 0;  // must be sizeof(OSVERSIONINFOW), 276
    DWORD dwMajorVersion = 0;
    DWORD dwMinorVersion = 0;
    DWORD dwBuildNumber = 0;
    DWORD dwPlatformId = 0;
    WCHAR szCSDVersion[128] = {};
};
using OSVERSIONINFO = OSVERSIONINFOW;
using LPOSVERSIONINFOW = OSVERSIONINFOW*;
using LPOSVERSIONINFO = OSVERSIONINFOW*;
static_assert(sizeof(OSVERSIONINFOW) == 276);

BOOL GetVersionExW(LPOSVERSIONINFOW lpVersionInformation);
#define GetVersionEx GetVersionExW

// Memory: program memory (physical), the address space of a process (virtual), and the
// object store. The phone has no page file; its fields are 0.
struct MEMORYSTATUS {
    DWORD dwLength = 0;
    DWORD dwMemoryLoad = 0;  // percent of program memory in use, 0-100
    DWORD dwTotalPhys = 0;
    DWORD dwAvailPhys = 0;
    DWORD dwTotalPageFile = 0;
    DWORD dwAvailPageFile = 0;
    DWORD dwTotalVirtual = 0;
    DWORD dwAvailVirtual = 0;
};
using LPMEMORYSTATUS = MEMORYSTATUS*;

// Fills the whole record (dwLength included) from the phone's memory; null does nothing.
void GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer);

struct STORE_INFORMATION {
    DWORD dwStoreSize = 0;  // bytes of the object store
    DWORD dwFreeSize = 0;
};
using LPSTORE_INFORMATION = STORE_INFORMATION*;

// FALSE with ERROR_INVALID_PARAMETER for null.
BOOL GetStoreInformation(LPSTORE_INFORMATION lpsi);

// Power: the mains and the two batteries.
#define AC_LINE_OFFLINE 0x00
#define AC_LINE_ONLINE 0x01
#define AC_LINE_BACKUP_POWER 0x02
#define AC_LINE_UNKNOWN 0xFF
#define BATTERY_FLAG_HIGH 0x01
#define BATTERY_FLAG_LOW 0x02
#define BATTERY_FLAG_CRITICAL 0x04
#define BATTERY_FLAG_CHARGING 0x08
#define BATTERY_FLAG_NO_BATTERY 0x80
#define BATTERY_FLAG_UNKNOWN 0xFF
#define BATTERY_PERCENTAGE_UNKNOWN 0xFF
#define BATTERY_LIFE_UNKNOWN 0xFFFFFFFFu

struct SYSTEM_POWER_STATUS_EX {
    BYTE ACLineStatus = 0;
    BYTE BatteryFlag = 0;
    BYTE BatteryLifePercent = 0;
    BYTE Reserved1 = 0;
    DWORD BatteryLifeTime = 0;  // seconds, BATTERY_LIFE_UNKNOWN when not known
    DWORD BatteryFullLifeTime = 0;
    BYTE Reserved2 = 0;
    BYTE BackupBatteryFlag = 0;
    BYTE BackupBatteryLifePercent = 0;
    BYTE Reserved3 = 0;
    DWORD BackupBatteryLifeTime = 0;
    DWORD BackupBatteryFullLifeTime = 0;
};
using PSYSTEM_POWER_STATUS_EX = SYSTEM_POWER_STATUS_EX*;

// The phone's figures whether or not fUpdate asks for a fresh reading; FALSE for null.
BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX pstatus, BOOL fUpdate);

// The processor.
#define PROCESSOR_ARCHITECTURE_INTEL 0
#define PROCESSOR_ARCHITECTURE_MIPS 1
#define PROCESSOR_ARCHITECTURE_SHX 4
#define PROCESSOR_ARCHITECTURE_ARM 5
#define PROCESSOR_ARCHITECTURE_UNKNOWN 0xFFFF
#define PROCESSOR_HITACHI_SH3DSP 105
#define PROCESSOR_INTEL_386 386
#define PROCESSOR_INTEL_486 486
#define PROCESSOR_INTEL_PENTIUM 586
#define PROCESSOR_INTEL_PENTIUMII 686
#define PROCESSOR_ARM720 1824
#define PROCESSOR_STRONGARM 2577
#define PROCESSOR_MIPS_R4000 4000
#define PROCESSOR_MIPS_R5000 5000
#define PROCESSOR_HITACHI_SH3 10003
#define PROCESSOR_HITACHI_SH4 10005

struct SYSTEM_INFO {
    WORD wProcessorArchitecture = 0;
    WORD wReserved = 0;
    DWORD dwPageSize = 0;
    LPVOID lpMinimumApplicationAddress = nullptr;
    LPVOID lpMaximumApplicationAddress = nullptr;
    DWORD dwActiveProcessorMask = 0;
    DWORD dwNumberOfProcessors = 0;
    DWORD dwProcessorType = 0;
    DWORD dwAllocationGranularity = 0;
    WORD wProcessorLevel = 0;
    WORD wProcessorRevision = 0;
};
using LPSYSTEM_INFO = SYSTEM_INFO*;

// Null does nothing.
void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo);
