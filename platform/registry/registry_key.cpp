/*
 * Buffers the writes of one open key and lays them over the committed values when reading.
 * SetValue and DeleteValue fill pending_, one entry per folded name, and Flush sends the entries
 * to the store as one batch. GetValue looks there first and then in a snapshot of the committed
 * values, which is renewed when the store's write count has moved. A write-through key skips both
 * the buffer and the snapshot. lock_ guards this state and is held while the store is called, so
 * it comes before the store's own lock.
 */
#include "platform/registry/registry_key.h"

#include <utility>

#include "platform/registry/registry_text.h"

namespace platform {

RegistryKey::RegistryKey(std::shared_ptr<RegistryStore> store, RegistryKeyId id, bool writeThrough)
    : store_(std::move(store)), id_(id), writeThrough_(writeThrough) {}

// The pointer leads into pending_, so it is good only while lock_ is held and the vector doesn't
// change.
const RegistryKey::Pending* RegistryKey::FindPending(std::u16string_view fold) const {
    for (const Pending& pending : pending_) {
        if (pending.fold == fold) return &pending;
    }
    return nullptr;
}

bool RegistryKey::HasPendingWrites() const {
    std::lock_guard guard(lock_);
    return !pending_.empty();
}

RegistryError RegistryKey::GetValue(std::u16string_view name, RegistryValue* value) {
    std::lock_guard guard(lock_);
    if (!pending_.empty()) {
        if (const Pending* pending = FindPending(regtext::Fold(name))) {
            // A pending entry can outlive its key, so the key is looked up in the store before the
            // entry is answered from. The store calls a missing key NotFound, which here would
            // read as a missing value, hence the translation.
            const RegistryError exists = store_->KeyExists(id_);
            if (exists == RegistryError::NotFound) return RegistryError::KeyDeleted;
            if (exists != RegistryError::None) return exists;
            // A deletion that waits for Flush already hides the committed value from this key.
            if (pending->deleted) return RegistryError::NotFound;
            *value = pending->value;
            return RegistryError::None;
        }
    }
    return GetCommittedValue(name, value);
}

RegistryError RegistryKey::GetCommittedValue(std::u16string_view name, RegistryValue* value) {
    if (writeThrough_) return store_->GetValue(id_, name, value);
    // Read before the count is taken: a write that comes between makes the next read again.
    const std::uint64_t writes = store_->WriteCount();
    // The count belongs to the whole store, so a write to some other key also causes a new read.
    if (!snapshot_ || snapshot_->writeCount != writes) {
        Snapshot snapshot;
        // folds and values run in parallel: entry i of one belongs to entry i of the other.
        snapshot.writeCount = writes;
        snapshot.error = store_->ListValues(id_, &snapshot.values);
        for (const RegistryValue& v : snapshot.values)
            snapshot.folds.push_back(regtext::Fold(v.name));
        snapshot_ = std::move(snapshot);
    }
    if (snapshot_->error != RegistryError::None) {
        const RegistryError error = snapshot_->error;
        // KeyDeleted is worth keeping, because key ids are not reused and the key can't come back.
        if (error != RegistryError::KeyDeleted) snapshot_.reset();  // a failed read is tried again
        return error;
    }
    const std::u16string fold = regtext::Fold(name);
    for (std::size_t i = 0; i < snapshot_->folds.size(); ++i) {
        if (snapshot_->folds[i] == fold) {
            *value = snapshot_->values[i];
            return RegistryError::None;
        }
    }
    return RegistryError::NotFound;
}

RegistryError RegistryKey::SetValue(std::u16string_view name, std::uint32_t type,
                                    std::span<const std::uint8_t> data) {
    std::lock_guard guard(lock_);
    RegistryValue value;
    value.name = std::u16string(name);
    value.type = type;
    value.data.assign(data.begin(), data.end());
    if (writeThrough_) {
        RegistryBatch batch;
        batch.SetValue(id_, u"", std::move(value));
        return store_->Apply(batch);
    }
    // Checked at once so that the caller hears of a deleted key now and not at the flush.
    const RegistryError exists = store_->KeyExists(id_);
    if (exists == RegistryError::NotFound) return RegistryError::KeyDeleted;
    if (exists != RegistryError::None) return exists;
    std::u16string fold = regtext::Fold(name);
    for (Pending& pending : pending_) {
        if (pending.fold == fold) {
            // The name keeps the case of its first writing.
            value.name = std::move(pending.value.name);
            // The old name has to be moved out first, since this assignment overwrites it.
            pending.value = std::move(value);
            pending.deleted = false;
            return RegistryError::None;
        }
    }
    pending_.push_back({std::move(fold), false, std::move(value)});
    return RegistryError::None;
}

RegistryError RegistryKey::DeleteValue(std::u16string_view name) {
    std::lock_guard guard(lock_);
    if (writeThrough_) {
        RegistryValue current;
        // Applying a deletion of an absent value is no error, so NotFound has to come from this
        // read.
        const RegistryError error = store_->GetValue(id_, name, &current);
        if (error != RegistryError::None) return error;
        RegistryBatch batch;
        batch.DeleteValue(id_, u"", std::u16string(name));
        return store_->Apply(batch);
    }
    std::u16string fold = regtext::Fold(name);
    for (Pending& pending : pending_) {
        if (pending.fold == fold) {
            const RegistryError exists = store_->KeyExists(id_);
            if (exists == RegistryError::NotFound) return RegistryError::KeyDeleted;
            if (exists != RegistryError::None) return exists;
            if (pending.deleted) return RegistryError::NotFound;
            // The entry stays as a mark instead of being erased, because the file may still hold
            // the value and Flush must delete it there.
            pending.deleted = true;
            return RegistryError::None;
        }
    }
    RegistryValue current;
    const RegistryError error = store_->GetValue(id_, name, &current);
    if (error != RegistryError::None) return error;
    // The mark needs the name for the flush; the data would only take up memory.
    current.data.clear();
    pending_.push_back({std::move(fold), true, std::move(current)});
    return RegistryError::None;
}

RegistryError RegistryKey::ValueAt(std::size_t index, RegistryValue* value) {
    std::lock_guard guard(lock_);
    if (pending_.empty()) return store_->ValueAt(id_, index, value);

    // Merges in the order a flush would produce: committed values keep their place and name, new
    // ones follow in order of first write. With A and B committed, A deleted and C set, the result
    // is B, C; index 1 gives C and index 2 NoMoreItems.
    std::vector<RegistryValue> values;
    const RegistryError error = store_->ListValues(id_, &values);
    if (error != RegistryError::None) return error;
    std::vector<RegistryValue> merged;
    std::vector<bool> seen(pending_.size(), false);
    for (RegistryValue& committed : values) {
        const std::u16string fold = regtext::Fold(committed.name);
        bool keep = true;
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            if (pending_[i].fold != fold) continue;
            // Also noted for a deleted entry; what stays unseen is a value the file doesn't have
            // yet.
            seen[i] = true;
            keep = !pending_[i].deleted;
            committed.type = pending_[i].value.type;
            committed.data = pending_[i].value.data;
        }
        if (keep) merged.push_back(std::move(committed));
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (!seen[i] && !pending_[i].deleted) merged.push_back(pending_[i].value);
    }
    if (index >= merged.size()) return RegistryError::NoMoreItems;
    *value = std::move(merged[index]);
    return RegistryError::None;
}

// Needs no lock_: subkeys are not buffered, and store_ and id_ don't change after construction.
RegistryError RegistryKey::SubkeyAt(std::size_t index, std::u16string* name) {
    return store_->SubkeyAt(id_, index, name);
}

RegistryError RegistryKey::Flush() {
    std::lock_guard guard(lock_);
    if (pending_.empty()) return RegistryError::None;
    RegistryBatch batch;
    for (const Pending& pending : pending_) {
        if (pending.deleted) {
            batch.DeleteValue(id_, u"", pending.value.name);
        } else {
            batch.SetValue(id_, u"", pending.value);
        }
    }
    const RegistryError error = store_->Apply(batch);
    // After another failure the transaction has been rolled back as a whole, so the full list
    // stays for the next Flush.
    if (error == RegistryError::None || error == RegistryError::KeyDeleted) pending_.clear();
    return error;
}

}  // namespace platform
