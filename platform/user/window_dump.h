#pragma once

#include <nlohmann/json.hpp>

namespace platform {

// The window dump of the automation contract. Takes the lock itself and calls the
// controls' hooks without it.
nlohmann::ordered_json DumpWindowTree();

}  // namespace platform
