#pragma once

#include <cstddef>

#include "commctrl.h"
#include "platform/controls/image_list.h"
#include "platform/kernel/basic_handle_table.h"

namespace platform {

// The live image lists by handle, so that a stale or made-up HIMAGELIST is refused
// instead of followed.
class ImageListTable : public BasicHandleTable<ImageList, HIMAGELIST> {
public:
    static ImageListTable& Instance();

private:
    ImageListTable() : BasicHandleTable({.first = 0x50000}) {}
};

// Image lists not yet destroyed: tests check it comes back to where it was.
std::size_t LiveImageListCount();

}  // namespace platform
