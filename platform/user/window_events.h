#pragma once

#include <cstdint>
#include <string>

#include "platform/user/window.h"

namespace platform {

// Logs a `window` event ("create", "show", "hide", "activate", "destroy") for a top-level
// window. Children are not logged. Lock held.
void LogWindowEventLocked(const char* action, const Window* window);

// Host-facing texts in UTF-8; an unpaired surrogate comes out as U+FFFD.
std::string Utf8Of(const std::u16string& text);
std::uint64_t HandleNumber(HWND hwnd);

}  // namespace platform
