#pragma once
// The one place that talks to SQLite: opening a database file with its checks, preparing one
// statement, binding automation values and reading columns back as automation values.
// Internal to the database layer.
#include "platform/automation/Variant.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::database::detail {

// An open SQLite database; closes it when the last holder lets go.
class SqliteDb {
public:
    explicit SqliteDb(sqlite3* db) : db_(db) {}
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;
    sqlite3* get() const { return db_; }
    std::string lastError() const;
    int changes() const;  // rows changed by the last statement

private:
    sqlite3* db_;
};

// The path the file system uses for a data source: "\" separators become "/", and the path is
// made absolute (so that it is never read as an SQLite URI).
std::string fileSystemPath(std::string_view dataSource);

// Opens an existing database file. Never creates a file and, read-only, never writes one. Checks
// before and after opening, each failing with a clear DatabaseError and leaving the file as it
// was: the file is missing or not a regular file; it is not a database (empty, or foreign
// content); it is damaged (truncated, or pages that do not check).
std::shared_ptr<SqliteDb> openDatabaseFile(const std::string& path, bool readOnly);

// How a column's values are read back, from its declared type.
enum class ColumnKind { Plain, Boolean, Byte, Integer, Single, Date };
ColumnKind columnKindOf(const char* declaredType);

// One prepared statement. The text must hold exactly one statement.
class Statement {
public:
    Statement(const SqliteDb& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int parameterCount() const;
    // Binds values to the placeholders, in order; the count must match.
    void bindAll(const std::vector<automation::Variant>& values);
    void bind(int index, const automation::Variant& value);  // index from 1

    bool step();  // true while a row is ready; a failure raises DatabaseError
    int columnCount() const;
    std::string columnName(int i) const;
    ColumnKind columnKind(int i) const;
    automation::Variant column(int i, ColumnKind kind) const;
    // Where a result column comes from: table and column of the main database, or empty.
    std::string originTable(int i) const;
    std::string originColumn(int i) const;
    sqlite3_stmt* get() const { return stmt_; }

private:
    const SqliteDb& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Interrupts whatever the database runs once the time is up, for as long as it lives. A query of
// a file from outside may compute for ever without giving a row; this bounds how long a reader
// waits for it. A zero duration sets no bound.
class QueryDeadline {
public:
    QueryDeadline(const SqliteDb& db, std::chrono::milliseconds budget);
    ~QueryDeadline();
    QueryDeadline(const QueryDeadline&) = delete;
    QueryDeadline& operator=(const QueryDeadline&) = delete;
    bool expired() const { return expired_; }

private:
    static int check(void* self);
    const SqliteDb& db_;
    bool bounded_;
    std::chrono::steady_clock::time_point end_;
    bool expired_ = false;
};

// Whether the database holds a table (not a view) of that name with at least these columns;
// names are compared without case.
bool holdsTableWithColumns(const SqliteDb& db, std::string_view table, const std::vector<std::string>& columns);

// An identifier quoted for SQL text ("name", inner quotes doubled).
std::string quoteIdentifier(std::string_view name);

// A failure of the engine as a DatabaseError with the engine's message after our own text.
[[noreturn]] void raiseEngineError(const std::string& what, const std::string& engineMessage);

}  // namespace platform::database::detail
