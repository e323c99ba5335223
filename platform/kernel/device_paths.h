#pragma once

#include <filesystem>

namespace platform {

// Where this phone keeps its state on the host. Set once when the device is opened,
// before any other platform call; read by every module that touches the device.
struct DevicePaths {
    std::filesystem::path root;      // the device directory
    std::filesystem::path fs;        // the phone's root folder "\"
    std::filesystem::path run;       // what lives only while processes run
    std::filesystem::path registry;  // registry.db
};

void SetDevicePaths(DevicePaths paths);
const DevicePaths& GetDevicePaths();

}  // namespace platform
