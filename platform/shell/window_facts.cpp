/*
 * Copies what the shell needs out of the shared window state while holding its lock, so callers
 * keep no pointer into it.
 */
#include "platform/shell/window_facts.h"

#include "platform/user/user_state.h"

namespace platform {

FrontWindowFacts ReadFrontWindow() {
    FrontWindowFacts facts;
    auto lock = LockUser();
    UserState& user = User();
    const Window* window = user.windows.Get(user.active);
    if (window == nullptr) return facts;
    // Title and rectangle are those of the root when the active window has one.
    if (const Window* root = user.windows.Root(const_cast<Window*>(window))) window = root;
    facts.foreground = window->hwnd;
    facts.title = window->text;
    facts.rect = user.windows.WindowRectOnScreen(window);
    return facts;
}

HWND FocusWindow() {
    auto lock = LockUser();
    // The lookup turns a stale focus handle into null.
    return User().windows.Get(User().focus) != nullptr ? User().focus : nullptr;
}

void NoteScreenChanged() {
    auto lock = LockUser();
    User().ScreenChanged();
}

}  // namespace platform
