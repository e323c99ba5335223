#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "wintypes.h"

namespace platform {

// The state objects of one control class, by window. A message handler holds its own
// reference for as long as it runs, so that a parent destroying the control from inside
// a notification leaves the object alive until the handler has returned.
template <typename State>
class ControlRegistry {
public:
    static ControlRegistry& Instance() {
        static ControlRegistry* registry = new ControlRegistry();
        return *registry;
    }

    void Add(HWND hwnd, std::shared_ptr<State> state) {
        std::lock_guard lock(mutex_);
        states_[hwnd] = std::move(state);
    }
    std::shared_ptr<State> Find(HWND hwnd) const {
        std::lock_guard lock(mutex_);
        auto found = states_.find(hwnd);
        return found == states_.end() ? nullptr : found->second;
    }
    void Remove(HWND hwnd) {
        std::shared_ptr<State> last;  // released after the lock
        std::lock_guard lock(mutex_);
        auto found = states_.find(hwnd);
        if (found == states_.end()) return;
        last = std::move(found->second);
        states_.erase(found);
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return states_.size();
    }

private:
    // A leaf lock: nothing is called while it is held.
    mutable std::mutex mutex_;
    std::unordered_map<HWND, std::shared_ptr<State>> states_;
};

}  // namespace platform
