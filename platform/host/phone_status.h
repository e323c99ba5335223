#pragma once

#include <nlohmann/json.hpp>

namespace platform {

// The phone as it is now, for `orlivan-ctl status`: its local time, the foreground window,
// the wave volume, the radio's state, the sound profile in use and the title bar's icons.
nlohmann::ordered_json PhoneStatus();

}  // namespace platform
