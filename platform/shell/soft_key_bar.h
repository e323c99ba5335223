#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/shell/popup_menu_state.h"
#include "platform/shell/soft_key_bar_painter.h"
#include "platform/shell/soft_key_bar_template.h"
#include "wintypes.h"

namespace platform {

// The state and the key rules of one soft-key bar, apart from its window: what each key
// does, which keys the parent has taken over (SHCMBM_OVERRIDEKEY), and the pop-up menu
// while one is open. The window procedure turns the decisions into messages.
//
// Painting may happen on another thread (the screen's composition), so what it reads
// is guarded by the bar's own lock.
class SoftKeyBar {
public:
    // What a press or release of a shell key comes to.
    struct Decision {
        bool notifyParent = false;    // WM_HOTKEY to the parent with the key code
        bool defaultBack = false;     // the platform's own Back action
        std::optional<UINT> command;  // WM_COMMAND to the parent
        int openMenu = -1;            // the key whose pop-up opens
    };

    SoftKeyBar(HWND bar, HWND parent, SoftKeyBarTemplate layout);

    HWND bar() const { return bar_; }
    HWND parent() const { return parent_; }
    const SoftKeyBarTemplate& layout() const { return layout_; }

    // SHCMBM_OVERRIDEKEY: `mask` says which SHMBOF_ flags `values` sets. False for a key
    // the bar does not handle.
    bool OverrideKey(UINT vk, WORD mask, WORD values);
    WORD OverrideFlags(UINT vk) const;

    // VK_TSOFT1, VK_TSOFT2 or VK_TBACK, pressed or released (keys held by the shell reach
    // the bar both ways). Keys act on the press; a takeover notifies both.
    Decision Key(UINT vk, bool released) const;

    // The open pop-up. Opening keeps a copy of the key's entries.
    void OpenMenu(int key);
    void CloseMenu();
    bool MenuOpen() const;
    // Runs `work` on the open menu's state under the lock; false when none is open.
    template <typename Work>
    bool WithMenu(Work&& work) {
        std::lock_guard guard(lock_);
        if (!menu_) return false;
        work(*menu_);
        return true;
    }
    int MenuKey() const;

    // What the bar shows now: its keys' texts, or "选择" and "取消" over an open menu.
    SoftKeyLabels Labels() const;
    // A copy of the open menu's state for painting, nullopt when none is open.
    std::optional<PopupMenuState> MenuSnapshot() const;

private:
    HWND bar_ = nullptr;
    HWND parent_ = nullptr;
    SoftKeyBarTemplate layout_;
    std::map<UINT, WORD> overrides_;
    mutable std::mutex lock_;
    std::unique_ptr<PopupMenuState> menu_;  // guarded by lock_
    int menuKey_ = -1;                      // guarded by lock_
};

}  // namespace platform
