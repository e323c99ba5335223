#pragma once

#include "platform/user/user_state.h"

namespace platform {

// The `hotkey` event of a registration change; the window is named by its title, else its
// class. The user lock is held.
void LogHotkey(const UserState& user, const char* action, HWND hwnd, int id, UINT vk,
               UINT modifiers, bool ok);

}  // namespace platform
