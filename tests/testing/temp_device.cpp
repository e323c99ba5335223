/*
 * Opens a temporary directory as the process's device, having first saved the paths and model in
 * force so that the destructor can put them back.
 */
#include "testing/temp_device.h"

#include <stdexcept>

#include "platform/hardware/current_model.h"
#include "platform/hardware/device_directory.h"
#include "platform/hardware/shipped_files.h"

namespace testing_support {

TempDevice::TempDevice(Contents contents)
    : savedPaths_(platform::GetDevicePaths()), savedModel_(platform::CurrentModel()) {
    if (contents == kBare) platform::OverrideShippedFilesFolder(std::filesystem::path());
    platform::DeviceModel model;
    auto error = platform::OpenDevice(dir_.path(), model);
    // Lifted before the error is looked at, so that the throw below doesn't leave the override set
    // for later tests.
    platform::OverrideShippedFilesFolder(std::nullopt);
    if (error) throw std::runtime_error(*error);
}

TempDevice::~TempDevice() {
    platform::SetDevicePaths(savedPaths_);
    platform::SetCurrentModel(savedModel_);
}

std::filesystem::path TempDevice::programFolder() const {
    return fs() / "Program Files" / "鸣钟精灵";
}

}  // namespace testing_support
