#pragma once

#include <string>

#include "platform/gdi/surface.h"

namespace platform {

// The phone's screen as it is now, at its native size: shell and windows composed, for the
// desktop window, screenshots and the script.
Surface ComposedPhoneScreen();
// Writes it to `file` as PNG; false when the file cannot be written.
bool WritePhoneScreenshot(const std::string& file);

}  // namespace platform
