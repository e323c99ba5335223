/*
 * Maps module handles to their resource bundles and searches within a bundle. Register admits only
 * strictly ordered bundles, which the binary searches in FindString and FindResourceEntry depend
 * on. The lock covers the module list alone; bundles are read outside it.
 */
#include "platform/kernel/resource_registry.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Pairs compare by type first, then id, so (5, 9) comes before (6, 1).
std::pair<WORD, WORD> KeyOf(const Resource& r) { return {r.type, r.id}; }

bool IsOrdered(const ResourceBundle& bundle) {
    const auto& s = bundle.strings;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // Strict order also rejects repeats: ids 1, 2, 2 fail at the third. Empty and single-entry
        // lists pass.
        if (!(s[i - 1].id < s[i].id)) return false;
    }
    const auto& r = bundle.resources;
    for (std::size_t i = 1; i < r.size(); ++i) {
        if (!(KeyOf(r[i - 1]) < KeyOf(r[i]))) return false;
    }
    return true;
}

}  // namespace

ResourceRegistry& ResourceRegistry::Instance() {
    static ResourceRegistry registry;
    return registry;
}

bool ResourceRegistry::Register(HINSTANCE module, const ResourceBundle* bundle) {
    if (bundle == nullptr || !IsOrdered(*bundle)) return false;
    std::lock_guard guard(lock_);
    // The duplicate check and the insertion share one hold of the lock, so two threads cannot both
    // add the same module.
    for (const Entry& e : modules_) {
        if (e.module == module) return false;
    }
    modules_.push_back({module, bundle});
    return true;
}

void ResourceRegistry::Unregister(HINSTANCE module) {
    std::lock_guard guard(lock_);
    // Removing the first module makes the next one the answer for a null handle.
    std::erase_if(modules_, [module](const Entry& e) { return e.module == module; });
}

const ResourceBundle* ResourceRegistry::Find(HINSTANCE module) const {
    std::lock_guard guard(lock_);
    if (modules_.empty()) return nullptr;
    if (module == nullptr) return modules_.front().bundle;
    for (const Entry& e : modules_) {
        if (e.module == module) return e.bundle;
    }
    return nullptr;
}

bool RegisterModuleResources(HINSTANCE module, const ResourceBundle* bundle) {
    return ResourceRegistry::Instance().Register(module, bundle);
}

void UnregisterModuleResources(HINSTANCE module) {
    ResourceRegistry::Instance().Unregister(module);
}

const StringResource* FindString(const ResourceBundle& bundle, UINT id) {
    const auto it =
        std::lower_bound(bundle.strings.begin(), bundle.strings.end(), id,
                         [](const StringResource& s, UINT wanted) { return s.id < wanted; });
    // lower_bound finds the first id not below the wanted one: with 10 and 20, asking for 15 lands
    // on 20, hence the equality test.
    return it != bundle.strings.end() && it->id == id ? &*it : nullptr;
}

const Resource* FindResourceEntry(const ResourceBundle& bundle, WORD type, WORD id) {
    const std::pair<WORD, WORD> key{type, id};
    const auto it = std::lower_bound(
        bundle.resources.begin(), bundle.resources.end(), key,
        [](const Resource& r, const std::pair<WORD, WORD>& wanted) { return KeyOf(r) < wanted; });
    return it != bundle.resources.end() && KeyOf(*it) == key ? &*it : nullptr;
}

}  // namespace platform
