#pragma once

#include "platform/gdi/gdi_object.h"
#include "platform/kernel/basic_handle_table.h"

namespace platform {

// The process's drawing handles. A handle keeps its object alive until it is deleted;
// device contexts keep what is selected into them alive by their own references, so a
// pen deleted while selected lives on until it is deselected. Stock objects are permanent
// entries: deletion does not remove them and leak counts leave them out.
class GdiHandleTable : public BasicHandleTable<GdiObject, void*> {
public:
    static GdiHandleTable& Instance();

private:
    GdiHandleTable() : BasicHandleTable({.first = 0x40000}) {}
};

}  // namespace platform
