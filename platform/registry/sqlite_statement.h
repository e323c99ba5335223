#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// One prepared statement, kept for the life of its connection and reset after every use.
class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // SQLITE_OK or the error of preparing it.
    int Prepare(sqlite3* db, std::string_view sql);
    void Finalize();

    // Binding parameters counts from 1, as SQLite does.
    void Bind(int index, std::int64_t value);
    void Bind(int index, std::string_view text);
    void BindBlob(int index, std::span<const std::uint8_t> data);

    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step();
    // Ready for the next use: bindings cleared, cursor closed.
    void Reset();

    std::int64_t ColumnInt(int column) const;
    std::string_view ColumnText(int column) const;
    std::span<const std::uint8_t> ColumnBlob(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
};

// Resets a statement when leaving the scope that uses it, whatever the path out.
class StatementUse {
public:
    explicit StatementUse(SqliteStatement& statement) : statement_(statement) {}
    ~StatementUse() { statement_.Reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    SqliteStatement* operator->() { return &statement_; }
    SqliteStatement& operator*() { return statement_; }

private:
    SqliteStatement& statement_;
};

}  // namespace platform
