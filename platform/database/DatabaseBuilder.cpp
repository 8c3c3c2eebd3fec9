/*
 * Writes a new SQLite database under a temporary name and moves it over the target at the end. The
 * constructor opens the file and begins a transaction, execute() and the prepared inserts work
 * inside it, and finish() commits, closes and renames. The finished flag in State tells the
 * destructor whether the temporary file is still to be deleted.
 */
#include "platform/database/DatabaseBuilder.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "platform/database/DatabaseError.h"
#include "platform/database/Sqlite.h"

namespace platform::database {

namespace {

[[noreturn]] void engineFailure(const std::string& what) {
    throw DatabaseError(errors::EngineFailure, EngineSource, what);
}

}  // namespace

struct DatabaseBuilder::State {
    std::string target;
    std::string temporary;
    std::shared_ptr<detail::SqliteDb> db;
    bool finished = false;
};

struct DatabaseBuilder::Insert::State {
    std::unique_ptr<detail::Statement> statement;
};

DatabaseBuilder::DatabaseBuilder(std::string path) : state_(std::make_unique<State>()) {
    state_->target = detail::fileSystemPath(path);
    state_->temporary = state_->target + ".building";
    std::error_code ec;
    // Removes what an earlier build left under this name, so the new database starts empty. The
    // error is ignored because usually no such file exists.
    std::filesystem::remove(state_->temporary, ec);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(state_->temporary.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
    // Wrapped before rc is checked, since SQLite normally hands back a handle even when opening
    // fails, and the error text is read through it.
    state_->db = std::make_shared<detail::SqliteDb>(raw);
    if (rc != SQLITE_OK) engineFailure("cannot create " + state_->temporary + ": " + state_->db->lastError());
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    execute("BEGIN");
}

// Also cleans up when finish() threw, as finished is still false then. The handle is released
// before the file is removed.
DatabaseBuilder::~DatabaseBuilder() {
    if (state_->finished) return;
    state_->db.reset();
    std::error_code ec;
    std::filesystem::remove(state_->temporary, ec);
}

void DatabaseBuilder::execute(std::string_view sql) {
    detail::Statement statement(*state_->db, sql);
    // Steps until no row is left, so a statement that yields rows also runs to completion.
    while (statement.step()) {
    }
}

DatabaseBuilder::Insert::Insert(std::unique_ptr<State> state) : state_(std::move(state)) {}
DatabaseBuilder::Insert::~Insert() = default;

DatabaseBuilder::Insert DatabaseBuilder::prepare(std::string_view sql) {
    auto s = std::make_unique<Insert::State>();
    s->statement = std::make_unique<detail::Statement>(*state_->db, sql);
    return Insert(std::move(s));
}

void DatabaseBuilder::Insert::row(const std::vector<automation::Variant>& values) {
    detail::Statement& statement = *state_->statement;
    // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
    // precedes each row's values.
    sqlite3_reset(statement.get());
    statement.bindAll(values);
    while (statement.step()) {
    }
}

void DatabaseBuilder::finish() {
    execute("COMMIT");
    // The builder lets go of the database before the file gets its final name. The rename replaces
    // an existing target.
    state_->db.reset();
    std::error_code ec;
    std::filesystem::rename(state_->temporary, state_->target, ec);
    if (ec) engineFailure("cannot put " + state_->target + " in place: " + ec.message());
    state_->finished = true;
}

}  // namespace platform::database
