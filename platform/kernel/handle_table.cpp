/*
 * Creates the process's one handle table on first use.
 */
#include "platform/kernel/handle_table.h"

namespace platform {

HandleTable& HandleTable::Instance() {
    static HandleTable table;
    return table;
}

}  // namespace platform
