#pragma once
// A record set: the rows of a stored query (a view), a table or one SQL statement, read from a
// connection when it opens. Fields are read by name (case ignored) or position; Null fields
// read as Null. Record sets opened with a lock other than read-only can change fields of the
// current row when all their fields come from one table whose key they include; Update writes
// the change to the database.
#include "platform/automation/Variant.h"
#include "platform/database/Enums.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::database {

class Connection;
class Recordset;

// One field of a record set's current row. A handle: valid while its record set lives.
class Field {
public:
    const std::string& name() const;
    // The value in the current row (an edit's new value while the edit is in progress); raises
    // 3021 at BOF or EOF and 3704 while the record set is closed.
    automation::Variant value() const;
    // Changes the value in the current row and starts an edit; raises when the record set cannot
    // be updated.
    void setValue(const automation::Variant& value);
    int index() const { return index_; }

private:
    friend class Recordset;
    friend class Fields;
    Field(Recordset* owner, int index) : owner_(owner), index_(index) {}
    Recordset* owner_;
    int index_;
};

class Fields {
public:
    int count() const;
    Field item(std::string_view name) const;  // raises 3265 for a name not in the record set
    Field item(int index) const;              // from 0; raises 3265 out of range

private:
    friend class Recordset;
    explicit Fields(Recordset* owner) : owner_(owner) {}
    Recordset* owner_;
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Opens the record set on a connection (or, when none is given, on the active connection).
    // CommandType::StoredProc opens a stored query (a view) by name, Table and TableDirect a
    // table or view, Text one SQL statement whose "?" placeholders take the given values, and
    // Unknown a table or view of that name, else SQL text. A statement that returns no rows runs
    // and leaves the record set closed. Failures raise ComError and leave it closed; so does a
    // source with more rows than maxRecords or a query that runs longer than the connection's
    // command timeout.
    void open(std::string_view source, std::shared_ptr<Connection> connection = nullptr,
              CursorType cursorType = CursorType::Unspecified, LockType lockType = LockType::Unspecified,
              CommandType commandType = CommandType::Unknown, const std::vector<automation::Variant>& parameters = {});
    // Closes it; raises 3704 when closed and 3219 while an edit is in progress.
    void close();

    ObjectState state() const { return open_ ? ObjectState::Open : ObjectState::Closed; }

    // The connection the record set reads and writes through; nullptr after it was disconnected.
    std::shared_ptr<Connection> activeConnection() const { return connection_; }
    // Sets the connection for the next open, or, on an open record set, disconnects (nullptr)
    // or reconnects it; its rows stay readable while disconnected.
    void setActiveConnection(std::shared_ptr<Connection> connection);

    CursorType cursorType() const { return cursorType_; }
    void setCursorType(CursorType type);  // while closed
    LockType lockType() const { return lockType_; }
    void setLockType(LockType type);  // while closed
    CursorLocation cursorLocation() const { return cursorLocation_; }
    void setCursorLocation(CursorLocation location);  // while closed; open takes the connection's
    // The most rows the record set may hold, 0 for no bound (until set). A source with more rows
    // fails to open: a reader that takes at most so many never holds more.
    int32_t maxRecords() const { return maxRecords_; }
    void setMaxRecords(int32_t rows);  // while closed; 0 or above, else 3001
    int32_t cacheSize() const { return cacheSize_; }
    void setCacheSize(int32_t rows);  // above 0, else 3001

    // Position: BOF and EOF are both true for a record set without rows; EOF after the last.
    // Each raises 3704 while closed.
    bool bof() const;
    bool eof() const;
    // To the next row (an edit in progress is written first); raises 3021 at EOF.
    void moveNext();

    Fields fields();
    Field field(std::string_view name) { return fields().item(name); }

    // The rows from the current one on (at most `rows` of them; -1 for all) as a two-dimensional
    // Variant array indexed (field, row) from 0, leaving the position after them. Raises 3021 at
    // EOF, as there is no row to give.
    automation::SafeArray getRows(int32_t rows = -1);

    EditMode editMode() const;
    // Writes the edit in progress to the database (nothing to do without one).
    void update();
    // Drops the edit in progress (nothing to do without one).
    void cancelUpdate();

private:
    friend class Field;
    friend class Fields;
    struct Column {
        std::string name;
        std::string originTable;
        std::string originColumn;
    };

    void requireOpen() const;
    void requireField(int index) const;  // 3704 closed, 3265 no such field
    void requireCurrentRow() const;
    int fieldIndex(std::string_view name) const;
    automation::Variant fieldValue(int index) const;
    void setFieldValue(int index, const automation::Variant& value);
    void findEditTarget(const std::shared_ptr<Connection>& connection);
    void reset();

    bool open_ = false;
    CursorType cursorType_ = CursorType::ForwardOnly;
    LockType lockType_ = LockType::ReadOnly;
    CursorLocation cursorLocation_ = CursorLocation::Server;
    int32_t cacheSize_ = 1;
    int32_t maxRecords_ = 0;
    std::shared_ptr<Connection> connection_;

    std::vector<Column> columns_;
    std::vector<std::vector<automation::Variant>> rows_;
    size_t position_ = 0;

    // Editing: the table the fields come from, the result positions of its key columns, and
    // the fields changed in the current row. An empty table means the record set cannot be
    // updated, for the reason given.
    std::string editTable_;
    std::vector<int> keyFields_;
    std::string notUpdatable_;
    std::map<int, automation::Variant> pending_;
};

}  // namespace platform::database
