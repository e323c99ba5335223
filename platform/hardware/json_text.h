#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

// JSON text as the event log writes it: the bytes of
// `value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)` (compact,
// UTF-8 kept as it is, invalid UTF-8 replaced), appended to `out` without the detours of a
// whole dump.
void AppendJsonText(std::string& out, const nlohmann::ordered_json& value);
// A string as a JSON string, quoted and escaped the same way.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace platform
