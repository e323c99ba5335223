#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/user/shown_pixels.h"
#include "platform/user/window_class.h"
#include "winuser.h"

namespace platform {

// What a window of class "Dialog" keeps beyond an ordinary window.
struct DialogState {
    DLGPROC proc = nullptr;
    LONG_PTR msgResult = 0;  // DWL_MSGRESULT
    LONG_PTR user = 0;       // DWL_USER
    INT_PTR result = 0;      // what EndDialog was given
    bool ended = false;
    bool modal = false;
    bool ownerDisabled = false;  // the modal run disabled the owner and enables it again
    bool shown = false;          // shown once; a modal run shows a hidden dialog when idle
    HFONT font = nullptr;        // the template's font, deleted with the dialog
    UINT defaultId = 0;          // DM_SETDEFID; 0 is none (IDOK then)
    HWND savedFocus = nullptr;   // the control that had the focus when it was deactivated
    POINT baseUnits{6, 12};      // of the dialog's font, for dialog units
};

// One window of this process. Every field is guarded by the clock's lock; window
// procedures are always called without it.
struct Window {
    HWND hwnd = nullptr;
    DWORD process = 0;
    DWORD thread = 0;
    std::shared_ptr<const WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0;  // a child's control id
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;       // children only
    HWND owner = nullptr;        // top-level windows only
    std::vector<HWND> children;  // top of the z-order first, which is creation order
    std::u16string text;
    RECT rect;  // in the parent's client coordinates; on the screen for a top-level window
    LONG_PTR userData = 0;
    std::map<int, LONG_PTR> extra;  // cbWndExtra values by index
    std::unique_ptr<DialogState> dialog;
    std::optional<Region> shape;  // SetWindowRgn, in window coordinates

    // Painting: what needs drawing, in client coordinates.
    Region update;
    bool erase = false;
    bool frameDirty = false;   // the border of a framed child needs drawing
    bool paintCalled = false;  // BeginPaint ran during the current WM_PAINT
    // A top-level window whose paints wait while a window above hides it wholly, as the
    // home screen under the program's window: what nobody sees is drawn once it is seen.
    bool paintsWhenSeen = false;
    // WindowTable::CoveredFromAbove's last answer, and the count of stacking changes it
    // holds for.
    mutable std::uint64_t coveredAt = 0;
    mutable bool covered = false;

    bool created = false;     // WM_CREATE has returned
    bool destroying = false;  // DestroyWindow has begun

    // Top-level windows own the pixels of themselves and their children: `surface` is
    // drawn by the window's thread and shown once the thread has finished drawing
    // (`shown`). Surfaces are never made smaller and an outgrown one is kept until the
    // window goes, so that a device context never outlives its pixels. `contexts` is
    // held by each device context open on the surface, and by the window.
    std::unique_ptr<Surface> surface;
    std::vector<std::unique_ptr<Surface>> retired;
    ShownPixels shown;
    std::shared_ptr<const int> contexts;
    RECT dirty;  // what was drawn on `surface` since the last copy, in surface coordinates

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool IsVisibleStyle() const { return (style & WS_VISIBLE) != 0; }
    bool IsDisabledStyle() const { return (style & WS_DISABLED) != 0; }
    bool IsTopmost() const { return (exStyle & WS_EX_TOPMOST) != 0; }
};

}  // namespace platform
