#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry_store.h"

namespace platform {

// One open key. Its writes stay pending until Flush (closing the key flushes), and then become
// durable together in one transaction: a process that dies before leaves none of them, one
// that dies during leaves all or none. Reads through this key see its pending writes; other
// keys and processes see committed data only. The values are read from the file once, all
// together, and read again only after this process writes to the registry: the values of
// one key opening are one snapshot, as a read transaction would give, and a program that
// reads a few dozen of them pays for one read. Another process's commit shows in the next
// opening. A key that is never closed (a predefined root key) reads the file each time. A key that
// is never closed (a predefined root key) writes through at once instead.
class RegistryKey {
public:
    RegistryKey(std::shared_ptr<RegistryStore> store, RegistryKeyId id, bool writeThrough = false);

    RegistryKeyId id() const { return id_; }
    RegistryStore& store() const { return *store_; }
    const std::shared_ptr<RegistryStore>& shared_store() const { return store_; }

    RegistryError GetValue(std::u16string_view name, RegistryValue* value);
    RegistryError SetValue(std::u16string_view name, std::uint32_t type,
                           std::span<const std::uint8_t> data);
    // NotFound when there is no such value.
    RegistryError DeleteValue(std::u16string_view name);
    // The values in the order they were first written, pending writes included.
    RegistryError ValueAt(std::size_t index, RegistryValue* value);
    RegistryError SubkeyAt(std::size_t index, std::u16string* name);

    // Commits the pending writes. KeyDeleted when the key was deleted meanwhile: the writes
    // are then dropped. On other failures they stay pending.
    RegistryError Flush();
    bool HasPendingWrites() const;

private:
    struct Pending {
        std::u16string fold;
        bool deleted = false;
        RegistryValue value;
    };
    const Pending* FindPending(std::u16string_view fold) const;
    // The committed value through the snapshot of this key's values. Lock held.
    RegistryError GetCommittedValue(std::u16string_view name, RegistryValue* value);

    struct Snapshot {
        std::uint64_t writeCount = 0;  // the store's, when it was read
        RegistryError error = RegistryError::None;
        std::vector<std::u16string> folds;
        std::vector<RegistryValue> values;
    };

    mutable std::mutex lock_;
    std::shared_ptr<RegistryStore> store_;
    RegistryKeyId id_ = 0;
    bool writeThrough_ = false;
    std::vector<Pending> pending_;  // one entry per name, in order of first write
    std::optional<Snapshot> snapshot_;
};

}  // namespace platform
