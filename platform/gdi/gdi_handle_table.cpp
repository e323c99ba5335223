#include "platform/gdi/gdi_handle_table.h"

namespace platform {

GdiHandleTable& GdiHandleTable::Instance() {
    // Never destroyed: objects may still be released by static destructors at exit.
    static GdiHandleTable* table = new GdiHandleTable();
    return *table;
}

}  // namespace platform
