#pragma once

#include <filesystem>

#include "platform/hardware/device_model.h"
#include "platform/kernel/device_paths.h"
#include "testing/temp_dir.h"

namespace testing_support {

// A fresh device directory with the default model and the program installed, opened as
// this process's device. The device paths and the current model in force before are
// restored when it goes.
class TempDevice {
public:
    TempDevice();
    ~TempDevice();
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    const std::filesystem::path& root() const { return dir_.path(); }
    std::filesystem::path fs() const { return dir_.path() / "fs"; }
    // The program's folder on the host.
    std::filesystem::path programFolder() const;

private:
    TempDir dir_;
    platform::DevicePaths savedPaths_;
    platform::DeviceModel savedModel_;
};

}  // namespace testing_support
