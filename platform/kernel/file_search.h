#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "fileapi.h"
#include "platform/kernel/kernel_object.h"

namespace platform {

// What a find handle names: the entries that matched, taken when the search began, and
// how far the caller has read them.
class FileSearch : public KernelObject {
public:
    explicit FileSearch(std::vector<WIN32_FIND_DATAW> entries) : entries_(std::move(entries)) {}

    std::optional<WIN32_FIND_DATAW> Next() {
        std::lock_guard guard(lock_);
        if (next_ >= entries_.size()) return std::nullopt;
        return entries_[next_++];
    }

private:
    std::mutex lock_;
    std::vector<WIN32_FIND_DATAW> entries_;
    std::size_t next_ = 0;
};

}  // namespace platform
