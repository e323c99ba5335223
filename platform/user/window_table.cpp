/*
 * Holds the windows by handle and answers questions about their order, ownership, place and
 * visibility. Top-level windows stand in `topLevels_` and children in their parent's `children`,
 * both from front to back. Two answers that are asked for often, whether a window is covered and
 * whether a thread has paints pending, are stored with the values of the counters `stacking_` and
 * `paintChanges_`. Code that changes a rect, a visibility or the top-level order therefore has to
 * call StackingChanged, and code that changes `update` or `frameDirty` has to call
 * PaintStateChanged.
 */
#include "platform/user/window_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/user/window_frame.h"

namespace platform {

namespace {

std::uintptr_t Key(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

// A window's own area in its parent's client coordinates, cut by its region.
Region OwnArea(const Window& w) {
    Region area(w.rect);
    // The shape is relative to the window's own corner, so it is moved to the window's place
    // before the two are combined.
    if (w.shape) {
        Region shaped = *w.shape;
        shaped.Offset(w.rect.left, w.rect.top);
        area = Region::Combine(area, shaped, Region::Op::And);
    }
    return area;
}

}  // namespace

// Puts the process number above the counter bits, where ProcessOf reads it back. If kCounterBits
// were 16, process 2 with counter 5 would give 0x20005, and shifting that right by 16 gives 2
// again.
HWND WindowTable::Allocate(DWORD process) {
    constexpr std::uint32_t kMask = (1u << kCounterBits) - 1;
    for (;;) {
        const std::uint32_t counter = nextCounter_;
        // After its highest value the counter goes on at 1, not 0, so that process 0 does not get
        // a null handle.
        nextCounter_ = (nextCounter_ & kMask) == kMask ? 1 : nextCounter_ + 1;
        const std::uintptr_t value = (static_cast<std::uintptr_t>(process) << kCounterBits) |
                                     static_cast<std::uintptr_t>(counter & kMask);
        // After a wrap an old window may still hold this value, in which case the next counter is
        // tried.
        if (windows_.count(value) == 0) return reinterpret_cast<HWND>(value);
    }
}

DWORD WindowTable::ProcessOf(HWND hwnd) { return static_cast<DWORD>(Key(hwnd) >> kCounterBits); }

Window* WindowTable::Add(std::shared_ptr<Window> window) {
    Window* raw = window.get();
    windows_[Key(window->hwnd)] = std::move(window);
    StackingChanged();
    if (raw->IsChild()) {
        // A new child goes to the end of the list, below its siblings; a new top-level window goes
        // to the top of its band.
        if (Window* parent = Get(raw->parent)) parent->children.push_back(raw->hwnd);
    } else {
        LinkTopLevel(raw);
    }
    // Has to follow the insertion, because PaintStateChanged ignores a window that is not in the
    // table.
    PaintStateChanged(*raw);
    return raw;
}

void WindowTable::Remove(HWND hwnd) {
    if (const Window* w = Get(hwnd)) {
        Unlink(*w);
        // `paintPending_` holds plain pointers, so the window must leave it before the map lets go
        // of the object.
        if (std::erase(paintPending_, w) > 0) ++paintChanges_;
    }
    windows_.erase(Key(hwnd));
}

// The pointer does not keep the window alive. Code that needs the object after a possible Remove
// takes it from Share, which returns shared ownership.
Window* WindowTable::Get(HWND hwnd) const {
    if (hwnd == nullptr) return nullptr;
    auto it = windows_.find(Key(hwnd));
    return it == windows_.end() ? nullptr : it->second.get();
}

std::shared_ptr<Window> WindowTable::Share(HWND hwnd) const {
    if (hwnd == nullptr) return nullptr;
    auto it = windows_.find(Key(hwnd));
    return it == windows_.end() ? nullptr : it->second;
}

void WindowTable::LinkTopLevel(const Window* window) {
    StackingChanged();
    topLevels_.insert(topLevels_.begin() + static_cast<long>(BandTop(window->IsTopmost())),
                      window->hwnd);
}

// Chooses the list by the child style, so it has to run before that style is changed, as Relink
// does.
void WindowTable::Unlink(const Window& window) {
    StackingChanged();
    if (window.IsChild()) {
        if (Window* parent = Get(window.parent)) std::erase(parent->children, window.hwnd);
    } else {
        std::erase(topLevels_, window.hwnd);
    }
}

// The index where a window of the given kind goes in to be first of its band. Topmost windows
// stand in front: with two of them followed by an ordinary one, the answer is 0 for a topmost
// window and 2 for an ordinary one.
std::size_t WindowTable::BandTop(bool topmost) const {
    if (topmost) return 0;
    std::size_t i = 0;
    while (i < topLevels_.size()) {
        const Window* w = Get(topLevels_[i]);
        if (w == nullptr || !w->IsTopmost()) break;
        ++i;
    }
    return i;
}

// The list includes the window itself. Null means that its parent is not in the table.
const std::vector<HWND>* WindowTable::Siblings(const Window& window) const {
    if (!window.IsChild()) return &topLevels_;
    const Window* parent = Get(window.parent);
    return parent != nullptr ? &parent->children : nullptr;
}

bool WindowTable::Relink(Window* window, Window* parent) {
    // IsAncestor also holds for a window and itself, so this refuses both a window as its own
    // parent and a loop through its descendants.
    if (parent != nullptr && IsAncestor(window->hwnd, parent->hwnd)) return false;
    Unlink(*window);
    if (parent != nullptr) {
        window->style |= WS_CHILD;
        window->style &= ~static_cast<DWORD>(WS_POPUP);
        window->parent = parent->hwnd;
        // A child has a parent in place of an owner. A window made top-level keeps the `owner`
        // value it has.
        window->owner = nullptr;
        parent->children.insert(parent->children.begin(), window->hwnd);
    } else {
        window->style &= ~static_cast<DWORD>(WS_CHILD);
        window->parent = nullptr;
        LinkTopLevel(window);
    }
    return true;
}

void WindowTable::RestackChild(Window* child, HWND insertAfter) {
    Window* parent = Get(child->parent);
    if (parent == nullptr) return;
    auto& siblings = parent->children;
    std::erase(siblings, child->hwnd);
    if (insertAfter == HWND_BOTTOM) {
        siblings.push_back(child->hwnd);
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST ||
               insertAfter == HWND_NOTOPMOST) {
        siblings.insert(siblings.begin(), child->hwnd);
    } else {
        auto it = std::find(siblings.begin(), siblings.end(), insertAfter);
        // Just behind `insertAfter` is just below it: in A, B, C, placing C after A gives A, C, B.
        // An unknown handle puts the child on top, and so does the child's own handle, which has
        // already been taken out.
        siblings.insert(it == siblings.end() ? siblings.begin() : it + 1, child->hwnd);
    }
}

void WindowTable::RestackTopLevel(Window* window, HWND insertAfter) {
    StackingChanged();
    // Taken out first, so that the window does not count itself when LinkTopLevel looks for the
    // top of its band.
    std::erase(topLevels_, window->hwnd);
    if (insertAfter == HWND_BOTTOM) {
        topLevels_.push_back(window->hwnd);
        return;
    }
    auto it = std::find(topLevels_.begin(), topLevels_.end(), insertAfter);
    // A handle that is not in the list sends the window to the top of its band.
    if (it == topLevels_.end())
        LinkTopLevel(window);
    else
        topLevels_.insert(it + 1, window->hwnd);
}

// Returns whether the order changed, so that callers can skip the work that follows a change. In
// X, O, Y, W with O owned by W, raising W gathers O and W, leaves X and Y, and gives O, W, X, Y.
bool WindowTable::RaiseTopLevel(Window* window) {
    // The window and everything it owns move together, in their order, owned ones above.
    std::vector<HWND> family;
    for (HWND h : topLevels_) {
        const Window* w = Get(h);
        if (w != nullptr && h != window->hwnd && IsOwnedBy(w, window->hwnd)) family.push_back(h);
    }
    family.push_back(window->hwnd);
    const std::vector<HWND> before = topLevels_;
    std::erase_if(topLevels_, [&](HWND h) {
        return std::find(family.begin(), family.end(), h) != family.end();
    });
    // The place is looked up after the family is taken out and depends on `window` alone, so owned
    // windows follow it into its band.
    topLevels_.insert(topLevels_.begin() + static_cast<long>(BandTop(window->IsTopmost())),
                      family.begin(), family.end());
    const bool changed = topLevels_ != before;
    if (changed) StackingChanged();
    return changed;
}

std::vector<HWND> WindowTable::WindowsOfThread(DWORD thread) const {
    std::vector<HWND> out;
    for (const auto& [key, w] : windows_) {
        if (w->thread == thread) out.push_back(w->hwnd);
    }
    // Sorting by handle makes the result independent of the order in which the map is walked.
    std::sort(out.begin(), out.end(), [](HWND a, HWND b) { return Key(a) < Key(b); });
    return out;
}

bool WindowTable::AnyOfClass(const WindowClass* cls) const {
    for (const auto& [key, w] : windows_) {
        // Classes are compared by identity, so another class object with equal contents does not
        // match.
        if (w->cls.get() == cls) return true;
    }
    return false;
}

void WindowTable::RestackPointers() const {
    stacked_.clear();
    for (Window* w : TopLevelWindows()) stacked_.push_back(w);
    // The stamp ties the pointers to this stacking; once the counter moves on, the list has to be
    // built again.
    stackedAt_ = stacking_;
}

bool WindowTable::CoveredFromAbove(const Window& window) const {
    if (window.coveredAt == stacking_) {
#ifndef NDEBUG
        // A change that does not count itself would leave a paint undelivered for good, or
        // deliver one nobody sees: the test builds look again each time to catch it.
        if (window.covered != CoveredFromAboveNow(window)) {
            std::fputs("WindowTable: a change of the stacking was not counted\n", stderr);
            std::abort();
        }
#endif
        return window.covered;
    }
    window.covered = CoveredFromAboveNow(window);
    window.coveredAt = stacking_;
    return window.covered;
}

// Looks from the front down to the window itself. One window has to cover it alone: two halves
// side by side do not count. Equal edges do, so {0, 26, 240, 320} is covered by {0, 0, 240, 320}.
// Shaped windows are passed over, as their rect may be larger than what they show.
bool WindowTable::CoveredFromAboveNow(const Window& window) const {
    const RECT& r = window.rect;
    for (HWND above : topLevels_) {
        if (above == window.hwnd) return false;
        const Window* w = Get(above);
        if (w == nullptr || w->destroying || !w->IsVisibleStyle() || w->shape) continue;
        if (w->rect.left <= r.left && w->rect.top <= r.top && w->rect.right >= r.right &&
            w->rect.bottom >= r.bottom)
            return true;
    }
    return false;
}

void WindowTable::CheckPaintAnswer(const PaintAnswer& answer) const {
    // A change that does not count itself would leave a paint undelivered for good, or
    // deliver one nobody sees: the test builds look again each time to catch it.
    if (answer.pending != AnyPaintPendingNow(answer.thread)) {
        std::fputs("WindowTable: a change of what to paint was not counted\n", stderr);
        std::abort();
    }
}

// Works the answer out afresh and stores it for the thread under both counters, as it depends on
// what is pending and on what covers it. When the slots are full they are reused in turn.
bool WindowTable::AnswerPaintPending(DWORD thread) const {
    PaintAnswer* answer = nullptr;
    for (PaintAnswer& a : paintAnswers_) {
        if (a.thread == thread) {
            answer = &a;
            break;
        }
    }
    if (answer == nullptr) {
        // A few threads wait for messages at a time; those that ended make room.
        if (paintAnswers_.size() < kPaintAnswers) {
            answer = &paintAnswers_.emplace_back();
        } else {
            answer = &paintAnswers_[nextPaintAnswer_];
            nextPaintAnswer_ = (nextPaintAnswer_ + 1) % kPaintAnswers;
        }
    }
    *answer = PaintAnswer{thread, stacking_, paintChanges_, AnyPaintPendingNow(thread)};
    return answer->pending;
}

// Looks at the window's own visible style and not at its parents', so a visible child of a hidden
// parent counts. True therefore means that a search is worthwhile; FindPaintWindowLocked may still
// find nothing.
bool WindowTable::AnyPaintPendingNow(DWORD thread) const {
    for (Window* w : paintPending_) {
        if (w->thread != thread || !w->IsVisibleStyle()) continue;
        // A paint that waits to be seen is not pending while it waits.
        const Window* root = Root(w);
        if (root != nullptr && root->paintsWhenSeen && CoveredFromAbove(*root)) continue;
        return true;
    }
    return false;
}

// Brings the pending list in line with the window and moves the counter only when the window
// enters or leaves it. A second invalidation before the paint leaves stored answers valid.
void WindowTable::PaintStateChanged(Window& window) {
    // A window no longer (or not yet) in the table is never asked for.
    if (Get(window.hwnd) != &window) return;
    const bool pending = !window.update.empty() || window.frameDirty;
    const auto it = std::find(paintPending_.begin(), paintPending_.end(), &window);
    const bool listed = it != paintPending_.end();
    if (pending && !listed) paintPending_.push_back(&window);
    if (!pending && listed) paintPending_.erase(it);
    if (pending != listed) ++paintChanges_;
}

// Searches direct children only; if several share the id, the first in the list is returned.
HWND WindowTable::ChildWithId(const Window& parent, int id) const {
    for (const Window* child : Children(parent)) {
        if (static_cast<int>(child->id) == id) return child->hwnd;
    }
    return nullptr;
}

// If a parent is missing from the table, the walk ends at the last window it reached.
Window* WindowTable::Root(Window* window) const {
    while (window != nullptr && window->IsChild()) {
        Window* parent = Get(window->parent);
        if (parent == nullptr) break;
        window = parent;
    }
    return window;
}

Window* WindowTable::RootOwner(Window* window) const {
    Window* root = Root(window);
    // The limit of 32 steps ends the walk even if owners form a loop. `window` must not be null.
    for (int depth = 0; depth < 32; ++depth) {
        Window* owner = Get(root->owner);
        if (owner == nullptr) break;
        root = owner;
    }
    return root;
}

// Follows the chain of owners, so a window owned by an owned window counts as well, within 32
// steps.
bool WindowTable::IsOwnedBy(const Window* window, HWND owner) const {
    for (int depth = 0; window != nullptr && depth < 32; ++depth) {
        if (window->owner == owner) return true;
        window = Get(window->owner);
    }
    return false;
}

bool WindowTable::IsAncestor(HWND ancestor, HWND hwnd) const {
    for (Window* w = Get(hwnd); w != nullptr; w = w->IsChild() ? Get(w->parent) : nullptr) {
        if (w->hwnd == ancestor) return true;
    }
    return false;
}

// One hidden window on the way up is enough to hide everything below it. Owners play no part, and
// null gives false.
bool WindowTable::IsShown(const Window* window) const {
    for (const Window* w = window; w != nullptr; w = w->IsChild() ? Get(w->parent) : nullptr) {
        if (!w->IsVisibleStyle()) return false;
    }
    return window != nullptr;
}

bool WindowTable::IsEnabledTree(const Window* window) const {
    for (const Window* w = window; w != nullptr; w = w->IsChild() ? Get(w->parent) : nullptr) {
        if (w->IsDisabledStyle()) return false;
    }
    return window != nullptr;
}

int WindowTable::FrameWidth(const Window& w) {
    return WindowBorderWidth(w.style, w.exStyle, w.rect);
}

// A 100 x 50 window with a frame of 2 has a client area of 96 x 46. A window narrower than its two
// borders gets a width of zero, not a negative one.
RECT WindowTable::ClientRect(const Window& w) {
    const int frame = FrameWidth(w);
    const LONG width = std::max<LONG>(0, w.rect.right - w.rect.left - 2 * frame);
    const LONG height = std::max<LONG>(0, w.rect.bottom - w.rect.top - 2 * frame);
    return RECT{0, 0, width, height};
}

// Adds up corners and frames to the root. A child at (10, 20) without a frame, in a top-level
// window at (0, 26) with a frame of 1, starts at (11, 47).
POINT WindowTable::ClientOriginOnScreen(const Window* window) const {
    POINT p{0, 0};
    for (const Window* w = window; w != nullptr; w = w->IsChild() ? Get(w->parent) : nullptr) {
        const int frame = FrameWidth(*w);
        p.x += w->rect.left + frame;
        p.y += w->rect.top + frame;
    }
    return p;
}

// A top-level rect is already in screen coordinates; a child's is moved by its parent's client
// origin.
RECT WindowTable::WindowRectOnScreen(const Window* window) const {
    POINT origin{0, 0};
    if (window->IsChild()) {
        if (const Window* parent = Get(window->parent)) origin = ClientOriginOnScreen(parent);
    }
    return RECT{window->rect.left + origin.x, window->rect.top + origin.y,
                window->rect.right + origin.x, window->rect.bottom + origin.y};
}

// The surface starts at the root's outer corner, so only the root's position is taken off: screen
// (11, 47) under a root at (0, 26) becomes (11, 21).
POINT WindowTable::ClientOriginOnSurface(const Window* window) const {
    const Window* root = Root(const_cast<Window*>(window));
    const POINT screen = ClientOriginOnScreen(window);
    return POINT{screen.x - root->rect.left, screen.y - root->rect.top};
}

POINT WindowTable::WindowOriginOnSurface(const Window* window) const {
    const Window* root = Root(const_cast<Window*>(window));
    const RECT screen = WindowRectOnScreen(window);
    return POINT{screen.left - root->rect.left, screen.top - root->rect.top};
}

// The part of a window that drawing may touch, as used for clips. A child at {10, 10, 50, 30} with
// a sibling above it at {40, 0, 80, 80} keeps {10, 10, 40, 30}. In a large enough root at (0, 26)
// with a frame of 1 this becomes {11, 37, 41, 57} on the screen and {11, 11, 41, 31} on the
// surface. Other top-level windows are not taken out, since they have surfaces of their own.
Region WindowTable::VisibleOnSurface(const Window* window, bool client) const {
    if (!IsShown(window)) return Region();
    // Work in the coordinates of each parent's client area, moving up one level at a
    // time, and end in the root's window coordinates.
    const int frame = FrameWidth(*window);
    RECT own = client ? RECT{window->rect.left + frame, window->rect.top + frame,
                             window->rect.right - frame, window->rect.bottom - frame}
                      : window->rect;
    Region visible = Region::Combine(Region(own), OwnArea(*window), Region::Op::And);
    if (client) {
        // Children cover their parent.
        const POINT childOrigin{window->rect.left + frame, window->rect.top + frame};
        for (const Window* child : Children(*window)) {
            if (!child->IsVisibleStyle()) continue;
            Region area = OwnArea(*child);
            area.Offset(childOrigin.x, childOrigin.y);
            visible = Region::Combine(visible, area, Region::Op::Diff);
        }
    }
    const Window* w = window;
    while (w->IsChild()) {
        const Window* parent = Get(w->parent);
        // Without its parent the window has no place on a surface, so nothing of it is visible.
        if (parent == nullptr) return Region();
        // Siblings above `w` cover it.
        for (HWND h : parent->children) {
            // The list runs from front to back, so the siblings after `w` lie below it and take
            // nothing away.
            if (h == w->hwnd) break;
            const Window* sibling = Get(h);
            if (sibling == nullptr || !sibling->IsVisibleStyle()) continue;
            visible = Region::Combine(visible, OwnArea(*sibling), Region::Op::Diff);
        }
        // Into the parent's own parent coordinates, clipped by the parent's client area.
        const int pf = FrameWidth(*parent);
        visible.Offset(parent->rect.left + pf, parent->rect.top + pf);
        const RECT parentClient{parent->rect.left + pf, parent->rect.top + pf,
                                parent->rect.right - pf, parent->rect.bottom - pf};
        visible = visible.Intersected(parentClient);
        visible = Region::Combine(visible, OwnArea(*parent), Region::Op::And);
        w = parent;
    }
    // `w` is the root; its rect is on the screen and the surface starts at its corner.
    visible.Offset(-w->rect.left, -w->rect.top);
    return visible;
}

// Visits each child before that child's own children, and not `window` itself. UpdateWindowTree
// relies on this to paint parents first.
void WindowTable::ForEachDescendant(const Window* window,
                                    const std::function<void(Window*)>& visit) const {
    for (Window* child : Children(*window)) {
        visit(child);
        ForEachDescendant(child, visit);
    }
}

}  // namespace platform
