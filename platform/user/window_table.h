#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/user/window.h"

namespace platform {

// The windows of this process and their tree: handles, parents and children, the
// z-order of top-level windows and coordinates. Guarded by the clock's lock.
//
// A handle is the phone's process number shifted left by 20 bits plus a counter, so
// that handles differ between the processes of a device and repeat from run to run.
class WindowTable {
public:
    static constexpr int kCounterBits = 20;

    HWND Allocate(DWORD process);
    static DWORD ProcessOf(HWND hwnd);

    Window* Add(std::shared_ptr<Window> window);
    void Remove(HWND hwnd);
    // Null when the handle names no window of this process.
    Window* Get(HWND hwnd) const;
    std::shared_ptr<Window> Share(HWND hwnd) const;
    std::size_t Count() const { return windows_.size(); }

    // Top-level windows, the top of the z-order first.
    std::vector<HWND>& topLevels() { return topLevels_; }
    const std::vector<HWND>& topLevels() const { return topLevels_; }
    std::vector<HWND> WindowsOfThread(DWORD thread) const;
    bool AnyOfClass(const WindowClass* cls) const;

    Window* Root(Window* window) const;
    bool IsAncestor(HWND ancestor, HWND window) const;  // ancestor or the window itself
    // WS_VISIBLE on the window and every ancestor.
    bool IsShown(const Window* window) const;
    // Enabled, and so is every ancestor.
    bool IsEnabledTree(const Window* window) const;

    // Border width of a framed child (WS_BORDER, client edges); top-level windows have
    // none, their frame is the shell's title bar.
    static int FrameWidth(const Window& window);
    // (0, 0, width, height) of the client area.
    static RECT ClientRect(const Window& window);
    RECT WindowRectOnScreen(const Window* window) const;
    POINT ClientOriginOnScreen(const Window* window) const;
    // Where the root's surface has the window's client origin and window corner.
    POINT ClientOriginOnSurface(const Window* window) const;
    POINT WindowOriginOnSurface(const Window* window) const;
    // What of the window can be seen within its top-level window, in surface
    // coordinates: clipped by every ancestor's client area, without the visible children
    // and the visible siblings above it and above each ancestor. `client` limits it to
    // the client area; otherwise the frame is included.
    Region VisibleOnSurface(const Window* window, bool client) const;

    // Depth-first, parents before children, children in z-order.
    void ForEachDescendant(const Window* window, const std::function<void(Window*)>& visit) const;

    // Whether a visible window of `thread` has something to paint: a quick test
    // before the search for the window to paint, which is asked at every wake-up check.
    bool AnyPaintPending(DWORD thread) const;

private:
    std::unordered_map<std::uintptr_t, std::shared_ptr<Window>> windows_;
    std::vector<HWND> topLevels_;
    std::uint32_t nextCounter_ = 1;
};

}  // namespace platform
