#pragma once

#include <filesystem>

#include "platform/hardware/device_model.h"
#include "platform/kernel/device_paths.h"
#include "testing/temp_dir.h"

namespace testing_support {

// A fresh device directory with the default model and the program installed, opened as
// this process's device. The device paths and the current model in force before are
// restored when it goes. Its file tree holds the folders and the program's marker; with
// kShippedFiles it also gets what the build ships (the audio library, the recordings and
// the system sounds), as a phone does on first use.
class TempDevice {
public:
    enum Contents { kBare, kShippedFiles };
    explicit TempDevice(Contents contents = kBare);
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
