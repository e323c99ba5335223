#pragma once

#include <functional>

#include "platform/registry/registry_store.h"
#include "tools/reg/reg_key_path.h"

namespace regtool {

// Called for each key of a walk with its id and its path; an error stops the walk.
using KeyVisitor =
    std::function<platform::RegistryError(platform::RegistryKeyId, const RegKeyPath&)>;

// Visits `id` (at `path`) and every key below it, each key before its sub-keys and these in
// the store's order. The walk keeps its place on the heap, not the stack, so that no tree
// can exhaust the stack; a key deleted while the walk runs is passed over.
platform::RegistryError WalkTree(platform::RegistryStore& store, platform::RegistryKeyId id,
                                 const RegKeyPath& path, const KeyVisitor& visit);

}  // namespace regtool
