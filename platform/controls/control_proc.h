#pragma once

#include <memory>

#include "platform/controls/control_registry.h"
#include "winuser.h"

namespace platform {

// The window procedure of a control class whose state is `State`: the state is made on
// the first creation message from its CREATESTRUCTW, handles every message after that
// (`State::Handle`), and goes with WM_NCDESTROY.
template <typename State>
LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlRegistry<State>& registry = ControlRegistry<State>::Instance();
    std::shared_ptr<State> self = registry.Find(hwnd);
    if (!self) {
        if (message != WM_NCCREATE && message != WM_CREATE)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (create == nullptr) return message == WM_CREATE ? -1 : FALSE;
        self = std::make_shared<State>(hwnd, *create);
        registry.Add(hwnd, self);
    }
    if (message == WM_NCDESTROY) {
        registry.Remove(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

// The state of a control of `hwnd`, or null when it is none of `State`'s class.
template <typename State>
std::shared_ptr<State> ControlState(HWND hwnd) {
    return ControlRegistry<State>::Instance().Find(hwnd);
}

}  // namespace platform
