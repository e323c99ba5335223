#pragma once

#include <mutex>
#include <vector>

#include "platform/kernel/resource_bundle.h"
#include "wintypes.h"

namespace platform {

// Which module holds which resources. The host registers the program's bundle before the
// program starts; the first module registered is the process's own, the one a null module
// handle stands for.
class ResourceRegistry {
public:
    static ResourceRegistry& Instance();

    // False, and nothing registered, when the bundle is out of order or repeats an id, or the
    // module already has one.
    bool Register(HINSTANCE module, const ResourceBundle* bundle);
    void Unregister(HINSTANCE module);
    // The bundle of a module, nullptr when it has none. Bundles are constant data that lives
    // as long as the process.
    const ResourceBundle* Find(HINSTANCE module) const;

private:
    ResourceRegistry() = default;

    struct Entry {
        HINSTANCE module = nullptr;
        const ResourceBundle* bundle = nullptr;
    };

    mutable std::mutex lock_;
    std::vector<Entry> modules_;  // in order of registration
};

// What the host calls at start: platform::RegisterModuleResources(hInstance,
// &orlivan::ProgramResources()).
bool RegisterModuleResources(HINSTANCE module, const ResourceBundle* bundle);
void UnregisterModuleResources(HINSTANCE module);

// Lookups by id within one bundle; nullptr when absent.
const StringResource* FindString(const ResourceBundle& bundle, UINT id);
const Resource* FindResourceEntry(const ResourceBundle& bundle, WORD type, WORD id);

}  // namespace platform
