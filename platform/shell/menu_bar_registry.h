#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/shell/soft_key_bar.h"
#include "wintypes.h"

namespace platform {

// The soft-key bars of this process, by their windows and their parents.
class MenuBarRegistry {
public:
    static MenuBarRegistry& Instance();

    void Add(std::shared_ptr<SoftKeyBar> bar);
    void Remove(HWND bar);
    std::shared_ptr<SoftKeyBar> Find(HWND bar) const;
    // The bars of a parent, in order of creation.
    std::vector<std::shared_ptr<SoftKeyBar>> OfParent(HWND parent) const;
    std::size_t Count() const;

private:
    MenuBarRegistry() = default;
    mutable std::mutex lock_;
    std::vector<std::shared_ptr<SoftKeyBar>> bars_;
};

}  // namespace platform
