#pragma once

#include <memory>

#include "platform/user/window.h"
#include "winuser.h"

namespace platform {

struct CreateRequest {
    DWORD exStyle = 0;
    LPCWSTR className = nullptr;
    LPCWSTR windowName = nullptr;
    DWORD style = 0;
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
    HWND parent = nullptr;  // the owner of a top-level window
    HMENU menu = nullptr;   // a child's id
    HINSTANCE instance = nullptr;
    LPVOID param = nullptr;
    // A dialog's state, in place before its first message.
    std::unique_ptr<DialogState> dialog;
};

// CreateWindowExW: WM_CREATE, WM_SIZE and WM_MOVE, then the show messages when the style
// asks for WS_VISIBLE. Null with the error set on failure.
HWND CreateWindowFor(CreateRequest request);
// DestroyWindow: hides the window, destroys what it owns, moves activation away, sends
// WM_DESTROY (the window, then its children) and WM_NCDESTROY (children first), and
// forgets it with its timers and hotkeys. Only the window's own thread may destroy it.
BOOL DestroyWindowFor(HWND hwnd);

}  // namespace platform
