#pragma once

#include <span>
#include <string_view>

#include "wintypes.h"

namespace platform {

// A module's resources as compiled into it: the generator under tools/rc writes one bundle
// per module as constant data, and the host registers it (resource_registry.h).

struct StringResource {
    UINT id = 0;
    // A NUL follows the text in memory: LoadStringW hands out pointers to it. A '|' stays a
    // '|'; the program turns it into NUL itself.
    std::u16string_view text;
};

struct Resource {
    WORD type = 0;  // the RT_ number
    WORD id = 0;
    const void* data = nullptr;  // what LockResource returns (winres.h lists the forms)
    DWORD size = 0;              // what SizeofResource returns
};

struct ResourceBundle {
    std::span<const StringResource> strings;  // by ascending id, each id once
    std::span<const Resource> resources;      // by ascending (type, id), each pair once
};

}  // namespace platform
