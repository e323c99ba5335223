#pragma once

#include <optional>
#include <string>

#include "platform/hardware/device_model.h"

namespace platform {

// What the host options change for one run, without touching device.toml.
struct ModelOverrides {
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;
    std::optional<PlatformType> platform;
    std::optional<DWORD> osMajor;
    std::optional<DWORD> osMinor;
};

// A one-line message when an override is out of range (a screen side outside
// 1..kMaxScreenSide, a version part above kMaxOsVersionPart), else nullopt.
std::optional<std::string> CheckModelOverrides(const ModelOverrides& overrides);

// The model this process runs as: the default model until the device is opened.
// OpenDevice sets it; the host then applies its options. Set it before any platform
// thread starts: it is read without a lock.
const DeviceModel& CurrentModel();
void SetCurrentModel(DeviceModel model, const ModelOverrides& overrides = {});

}  // namespace platform
