#pragma once
// A connection to one database file, opened from a connection string of the Jet providers
// ("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>"). The file must exist: opening never
// creates one. A read mode (Mode 1 with any sharing) opens the file read-only. A password in the
// string is accepted and not needed.
#include "platform/database/Enums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::database {

namespace detail {
class SqliteDb;
}

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The connection string, without any password. Set only while closed (else 3705).
    std::string connectionString() const { return connectionString_; }
    void setConnectionString(std::string_view text);

    // ConnectMode bits; 0 (unknown) opens for reading and writing. Set only while closed.
    int32_t mode() const { return mode_; }
    void setMode(int32_t mode);

    // Where record sets keep their cursor; record sets opened on the connection take it over.
    CursorLocation cursorLocation() const { return cursorLocation_; }
    void setCursorLocation(CursorLocation location) { cursorLocation_ = location; }

    // The provider used when the string names none ("MSDASQL" until set). Set only while closed.
    std::string provider() const { return provider_; }
    void setProvider(std::string provider);

    // Seconds a record set's query may run before it is stopped and its open fails; 0 for no
    // bound. 30 until set.
    int32_t commandTimeout() const { return commandTimeout_; }
    void setCommandTimeout(int32_t seconds);  // 0 or above, else 3001

    ObjectState state() const { return db_ ? ObjectState::Open : ObjectState::Closed; }

    // Opens the database named by the connection string. An empty text opens with the string of
    // the previous open (or the one set). Failures raise ComError and leave the object closed and
    // the file as it was: a missing file, a file that is not a database, a damaged file, an
    // unknown provider, a connection string that cannot be read. Raises 3705 when already open.
    void open(std::string_view connectionString = {});
    // Closes the database; raises 3704 when the connection is not open.
    void close();

    // The file-system path of the open database (empty while closed) and whether it is read-only.
    const std::string& fileName() const { return fileName_; }
    bool readOnly() const { return readOnly_; }

    // Whether the open database holds a table (the schema says so: not a view) of that name with
    // at least these columns; raises 3704 while closed.
    bool holdsTable(std::string_view name, const std::vector<std::string>& columns) const;

    // The open database, for the record sets; raises 3704 while closed.
    const std::shared_ptr<detail::SqliteDb>& database() const;

private:
    std::string connectionString_;
    int32_t mode_ = 0;
    CursorLocation cursorLocation_ = CursorLocation::Server;
    std::string provider_ = "MSDASQL";
    int32_t commandTimeout_ = 30;
    std::shared_ptr<detail::SqliteDb> db_;
    std::string fileName_;
    bool readOnly_ = false;
};

}  // namespace platform::database
