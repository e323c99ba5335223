/*
 * Keeps a registry in two SQLite tables, keys that point to their parent and values that point to
 * their key. Open checks the header and the content before it sets the journal mode, creates the
 * schema in an empty file and prepares the statements. Those statements are shared, so the public
 * operations take lock_ first, while helpers such as Resolve, DeleteTree and LiveKeyOr expect it
 * held. Writers begin a WriteTransaction, find their key with Resolve inside it and commit;
 * returning earlier rolls back. Fail turns SQLite codes into registry errors.
 */
#include "platform/registry/registry_store.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/registry/registry_text.h"
#include "platform/registry/sqlite_statement.h"

namespace platform {

namespace {

// "ORLV": tells our registry apart from any other SQLite file.
constexpr std::int64_t kApplicationId = 0x4F524C56;
constexpr std::int64_t kSchemaVersion = 1;
// How long SQLite keeps retrying while another connection holds the lock before it gives up with
// SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 10000;
// Both limits count UTF-16 units, so a character stored as a surrogate pair counts as two. This
// one holds for a single part of a path, not for the whole path.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;

// The ids the schema gives the root rows, indexed by RegistryRoot. IsRoot relies on the same
// range.
constexpr RegistryKeyId kRootIds[] = {1, 2, 3, 4};

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS reg_key(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER NOT NULL,
    name TEXT NOT NULL,
    fold TEXT NOT NULL,
    UNIQUE(parent, fold));
CREATE TABLE IF NOT EXISTS reg_value(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    key INTEGER NOT NULL,
    name TEXT NOT NULL,
    fold TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key, fold));
INSERT OR IGNORE INTO reg_key(id, parent, name, fold) VALUES
    (1, 0, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT'),
    (2, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),
    (3, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE'),
    (4, 0, 'HKEY_USERS', 'HKEY_USERS');
PRAGMA application_id = 1330793558;
PRAGMA user_version = 1;
)sql";

// The number of keys from a root down to ?1 (0 for a root).
constexpr const char* kKeyDepth =
    "WITH RECURSIVE up(id, depth) AS (SELECT ?1, 0 UNION ALL SELECT k.parent, up.depth + 1 "
    "FROM reg_key k JOIN up ON k.id = up.id WHERE k.parent != 0) SELECT max(depth) FROM up";

// The subtree of ?1, the key itself included.
#define ORLIVAN_SUBTREE                                                                       \
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM reg_key k JOIN tree t " \
    "ON k.parent = t.id) SELECT id FROM tree"

// Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xFF is 11, SQLITE_CORRUPT.
bool IsDatabaseFailure(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite leaves a file that is not a database alone, but a header we can read ourselves
// settles it before SQLite is asked to do anything with the file.
std::optional<std::string> CheckHeader(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // A missing file passes, because Open creates it.
    if (ec || !std::filesystem::exists(status)) return std::nullopt;
    if (!std::filesystem::is_regular_file(status)) return "not a regular file";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be read";
    std::array<char, 16> header{};
    in.read(header.data(), header.size());
    const auto got = in.gcount();
    if (got == 0) return std::nullopt;  // an empty file is an empty database
    // Fifteen characters and the terminating zero fill the 16 bytes, and the comparison includes
    // that zero.
    static const char kMagic[16] = "SQLite format 3";
    if (got < 16 || std::memcmp(header.data(), kMagic, 16) != 0) {
        return "file is not a database";
    }
    return std::nullopt;
}

// Whether the database's folder lies on a file system mounted read-only.
bool OnReadOnlyDisk(sqlite3* db) {
    // SQLite gives an empty name for a database without a file, which has no folder to ask about.
    // A failed statvfs counts as not read-only, so the caller falls back to SQLite's own text.
    const char* name = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
    if (name == nullptr || name[0] == '\0') return false;
    struct statvfs disk {};
    const std::string folder = std::filesystem::path(name).parent_path().string();
    return ::statvfs(folder.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0;
}

// SQLite says "disk I/O error" or "unable to open database file" where its user needs to
// know that the disk is full or cannot be written.
std::string FailureText(sqlite3* db, int code) {
    // SQLITE_IOERR_WRITE, for example, is 778, and its low byte 10 is SQLITE_IOERR.
    const int primary = code & 0xFF;
    // The errno of the last failed system call: the cause only of a failure of the disk.
    const bool disk = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
    const int system = disk && db != nullptr ? sqlite3_system_errno(db) : 0;
    if (primary == SQLITE_FULL || system == ENOSPC) return "no space left on the device";
    // The mount is asked last and only after a disk failure, since the error number may not name
    // the cause.
    if (system == EROFS || primary == SQLITE_READONLY || (disk && OnReadOnlyDisk(db)))
        return "the device is read-only";
    return sqlite3_errstr(code);
}

// sqlite3_open_v2 can hand back a handle even when it fails, so this is also needed after a failed
// open.
void CloseDb(sqlite3* db) {
    if (db != nullptr) sqlite3_close_v2(db);
}

// The first row of a one-column query as text, or the error code.
int QueryText(sqlite3* db, const char* sql, std::string* out) {
    SqliteStatement statement;
    int rc = statement.Prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    rc = statement.Step();
    if (rc == SQLITE_ROW) {
        *out = std::string(statement.ColumnText(0));
        return SQLITE_OK;
    }
    out->clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// No row gives 0 with SQLITE_OK, so a caller can't tell a missing row from a stored 0.
int QueryInt(sqlite3* db, const char* sql, std::int64_t* out) {
    SqliteStatement statement;
    int rc = statement.Prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    rc = statement.Step();
    *out = rc == SQLITE_ROW ? statement.ColumnInt(0) : 0;
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

enum class Schema { Empty, Ours, Foreign };

// Reads the database as it stands (a damaged one fails here) and tells whose it is.
// On failure *reason says why.
// `thorough` also checks that every index agrees with its table (linear in the file's size):
// a damaged index passes the quick check.
bool Inspect(sqlite3* db, bool thorough, Schema* schema, std::string* reason) {
    std::string check;
    // Both checks answer with the single row "ok" or describe a problem. The quick one skips the
    // comparison of indexes with tables, which keeps opening cheaper.
    int rc = QueryText(db, thorough ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) {
        *reason = FailureText(db, rc);
        return false;
    }
    if (check != "ok") {
        *reason = sqlite3_errstr(SQLITE_CORRUPT);
        return false;
    }
    std::int64_t application = 0;
    std::int64_t version = 0;
    std::int64_t tables = 0;
    std::int64_t ours = 0;
    rc = QueryInt(db, "PRAGMA application_id", &application);
    if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA user_version", &version);
    if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", &tables);
    if (rc == SQLITE_OK) {
        rc = QueryInt(db,
                      "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                      "('reg_key', 'reg_value')",
                      &ours);
    }
    if (rc != SQLITE_OK) {
        *reason = FailureText(db, rc);
        return false;
    }
    // Empty needs all three zeros: a database without tables that carries another program's
    // application id is rejected, not filled with our schema.
    if (tables == 0 && application == 0 && version == 0) {
        *schema = Schema::Empty;
    } else if (application == kApplicationId && version == kSchemaVersion && ours == 2) {
        *schema = Schema::Ours;
    } else if (application == kApplicationId && version > kSchemaVersion) {
        *reason = "registry written by a newer version";
        return false;
    } else {
        *reason = "not a registry database";
        return false;
    }
    return true;
}

}  // namespace

// Owns the SQLite handle and the statements prepared on it. The statements are reused from call to
// call with new bindings, so two threads must not use a Connection at the same time; the store's
// lock sees to that.
struct RegistryStore::Connection {
    sqlite3* db = nullptr;
    SqliteStatement begin, commit, rollback;
    SqliteStatement childKey, insertKey, keyExists;
    SqliteStatement getValue, upsertValue, deleteValue, listValues, valueAt;
    SqliteStatement listSubkeys, subkeyAt, keyDepth;
    SqliteStatement deleteTreeValues, deleteTreeKeys;

    // Statements go first: with one still alive, sqlite3_close_v2 would put off the real closing
    // until it is finalized.
    ~Connection() {
        for (SqliteStatement* s :
             {&begin, &commit, &rollback, &childKey, &insertKey, &keyExists, &getValue,
              &upsertValue, &deleteValue, &listValues, &valueAt, &listSubkeys, &subkeyAt, &keyDepth,
              &deleteTreeValues, &deleteTreeKeys}) {
            s->Finalize();
        }
        CloseDb(db);
    }

    // Needs the tables to exist, so Open calls it after the schema is in place. It stops at the
    // first statement that fails, and the destructor cleans up whatever was prepared.
    int PrepareAll() {
        // BEGIN IMMEDIATE takes the write lock at the start, so a transaction waits there and not
        // halfway through its changes. The upsert leaves name and id alone on a conflict: a
        // rewritten value keeps its first spelling and its place in ORDER BY id.
        const std::pair<SqliteStatement*, const char*> all[] = {
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
            {&childKey, "SELECT id FROM reg_key WHERE parent = ?1 AND fold = ?2"},
            {&insertKey, "INSERT INTO reg_key(parent, name, fold) VALUES (?1, ?2, ?3)"},
            {&keyExists, "SELECT 1 FROM reg_key WHERE id = ?1"},
            {&getValue, "SELECT name, type, data FROM reg_value WHERE key = ?1 AND fold = ?2"},
            {&upsertValue,
             "INSERT INTO reg_value(key, name, fold, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
             "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data"},
            {&deleteValue, "DELETE FROM reg_value WHERE key = ?1 AND fold = ?2"},
            {&listValues, "SELECT name, type, data FROM reg_value WHERE key = ?1 ORDER BY id"},
            {&valueAt,
             "SELECT name, type, data FROM reg_value WHERE key = ?1 ORDER BY id LIMIT 1 "
             "OFFSET ?2"},
            {&listSubkeys, "SELECT name FROM reg_key WHERE parent = ?1 ORDER BY fold, id"},
            {&subkeyAt,
             "SELECT name FROM reg_key WHERE parent = ?1 ORDER BY fold, id LIMIT 1 OFFSET ?2"},
            {&keyDepth, kKeyDepth},
            {&deleteTreeValues, "DELETE FROM reg_value WHERE key IN (" ORLIVAN_SUBTREE ")"},
            {&deleteTreeKeys, "DELETE FROM reg_key WHERE id IN (" ORLIVAN_SUBTREE ")"},
        };
        for (const auto& [statement, sql] : all) {
            const int rc = statement->Prepare(db, sql);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }
};

namespace {

// A write transaction that rolls back unless committed; never outlives the call that began it.
class WriteTransaction {
public:
    // A finished BEGIN steps to SQLITE_DONE, which begun() reports as SQLITE_OK; otherwise it
    // returns the failure code and there is nothing to roll back. Callers must check it before
    // they write.
    WriteTransaction(SqliteStatement& begin, SqliteStatement& commit, SqliteStatement& rollback)
        : commit_(commit), rollback_(rollback) {
        StatementUse use(begin);
        code_ = use->Step();
        open_ = code_ == SQLITE_DONE;
        if (open_) code_ = SQLITE_OK;
    }
    // Runs on the early returns of the store's methods. The transaction is declared after the lock
    // guard there, so it is destroyed first and the rollback still happens under the lock.
    ~WriteTransaction() {
        if (open_) {
            StatementUse use(rollback_);
            use->Step();
        }
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    int begun() const { return code_; }
    // open_ stays true when COMMIT fails, for instance on a full disk, so the destructor still
    // rolls back and the shared connection isn't left inside a transaction.
    int Commit() {
        StatementUse use(commit_);
        const int rc = use->Step();
        if (rc == SQLITE_DONE) {
            open_ = false;
            return SQLITE_OK;
        }
        return rc;
    }

private:
    SqliteStatement& commit_;
    SqliteStatement& rollback_;
    int code_ = SQLITE_OK;
    bool open_ = false;
};

// Cuts a path at its backslashes; the parts are views into path and must not outlive it. "A\B"
// gives A and B, and "" gives no parts, meaning the base key itself.
RegistryError SplitPath(std::u16string_view path, std::vector<std::u16string_view>* parts) {
    parts->clear();
    if (path.empty()) return RegistryError::None;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find(u'\\', start);
        const std::u16string_view part = path.substr(
            start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
        // A leading, trailing or doubled backslash makes an empty part: "A\" yields A and then "",
        // so the path is refused.
        if (part.empty() || part.size() > kMaxKeyNameLength) return RegistryError::BadPath;
        // Tested before the part is added, so exactly kMaxKeyDepth parts still pass. This bounds
        // the path alone; Resolve adds the depth of the key it starts from.
        if (parts->size() == RegistryStore::kMaxKeyDepth) return RegistryError::TooDeep;
        parts->push_back(part);
        if (end == std::u16string_view::npos) return RegistryError::None;
        start = end + 1;
    }
}

// Expects the columns name, type, data in this order, as getValue, listValues and valueAt select
// them.
void ReadValueRow(const SqliteStatement& statement, RegistryValue* value) {
    value->name = regtext::FromUtf8(statement.ColumnText(0));
    value->type = static_cast<std::uint32_t>(statement.ColumnInt(1));
    const auto blob = statement.ColumnBlob(2);
    value->data.assign(blob.begin(), blob.end());
}

}  // namespace

// Returns a ready store, or null with the reason in *error and *code, both of which may be null.
// Each step depends on the one before: content is inspected before anything is changed, and
// statements are prepared once the tables exist.
std::shared_ptr<RegistryStore> RegistryStore::Open(const std::filesystem::path& file,
                                                   std::string* error, RegistryError* code) {
    RegistryError why = RegistryError::CantOpen;
    // Captures why by reference, so a branch that wants a code other than CantOpen has to set it
    // before calling.
    const auto fail = [&](const std::string& reason) -> std::shared_ptr<RegistryStore> {
        if (error != nullptr) *error = file.string() + ": " + reason;
        if (code != nullptr) *code = why;
        return nullptr;
    };
    if (auto reason = CheckHeader(file)) {
        why = RegistryError::Unreadable;
        return fail(*reason);
    }

    // Owns the handle from here on, so the failure returns below close the database too.
    auto connection = std::make_unique<Connection>();
    // NOMUTEX turns off SQLite's own locking of the connection, which makes lock_ the one thing
    // that keeps threads apart on it.
    int rc =
        sqlite3_open_v2(file.c_str(), &connection->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(sqlite3_errstr(rc));
    sqlite3* db = connection->db;
    // Gives the finer codes; code that compares with a primary code has to mask the low byte
    // first.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    Schema schema = Schema::Empty;
    std::string reason;
    if (!Inspect(db, false, &schema, &reason)) {
        why = RegistryError::Unreadable;
        return fail(reason);
    }

    // Only a database known to be ours, or an empty one, is ever written to.
    std::string mode;
    rc = QueryText(db, "PRAGMA journal_mode = WAL", &mode);
    if (rc != SQLITE_OK) return fail(FailureText(db, rc));
    if (mode != "wal") return fail("cannot use a write-ahead journal");
    // Syncs the journal at each commit, so a committed change survives a power cut and not just
    // the end of the process.
    rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(sqlite3_errmsg(db));
    if (schema == Schema::Empty) {
        // Another process may be creating it at the same moment: the schema is idempotent.
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // Taken before the ROLLBACK, which may replace the system error FailureText asks the
            // connection for.
            std::string message = FailureText(db, rc);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(message);
        }
    }
    rc = connection->PrepareAll();
    if (rc != SQLITE_OK) return fail(sqlite3_errmsg(db));
    if (code != nullptr) *code = RegistryError::None;
    return std::shared_ptr<RegistryStore>(new RegistryStore(file, std::move(connection)));
}

// Examines a file without opening a store: no value means no problem was found, otherwise the text
// names the file and the reason. A missing file is no problem. It runs the thorough inspection and
// leaves out SQLITE_OPEN_CREATE, so it doesn't make a file that isn't there.
std::optional<std::string> RegistryStore::Check(const std::filesystem::path& file) {
    if (auto reason = CheckHeader(file)) return file.string() + ": " + *reason;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The reason is read from the handle, so it must be built before CloseDb.
        const std::string reason = FailureText(db, rc);
        CloseDb(db);
        return file.string() + ": " + reason;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    Schema schema = Schema::Empty;
    std::string reason;
    const bool ok = Inspect(db, true, &schema, &reason);
    CloseDb(db);
    if (!ok) return file.string() + ": " + reason;
    return std::nullopt;
}

RegistryStore::RegistryStore(std::filesystem::path file, std::unique_ptr<Connection> connection)
    : file_(std::move(file)), db_(std::move(connection)) {}

RegistryStore::~RegistryStore() = default;

RegistryKeyId RegistryStore::RootId(RegistryRoot root) {
    return kRootIds[static_cast<std::size_t>(root)];
}

bool RegistryStore::IsRoot(RegistryKeyId key) { return key >= 1 && key <= 4; }

std::string RegistryStore::LastMessage() const {
    std::lock_guard guard(lock_);
    return lastMessage_;
}

// Records the message for LastMessage and picks the error. Damage overrides what the caller
// passed: a read that hits a corrupt page returns Unreadable, not ReadFailed. Expects lock_ held,
// since it writes lastMessage_.
RegistryError RegistryStore::Fail(RegistryError error, int code) {
    lastMessage_ = FailureText(db_->db, code);
    if (IsDatabaseFailure(code)) return RegistryError::Unreadable;
    return error;
}

// Walks path down from parent one part at a time and puts the id of the last key in *key. With
// create set it inserts the missing parts, so callers then hold a write transaction; if a later
// part fails, their rollback removes the ones already inserted. Without create the first missing
// part gives NotFound.
RegistryError RegistryStore::Resolve(RegistryKeyId parent, std::u16string_view path, bool create,
                                     RegistryKeyId* key, bool* created) {
    if (created != nullptr) *created = false;
    std::vector<std::u16string_view> parts;
    if (const RegistryError e = SplitPath(path, &parts); e != RegistryError::None) return e;
    // Comes before the walk so that a deleted base key gives KeyDeleted instead of NotFound. For
    // an empty path it is the only check of the key.
    if (const RegistryError e = LiveKeyOr(parent, RegistryError::None); e != RegistryError::None)
        return e;
    RegistryKeyId current = parent;
    bool depthChecked = false;
    for (std::size_t level = 0; level < parts.size(); ++level) {
        const std::u16string_view part = parts[level];
        const std::string fold = regtext::FoldToUtf8(part);
        StatementUse child(db_->childKey);
        child->Bind(1, current);
        child->Bind(2, fold);
        int rc = child->Step();
        if (rc == SQLITE_ROW) {
            current = child->ColumnInt(0);
            continue;
        }
        if (rc != SQLITE_DONE) return Fail(RegistryError::ReadFailed, rc);
        if (!create) return RegistryError::NotFound;
        // Once one part is missing, those below it are missing too, so a single check before the
        // first insert covers the rest. A key 510 levels deep with three parts to create gives 510
        // + 3 = 513, which is TooDeep under a limit of 512.
        if (!depthChecked) {
            std::int64_t depth = 0;
            if (const RegistryError e = KeyDepth(current, &depth); e != RegistryError::None)
                return e;
            if (depth + static_cast<std::int64_t>(parts.size() - level) >
                static_cast<std::int64_t>(kMaxKeyDepth))
                return RegistryError::TooDeep;
            depthChecked = true;
        }
        StatementUse insert(db_->insertKey);
        insert->Bind(1, current);
        insert->Bind(2, regtext::ToUtf8(part));
        insert->Bind(3, fold);
        rc = insert->Step();
        if (rc != SQLITE_DONE) return Fail(RegistryError::WriteFailed, rc);
        // The row id belongs to this connection, and lock_ keeps other inserts off it, so this is
        // the key just added.
        current = sqlite3_last_insert_rowid(db_->db);
        if (created != nullptr) *created = true;
    }
    *key = current;
    return RegistryError::None;
}

RegistryError RegistryStore::KeyDepth(RegistryKeyId key, std::int64_t* depth) {
    StatementUse up(db_->keyDepth);
    up->Bind(1, key);
    const int rc = up->Step();
    // max() yields a row even over no rows, so anything else is a read failure.
    if (rc != SQLITE_ROW) return Fail(RegistryError::ReadFailed, rc);
    *depth = up->ColumnInt(0);
    return RegistryError::None;
}

RegistryError RegistryStore::OpenKey(RegistryKeyId parent, std::u16string_view path,
                                     RegistryKeyId* key) {
    std::lock_guard guard(lock_);
    return Resolve(parent, path, false, key, nullptr);
}

// *created is true if at least one part of the path had to be inserted.
RegistryError RegistryStore::CreateKey(RegistryKeyId parent, std::u16string_view path,
                                       RegistryKeyId* key, bool* created) {
    std::lock_guard guard(lock_);
    // Opening an existing key takes no write lock.
    RegistryError error = Resolve(parent, path, false, key, created);
    if (error != RegistryError::NotFound) return error;
    WriteTransaction transaction(db_->begin, db_->commit, db_->rollback);
    if (transaction.begun() != SQLITE_OK)
        return Fail(RegistryError::WriteFailed, transaction.begun());
    // Resolved again from the start: another process may have created the key before the write
    // lock was taken. It is then simply found, and *created comes back false.
    error = Resolve(parent, path, true, key, created);
    if (error != RegistryError::None) return error;
    const int rc = transaction.Commit();
    if (rc != SQLITE_OK) return Fail(RegistryError::WriteFailed, rc);
    return RegistryError::None;
}

// Removes a key, its descendants and their values, inside the caller's transaction. Root keys are
// refused.
RegistryError RegistryStore::DeleteTree(RegistryKeyId key) {
    if (IsRoot(key)) return RegistryError::AccessDenied;
    // Values go first. The subtree is worked out from the rows of reg_key, so with the keys gone
    // the values of the descendants could no longer be found.
    for (SqliteStatement* statement : {&db_->deleteTreeValues, &db_->deleteTreeKeys}) {
        StatementUse use(*statement);
        use->Bind(1, key);
        const int rc = use->Step();
        if (rc != SQLITE_DONE) return Fail(RegistryError::WriteFailed, rc);
    }
    return RegistryError::None;
}

// An absent key is NotFound here, unlike the DeleteKey change of a batch, which lets it pass. An
// empty path deletes the parent key itself unless it is a root.
RegistryError RegistryStore::DeleteKey(RegistryKeyId parent, std::u16string_view path) {
    std::lock_guard guard(lock_);
    // Counted under the lock before the write begins. A reader that sees the new count has to wait
    // for the lock before it can list values, so its snapshot can't hold older ones. A failed
    // write costs one needless read.
    ++writes_;
    WriteTransaction transaction(db_->begin, db_->commit, db_->rollback);
    if (transaction.begun() != SQLITE_OK)
        return Fail(RegistryError::WriteFailed, transaction.begun());
    RegistryKeyId key = 0;
    RegistryError error = Resolve(parent, path, false, &key, nullptr);
    if (error != RegistryError::None) return error;
    error = DeleteTree(key);
    if (error != RegistryError::None) return error;
    const int rc = transaction.Commit();
    if (rc != SQLITE_OK) return Fail(RegistryError::WriteFailed, rc);
    return RegistryError::None;
}

// Explains an empty result: whenLive if the key is still there, KeyDeleted if it is gone. Takes no
// lock, because its callers already hold it.
RegistryError RegistryStore::LiveKeyOr(RegistryKeyId key, RegistryError whenLive) {
    StatementUse exists(db_->keyExists);
    exists->Bind(1, key);
    const int rc = exists->Step();
    if (rc == SQLITE_ROW) return whenLive;
    if (rc == SQLITE_DONE) return RegistryError::KeyDeleted;
    return Fail(RegistryError::ReadFailed, rc);
}

// The locking variant for callers outside the store. A missing key is NotFound here, which
// RegistryKey turns into KeyDeleted.
RegistryError RegistryStore::KeyExists(RegistryKeyId key) {
    std::lock_guard guard(lock_);
    StatementUse exists(db_->keyExists);
    exists->Bind(1, key);
    const int rc = exists->Step();
    if (rc == SQLITE_ROW) return RegistryError::None;
    if (rc == SQLITE_DONE) return RegistryError::NotFound;
    return Fail(RegistryError::ReadFailed, rc);
}

RegistryError RegistryStore::GetValue(RegistryKeyId key, std::u16string_view name,
                                      RegistryValue* value) {
    std::lock_guard guard(lock_);
    {
        // A hit needs this one query. Only a miss asks whether the key itself still exists, after
        // the block has ended the use of this statement.
        StatementUse get(db_->getValue);
        get->Bind(1, key);
        get->Bind(2, regtext::FoldToUtf8(name));
        const int rc = get->Step();
        if (rc == SQLITE_ROW) {
            ReadValueRow(*get, value);
            return RegistryError::None;
        }
        if (rc != SQLITE_DONE) return Fail(RegistryError::ReadFailed, rc);
    }
    return LiveKeyOr(key, RegistryError::NotFound);
}

RegistryError RegistryStore::ListValues(RegistryKeyId key, std::vector<RegistryValue>* values) {
    std::lock_guard guard(lock_);
    values->clear();
    // A deleted key and a key without values both list no rows, so the key is checked first.
    if (const RegistryError e = LiveKeyOr(key, RegistryError::None); e != RegistryError::None)
        return e;
    StatementUse list(db_->listValues);
    list->Bind(1, key);
    int rc = SQLITE_OK;
    while ((rc = list->Step()) == SQLITE_ROW) {
        values->emplace_back();
        ReadValueRow(*list, &values->back());
    }
    // Rows read before the failure stay in *values, so callers must go by the result.
    if (rc != SQLITE_DONE) return Fail(RegistryError::ReadFailed, rc);
    return RegistryError::None;
}

RegistryError RegistryStore::ListSubkeys(RegistryKeyId key, std::vector<std::u16string>* names) {
    std::lock_guard guard(lock_);
    names->clear();
    if (const RegistryError e = LiveKeyOr(key, RegistryError::None); e != RegistryError::None)
        return e;
    // Sorted by folded name and then id, the same order SubkeyAt counts in, so index i names entry
    // i of this list while nothing changes.
    StatementUse list(db_->listSubkeys);
    list->Bind(1, key);
    int rc = SQLITE_OK;
    while ((rc = list->Step()) == SQLITE_ROW)
        names->push_back(regtext::FromUtf8(list->ColumnText(0)));
    if (rc != SQLITE_DONE) return Fail(RegistryError::ReadFailed, rc);
    return RegistryError::None;
}

RegistryError RegistryStore::ValueAt(RegistryKeyId key, std::size_t index, RegistryValue* value) {
    std::lock_guard guard(lock_);
    {
        StatementUse at(db_->valueAt);
        at->Bind(1, key);
        // The index becomes an SQL OFFSET: 0 is the value first written, and an index equal to the
        // number of values finds no row and ends as NoMoreItems.
        at->Bind(2, static_cast<std::int64_t>(index));
        const int rc = at->Step();
        if (rc == SQLITE_ROW) {
            ReadValueRow(*at, value);
            return RegistryError::None;
        }
        if (rc != SQLITE_DONE) return Fail(RegistryError::ReadFailed, rc);
    }
    return LiveKeyOr(key, RegistryError::NoMoreItems);
}

RegistryError RegistryStore::SubkeyAt(RegistryKeyId key, std::size_t index, std::u16string* name) {
    std::lock_guard guard(lock_);
    {
        StatementUse at(db_->subkeyAt);
        at->Bind(1, key);
        // Creating a subkey that sorts earlier moves the later ones up by one, unlike values,
        // where new entries go to the end.
        at->Bind(2, static_cast<std::int64_t>(index));
        const int rc = at->Step();
        if (rc == SQLITE_ROW) {
            *name = regtext::FromUtf8(at->ColumnText(0));
            return RegistryError::None;
        }
        if (rc != SQLITE_DONE) return Fail(RegistryError::ReadFailed, rc);
    }
    return LiveKeyOr(key, RegistryError::NoMoreItems);
}

// Carries out one change inside the transaction Apply has begun. target remembers the key last
// written to, so a run of values for the same base and path resolves it once: ten values cost one
// walk and ten upserts. An error leaves the undoing to Apply.
RegistryError RegistryStore::ApplyChange(const RegistryBatch::Change& change, WriteTarget* target) {
    RegistryKeyId key = 0;
    switch (change.kind) {
        case RegistryBatch::Kind::CreateKey:
            return Resolve(change.base, change.path, true, &key, nullptr);
        case RegistryBatch::Kind::SetValue: {
            // Checked before Resolve, so a bad name is reported ahead of a bad path.
            if (change.value.name.size() > kMaxValueNameLength) return RegistryError::InvalidName;
            if (target->valid && target->base == change.base && target->path == change.path) {
                key = target->key;
            } else {
                const RegistryError error = Resolve(change.base, change.path, true, &key, nullptr);
                if (error != RegistryError::None) return error;
                *target = {true, change.base, change.path, key};
            }
            StatementUse upsert(db_->upsertValue);
            upsert->Bind(1, key);
            upsert->Bind(2, regtext::ToUtf8(change.value.name));
            upsert->Bind(3, regtext::FoldToUtf8(change.value.name));
            upsert->Bind(4, static_cast<std::int64_t>(change.value.type));
            upsert->BindBlob(5, change.value.data);
            const int rc = upsert->Step();
            if (rc != SQLITE_DONE) return Fail(RegistryError::WriteFailed, rc);
            return RegistryError::None;
        }
        case RegistryBatch::Kind::DeleteValue: {
            const RegistryError error = Resolve(change.base, change.path, false, &key, nullptr);
            // The path isn't there, so neither is the value, and the aim is met. A deleted base
            // key comes back as KeyDeleted instead and fails the batch.
            if (error == RegistryError::NotFound) return RegistryError::None;
            if (error != RegistryError::None) return error;
            StatementUse erase(db_->deleteValue);
            erase->Bind(1, key);
            erase->Bind(2, regtext::FoldToUtf8(change.value.name));
            const int rc = erase->Step();
            if (rc != SQLITE_DONE) return Fail(RegistryError::WriteFailed, rc);
            return RegistryError::None;
        }
        case RegistryBatch::Kind::DeleteKey: {
            target->valid = false;  // it may be the key written to
            const RegistryError error = Resolve(change.base, change.path, false, &key, nullptr);
            if (error == RegistryError::NotFound) return RegistryError::None;
            if (error != RegistryError::None) return error;
            return DeleteTree(key);
        }
    }
    return RegistryError::None;
}

// Runs the changes in order in one transaction. The first error ends it, and the destructor of
// transaction undoes the changes before it, so with three changes and a failure in the third none
// is kept. An empty batch neither locks nor counts as a write.
RegistryError RegistryStore::Apply(const RegistryBatch& batch) {
    if (batch.empty()) return RegistryError::None;
    std::lock_guard guard(lock_);
    ++writes_;
    WriteTransaction transaction(db_->begin, db_->commit, db_->rollback);
    if (transaction.begun() != SQLITE_OK)
        return Fail(RegistryError::WriteFailed, transaction.begun());
    // Lives for this one batch: the keys it remembers are certain only while the transaction keeps
    // other writers out.
    WriteTarget target;
    for (const auto& change : batch.changes()) {
        const RegistryError error = ApplyChange(change, &target);
        if (error != RegistryError::None) return error;
    }
    const int rc = transaction.Commit();
    if (rc != SQLITE_OK) return Fail(RegistryError::WriteFailed, rc);
    return RegistryError::None;
}

}  // namespace platform
