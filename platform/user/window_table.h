#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/user/window.h"

namespace platform {

// The windows of this process and their tree: handles, parents and children, the
// z-order of top-level windows and coordinates. Guarded by the clock's lock.
//
// A handle is the phone's process number shifted left by 20 bits plus a counter, so
// that handles differ between the processes of a device and repeat from run to run.
//
// Only the table links and unlinks windows: a child is in its parent's `children` (top of
// the z-order first), a top-level window in the table's z-order, from the moment it is
// added until it is removed. A top-level window that is linked or raised goes to the top
// of its band: the topmost windows (WS_EX_TOPMOST) above the others.
class WindowTable {
public:
    static constexpr int kCounterBits = 20;

    // The windows of a list of handles that still name one, in the list's order. The list
    // must not change while it is walked.
    class Range {
    public:
        class iterator {
        public:
            iterator(const WindowTable& table, const HWND* at, const HWND* end)
                : table_(&table), at_(at), end_(end) {
                Skip();
            }
            Window* operator*() const { return window_; }
            iterator& operator++() {
                ++at_;
                Skip();
                return *this;
            }
            bool operator==(const iterator& other) const { return at_ == other.at_; }

        private:
            void Skip() {
                window_ = nullptr;
                while (at_ != end_ && (window_ = table_->Get(*at_)) == nullptr) ++at_;
            }
            const WindowTable* table_;
            const HWND* at_;
            const HWND* end_;
            Window* window_ = nullptr;
        };

        Range(const WindowTable& table, const std::vector<HWND>& handles)
            : table_(table), handles_(handles) {}
        iterator begin() const { return iterator(table_, First(), Last()); }
        iterator end() const { return iterator(table_, Last(), Last()); }

    private:
        const HWND* First() const { return handles_.data(); }
        const HWND* Last() const { return handles_.data() + handles_.size(); }
        const WindowTable& table_;
        const std::vector<HWND>& handles_;
    };

    HWND Allocate(DWORD process);
    static DWORD ProcessOf(HWND hwnd);

    // Adds the window and links it in: a child (its `parent` set) below its parent's other
    // children, a top-level window at the top of its band.
    Window* Add(std::shared_ptr<Window> window);
    // Unlinks the window and forgets it.
    void Remove(HWND hwnd);
    // Null when the handle names no window of this process.
    Window* Get(HWND hwnd) const;
    std::shared_ptr<Window> Share(HWND hwnd) const;
    std::size_t Count() const { return windows_.size(); }

    // --- the tree ---
    // Top-level windows, the top of the z-order first.
    const std::vector<HWND>& topLevels() const { return topLevels_; }
    Range TopLevelWindows() const { return Range(*this, topLevels_); }
    // The same windows as pointers, for the lookups made at every turn of a message loop:
    // made again when next asked for after the stacking changed.
    const std::vector<Window*>& StackedTopLevels() const {
        if (stackedAt_ != stacking_) RestackPointers();
        return stacked_;
    }
    Range Children(const Window& parent) const { return Range(*this, parent.children); }
    // The list the window is stacked in: its parent's children or the top-level windows;
    // null for a child whose parent is gone.
    const std::vector<HWND>* Siblings(const Window& window) const;
    // SetParent: the window becomes the top child of `parent`, or with no parent a
    // top-level window at the top of its band; its old parent's list or the z-order lets
    // it go. False, with nothing changed, when `parent` is the window or inside it.
    bool Relink(Window* window, Window* parent);

    // --- z-order ---
    // Moves a child among its siblings: to the top (HWND_TOP, HWND_TOPMOST,
    // HWND_NOTOPMOST), to the bottom (HWND_BOTTOM), or just below `insertAfter`; below a
    // window that is not its sibling means the top.
    void RestackChild(Window* child, HWND insertAfter);
    // Moves a top-level window to the bottom (HWND_BOTTOM) or just below `insertAfter`;
    // below a window that is not top-level means the top of its band.
    void RestackTopLevel(Window* window, HWND insertAfter);
    // Raises a top-level window to the top of its band; the windows it owns come along, in
    // their order, and stay above it. True when the z-order changed.
    bool RaiseTopLevel(Window* window);

    // --- lookups ---
    std::vector<HWND> WindowsOfThread(DWORD thread) const;
    bool AnyOfClass(const WindowClass* cls) const;
    // The first top-level window, from the top of the z-order, that is not being destroyed
    // and has this class (case ignored; nullopt: any) and exactly this title (nullopt: any).
    HWND FindTopLevel(std::optional<std::u16string_view> className,
                      std::optional<std::u16string_view> title) const;
    // The first child of `parent` with this control id.
    HWND ChildWithId(const Window& parent, int id) const;

    Window* Root(Window* window) const;
    // The root's owner, its owner's owner and so on, as far as they go.
    Window* RootOwner(Window* window) const;
    bool IsAncestor(HWND ancestor, HWND window) const;  // ancestor or the window itself
    // `owner` owns the window, or owns a window that owns it, and so on.
    bool IsOwnedBy(const Window* window, HWND owner) const;
    // WS_VISIBLE on the window and every ancestor.
    bool IsShown(const Window* window) const;
    // Enabled, and so is every ancestor.
    bool IsEnabledTree(const Window* window) const;

    // Border width of a framed window (WS_BORDER, client edges): children always, and
    // top-level windows that do not fill the screen (WindowBorderWidth).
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

    // A visible top-level window above `window` (top-level) covers all of it. Asked at every
    // wake-up check of a thread whose window waits to be seen, so the answer is kept in the
    // window until the next change of the stacking.
    bool CoveredFromAbove(const Window& window) const;
    // Told after a change that can uncover or cover a top-level window and that the table
    // does not make itself: a rectangle, WS_VISIBLE, a window region, a destruction begun.
    // The table's own links, relinks and restacking count as changes already.
    void StackingChanged() { ++stacking_; }

    // Whether a visible window of `thread` has something to paint: a quick test
    // before the search for the window to paint, which is asked at every wake-up check.
    // The answer is kept for the thread until the list of windows with something to paint
    // or the stacking changes.
    bool AnyPaintPending(DWORD thread) const {
        for (const PaintAnswer& a : paintAnswers_) {
            if (a.thread != thread) continue;
            if (a.stacking != stacking_ || a.paintChanges != paintChanges_) break;
#ifndef NDEBUG
            CheckPaintAnswer(a);
#endif
            return a.pending;
        }
        return AnswerPaintPending(thread);
    }
    // Told after a window's update region or frame flag changed, so that the table keeps
    // the short list of windows with something to paint that `AnyPaintPending` walks.
    void PaintStateChanged(Window& window);

private:
    // What AnyPaintPending found for a thread, and the counts of changes it holds for.
    struct PaintAnswer {
        DWORD thread = 0;
        std::uint64_t stacking = 0;
        std::uint64_t paintChanges = 0;
        bool pending = false;
    };

    // A top-level window goes to the top of its band.
    void LinkTopLevel(const Window* window);
    // Takes the window out of its parent's children, or out of the z-order.
    void Unlink(const Window& window);
    // The index of the top of a band in the z-order.
    std::size_t BandTop(bool topmost) const;
    bool CoveredFromAboveNow(const Window& window) const;
    bool AnyPaintPendingNow(DWORD thread) const;
    // AnyPaintPending when the thread's kept answer is out of date or there is none.
    bool AnswerPaintPending(DWORD thread) const;
    void CheckPaintAnswer(const PaintAnswer& answer) const;
    void RestackPointers() const;

    std::unordered_map<std::uintptr_t, std::shared_ptr<Window>> windows_;
    std::vector<HWND> topLevels_;
    // The windows in the table whose update region is not empty or whose frame needs
    // drawing, in no particular order.
    std::vector<Window*> paintPending_;
    std::uint32_t nextCounter_ = 1;
    // Counts the changes of the stacking; a window's kept "covered" answer is good while
    // this is the count it was found at (0: never asked).
    std::uint64_t stacking_ = 1;
    mutable std::vector<Window*> stacked_;
    mutable std::uint64_t stackedAt_ = 0;
    // Counts the changes of `paintPending_`.
    std::uint64_t paintChanges_ = 1;
    // AnyPaintPending's answers for the last few threads that asked.
    static constexpr std::size_t kPaintAnswers = 8;
    mutable std::vector<PaintAnswer> paintAnswers_;
    mutable std::size_t nextPaintAnswer_ = 0;
};

// Inline, as FindWindowW is asked every second.
inline HWND WindowTable::FindTopLevel(std::optional<std::u16string_view> className,
                                      std::optional<std::u16string_view> title) const {
    for (const Window* w : TopLevelWindows()) {
        if (w->destroying) continue;
        if (className && (!w->cls || !ClassTable::SameName(w->cls->name, *className))) continue;
        if (title && w->text != *title) continue;
        return w->hwnd;
    }
    return nullptr;
}

}  // namespace platform
