#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace audiodll {

// The bytes of the file a phone path names, read through the phone's file system, or
// nullopt when it names no regular file or one larger than any sound the library keeps
// (kMaxFileBytes). A file that shrinks while it is read keeps what was there.
std::optional<std::vector<std::uint8_t>> ReadPhoneFile(const std::u16string& phonePath);

}  // namespace audiodll
