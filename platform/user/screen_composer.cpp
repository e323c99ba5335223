/*
 * Repaints the whole screen from black, each window overwriting those below it, with pixels taken
 * through ShownPixels so that unfinished drawing stays hidden.
 */
#include "platform/user/screen_composer.h"

#include <algorithm>

#include "platform/gdi/region.h"
#include "platform/user/user_state.h"

namespace platform {

void ComposeScreenLocked(Surface& screen) {
    screen.Fill(0x000000);
    UserState& user = User();
    const RECT bounds{0, 0, screen.width(), screen.height()};
    const auto& order = user.windows.topLevels();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Window* w = user.windows.Get(*it);
        if (w == nullptr || !w->IsVisibleStyle() || !w->shown.shown()) continue;
        Region area(w->rect);
        if (w->shape) {
            // The shape is relative to the window's corner; a copy is moved, so the window's own
            // region stays put.
            Region shaped = *w->shape;
            shaped.Offset(w->rect.left, w->rect.top);
            area = Region::Combine(area, shaped, Region::Op::And);
        }
        // Keeps rows and columns inside `screen`: a window at left -10 starts at r.left 0, its own
        // column 10.
        area = area.Intersected(bounds);
        // CopyRow needs spans within the presented extent: if 80 columns of a 100 wide window were
        // presented, the last 20 keep what lies beneath.
        const RECT shownOnScreen{w->rect.left, w->rect.top, w->rect.left + w->shown.width(),
                                 w->rect.top + w->shown.height()};
        area = area.Intersected(shownOnScreen);
        for (const RECT& r : area.rects()) {
            for (LONG y = r.top; y < r.bottom; ++y) {
                w->shown.CopyRow(*w->surface, static_cast<int>(y - w->rect.top),
                                 static_cast<int>(r.left - w->rect.left),
                                 static_cast<int>(r.right - w->rect.left),
                                 screen.Row(static_cast<int>(y)) + r.left);
            }
        }
    }
}

}  // namespace platform
