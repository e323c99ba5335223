/*
 * Turns changed window areas into painted pixels and hands those pixels to the screen. The
 * invalidating functions add to a window's `update` region or set `frameDirty`, then call
 * PaintStateChanged so that the window table's record of pending paints stays right. Paints and
 * contexts draw on the one surface that a top-level window shares with its descendants, and the
 * touched box is marked in `dirty` beforehand. The dirty boxes are copied out later, when
 * PresentThreadLocked runs for the drawing thread. Messages and paint deliveries go out with the
 * user lock released.
 */
#include "platform/user/window_painter.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/thread_id.h"
#include "platform/user/messaging.h"
#include "platform/user/user_state.h"

namespace platform {

namespace {

// The window's own size: a soft-key bar holds a strip, not a screen (it and its front
// copy would be 600 KB of a 240 x 320 phone). A window made larger gets new pixels, and
// is drawn again whole, as every resize of a top-level window is.
Surface& EnsureSurfaceLocked(Window* root) {
    const int width = std::max<int>(root->rect.right - root->rect.left, 1);
    const int height = std::max<int>(root->rect.bottom - root->rect.top, 1);
    // One dimension too small is enough for a new surface, and that one takes the window's present
    // size: a 240 x 40 surface under a window made 200 x 60 gives way to one of 200 x 60. A window
    // made smaller keeps the surface it has.
    if (!root->surface || root->surface->width() < width || root->surface->height() < height) {
        if (root->surface) {
            // `shown` is told while the old surface is still in place. The surface is then kept in
            // `retired`, not freed, as contexts opened on it earlier may still be in use.
            root->shown.BeforeReplacing(*root->surface);
            root->retired.push_back(std::move(root->surface));
        }
        root->surface = std::make_unique<Surface>(width, height);
        root->surface->Fill(0xFFFFFF);
        root->dirty = RECT{0, 0, width, height};
    }
    // The reference count is what matters here, not the int: above one, some context onto the
    // surface is open. PresentLocked passes that on.
    if (!root->contexts) root->contexts = std::make_shared<const int>(0);
    return *root->surface;
}

// Called before `box` is drawn on, so that the screen goes on showing it as it was.
void MarkDirtyLocked(Window* root, const RECT& box) {
    root->shown.BeforeDrawing(*root->surface, box);
    root->dirty = RectUnion(root->dirty, box);
}

// A context onto the root's surface, which the root counts while it is open.
HDC CreateWindowSurfaceDC(Window* root, POINT origin, const Region& clip) {
    HDC dc = CreateSurfaceDC(*root->surface, origin, clip);
    HoldWhileOpen(dc, root->contexts);
    return dc;
}

// Draws the border without a message to the window. Its context is deleted before the lock is
// released, so it is not counted in `contexts`.
void DrawFrameLocked(Window* w) {
    const int frame = WindowTable::FrameWidth(*w);
    if (frame == 0) return;
    UserState& user = User();
    Window* root = user.windows.Root(w);
    Surface& surface = EnsureSurfaceLocked(root);
    const POINT origin = user.windows.WindowOriginOnSurface(w);
    const LONG width = w->rect.right - w->rect.left;
    const LONG height = w->rect.bottom - w->rect.top;
    const RECT client{origin.x + frame, origin.y + frame, origin.x + width - frame,
                      origin.y + height - frame};
    // The fills below cover whole rectangles, so leaving the client area out of the clip is what
    // protects its pixels.
    const Region clip =
        Region::Combine(user.windows.VisibleOnSurface(w, false), Region(client), Region::Op::Diff);
    if (clip.empty()) return;
    MarkDirtyLocked(root, clip.Box());
    HDC dc = CreateSurfaceDC(surface, origin, clip);
    // For a frame of 2 on a 100 x 50 window, ring 0 fills {0, 0, 100, 50} and ring 1 fills {1, 1,
    // 99, 49} over it, which leaves one pixel of the first colour all round.
    for (int ring = 0; ring < frame; ++ring) {
        const RECT r{ring, ring, width - ring, height - ring};
        FillRect(dc, &r, GetSysColorBrush(ring == 0 ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW));
    }
    DeleteDC(dc);
}

// Without `clear` the box stays dirty, so the next present of the owning thread copies it again.
void PresentLocked(Window* root, bool clear) {
    if (!root->surface || RectEmpty(root->dirty)) return;
    root->shown.Present(*root->surface, root->contexts.use_count() > 1);
    if (clear) root->dirty = RECT{};
    User().ScreenChanged();
}

std::once_flag g_providerInstalled;

}  // namespace

void InvalidateLocked(Window* window, const Region& area, bool erase) {
    const Region clipped = area.Intersected(WindowTable::ClientRect(*window));
    if (clipped.empty()) return;
    window->update = Region::Combine(window->update, clipped, Region::Op::Or);
    // A request to erase is kept until the area is painted or validated, even if later calls do
    // not ask for it.
    window->erase = window->erase || erase;
    User().windows.PaintStateChanged(*window);
}

void InvalidateWholeLocked(Window* window, bool erase) {
    InvalidateLocked(window, Region(WindowTable::ClientRect(*window)), erase);
    // Tested apart from the client area, because a window with no room for a client area still has
    // a frame to draw.
    if (WindowTable::FrameWidth(*window) > 0) {
        window->frameDirty = true;
        User().windows.PaintStateChanged(*window);
    }
}

void ExposeLocked(Window* window, const Region& area) {
    const int frame = WindowTable::FrameWidth(*window);
    const LONG width = window->rect.right - window->rect.left;
    const LONG height = window->rect.bottom - window->rect.top;
    const RECT clientInWindow{frame, frame, width - frame, height - frame};
    // With a frame of 1 on a 100 x 50 window, an area {0, 0, 10, 10} touches the frame, and its
    // client part {1, 1, 10, 10} becomes {0, 0, 9, 9} in client coordinates.
    Region client = area.Intersected(clientInWindow);
    if (frame > 0 && !Region::Combine(area, Region(clientInWindow), Region::Op::Diff).empty()) {
        window->frameDirty = true;
        User().windows.PaintStateChanged(*window);
    }
    client.Offset(-frame, -frame);
    if (client.empty()) return;
    InvalidateLocked(window, client, true);
    for (Window* child : User().windows.Children(*window)) {
        if (!child->IsVisibleStyle()) continue;
        Region part = client.Intersected(child->rect);
        if (part.empty()) continue;
        // A child's rect is in its parent's client coordinates, so this gives the child's window
        // coordinates, which the recursive call expects.
        part.Offset(-child->rect.left, -child->rect.top);
        ExposeLocked(child, part);
    }
}

// A null `area` validates everything. `frameDirty` is left alone, so a window can still be waiting
// for its frame afterwards.
void ValidateLocked(Window* window, const Region* area) {
    if (area == nullptr) {
        window->update = Region();
        window->erase = false;
    } else {
        window->update = Region::Combine(window->update, *area, Region::Op::Diff);
        if (window->update.empty()) window->erase = false;
    }
    User().windows.PaintStateChanged(*window);
}

HWND FindPaintWindowLocked(DWORD thread, const std::function<bool(HWND)>& accept) {
    UserState& user = User();
    if (!user.windows.AnyPaintPending(thread)) return nullptr;
    HWND found = nullptr;
    const std::function<void(Window*)> visit = [&](Window* w) {
        if (found != nullptr || !w->IsVisibleStyle()) return;
        // The thread is compared for each window and not for the tree, so a child of this thread
        // is found below a parent of another. `accept` is called with the lock held.
        if ((!w->update.empty() || w->frameDirty) && w->thread == thread && accept(w->hwnd)) {
            found = w->hwnd;
            return;
        }
        for (Window* child : user.windows.Children(*w)) {
            visit(child);
            if (found != nullptr) return;
        }
    };
    for (Window* w : user.windows.TopLevelWindows()) {
        if (w->paintsWhenSeen && user.windows.CoveredFromAbove(*w)) continue;
        visit(w);
        if (found != nullptr) break;
    }
    return found;
}

void PaintOnlyWhenSeen(HWND hwnd) {
    auto lock = LockUser();
    if (Window* w = User().windows.Get(hwnd); w != nullptr && !w->IsChild()) {
        w->paintsWhenSeen = true;
        // Stored answers about pending paints depend on `paintsWhenSeen`, so they have to be
        // worked out again.
        User().windows.StackingChanged();
    }
}

void PresentThreadLocked(DWORD thread) {
    // Asked each time a thread waits: most times nothing of it was drawn.
    const std::vector<Window*>& windows = User().windows.StackedTopLevels();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        Window* w = windows[i];
        if (w->thread == thread && !RectEmpty(w->dirty)) PresentLocked(w, true);
    }
}

void PresentAllLocked() {
    for (Window* w : User().windows.TopLevelWindows()) PresentLocked(w, false);
}

HDC BeginWindowPaint(HWND hwnd, PAINTSTRUCT* paint) {
    if (paint == nullptr) return nullptr;
    bool erase = false;
    HDC dc = nullptr;
    {
        auto lock = LockUser();
        UserState& user = User();
        Window* w = user.windows.Get(hwnd);
        if (w == nullptr) return nullptr;
        w->paintCalled = true;
        const Region update = w->update;
        erase = w->erase;
        // The update is taken before any drawing starts: whatever is invalidated during the paint,
        // even by the erase message, is kept for the next one.
        w->update = Region();
        w->erase = false;
        if (w->frameDirty) {
            w->frameDirty = false;
            DrawFrameLocked(w);
        }
        user.windows.PaintStateChanged(*w);
        Window* root = user.windows.Root(w);
        // Has to come before MarkDirtyLocked and the context, which both use the surface.
        EnsureSurfaceLocked(root);
        const POINT origin = user.windows.ClientOriginOnSurface(w);
        Region clip = update;
        clip.Offset(origin.x, origin.y);
        clip = Region::Combine(clip, user.windows.VisibleOnSurface(w, true), Region::Op::And);
        MarkDirtyLocked(root, clip.Box());
        dc = CreateWindowSurfaceDC(root, origin, clip);
        *paint = PAINTSTRUCT{};
        paint->hdc = dc;
        // Taken from the update region and not from the clip, so it may include parts that other
        // windows cover.
        paint->rcPaint = RectIntersection(update.Box(), WindowTable::ClientRect(*w));
    }
    // Sent after the lock is released, since the window procedure runs here. `fErase` stays TRUE
    // when the procedure returns zero, which tells the painter that the background is still to be
    // drawn.
    if (erase)
        paint->fErase =
            SendToWindow(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndWindowPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint == nullptr || paint->hdc == nullptr) return FALSE;
    DeleteDC(paint->hdc);
    return TRUE;
}

HDC WindowContext(HWND hwnd, bool client) {
    auto lock = LockUser();
    UserState& user = User();
    Window* w = user.windows.Get(hwnd);
    if (w == nullptr) return nullptr;
    Window* root = user.windows.Root(w);
    EnsureSurfaceLocked(root);
    const POINT origin =
        client ? user.windows.ClientOriginOnSurface(w) : user.windows.WindowOriginOnSurface(w);
    // For the client area the clip leaves out visible children; for the whole window it does not.
    const Region clip = user.windows.VisibleOnSurface(w, client);
    // Marked now: what is drawn through it shows once the thread next waits.
    MarkDirtyLocked(root, clip.Box());
    HDC dc = CreateWindowSurfaceDC(root, origin, clip);
    MarkReleasable(dc, hwnd);
    return dc;
}

BOOL UpdateWindowTree(HWND hwnd) {
    // Handles are collected rather than pointers, as one window's paint may destroy another in the
    // list. Parents come before their children.
    std::vector<HWND> order;
    DWORD thread = 0;
    {
        auto lock = LockUser();
        UserState& user = User();
        Window* w = user.windows.Get(hwnd);
        if (w == nullptr) return FALSE;
        thread = w->thread;
        const auto consider = [&](Window* x) {
            if (user.windows.IsShown(x) && (!x->update.empty() || x->frameDirty))
                order.push_back(x->hwnd);
        };
        consider(w);
        user.windows.ForEachDescendant(w, consider);
    }
    for (HWND h : order) DeliverPaint(h);
    auto lock = LockUser();
    // Windows of another thread are left for that thread to present.
    if (thread == CurrentThreadId()) PresentThreadLocked(thread);
    return TRUE;
}

void InstallWindowContextProvider() {
    std::call_once(g_providerInstalled, [] {
        SetWindowDCProvider([](HWND hwnd) { return WindowContext(hwnd, true); });
    });
}

}  // namespace platform
