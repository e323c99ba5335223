#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

namespace platform {

// What the phone is: the facts it reports through the platform's functions. The defaults
// make a Chinese Windows Mobile 6 Smartphone with a 240 × 320 screen. It is read from
// device.toml (device_model_file.h); what changes while the phone runs (the radio, the
// Bluetooth mode, the profile in use) starts from here and is kept by the modules.
enum class PlatformType { Smartphone, PocketPC };

struct ScreenModel {
    int width = 240;
    int height = 320;
    int smallIcon = 16;  // side of a small icon, SM_CXSMICON and SM_CYSMICON
    int icon = 32;       // side of a large icon, SM_CXICON and SM_CYICON
    int dpi = 96;        // pixels per inch, for point sizes
    bool operator==(const ScreenModel&) const = default;
};

struct OsModel {
    DWORD major = 5;
    DWORD minor = 2;
    DWORD build = 1236;
    DWORD platformId = 3;       // VER_PLATFORM_WIN32_CE
    std::u16string csdVersion;  // service-pack text, under 128 characters
    bool operator==(const OsModel&) const = default;
};

// One device of the telephony line API.
struct LineDeviceModel {
    std::u16string name = u"Cellular Line";
    DWORD apiLow = 0x00010004;  // the line API versions it supports
    DWORD apiHigh = 0x00020000;
    bool opens = true;         // whether lineOpen succeeds
    DWORD equipmentState = 5;  // at power-on: 1 minimum (radio off) ... 5 full
    DWORD radioSupport = 2;    // LINERADIOSUPPORT_ON
    bool sim = true;           // without a SIM the general information cannot be read
    std::u16string manufacturer = u"Lanting";
    std::u16string model = u"LT-S620";
    std::u16string revision = u"1.02.00";
    std::u16string serialNumber = u"356789012345675";      // IMEI
    std::u16string subscriberNumber = u"460001234567890";  // IMSI
    bool operator==(const LineDeviceModel&) const = default;
};

struct BluetoothModel {
    bool present = true;               // whether BthGetMode and BthSetMode work at all
    DWORD mode = 0;                    // at power-on: 0 off, 1 on, 2 discoverable
    bool radioSwitchTurnsOff = false;  // switching the phone radio off turns Bluetooth off
    bool operator==(const BluetoothModel&) const = default;
};

// The figures of GetSystemPowerStatusEx.
struct BatteryModel {
    BYTE acLine = 0;     // 0 off-line, 1 on-line, 255 unknown
    BYTE flag = 1;       // 1 high, 2 low, 4 critical, 8 charging, 128 no battery
    BYTE percent = 80;   // 0-100, 255 unknown
    LONG lifeTime = -1;  // seconds, -1 unknown
    LONG fullLifeTime = -1;
    BYTE backupFlag = 1;
    BYTE backupPercent = 100;
    LONG backupLifeTime = -1;
    LONG backupFullLifeTime = -1;
    bool operator==(const BatteryModel&) const = default;
};

// The figures of GlobalMemoryStatus and GetStoreInformation, in bytes.
struct MemoryModel {
    DWORD totalPhys = 64u << 20;
    DWORD availPhys = 30u << 20;
    DWORD totalVirtual = 32u << 20;
    DWORD availVirtual = 25u << 20;
    DWORD storeSize = 128u << 20;
    DWORD storeFree = 84u << 20;
    bool operator==(const MemoryModel&) const = default;
};

// The figures of GetSystemInfo.
struct ProcessorModel {
    WORD architecture = 5;  // PROCESSOR_ARCHITECTURE_ARM
    DWORD type = 2577;      // PROCESSOR_STRONGARM
    WORD level = 4;
    WORD revision = 0;
    DWORD count = 1;
    DWORD activeMask = 1;
    DWORD pageSize = 4096;
    DWORD allocationGranularity = 65536;
    DWORD minimumAddress = 0x00010000;
    DWORD maximumAddress = 0x7FFFFFFF;
    bool operator==(const ProcessorModel&) const = default;
};

// A sound profile: the subkey of "ControlPanel\Profiles", its display name, its place
// in the list and the volumes (0-5) it gives the sound categories.
struct ProfileModel {
    std::u16string key;
    std::u16string name;
    DWORD order = 0;
    DWORD ring = 3;
    DWORD alarm = 3;
    DWORD notification = 3;
    DWORD system = 3;
    bool operator==(const ProfileModel&) const = default;
};

struct DeviceModel {
    std::string language = "zh-CN";
    std::u16string owner;  // "ControlPanel\Owner" value "Name"
    DWORD uptimeMs = 0;    // how long the phone has been up when a run starts: GetTickCount
    ScreenModel screen;
    PlatformType platform = PlatformType::Smartphone;
    std::u16string oemInfo = u"Lanting LT-S620";  // SPI_GETOEMINFO
    OsModel os;
    std::vector<LineDeviceModel> lines = {LineDeviceModel{}};
    BluetoothModel bluetooth;
    BatteryModel battery;
    MemoryModel memory;
    ProcessorModel processor;
    std::u16string activeProfile = u"Normal";  // the key of the profile in use at power-on
    std::vector<ProfileModel> profiles = {
        {u"Normal", u"正常", 1, 3, 3, 3, 3},    {u"Silent", u"静音", 2, 0, 0, 0, 0},
        {u"Meeting", u"会议", 3, 0, 2, 1, 0},   {u"Outdoor", u"户外", 4, 5, 5, 5, 5},
        {u"Automatic", u"自动", 5, 3, 3, 3, 3},
    };
    bool operator==(const DeviceModel&) const = default;
};

}  // namespace platform

namespace platform {

// Limits that device.toml and the host options are held to.
inline constexpr int kMaxScreenSide = 8192;
inline constexpr DWORD kMaxOsVersionPart = 255;

}  // namespace platform
