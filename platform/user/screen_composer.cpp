/*
 * Builds the screen picture by painting windows over each other on a black ground. For each window
 * it narrows a region step by step, to the window's shape, the screen and the pixels it has, then
 * copies what remains row by row without blending.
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
        if (w == nullptr || !w->IsVisibleStyle() || w->front.empty()) continue;
        Region area(w->rect);
        if (w->shape) {
            // The shape is relative to the window's corner and is moved to screen coordinates on a
            // copy, leaving the window's own unchanged.
            Region shaped = *w->shape;
            shaped.Offset(w->rect.left, w->rect.top);
            area = Region::Combine(area, shaped, Region::Op::And);
        }
        area = area.Intersected(bounds);
        // The pixel buffer can be smaller than the window's rectangle; without this cut the copy
        // would read past its rows.
        const RECT frontOnScreen{w->rect.left, w->rect.top, w->rect.left + w->front.width(),
                                 w->rect.top + w->front.height()};
        area = area.Intersected(frontOnScreen);
        for (const RECT& r : area.rects()) {
            for (LONG y = r.top; y < r.bottom; ++y) {
                const std::uint32_t* source = w->front.Row(static_cast<int>(y - w->rect.top));
                std::copy(source + (r.left - w->rect.left), source + (r.right - w->rect.left),
                          screen.Row(static_cast<int>(y)) + r.left);
            }
        }
    }
}

}  // namespace platform
