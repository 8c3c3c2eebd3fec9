/*
 * Holds the state of one connection as a two-state machine in which a non-null db_ means open. The
 * setters for the string, mode and provider refuse to run while db_ is set, and open() combines
 * their values through resolveConnection before it touches the file. On success it writes the
 * resolved values back, so they become the defaults of the next open. Calls that need the database
 * go through database(), which raises while closed.
 */
#include "platform/database/Connection.h"

#include "platform/database/ConnectionOptions.h"
#include "platform/database/ConnectionString.h"
#include "platform/database/DatabaseError.h"
#include "platform/database/Sqlite.h"

namespace platform::database {
namespace {

constexpr const char* Source = "ADODB.Connection";

[[noreturn]] void raiseOpen() {
    throw DatabaseError(errors::ObjectOpen, Source, "Operation is not allowed when the object is open.");
}

}  // namespace

Connection::Connection() = default;
Connection::~Connection() = default;

void Connection::setConnectionString(std::string_view text) {
    if (db_) raiseOpen();
    // Parsing and writing out again drops passwords, and malformed text throws before the stored
    // string changes.
    connectionString_ = ConnectionString::parse(text).text();
}

void Connection::setMode(int32_t mode) {
    if (db_) raiseOpen();
    mode_ = checkedMode(mode);
}

void Connection::setProvider(std::string provider) {
    if (db_) raiseOpen();
    providerOf(provider);  // an unknown provider fails here already
    provider_ = std::move(provider);
}

// There is no closed-only check here, so the timeout can change while the connection is open.
void Connection::setCommandTimeout(int32_t seconds) {
    if (seconds < 0) throw DatabaseError(errors::InvalidArgument, Source, "The command timeout cannot be negative.");
    commandTimeout_ = seconds;
}

bool Connection::holdsTable(std::string_view name, const std::vector<std::string>& columns) const {
    return detail::holdsTableWithColumns(*database(), name, columns);
}

void Connection::open(std::string_view connectionString) {
    if (db_) raiseOpen();
    const ConnectionString parsed =
        ConnectionString::parse(connectionString.empty() ? std::string_view(connectionString_) : connectionString);
    if (parsed.empty())
        throw DatabaseError(errors::InvalidConnection, Source, "The connection has no connection string to open.");
    const ConnectionOptions options = resolveConnection(parsed, provider_, mode_);
    // Opening first lets the file's own error win; the handle is discarded and the open always
    // fails.
    if (options.engine == ProviderKind::Jet351) {
        detail::openDatabaseFile(options.path, true);  // a missing or damaged file says so first
        throw DatabaseError(errors::EngineFailure, EngineSource,
                            "Unrecognized database format '" + options.path + "'.");
    }
    // Members change only from here on, so a failure above keeps the earlier string, provider and
    // mode.
    db_ = detail::openDatabaseFile(options.path, options.readOnly());
    connectionString_ = parsed.text();
    provider_ = options.provider;
    mode_ = options.mode;
    fileName_ = options.path;
    readOnly_ = options.readOnly();
}

// The string, provider and mode stay, so open() without text can reopen the same database. Only
// this object's share of the database is dropped; other holders of the pointer keep it alive.
void Connection::close() {
    if (!db_) throw DatabaseError(errors::ObjectClosed, Source, "Operation is not allowed when the object is closed.");
    db_.reset();
    fileName_.clear();
    readOnly_ = false;
}

// Returns a reference to the member, so a caller that needs the database beyond close() must copy
// the pointer.
const std::shared_ptr<detail::SqliteDb>& Connection::database() const {
    if (!db_) throw DatabaseError(errors::ObjectClosed, Source, "Operation is not allowed when the object is closed.");
    return db_;
}

}  // namespace platform::database
