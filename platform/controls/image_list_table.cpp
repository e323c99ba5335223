#include "platform/controls/image_list_table.h"

namespace platform {

ImageListTable& ImageListTable::Instance() {
    static ImageListTable* table = new ImageListTable();
    return *table;
}

HIMAGELIST ImageListTable::Add(std::shared_ptr<ImageList> list) {
    // The object's address is the handle: unique while it lives.
    auto handle = reinterpret_cast<HIMAGELIST>(list.get());
    std::lock_guard lock(mutex_);
    lists_.emplace(handle, std::move(list));
    return handle;
}

std::shared_ptr<ImageList> ImageListTable::Find(HIMAGELIST handle) const {
    std::lock_guard lock(mutex_);
    auto found = lists_.find(handle);
    return found == lists_.end() ? nullptr : found->second;
}

bool ImageListTable::Remove(HIMAGELIST handle) {
    std::lock_guard lock(mutex_);
    return lists_.erase(handle) != 0;
}

std::size_t ImageListTable::size() const {
    std::lock_guard lock(mutex_);
    return lists_.size();
}

std::size_t LiveImageListCount() { return ImageListTable::Instance().size(); }

}  // namespace platform
