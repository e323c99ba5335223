/*
 * Decides what soft-key and Back presses lead to and keeps the pop-up menu that a soft key opens.
 * Key only returns a decision built from the layout and the parent's overrides; the caller carries
 * it out, for instance by passing `openMenu` on to OpenMenu. Labels and MenuSnapshot hand out
 * copies taken under `lock_`, so a painter never holds a reference into a menu that CloseMenu may
 * destroy. The lock covers the menu and its key, not the overrides.
 */
#include "platform/shell/soft_key_bar.h"

#include "aygshell.h"

namespace platform {

SoftKeyBar::SoftKeyBar(HWND bar, HWND parent, SoftKeyBarTemplate layout)
    : bar_(bar), parent_(parent), layout_(std::move(layout)) {}

bool SoftKeyBar::OverrideKey(UINT vk, WORD mask, WORD values) {
    if (vk != VK_TBACK && vk != VK_TSOFT1 && vk != VK_TSOFT2) return false;
    const WORD known = SHMBOF_NODEFAULT | SHMBOF_NOTIFY;
    WORD& flags = overrides_[vk];
    // Only known bits named in `mask` change, the rest keep their value: with SHMBOF_NODEFAULT
    // set, a mask and values of SHMBOF_NOTIFY leave both set.
    flags = static_cast<WORD>((flags & ~(mask & known)) | (values & mask & known));
    return true;
}

WORD SoftKeyBar::OverrideFlags(UINT vk) const {
    auto found = overrides_.find(vk);
    return found == overrides_.end() ? WORD{0} : found->second;
}

SoftKeyBar::Decision SoftKeyBar::Key(UINT vk, bool released) const {
    Decision decision;
    const WORD flags = OverrideFlags(vk);
    decision.notifyParent = (flags & SHMBOF_NOTIFY) != 0;
    // `notifyParent` is settled before this return, so a release, or a key without its default,
    // can still reach the parent.
    if ((flags & SHMBOF_NODEFAULT) != 0 || released) return decision;
    if (vk == VK_TBACK) {
        decision.defaultBack = true;
        return decision;
    }
    const std::size_t index = vk == VK_TSOFT1 ? 0 : 1;
    // The index above is 1 for any key but VK_TSOFT1, so other keys have to be turned away before
    // it is used.
    if (vk != VK_TSOFT1 && vk != VK_TSOFT2) return decision;
    if (index >= layout_.keys.size()) return decision;
    const SoftKey& key = layout_.keys[index];
    if (!key.enabled) return decision;
    if (key.dropDown) {
        decision.openMenu = static_cast<int>(index);
    } else {
        decision.command = key.command;
    }
    return decision;
}

// A key outside the layout is ignored and leaves an open menu as it is; a valid one replaces it.
void SoftKeyBar::OpenMenu(int key) {
    if (key < 0 || static_cast<std::size_t>(key) >= layout_.keys.size()) return;
    const SoftKey& soft = layout_.keys[static_cast<std::size_t>(key)];
    // A pop-up read afresh is read outside the lock: it may look at files.
    MenuEntries entries = soft.readPopup ? soft.readPopup() : soft.popup;
    std::lock_guard guard(lock_);
    menu_ = std::make_unique<PopupMenuState>(std::move(entries));
    menuKey_ = key;
}

void SoftKeyBar::CloseMenu() {
    std::lock_guard guard(lock_);
    menu_.reset();
    menuKey_ = -1;
}

bool SoftKeyBar::MenuOpen() const {
    std::lock_guard guard(lock_);
    return menu_ != nullptr;
}

int SoftKeyBar::MenuKey() const {
    std::lock_guard guard(lock_);
    return menuKey_;
}

SoftKeyLabels SoftKeyBar::Labels() const {
    std::lock_guard guard(lock_);
    // With no row selected there is nothing to choose, so the left label is disabled while cancel
    // stays enabled.
    if (menu_) return {u"选择", menu_->selected() >= 0, u"取消", true};
    SoftKeyLabels labels;
    if (!layout_.keys.empty()) {
        labels.left = layout_.keys[0].text;
        labels.leftEnabled = layout_.keys[0].enabled;
    }
    if (layout_.keys.size() > 1) {
        labels.right = layout_.keys[1].text;
        labels.rightEnabled = layout_.keys[1].enabled;
    }
    return labels;
}

std::optional<PopupMenuState> SoftKeyBar::MenuSnapshot() const {
    std::lock_guard guard(lock_);
    if (!menu_) return std::nullopt;
    return *menu_;
}

}  // namespace platform
