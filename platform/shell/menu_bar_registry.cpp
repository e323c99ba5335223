/*
 * Holds the process-wide list of soft-key bars, with one mutex around each access. Lookups hand
 * out shared pointers, so a bar already found stays valid after Remove takes it off the list.
 */
#include "platform/shell/menu_bar_registry.h"

#include <algorithm>

namespace platform {

MenuBarRegistry& MenuBarRegistry::Instance() {
    static MenuBarRegistry registry;
    return registry;
}

void MenuBarRegistry::Add(std::shared_ptr<SoftKeyBar> bar) {
    std::lock_guard guard(lock_);
    bars_.push_back(std::move(bar));
}

void MenuBarRegistry::Remove(HWND bar) {
    std::lock_guard guard(lock_);
    std::erase_if(bars_, [bar](const auto& b) { return b->bar() == bar; });
}

std::shared_ptr<SoftKeyBar> MenuBarRegistry::Find(HWND bar) const {
    std::lock_guard guard(lock_);
    auto found =
        std::find_if(bars_.begin(), bars_.end(), [bar](const auto& b) { return b->bar() == bar; });
    return found == bars_.end() ? nullptr : *found;
}

// The result is a copy made under the lock; callers walk it unlocked, and it may be out of date by
// then.
std::vector<std::shared_ptr<SoftKeyBar>> MenuBarRegistry::OfParent(HWND parent) const {
    std::lock_guard guard(lock_);
    std::vector<std::shared_ptr<SoftKeyBar>> result;
    for (const auto& b : bars_) {
        if (b->parent() == parent) result.push_back(b);
    }
    return result;
}

std::size_t MenuBarRegistry::Count() const {
    std::lock_guard guard(lock_);
    return bars_.size();
}

}  // namespace platform
