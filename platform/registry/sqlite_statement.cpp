/*
 * Runs one SQLite statement: Prepare compiles it, the Bind calls fill its parameters, Step
 * advances it and the Column calls read the current row, counting from 0. Bound text and blobs are
 * copied (SQLITE_TRANSIENT), so the caller's buffer may go before Step. The views that ColumnText
 * and ColumnBlob return point into SQLite's memory and must be copied before the next Step, Reset
 * or Finalize.
 */
#include "platform/registry/sqlite_statement.h"

namespace platform {

namespace {
// SQLite reads a null pointer as SQL NULL; an empty blob needs an address.
const std::uint8_t kNoBytes[1] = {0};
}  // namespace

SqliteStatement::~SqliteStatement() { Finalize(); }

int SqliteStatement::Prepare(sqlite3* db, std::string_view sql) {
    Finalize();
    return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
}

void SqliteStatement::Finalize() {
    if (statement_ != nullptr) sqlite3_finalize(statement_);
    // Null makes a second Finalize harmless, as when the destructor follows an explicit call.
    statement_ = nullptr;
}

void SqliteStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
}

void SqliteStatement::Bind(int index, std::string_view text) {
    // An empty view may hold a null pointer, which would bind NULL instead of an empty string.
    sqlite3_bind_text(statement_, index, text.empty() ? "" : text.data(),
                      static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::BindBlob(int index, std::span<const std::uint8_t> data) {
    sqlite3_bind_blob(statement_, index, data.empty() ? kNoBytes : data.data(),
                      static_cast<int>(data.size()), SQLITE_TRANSIENT);
}

int SqliteStatement::Step() { return sqlite3_step(statement_); }

void SqliteStatement::Reset() {
    sqlite3_reset(statement_);
    // sqlite3_reset alone keeps the old bindings.
    sqlite3_clear_bindings(statement_);
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string_view SqliteStatement::ColumnText(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    // Asked after the text, because fetching it may convert the value and change its size.
    const int size = sqlite3_column_bytes(statement_, column);
    if (text == nullptr) return {};
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)};
}

std::span<const std::uint8_t> SqliteStatement::ColumnBlob(int column) const {
    const void* blob = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    if (blob == nullptr || size <= 0) return {};
    return {static_cast<const std::uint8_t*>(blob), static_cast<std::size_t>(size)};
}

}  // namespace platform
