#pragma once

#include <memory>
#include <mutex>

#include "platform/registry/registry_store.h"

namespace platform {

// The registry of the device this process runs on (GetDevicePaths().registry), opened on
// first use and kept open. When the device paths change (tests do, one device each), the next
// use opens the new file; keys opened before keep the store they were opened on.
class RegistrySession {
public:
    static RegistrySession& Instance();

    // Null, with the reason in *error, when the file cannot be opened or is damaged.
    std::shared_ptr<RegistryStore> Store(RegistryError* error);
    // Lets go of this process's connection; open keys keep theirs until they are closed.
    // A process about to fork calls it so that the child opens a connection of its own.
    void Release();

private:
    RegistrySession() = default;

    std::mutex lock_;
    std::shared_ptr<RegistryStore> store_;
};

// The platform's own change of several keys at once, in one transaction on this process's
// registry: all of it is kept, or none. False when the registry fails.
bool ApplyToRegistry(const RegistryBatch& batch);

}  // namespace platform
