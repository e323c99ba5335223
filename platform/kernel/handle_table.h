#pragma once

#include "platform/kernel/basic_handle_table.h"
#include "platform/kernel/kernel_object.h"

namespace platform {

// The process's kernel handles. A handle keeps its object alive until CloseHandle;
// objects may outlive their handles while a wait or a thread still uses them.
class HandleTable : public BasicHandleTable<KernelObject, HANDLE> {
public:
    static HandleTable& Instance();

private:
    HandleTable() : BasicHandleTable({.first = 0x100}) {}
};

}  // namespace platform
