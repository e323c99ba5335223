#include "platform/shell/shell_layout.h"

#include <algorithm>

namespace platform {

ShellLayout ShellLayout::For(int screenWidth, int screenHeight) {
    ShellLayout layout;
    layout.screenWidth = std::max(screenWidth, 0);
    layout.screenHeight = std::max(screenHeight, 0);
    const bool small = std::min(layout.screenWidth, layout.screenHeight) < 240;
    layout.titleHeight = small ? 20 : 26;
    layout.barHeight = small ? 20 : 28;
    // A screen too short for both bars keeps them, and the client area shrinks to nothing.
    if (layout.titleHeight + layout.barHeight > layout.screenHeight) {
        layout.titleHeight = std::min(layout.titleHeight, layout.screenHeight / 2);
        layout.barHeight = std::min(layout.barHeight, layout.screenHeight - layout.titleHeight);
    }
    return layout;
}

}  // namespace platform
