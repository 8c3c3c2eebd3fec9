/*
 * Reads the whole result of a query into memory when a record set opens, then serves fields from
 * there and writes changed fields back one row at a time. The statement begins and ends inside
 * open, so moving and reading need no connection unless an edit is waiting. A changed value first
 * waits in pending_; update, which moveNext and getRows also call, turns the waiting values into
 * one UPDATE that finds the row by its stored key values. Whether edits are possible is settled
 * once, by findEditTarget at the end of open. Field and Fields hold a pointer to their record set
 * and no values of their own.
 */
#include "platform/database/Recordset.h"

#include "platform/database/Connection.h"
#include "platform/database/DatabaseError.h"
#include "platform/database/Sqlite.h"
#include "platform/system/AsciiText.h"

#include <algorithm>
#include <cctype>

namespace platform::database {

using automation::SafeArray;
using automation::Variant;
using automation::VarType;

namespace {

constexpr const char* Source = "ADODB.Recordset";

// A name as the source of a stored query or table: blanks around it and one pair of brackets
// ("[qry_WeatherStations]") are not part of it.
std::string plainName(std::string_view source) {
    // Blanks go before the brackets are looked for, so " [qry_WeatherStations] " gives
    // qry_WeatherStations, while blanks inside the brackets stay part of the name.
    source = system::trimmed(source);
    // The size test keeps a lone "[" from counting as a pair. "[]" gives an empty name, which open
    // must not look up when the command type is unknown.
    if (source.size() >= 2 && source.front() == '[' && source.back() == ']')
        source = source.substr(1, source.size() - 2);
    return std::string(source);
}

// Whether the database holds a view (or, with tablesToo, a table or view) of that name.
bool holdsObject(const detail::SqliteDb& db, const std::string& name, bool tablesToo) {
    detail::Statement query(db, tablesToo ? "SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') "
                                            "AND name = ?1 COLLATE NOCASE"
                                          : "SELECT 1 FROM sqlite_master WHERE type = 'view' "
                                            "AND name = ?1 COLLATE NOCASE");
    // The name is bound as a value and not built into the SQL, so quotes in it need no care here.
    query.bind(1, Variant(name));
    return query.step();
}

[[noreturn]] void raise(int32_t number, const std::string& text) { throw DatabaseError(number, Source, text); }

const char* const NoCurrentRecord =
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a "
    "current record.";

}  // namespace

// ---- Field and Fields ----

const std::string& Field::name() const {
    // A closed record set or a bad position raises before columns_ is indexed. The reference
    // returned points into columns_, so it must not be kept past close, which empties that vector.
    owner_->requireField(index_);
    return owner_->columns_[static_cast<size_t>(index_)].name;
}
// The row is looked up at each call, so a Field kept across moveNext gives the value of the new
// current row.
Variant Field::value() const { return owner_->fieldValue(index_); }
void Field::setValue(const Variant& value) { owner_->setFieldValue(index_, value); }

int Fields::count() const { return static_cast<int>(owner_->columns_.size()); }

Field Fields::item(std::string_view name) const {
    // Checked before the search because a closed record set has no columns: without this, the
    // caller would be told the name is unknown and not that the record set is closed.
    owner_->requireOpen();
    const int index = owner_->fieldIndex(name);
    if (index < 0)
        raise(errors::ItemNotFound,
              "Item cannot be found in the collection corresponding to the requested name "
              "or ordinal ('" +
                  std::string(name) + "').");
    return Field(owner_, index);
}

Field Fields::item(int index) const {
    owner_->requireField(index);
    return Field(owner_, index);
}

// ---- Recordset ----

Recordset::Recordset() = default;
// Does not call update, so an edit still in progress is dropped unwritten.
Recordset::~Recordset() = default;

void Recordset::requireOpen() const {
    if (!open_) raise(errors::ObjectClosed, "Operation is not allowed when the object is closed.");
}

void Recordset::requireField(int index) const {
    requireOpen();
    if (index < 0 || index >= static_cast<int>(columns_.size()))
        raise(errors::ItemNotFound,
              "Item cannot be found in the collection corresponding to the requested name "
              "or ordinal (" +
                  std::to_string(index) + ").");
}

void Recordset::requireCurrentRow() const {
    // With no rows, position_ and the size are both 0, so this one test covers the empty record
    // set as well as the end.
    if (position_ >= rows_.size()) raise(errors::NoCurrentRecord, NoCurrentRecord);
}

void Recordset::open(std::string_view source, std::shared_ptr<Connection> connection, CursorType cursorType,
                     LockType lockType, CommandType commandType, const std::vector<Variant>& parameters) {
    if (open_) raise(errors::ObjectOpen, "Operation is not allowed when the object is open.");
    // A connection passed in wins over the active one, which is replaced only once the open has
    // succeeded.
    if (!connection) connection = connection_;
    if (!connection || connection->state() != ObjectState::Open)
        raise(errors::InvalidConnection,
              "The connection cannot be used to perform this operation. It is either "
              "closed or invalid in this context.");
    const detail::SqliteDb& db = *connection->database();

    std::string sql;
    // Used for the lookup and also in the messages below, so for SQL text they quote the trimmed
    // statement.
    const std::string name = plainName(source);
    switch (commandType) {
    case CommandType::Text: sql = std::string(source); break;
    case CommandType::StoredProc:
        if (!holdsObject(db, name, false))
            throw DatabaseError(errors::EngineFailure, EngineSource,
                                "The database holds no stored query named '" + name + "'.");
        sql = "SELECT * FROM " + detail::quoteIdentifier(name);
        break;
    case CommandType::Table:
    case CommandType::TableDirect:
        if (!holdsObject(db, name, true))
            throw DatabaseError(errors::EngineFailure, EngineSource,
                                "The database holds no table named '" + name + "'.");
        sql = "SELECT * FROM " + detail::quoteIdentifier(name);
        break;
    case CommandType::Unknown:
    case CommandType::Unspecified:
        // The lookup comes first, so a source that matches a table or view is read as that object;
        // whatever matches none goes to the engine unchanged as SQL.
        sql = !name.empty() && holdsObject(db, name, true) ? "SELECT * FROM " + detail::quoteIdentifier(name)
                                                           : std::string(source);
        break;
    case CommandType::File: raise(errors::FeatureNotAvailable, "Record sets cannot be opened from a file.");
    default: raise(errors::InvalidArgument, "The command type is not valid.");
    }

    detail::Statement statement(db, sql);
    // Raises unless there are as many values as placeholders. A table or view opened by name has
    // none, so values given with it are refused.
    statement.bindAll(parameters);
    const int32_t timeout = connection->commandTimeout();
    // The time runs from here over all the steps below, not afresh for each row. A timeout of 0
    // sets no bound.
    detail::QueryDeadline deadline(db, std::chrono::seconds(timeout));
    const auto step = [&] {
        try {
            return statement.step();
        } catch (const DatabaseError&) {
            // An interrupted query fails in step like any other engine error; only the deadline
            // tells whether time ran out. Other errors pass on unchanged.
            if (!deadline.expired()) throw;
            throw DatabaseError(
                errors::EngineFailure, EngineSource,
                "The query of '" + name + "' did not end within " + std::to_string(timeout) + " s and was stopped.");
        }
    };
    if (statement.columnCount() == 0) {  // a statement without rows only runs
        while (step()) {
        }
        return;
    }
    std::vector<Column> columns;
    std::vector<detail::ColumnKind> kinds;
    for (int i = 0; i < statement.columnCount(); ++i) {
        columns.push_back({statement.columnName(i), statement.originTable(i), statement.originColumn(i)});
        // The kind comes from the column's declared type and is taken once, then steers how each
        // value of that column is converted.
        kinds.push_back(statement.columnKind(i));
    }
    std::vector<std::vector<Variant>> rows;
    while (step()) {
        // Tested after a further row has arrived and before it is stored, so exactly maxRecords_
        // rows are accepted: with a bound of 100, the 101st row finds 100 stored and raises.
        if (maxRecords_ > 0 && rows.size() >= static_cast<size_t>(maxRecords_))
            throw DatabaseError(
                errors::EngineFailure, EngineSource,
                "'" + name + "' holds more than " + std::to_string(maxRecords_) + " rows, the most its reader takes.");
        std::vector<Variant> row;
        row.reserve(columns.size());
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) row.push_back(statement.column(i, kinds[i]));
        rows.push_back(std::move(row));
    }

    // Members change only from here on, after the last row was read. An error in the query or the
    // row bound therefore leaves the record set closed and its settings as they were.
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    position_ = 0;
    pending_.clear();
    // Unspecified keeps what the setters, or an earlier open, left in place.
    if (cursorType != CursorType::Unspecified) cursorType_ = cursorType;
    if (lockType != LockType::Unspecified) lockType_ = lockType;
    cursorLocation_ = connection->cursorLocation();
    connection_ = connection;
    open_ = true;
    // Must follow the assignments above, as it reads columns_ and lockType_.
    findEditTarget(connection);
}

// Sets editTable_ only when every test has passed; on each early return it stays empty and
// notUpdatable_ holds the text that setFieldValue will raise.
void Recordset::findEditTarget(const std::shared_ptr<Connection>& connection) {
    editTable_.clear();
    keyFields_.clear();
    notUpdatable_.clear();
    if (lockType_ == LockType::ReadOnly) {
        notUpdatable_ =
            "Current Recordset does not support updating. This may be a limitation of the provider, "
            "or of the selected locktype.";
        return;
    }
    // There is at least one column here, because open returns early for a statement without
    // columns.
    const std::string& table = columns_.front().originTable;
    // A computed field, such as a count, has no origin and so makes the whole record set
    // read-only, as does a join that brings in fields of a second table.
    const bool oneTable = !table.empty() && std::all_of(columns_.begin(), columns_.end(), [&](const Column& c) {
        return c.originTable == table && !c.originColumn.empty();
    });
    if (!oneTable) {
        notUpdatable_ = "The record set cannot be updated: its fields do not all come from one table.";
        return;
    }
    // pk is 0 for ordinary columns and otherwise the column's place in the key, from 1, so a key
    // of several columns is listed whole and in its order.
    detail::Statement keys(*connection->database(), "SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk");
    keys.bind(1, Variant(table));
    while (keys.step()) {
        const std::string key = keys.column(0, detail::ColumnKind::Plain).toString();
        // Compares the column's name in the table, not its name in the result: with "SELECT ID AS
        // Nr" the key ID is still found in the field Nr.
        const auto field = std::find_if(columns_.begin(), columns_.end(),
                                        [&](const Column& c) { return system::equalsNoCase(c.originColumn, key); });
        if (field == columns_.end()) {
            notUpdatable_ = "Insufficient key column information for updating: the key field '" + key + "' of table '" +
                            table + "' is not in the record set.";
            // Part of a key could match several rows, so the key fields already found are dropped
            // too.
            keyFields_.clear();
            return;
        }
        keyFields_.push_back(static_cast<int>(field - columns_.begin()));
    }
    if (keyFields_.empty()) {
        notUpdatable_ = "Insufficient key column information for updating: table '" + table + "' has no primary key.";
        return;
    }
    editTable_ = table;
}

// Leaves the connection, cursor and lock types and the row bound alone, so the record set can be
// opened again without setting them anew.
void Recordset::reset() {
    open_ = false;
    columns_.clear();
    rows_.clear();
    position_ = 0;
    pending_.clear();
    editTable_.clear();
    keyFields_.clear();
    notUpdatable_.clear();
}

void Recordset::close() {
    requireOpen();
    if (!pending_.empty())
        raise(errors::IllegalOperation,
              "Operation is not allowed in this context: an edit is in progress; call "
              "Update or CancelUpdate first.");
    reset();
}

// Allowed while open, unlike the setters below. The edit target found at open is kept, so a later
// update names the same table through the new connection.
void Recordset::setActiveConnection(std::shared_ptr<Connection> connection) { connection_ = std::move(connection); }

void Recordset::setCursorType(CursorType type) {
    if (open_) raise(errors::ObjectOpen, "Operation is not allowed when the object is open.");
    cursorType_ = type;
}

void Recordset::setLockType(LockType type) {
    if (open_) raise(errors::ObjectOpen, "Operation is not allowed when the object is open.");
    lockType_ = type;
}

void Recordset::setCursorLocation(CursorLocation location) {
    if (open_) raise(errors::ObjectOpen, "Operation is not allowed when the object is open.");
    cursorLocation_ = location;
}

void Recordset::setMaxRecords(int32_t rows) {
    if (open_) raise(errors::ObjectOpen, "Operation is not allowed when the object is open.");
    if (rows < 0) raise(errors::InvalidArgument, "The most records cannot be negative.");
    maxRecords_ = rows;
}

void Recordset::setCacheSize(int32_t rows) {
    if (rows <= 0) raise(errors::InvalidArgument, "The cache size must be above 0.");
    cacheSize_ = rows;
}

bool Recordset::bof() const {
    requireOpen();
    // The position starts on the first row and never moves back, so only a record set without rows
    // can be before its first.
    return rows_.empty();
}

bool Recordset::eof() const {
    requireOpen();
    return position_ >= rows_.size();
}

void Recordset::moveNext() {
    requireOpen();
    requireCurrentRow();
    // Written before the position changes, because update takes the key from the current row. If
    // it raises, the position and the edit both stay.
    update();
    ++position_;
}

Fields Recordset::fields() { return Fields(this); }

int Recordset::fieldIndex(std::string_view name) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (system::equalsNoCase(columns_[i].name, name)) return static_cast<int>(i);
    return -1;
}

Variant Recordset::fieldValue(int index) const {
    requireField(index);
    requireCurrentRow();
    const auto edited = pending_.find(index);
    return edited != pending_.end() ? edited->second : rows_[position_][static_cast<size_t>(index)];
}

void Recordset::setFieldValue(int index, const Variant& value) {
    requireField(index);
    // Tested before the row, so a record set that cannot be updated gives that reason even at its
    // end.
    if (editTable_.empty()) raise(errors::FeatureNotAvailable, notUpdatable_);
    requireCurrentRow();
    // The stored row keeps its old value until update succeeds. Setting the same field again
    // replaces the waiting value.
    pending_[index] = value;
}

SafeArray Recordset::getRows(int32_t rows) {
    requireOpen();
    if (rows == 0 || rows < -1) raise(errors::InvalidArgument, "The number of rows must be above 0, or -1 for all.");
    requireCurrentRow();
    // The edit must be written first: it belongs to the current row, whose values, the key among
    // them, are moved out below.
    update();
    const size_t available = rows_.size() - position_;
    // Asking for more than is left gives what is left: with 10 rows and the position at 7, a
    // request for 5 returns 3.
    const size_t n = rows < 0 ? available : std::min(available, static_cast<size_t>(rows));
    const size_t nf = columns_.size();
    // The bounds are inclusive, so 3 fields and 2 rows give 0 to 2 and 0 to 1.
    SafeArray result(VarType::Variant, {{0, static_cast<int32_t>(nf) - 1}, {0, static_cast<int32_t>(n) - 1}});
    // The field index varies fastest in the flat storage: with 3 fields, field 1 of row 2 lies at
    // 1 + 3 * 2 = 7.
    Variant* data = result.data<Variant>();
    // Rows behind the position are never read again (the cursor only moves forward), so their
    // values move into the array.
    for (size_t r = 0; r < n; ++r)
        for (size_t f = 0; f < nf; ++f) data[f + nf * r] = std::move(rows_[position_ + r][f]);
    position_ += n;
    return result;
}

EditMode Recordset::editMode() const {
    requireOpen();
    return pending_.empty() ? EditMode::None : EditMode::InProgress;
}

void Recordset::cancelUpdate() {
    requireOpen();
    // The stored row was never touched by the edit, so forgetting the waiting values is enough to
    // bring the old ones back.
    pending_.clear();
}

void Recordset::update() {
    requireOpen();
    if (pending_.empty()) return;
    if (!connection_)
        raise(errors::IllegalOperation, "The record set has no active connection to write its changes through.");
    const detail::SqliteDb& db = *connection_->database();
    if (connection_->readOnly())
        throw DatabaseError(errors::EngineFailure, EngineSource,
                            "Cannot update: the database '" + connection_->fileName() + "' is open read-only.");
    // Builds, for one changed field and a key of one column, UPDATE "T" SET "Name" = ? WHERE "ID"
    // IS ?. Names are those of the table's columns, not the result's.
    std::string sql = "UPDATE " + detail::quoteIdentifier(editTable_) + " SET ";
    bool first = true;
    for (const auto& [index, value] : pending_) {
        sql +=
            (first ? "" : ", ") + detail::quoteIdentifier(columns_[static_cast<size_t>(index)].originColumn) + " = ?";
        first = false;
    }
    sql += " WHERE ";
    first = true;
    // IS and not =, since a comparison with = never holds for Null and a key value may be Null.
    for (int key : keyFields_) {
        sql +=
            (first ? "" : " AND ") + detail::quoteIdentifier(columns_[static_cast<size_t>(key)].originColumn) + " IS ?";
        first = false;
    }
    detail::Statement statement(db, sql);
    int parameter = 1;
    // Placeholders are numbered from 1 in the order of the text, so these two loops must run in
    // the same order as the two that built it.
    for (const auto& entry : pending_) statement.bind(parameter++, entry.second);
    // The key comes from the stored row, not from pending_, so an edit that changes a key field
    // still finds the row under its old key.
    for (int key : keyFields_) statement.bind(parameter++, rows_[position_][static_cast<size_t>(key)]);
    statement.step();
    if (db.changes() != 1)
        throw DatabaseError(
            errors::EngineFailure, EngineSource,
            "The row to update was not found in table '" + editTable_ + "'; it may have been changed or deleted.");
    // Done only after the database has taken the change. A failure above leaves pending_ filled,
    // so the caller can try again or cancel.
    for (auto& [index, value] : pending_) rows_[position_][static_cast<size_t>(index)] = std::move(value);
    pending_.clear();
}

}  // namespace platform::database
