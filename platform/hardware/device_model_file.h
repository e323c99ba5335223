#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/hardware/device_model.h"

namespace platform {

// device.toml: the model as a person reads and edits it. Every field may be left out
// and then takes its default; a field of the wrong type, a value out of range or a key
// the model does not have is an error. Errors come back as one line,
// "FILE:LINE: what is wrong", and leave `out` as it was.
std::optional<std::string> ParseDeviceModel(std::string_view text, const std::string& fileName,
                                            DeviceModel& out);

// The whole model as device.toml text, every field with a one-line comment above it.
std::string WriteDeviceModel(const DeviceModel& model);

}  // namespace platform
