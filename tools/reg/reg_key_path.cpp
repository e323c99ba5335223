#include "tools/reg/reg_key_path.h"

#include <algorithm>
#include <cctype>

#include "platform/registry/registry_text.h"
#include "tools/reg/reg_text.h"

namespace regtool {

namespace {

constexpr std::size_t kMaxKeyName = 255;

struct RootSpelling {
    const char* name;
    platform::RegistryRoot root;
};

// RootName returns the first entry that matches, so a short spelling placed before its long one
// would change the text that ToString gives.
constexpr RootSpelling kRoots[] = {
    {"HKEY_CURRENT_USER", platform::RegistryRoot::CurrentUser},
    {"HKCU", platform::RegistryRoot::CurrentUser},
    {"HKEY_LOCAL_MACHINE", platform::RegistryRoot::LocalMachine},
    {"HKLM", platform::RegistryRoot::LocalMachine},
    {"HKEY_CLASSES_ROOT", platform::RegistryRoot::ClassesRoot},
    {"HKCR", platform::RegistryRoot::ClassesRoot},
    {"HKEY_USERS", platform::RegistryRoot::Users},
    {"HKU", platform::RegistryRoot::Users},
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The long form, listed first.
const char* RootName(platform::RegistryRoot root) {
    for (const RootSpelling& spelling : kRoots) {
        if (spelling.root == root) return spelling.name;
    }
    return "?";
}

const char* RegKeyPath::Parse(std::string_view text, RegKeyPath* key) {
    // One trailing backslash is tolerated, as people type it.
    if (!text.empty() && text.back() == '\\') text.remove_suffix(1);
    const std::size_t slash = text.find('\\');
    const std::string_view root = text.substr(0, slash);
    bool found = false;
    for (const RootSpelling& spelling : kRoots) {
        if (EqualsIgnoringCase(root, spelling.name)) {
            key->root = spelling.root;
            found = true;
        }
    }
    if (!found) return "the key must start with HKCU, HKLM, HKCR or HKU";
    key->path.clear();
    if (slash == std::string_view::npos) return nullptr;
    if (!DecodeUtf8(text.substr(slash + 1), &key->path)) return "the key is not valid UTF-8";
    std::size_t start = 0;
    for (std::size_t level = 1;; ++level) {
        const std::size_t end = std::min(key->path.find(u'\\', start), key->path.size());
        if (end == start) return "the key has an empty part";
        if (level > platform::RegistryStore::kMaxKeyDepth) {
            return "the key is more than 512 levels deep (the most a key may lie below its root)";
        }
        if (end - start > kMaxKeyName) return "a key name is longer than 255 characters";
        if (end == key->path.size()) return nullptr;
        start = end + 1;
    }
}

platform::RegistryError ResolveKey(platform::RegistryStore& store, const RegKeyPath& key,
                                   RegKeyPath* stored, platform::RegistryKeyId* id) {
    // stored must not be the same object as key, whose path would be wiped here. After an error
    // stored holds just the parts found so far, and *id is not written.
    stored->root = key.root;
    stored->path.clear();
    platform::RegistryKeyId current = platform::RegistryStore::RootId(key.root);
    std::size_t start = 0;
    while (start < key.path.size()) {
        const std::size_t end = std::min(key.path.find(u'\\', start), key.path.size());
        const std::u16string_view part = std::u16string_view(key.path).substr(start, end - start);
        platform::RegistryKeyId child = 0;
        platform::RegistryError error = store.OpenKey(current, part, &child);
        if (error != platform::RegistryError::None) return error;
        // The spelling it was created with, among the parent's sub-keys.
        std::vector<std::u16string> names;
        error = store.ListSubkeys(current, &names);
        if (error != platform::RegistryError::None) return error;
        // The part as typed is the fallback when no listed name folds to the same text.
        std::u16string spelling(part);
        const std::u16string fold = platform::regtext::Fold(part);
        for (const std::u16string& name : names) {
            if (platform::regtext::Fold(name) == fold) spelling = name;
        }
        if (!stored->path.empty()) stored->path += u'\\';
        stored->path += spelling;
        current = child;
        start = end + 1;
    }
    *id = current;
    return platform::RegistryError::None;
}

RegKeyPath RegKeyPath::Child(std::u16string_view name) const {
    RegKeyPath child = *this;
    if (!child.path.empty()) child.path += u'\\';
    child.path += name;
    return child;
}

std::string RegKeyPath::ToString() const {
    std::string text = RootName(root);
    if (!path.empty()) text.append("\\").append(platform::regtext::ToUtf8(path));
    return text;
}

}  // namespace regtool
