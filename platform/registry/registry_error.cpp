/*
 * Turns a registry error code into a fixed English text; the strings are literals, so the caller
 * neither frees them nor needs to copy them.
 */
#include "platform/registry/registry_error.h"

namespace platform {

const char* RegistryErrorText(RegistryError error) {
    switch (error) {
        case RegistryError::None:
            return "no error";
        case RegistryError::NotFound:
            return "no such key or value";
        case RegistryError::NoMoreItems:
            return "no more items";
        case RegistryError::KeyDeleted:
            return "the key was deleted";
        case RegistryError::BadPath:
            return "bad key path";
        case RegistryError::TooDeep:
            return "the key would lie more than 512 levels deep";
        case RegistryError::InvalidName:
            // The 16383 repeats kMaxValueNameLength of the store, so a change of the limit has to
            // be made in both places.
            return "bad value name (a value name has at most 16383 characters)";
        case RegistryError::AccessDenied:
            return "a root key cannot be deleted";
        case RegistryError::CantOpen:
            return "the registry cannot be opened";
        case RegistryError::Unreadable:
            return "the registry is damaged";
        case RegistryError::ReadFailed:
            return "the registry cannot be read";
        case RegistryError::WriteFailed:
            return "the registry cannot be written";
    }
    // Without a default case a compiler can warn about an enumerator that has no text; other
    // values end here.
    return "unknown registry error";
}

}  // namespace platform
