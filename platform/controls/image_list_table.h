#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "commctrl.h"
#include "platform/controls/image_list.h"

namespace platform {

// The live image lists by handle, so that a stale or made-up HIMAGELIST is refused
// instead of followed.
class ImageListTable {
public:
    static ImageListTable& Instance();

    HIMAGELIST Add(std::shared_ptr<ImageList> list);
    std::shared_ptr<ImageList> Find(HIMAGELIST handle) const;
    bool Remove(HIMAGELIST handle);
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<HIMAGELIST, std::shared_ptr<ImageList>> lists_;
};

// Image lists not yet destroyed: tests check it comes back to where it was.
std::size_t LiveImageListCount();

}  // namespace platform
