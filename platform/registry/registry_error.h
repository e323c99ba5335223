#pragma once

namespace platform {

// What went wrong in the registry, independent of the API that reports it.
enum class RegistryError {
    None,
    NotFound,      // no such key or value
    NoMoreItems,   // an enumeration index past the end
    KeyDeleted,    // the key of an open handle was deleted meanwhile
    BadPath,       // an empty or over-long part in a key path
    TooDeep,       // a key more than RegistryStore::kMaxKeyDepth levels below its root
    InvalidName,   // a value name that cannot be stored
    AccessDenied,  // the root keys cannot be deleted
    CantOpen,      // registry.db cannot be opened or created
    Unreadable,    // registry.db is not a database of ours, or is damaged
    ReadFailed,
    WriteFailed,  // the write did not reach the disk (busy, full, I/O); nothing of it was kept
};

// A short English description, for tools and logs.
const char* RegistryErrorText(RegistryError error);

}  // namespace platform
