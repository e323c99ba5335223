// The system facts of the phone, from its current model: metrics, platform type, version,
// memory, store, power and processor.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/hardware/current_model.h"
#include "sysinfoapi.h"
#include "winbase.h"

namespace {

// Writes `text` and its NUL into a buffer of `bytes` bytes, or nothing when it does not fit.
BOOL CopyText(std::u16string_view text, UINT bytes, PVOID buffer) {
    // No size is ever reported back: a null buffer is an error here, not a way to ask for the
    // length needed.
    if (buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The NUL counts toward the size. With a two-byte WCHAR, "PocketPC" needs (8 + 1) * 2 = 18
    // bytes; at 17 the call fails and the buffer stays untouched.
    if ((text.size() + 1) * sizeof(WCHAR) > bytes) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* out = static_cast<WCHAR*>(buffer);
    std::copy(text.begin(), text.end(), out);
    // A string_view carries no terminator of its own, so it is written separately.
    out[text.size()] = 0;
    return TRUE;
}

}  // namespace

// An index not listed gives 0 and sets no last error, so a caller cannot tell it from a metric
// that is really 0.
int GetSystemMetrics(int nIndex) {
    const platform::DeviceModel& model = platform::CurrentModel();
    switch (nIndex) {
        case SM_CXSCREEN:
        case SM_CXVIRTUALSCREEN:
            return model.screen.width;
        case SM_CYSCREEN:
        case SM_CYVIRTUALSCREEN:
            return model.screen.height;
        case SM_CXICON:
        case SM_CYICON:
            return model.screen.icon;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return model.screen.smallIcon;
        case SM_CXBORDER:
        case SM_CYBORDER:
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 1;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
            return 13;
        case SM_MOUSEPRESENT:
            // The stylus of a touch screen counts as a mouse; a keypad phone has none.
            return model.platform == platform::PlatformType::PocketPC ? 1 : 0;
        case SM_CMONITORS:
            return 1;
        default:
            return 0;
    }
}

// For both actions uiParam is the size of pvParam in bytes, not in characters, and CopyText sets
// the last error on failure. The fourth argument is ignored.
BOOL SystemParametersInfoW(UINT uiAction, UINT uiParam, PVOID pvParam, UINT) {
    const platform::DeviceModel& model = platform::CurrentModel();
    switch (uiAction) {
        case SPI_GETPLATFORMTYPE:
            return CopyText(
                model.platform == platform::PlatformType::PocketPC ? u"PocketPC" : u"SmartPhone",
                uiParam, pvParam);
        case SPI_GETOEMINFO:
            return CopyText(model.oemInfo, uiParam, pvParam);
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
}

// The caller must fill in dwOSVersionInfoSize first. The test is for equality, so a longer
// structure is refused too, and a refused structure is left unwritten.
BOOL GetVersionExW(LPOSVERSIONINFOW lpVersionInformation) {
    if (lpVersionInformation == nullptr ||
        lpVersionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const platform::OsModel& os = platform::CurrentModel().os;
    lpVersionInformation->dwMajorVersion = os.major;
    lpVersionInformation->dwMinorVersion = os.minor;
    lpVersionInformation->dwBuildNumber = os.build;
    lpVersionInformation->dwPlatformId = os.platformId;
    // szCSDVersion holds 128 characters and the last is kept for the NUL: a text of 200 is cut to
    // 127 and the NUL goes to index 127.
    const std::size_t length = std::min<std::size_t>(os.csdVersion.size(), 127);
    std::copy_n(os.csdVersion.begin(), length, lpVersionInformation->szCSDVersion);
    lpVersionInformation->szCSDVersion[length] = 0;
    return TRUE;
}

void GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer) {
    if (lpBuffer == nullptr) return;
    const platform::MemoryModel& memory = platform::CurrentModel().memory;
    *lpBuffer = MEMORYSTATUS{};
    lpBuffer->dwLength = sizeof(MEMORYSTATUS);
    lpBuffer->dwTotalPhys = memory.totalPhys;
    lpBuffer->dwAvailPhys = std::min(memory.availPhys, memory.totalPhys);
    lpBuffer->dwTotalVirtual = memory.totalVirtual;
    lpBuffer->dwAvailVirtual = std::min(memory.availVirtual, memory.totalVirtual);
    // The load is the share of program memory in use, rounded to a whole percent.
    if (memory.totalPhys != 0) {
        const std::uint64_t used = lpBuffer->dwTotalPhys - lpBuffer->dwAvailPhys;
        lpBuffer->dwMemoryLoad =
            static_cast<DWORD>((used * 100 + memory.totalPhys / 2) / memory.totalPhys);
    }
}

BOOL GetStoreInformation(LPSTORE_INFORMATION lpsi) {
    if (lpsi == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const platform::MemoryModel& memory = platform::CurrentModel().memory;
    lpsi->dwStoreSize = memory.storeSize;
    lpsi->dwFreeSize = std::min(memory.storeFree, memory.storeSize);
    return TRUE;
}

BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX pstatus, BOOL) {
    if (pstatus == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const platform::BatteryModel& battery = platform::CurrentModel().battery;
    // -1, the model's unknown life time, is BATTERY_LIFE_UNKNOWN.
    const auto seconds = [](LONG value) { return static_cast<DWORD>(value); };
    *pstatus = SYSTEM_POWER_STATUS_EX{};
    pstatus->ACLineStatus = battery.acLine;
    pstatus->BatteryFlag = battery.flag;
    pstatus->BatteryLifePercent = battery.percent;
    pstatus->BatteryLifeTime = seconds(battery.lifeTime);
    pstatus->BatteryFullLifeTime = seconds(battery.fullLifeTime);
    pstatus->BackupBatteryFlag = battery.backupFlag;
    pstatus->BackupBatteryLifePercent = battery.backupPercent;
    pstatus->BackupBatteryLifeTime = seconds(battery.backupLifeTime);
    pstatus->BackupBatteryFullLifeTime = seconds(battery.backupFullLifeTime);
    return TRUE;
}

void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo) {
    if (lpSystemInfo == nullptr) return;
    const platform::ProcessorModel& processor = platform::CurrentModel().processor;
    *lpSystemInfo = SYSTEM_INFO{};
    lpSystemInfo->wProcessorArchitecture = processor.architecture;
    lpSystemInfo->dwPageSize = processor.pageSize;
    // The phone's addresses are 32-bit numbers; the program reads them back as such.
    lpSystemInfo->lpMinimumApplicationAddress =
        reinterpret_cast<LPVOID>(static_cast<std::uintptr_t>(processor.minimumAddress));
    lpSystemInfo->lpMaximumApplicationAddress =
        reinterpret_cast<LPVOID>(static_cast<std::uintptr_t>(processor.maximumAddress));
    lpSystemInfo->dwActiveProcessorMask = processor.activeMask;
    lpSystemInfo->dwNumberOfProcessors = processor.count;
    lpSystemInfo->dwProcessorType = processor.type;
    lpSystemInfo->dwAllocationGranularity = processor.allocationGranularity;
    lpSystemInfo->wProcessorLevel = processor.level;
    lpSystemInfo->wProcessorRevision = processor.revision;
}
