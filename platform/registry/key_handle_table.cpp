/*
 * Creates the process's one key table on its first use.
 */
#include "platform/registry/key_handle_table.h"

namespace platform {

KeyHandleTable& KeyHandleTable::Instance() {
    static KeyHandleTable table;
    return table;
}

}  // namespace platform
