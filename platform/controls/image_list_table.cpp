/*
 * Creates the one table of live image lists on first use and counts its entries.
 */
#include "platform/controls/image_list_table.h"

namespace platform {

ImageListTable& ImageListTable::Instance() {
    // Never deleted, so it outlasts static destructors.
    static ImageListTable* table = new ImageListTable();
    return *table;
}

std::size_t LiveImageListCount() { return ImageListTable::Instance().Count(); }

}  // namespace platform
