#pragma once

#include "platform/kernel/basic_handle_table.h"
#include "platform/registry/registry_key.h"
#include "wintypes.h"

namespace platform {

// The process's open registry keys behind their HKEY values. The root keys
// (HKEY_CURRENT_USER ...) are not in it: they need no opening and cannot be closed.
// A removed key is handed back so that RegCloseKey commits it outside the table's lock.
class KeyHandleTable : public BasicHandleTable<RegistryKey, HKEY> {
public:
    static KeyHandleTable& Instance();

private:
    KeyHandleTable() : BasicHandleTable({.first = 0x1000}) {}
};

}  // namespace platform
