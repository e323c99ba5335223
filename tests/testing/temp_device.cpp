#include "testing/temp_device.h"

#include <stdexcept>

#include "platform/hardware/current_model.h"
#include "platform/hardware/device_directory.h"

namespace testing_support {

TempDevice::TempDevice()
    : savedPaths_(platform::GetDevicePaths()), savedModel_(platform::CurrentModel()) {
    platform::DeviceModel model;
    if (auto error = platform::OpenDevice(dir_.path(), model)) throw std::runtime_error(*error);
}

TempDevice::~TempDevice() {
    platform::SetDevicePaths(savedPaths_);
    platform::SetCurrentModel(savedModel_);
}

std::filesystem::path TempDevice::programFolder() const {
    return fs() / "Program Files" / "鸣钟精灵";
}

}  // namespace testing_support
