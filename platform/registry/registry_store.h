#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry_batch.h"
#include "platform/registry/registry_error.h"
#include "platform/registry/registry_value.h"

namespace platform {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// The phone's registry in one SQLite file (registry.db): a tree of keys, each holding named
// values. Names compare without regard to case and keep the case they were created with;
// paths separate keys with backslashes. Every write is one transaction with a full sync, so
// a change that was reported done survives a power cut, and a process killed in the middle
// leaves the old state or the new one. Several processes may share the file (WAL journal,
// busy timeout); no transaction stays open between calls.
//
// The store is safe to use from several threads. A forked child must open its own store
// (or exec): a connection does not survive fork.
class RegistryStore {
public:
    // The deepest a key may lie below its root, as on the desktop system: a deeper path is
    // refused (TooDeep) by every write, so that tools walking the tree stay bounded.
    static constexpr std::size_t kMaxKeyDepth = 512;

    // Null, with the reason in *error ("<file>: file is not a database"), when the file
    // cannot be used; *code is Unreadable for a file that is not a sound registry, CantOpen
    // when it cannot be opened at all. A missing file is created (its folder must exist).
    // A file that cannot be read is never written to.
    static std::shared_ptr<RegistryStore> Open(const std::filesystem::path& file,
                                               std::string* error, RegistryError* code = nullptr);
    // The same test without keeping the file open or creating it: nullopt when the file is
    // absent or usable, else one line "<file>: <reason>". It is the thorough one, indexes
    // included (Open checks only the pages), and is run once where a registry comes into
    // use: at the phone's power-on and by each registry tool command.
    static std::optional<std::string> Check(const std::filesystem::path& file);

    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    const std::filesystem::path& file() const { return file_; }
    static RegistryKeyId RootId(RegistryRoot root);
    static bool IsRoot(RegistryKeyId key);

    // The key at path below parent ("" is parent itself).
    RegistryError OpenKey(RegistryKeyId parent, std::u16string_view path, RegistryKeyId* key);
    // As OpenKey, creating the keys that are missing; *created tells whether the last was.
    RegistryError CreateKey(RegistryKeyId parent, std::u16string_view path, RegistryKeyId* key,
                            bool* created);
    // The key at path with its whole subtree. A root cannot be deleted.
    RegistryError DeleteKey(RegistryKeyId parent, std::u16string_view path);
    // None or NotFound (the key is gone).
    RegistryError KeyExists(RegistryKeyId key);

    // NotFound for an absent value, KeyDeleted when the key itself is gone.
    RegistryError GetValue(RegistryKeyId key, std::u16string_view name, RegistryValue* value);
    // The values in the order they were first written.
    RegistryError ListValues(RegistryKeyId key, std::vector<RegistryValue>* values);
    // The names of the sub-keys, in case-insensitive order.
    RegistryError ListSubkeys(RegistryKeyId key, std::vector<std::u16string>* names);
    // The value or sub-key at index in the orders above; NoMoreItems past the end.
    RegistryError ValueAt(RegistryKeyId key, std::size_t index, RegistryValue* value);
    RegistryError SubkeyAt(RegistryKeyId key, std::size_t index, std::u16string* name);

    // Every change of the batch in one durable transaction, or none of them.
    RegistryError Apply(const RegistryBatch& batch);

    // Counts the writes (and attempts) made through this store: a reader that kept what it
    // read sees by it whether this process may have changed anything since.
    std::uint64_t WriteCount() const { return writes_.load(); }

    // The database's own words for the last failure, for tools.
    std::string LastMessage() const;

private:
    struct Connection;
    RegistryStore(std::filesystem::path file, std::unique_ptr<Connection> connection);

    RegistryError Resolve(RegistryKeyId parent, std::u16string_view path, bool create,
                          RegistryKeyId* key, bool* created);
    // The key a batch's last write went to, reused by the writes that follow into the same
    // key: a batch of one key's values resolves its path once.
    struct WriteTarget {
        bool valid = false;
        RegistryKeyId base = 0;
        std::u16string path;
        RegistryKeyId key = 0;
    };
    RegistryError ApplyChange(const RegistryBatch::Change& change, WriteTarget* target);
    RegistryError DeleteTree(RegistryKeyId key);
    // How many levels below its root `key` lies. Lock held.
    RegistryError KeyDepth(RegistryKeyId key, std::int64_t* depth);
    RegistryError Fail(RegistryError error, int code);
    // `whenLive` if `key` still exists, KeyDeleted if it does not. Lock held.
    RegistryError LiveKeyOr(RegistryKeyId key, RegistryError whenLive);

    std::filesystem::path file_;
    mutable std::mutex lock_;
    std::unique_ptr<Connection> db_;
    std::string lastMessage_;
    std::atomic<std::uint64_t> writes_{0};
};

}  // namespace platform
