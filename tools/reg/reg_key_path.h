#pragma once

#include <string>
#include <string_view>

#include "platform/registry/registry_store.h"

namespace regtool {

// A key as people write it on the command line: a root ("HKCU", "HKEY_CURRENT_USER",
// "HKLM", ...; any case) and the path below it.
struct RegKeyPath {
    platform::RegistryRoot root = platform::RegistryRoot::CurrentUser;
    std::u16string path;  // "" for the root itself

    // Null on success, else what is wrong with the text. A key lies at most
    // RegistryStore::kMaxKeyDepth levels below its root.
    static const char* Parse(std::string_view text, RegKeyPath* key);
    // The sub-key `name` of this key.
    RegKeyPath Child(std::u16string_view name) const;
    // "HKEY_CURRENT_USER\SoftWare\Orlivan", with the path as given.
    std::string ToString() const;
};

const char* RootName(platform::RegistryRoot root);

// The key as stored: *stored gets the spelling each part was created with, *id the key.
// NotFound when it does not exist.
platform::RegistryError ResolveKey(platform::RegistryStore& store, const RegKeyPath& key,
                                   RegKeyPath* stored, platform::RegistryKeyId* id);

}  // namespace regtool
