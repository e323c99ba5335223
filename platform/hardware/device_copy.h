#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Copies what a phone keeps (device.toml, registry.db with its write-ahead journal, fs/)
// from the device in `from` into the new folder `to`, leaving run/ behind. The device is
// only read: no lock of its session is taken and none of its files is written, so a phone
// may be running on it. The registry's files are copied as they stand and copied again
// when the phone changed them meanwhile, so the copy is one consistent state of them.
// Returns a one-line error.
std::optional<std::string> CopyDevice(const std::filesystem::path& from,
                                      const std::filesystem::path& to);

}  // namespace platform
