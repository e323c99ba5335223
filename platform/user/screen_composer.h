#pragma once

#include "platform/gdi/surface.h"

namespace platform {

// Lock held: draws the visible top-level windows onto `screen` (already the screen's
// size), bottom of the z-order first, each cut by its window region.
void ComposeScreenLocked(Surface& screen);

}  // namespace platform
