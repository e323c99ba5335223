#pragma once

#include "platform/shell/popup_menu_state.h"
#include "platform/shell/shell_layout.h"
#include "wintypes.h"

namespace platform {

// A pop-up menu of the soft-key bar: a white box standing on the bar, at the right for
// the right key and at the left for the left key, each row numbered for its digit key.
class PopupMenuPainter {
public:
    struct Metrics {
        int rowHeight = 20;
        int separatorHeight = 5;
        int numberWidth = 16;
    };
    static Metrics MetricsFor(const ShellLayout& layout);

    // Where the menu goes on the screen; it never covers the title or the soft-key bar.
    static RECT Place(const MenuEntries& entries, const ShellLayout& layout, bool rightKey);
    // Draws the menu filling `frame` (in `dc`'s coordinates), scrolled so that the
    // highlighted row shows.
    static void Paint(HDC dc, const RECT& frame, const PopupMenuState& state,
                      const ShellLayout& layout);
};

}  // namespace platform
