/*
 * Holds the one registry connection this process shares, opens it when first asked for, and
 * replaces it when the device path differs from the file it was opened on.
 */
#include "platform/registry/registry_session.h"

#include <string>

#include "platform/kernel/device_paths.h"

namespace platform {

RegistrySession& RegistrySession::Instance() {
    static RegistrySession session;
    return session;
}

std::shared_ptr<RegistryStore> RegistrySession::Store(RegistryError* error) {
    const std::filesystem::path& file = GetDevicePaths().registry;
    std::lock_guard guard(lock_);
    if (store_ != nullptr && store_->file() == file) return store_;
    // Dropped before the new file is tried, so a failed open leaves no store of the previous
    // device behind.
    store_.reset();
    if (file.empty()) {
        *error = RegistryError::CantOpen;
        return nullptr;
    }
    std::string message;
    store_ = RegistryStore::Open(file, &message, error);
    return store_;
}

bool ApplyToRegistry(const RegistryBatch& batch) {
    RegistryError error = RegistryError::None;
    const std::shared_ptr<RegistryStore> store = RegistrySession::Instance().Store(&error);
    return store != nullptr && store->Apply(batch) == RegistryError::None;
}

void RegistrySession::Release() {
    std::lock_guard guard(lock_);
    store_.reset();
}

}  // namespace platform
