// device.toml, as a person may leave it. A file read gives a model that, written back and
// read again, is the same model; a file refused names its line ("device.toml:LINE: ...")
// and leaves the model as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/hardware/device_model.h"
#include "platform/hardware/device_model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::DeviceModel defaults;
    platform::DeviceModel model;
    if (const auto error = platform::ParseDeviceModel(text, "device.toml", model)) {
        if (error->rfind("device.toml", 0) != 0 || !(model == defaults)) std::abort();
        return 0;
    }
    platform::DeviceModel again;
    if (platform::ParseDeviceModel(platform::WriteDeviceModel(model), "device.toml", again) ||
        !(again == model)) {
        std::abort();
    }
    return 0;
}
