/*
 * Wraps the SQLite library: opens and checks database files, prepares and runs single statements,
 * and converts values between SQLite's storage classes and Variant. openDatabaseFile gives a
 * connection whose limits are set before the first statement is prepared on it. A Statement is
 * then prepared, given its values, stepped until it returns false and read column by column while
 * on a row. The declared type of a column picks a ColumnKind, which decides what Variant a stored
 * number or text becomes. Failures of the engine are raised as DatabaseError with the engine's own
 * message added.
 */
#include "platform/database/Sqlite.h"

#include "platform/database/DatabaseError.h"
#include "platform/system/SystemPath.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

namespace platform::database::detail {

using automation::SafeArray;
using automation::Variant;
using automation::VarType;

// The v2 form lets the library put off the real closing while statements are still unfinalized; a
// null handle is accepted.
SqliteDb::~SqliteDb() { sqlite3_close_v2(db_); }

std::string SqliteDb::lastError() const {
    // The handle is null when the library could not even allocate it, which is why the fallback
    // text speaks of memory.
    const char* msg = db_ ? sqlite3_errmsg(db_) : nullptr;
    return msg ? msg : "out of memory";
}

int SqliteDb::changes() const { return sqlite3_changes(db_); }

void raiseEngineError(const std::string& what, const std::string& engineMessage) {
    throw DatabaseError(errors::EngineFailure, EngineSource, what + " (" + engineMessage + ").");
}

std::string fileSystemPath(std::string_view dataSource) {
    const std::string path = platform::system::toSystemPath(dataSource);
    // An empty path stays empty, so that openDatabaseFile can report that no file was named.
    if (path.empty()) return path;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // If the working folder cannot be determined, the converted path is used as it is. Normalizing
    // works on the text alone: "/a/../b" becomes "/b" without looking at links on the disk.
    return ec ? path : absolute.lexically_normal().string();
}

namespace {

[[noreturn]] void raiseFileError(const std::string& text) {
    throw DatabaseError(errors::EngineFailure, EngineSource, text);
}

// Reads the whole file's structure once, so that a foreign or damaged file fails here and not
// part-way through reading a record set. Only reads.
void checkDatabase(const SqliteDb& db, const std::string& path) {
    sqlite3_stmt* stmt = nullptr;
    // The argument 1 stops the check at the first problem, which is all the message needs.
    int rc = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    std::string result;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            result = text ? reinterpret_cast<const char*>(text) : "";
            // A row means the check itself ran; what it found is in the text. The code is set to
            // OK so that the switch below judges by that text.
            rc = SQLITE_OK;
        }
    }
    // Taken before the statement is finalized, since later calls on the connection may replace the
    // message.
    const std::string message = db.lastError();
    sqlite3_finalize(stmt);
    // The connection reports extended codes, whose low byte is the basic one: 779, a damaged
    // index, is 11 + 3 * 256 and so counts as SQLITE_CORRUPT.
    switch (rc & 0xff) {
    case SQLITE_OK:
        if (result == "ok") return;
        raiseFileError("The database file '" + path + "' is damaged (" + result + ").");
    case SQLITE_NOTADB: raiseFileError("Unrecognized database format '" + path + "'.");
    case SQLITE_CORRUPT: raiseFileError("The database file '" + path + "' is damaged (" + message + ").");
    default: raiseEngineError("Cannot read the database file '" + path + "'", message);
    }
}

// Our databases stand in for Jet files, whose queries cannot recurse: a recursive query in a file
// can only be there to run without end, so none is prepared.
int refuseRecursion(void*, int action, const char*, const char*, const char*, const char*) {
    return action == SQLITE_RECURSIVE ? SQLITE_DENY : SQLITE_OK;
}

// The longest text or blob one value may hold. The fields of our files hold names and numbers;
// the bound keeps a query such as zeroblob(1e9) from taking a gigabyte for one value.
constexpr int MaxValueBytes = 16 * 1024 * 1024;

}  // namespace

// Tests the file before SQLite sees it, to give a plain message for each case, then opens it, sets
// the limits and reads through its structure. Any failure raises; no half-open connection is
// returned.
std::shared_ptr<SqliteDb> openDatabaseFile(const std::string& path, bool readOnly) {
    struct stat st {};
    if (path.empty()) raiseFileError("No database file was named.");
    if (::stat(path.c_str(), &st) != 0) {
        // ENOTDIR arises when a part of the path that should be a folder is a file, which to the
        // caller is also a file not found.
        if (errno == ENOENT || errno == ENOTDIR) raiseFileError("Could not find file '" + path + "'.");
        raiseFileError("Cannot open the database file '" + path + "' (" + std::strerror(errno) + ").");
    }
    if (!S_ISREG(st.st_mode)) raiseFileError("'" + path + "' is not a database file.");
    // SQLite takes an empty file for an empty database; for us it is no database at all.
    if (st.st_size == 0) raiseFileError("Unrecognized database format '" + path + "'.");

    // Without the create flag, a file that vanished since the test above is an error and not a new
    // empty database.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_EXRESCODE;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // The handle is wrapped before the result is tested, because a failed open usually still
    // yields one that must be closed and that holds the message.
    auto db = std::make_shared<SqliteDb>(raw);
    if (rc != SQLITE_OK) raiseEngineError("Cannot open the database file '" + path + "'", db->lastError());

    // Safe handling of files from elsewhere: no schema tricks, no functions with side effects
    // called from the schema, no extensions.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // Must be in place before anything is prepared on this connection, since statements are
    // examined only during preparation.
    sqlite3_set_authorizer(raw, &refuseRecursion, nullptr);
    // The library applies this limit to a whole table row as well as to a single text or blob: 16
    // * 1024 * 1024 is 16,777,216 bytes.
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, MaxValueBytes);
    // Waits up to 5 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(raw, 5000);
    // Comes last so that the check runs under the limits set above. If it raises, the shared
    // pointer closes the connection.
    checkDatabase(*db, path);
    return db;
}

ColumnKind columnKindOf(const char* declaredType) {
    // The result of an expression has no declared type, so its values are read by their stored
    // form alone.
    if (!declaredType) return ColumnKind::Plain;
    std::string upper(declaredType);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Declared types of the database files and what their values read back as. Plain REAL,
    // FLOAT and DOUBLE columns read as Double; INTEGER columns as Long (Double past its range).
    static const struct {
        const char* word;
        ColumnKind kind;
    } table[] = {
        {"BOOL", ColumnKind::Boolean},  {"BIT", ColumnKind::Boolean},  {"YESNO", ColumnKind::Boolean},
        {"TINYINT", ColumnKind::Byte},  {"BYTE", ColumnKind::Byte},    {"SMALLINT", ColumnKind::Integer},
        {"SHORT", ColumnKind::Integer}, {"INT2", ColumnKind::Integer}, {"SINGLE", ColumnKind::Single},
        {"FLOAT4", ColumnKind::Single}, {"REAL4", ColumnKind::Single}, {"DATE", ColumnKind::Date},
        {"TIME", ColumnKind::Date},
    };
    // Looks for the word anywhere in the declared type and takes the first match in table order:
    // "datetime" contains DATE and reads as Date, while "VARCHAR(50)" contains none of the words
    // and is Plain.
    for (const auto& entry : table)
        if (upper.find(entry.word) != std::string::npos) return entry.kind;
    return ColumnKind::Plain;
}

// The address of this object is handed to the library, so it must stay where it is until it is
// destroyed. A connection has one progress handler, so two bounded deadlines must not overlap on
// it.
QueryDeadline::QueryDeadline(const SqliteDb& db, std::chrono::milliseconds budget)
    : db_(db), bounded_(budget.count() > 0), end_(std::chrono::steady_clock::now() + budget) {
    // The handler runs every thousand virtual-machine steps: often enough to stop within
    // milliseconds, rarely enough to cost nothing measurable.
    if (bounded_) sqlite3_progress_handler(db_.get(), 1000, &QueryDeadline::check, this);
}

// Takes the handler away, as it would otherwise be called with a pointer to a destroyed object by
// the next statement on the connection.
QueryDeadline::~QueryDeadline() {
    if (bounded_) sqlite3_progress_handler(db_.get(), 0, nullptr, nullptr);
}

// A result other than 0 makes the library interrupt the running statement, whose step then fails.
// expired_ stays set, so the caller can tell a timeout from another error.
int QueryDeadline::check(void* self) {
    auto* deadline = static_cast<QueryDeadline*>(self);
    if (std::chrono::steady_clock::now() >= deadline->end_) deadline->expired_ = true;
    return deadline->expired_ ? 1 : 0;
}

// A view of that name does not count. Names are compared without case, and with an empty column
// list only the table is looked for.
bool holdsTableWithColumns(const SqliteDb& db, std::string_view table, const std::vector<std::string>& columns) {
    Statement kind(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    kind.bind(1, Variant(std::string(table)));
    if (!kind.step()) return false;
    for (const std::string& column : columns) {
        Statement info(db, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE");
        info.bind(1, Variant(std::string(table)));
        info.bind(2, Variant(column));
        if (!info.step()) return false;
    }
    return true;
}

std::string quoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier
        // early.
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

Statement::Statement(const SqliteDb& db, std::string_view sql) : db_(db) {
    if (sql.size() > static_cast<size_t>(INT_MAX))
        throw DatabaseError(errors::InvalidArgument, EngineSource, "The SQL text is too long.");
    const char* tail = nullptr;
    // The length is passed because a string_view need not end in a zero byte; tail receives the
    // place where the first statement ended.
    int rc = sqlite3_prepare_v2(db.get(), sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) raiseEngineError("The SQL statement could not be prepared", db.lastError());
    // Empty text, or text of only blanks and comments, prepares without error but yields no
    // statement.
    if (!stmt_) throw DatabaseError(errors::InvalidArgument, EngineSource, "The SQL text holds no statement.");
    // Anything after the first statement other than blanks and comments is refused: one text,
    // one statement.
    const char* end = sql.data() + sql.size();
    while (tail && tail < end) {
        sqlite3_stmt* extra = nullptr;
        const char* next = nullptr;
        rc = sqlite3_prepare_v2(db.get(), tail, static_cast<int>(end - tail), &extra, &next);
        // Text that fails to prepare is more than blanks and comments, so it counts as a second
        // statement too. The extra statement is never run.
        const bool more = rc != SQLITE_OK || extra != nullptr;
        sqlite3_finalize(extra);
        if (more) {
            // Released by hand, because the destructor does not run for an object whose
            // constructor throws.
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw DatabaseError(errors::InvalidArgument, EngineSource,
                                "The SQL text holds more than one statement; only one is allowed.");
        }
        // Without progress the loop would never end.
        if (next == tail) break;
        tail = next;
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

void Statement::bindAll(const std::vector<Variant>& values) {
    // SQLite treats a placeholder without a value as NULL, so a missing value would quietly change
    // the result; the counts must therefore agree exactly.
    if (static_cast<int>(values.size()) != parameterCount())
        throw DatabaseError(errors::InvalidArgument, EngineSource,
                            "The SQL text has " + std::to_string(parameterCount()) + " placeholders but " +
                                std::to_string(values.size()) + " values were given.");
    // Placeholders count from 1, the vector from 0.
    for (size_t i = 0; i < values.size(); ++i) bind(static_cast<int>(i) + 1, values[i]);
}

void Statement::bind(int index, const Variant& value) {
    int rc = SQLITE_OK;
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Null: rc = sqlite3_bind_null(stmt_, index); break;
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte: rc = sqlite3_bind_int64(stmt_, index, value.toLong()); break;
    // True is stored as -1, the value it has in Automation. integerValue reads any number other
    // than 0 back as true.
    case VarType::Boolean: rc = sqlite3_bind_int64(stmt_, index, value.toBoolean() ? -1 : 0); break;
    case VarType::Single:
    case VarType::Double: rc = sqlite3_bind_double(stmt_, index, value.toDouble()); break;
    case VarType::Date: rc = sqlite3_bind_double(stmt_, index, value.toDate()); break;
    case VarType::String: {
        const std::string text = value.toString();
        // SQLITE_TRANSIENT makes the library take its own copy, as text is gone at the end of this
        // block while the statement runs later.
        rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    default:
        // Of the arrays, only those of bytes with one dimension can be stored, as a blob; others
        // raise below.
        if (value.type() == (VarType::Byte | VarType::Array) && value.array().dims() == 1) {
            const SafeArray& bytes = value.array();
            // An empty array needs a pointer that is not null, because a null pointer would bind
            // NULL in place of a blob of length 0.
            rc = sqlite3_bind_blob64(stmt_, index, bytes.count() ? bytes.rawData() : "", bytes.count(),
                                     SQLITE_TRANSIENT);
            break;
        }
        throw DatabaseError(
            errors::InvalidArgument, EngineSource,
            "A value of kind " + automation::varTypeName(value.type()) + " cannot be stored in a database field.");
    }
    if (rc != SQLITE_OK) raiseEngineError("A value could not be bound", db_.lastError());
}

// True means a row is ready for column(); false means the statement has finished. Everything else,
// a lock or an interrupt included, raises.
bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    raiseEngineError("The database could not run the statement", db_.lastError());
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::columnName(int i) const {
    const char* name = sqlite3_column_name(stmt_, i);
    return name ? name : "";
}

ColumnKind Statement::columnKind(int i) const { return columnKindOf(sqlite3_column_decltype(stmt_, i)); }

std::string Statement::originTable(int i) const {
    const char* db = sqlite3_column_database_name(stmt_, i);
    const char* table = sqlite3_column_table_name(stmt_, i);
    // Only tables of the opened file itself count. A column from a temporary or attached database
    // gives an empty name, and with it a record set that cannot be updated.
    return db && table && std::strcmp(db, "main") == 0 ? table : "";
}

std::string Statement::originColumn(int i) const {
    const char* column = sqlite3_column_origin_name(stmt_, i);
    // An expression has no origin column, and its empty name is what findEditTarget tests for.
    return column ? column : "";
}

namespace {

// SQLite does not hold a column to the range of its declared type, so a number too large for its
// kind widens and is not cut off: 300 in a Byte column becomes a Long, 40000 in an Integer column
// likewise.
Variant integerValue(sqlite3_int64 v, ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Boolean: return Variant(v != 0);
    case ColumnKind::Byte:
        if (v >= 0 && v <= 255) return Variant(static_cast<uint8_t>(v));
        break;
    case ColumnKind::Integer:
        if (v >= INT16_MIN && v <= INT16_MAX) return Variant(static_cast<int16_t>(v));
        break;
    case ColumnKind::Single: return Variant(static_cast<float>(v));
    case ColumnKind::Date: return Variant::fromDate(static_cast<double>(v));
    case ColumnKind::Plain: break;
    }
    // Plain integers and those that did not fit arrive here: 2147483647 is still a Long,
    // 2147483648 becomes a Double.
    if (v >= INT32_MIN && v <= INT32_MAX) return Variant(static_cast<int32_t>(v));
    return Variant(static_cast<double>(v));
}

Variant realValue(double v, ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Boolean: return Variant(v != 0.0);
    case ColumnKind::Single: return Variant(static_cast<float>(v));
    case ColumnKind::Date:
        // A number outside the range of dates stays a Double, so the value is kept as it was
        // stored.
        if (v >= automation::MinDate && v <= automation::MaxDate) return Variant::fromDate(v);
        break;
    // Byte and Integer columns that hold a fraction give it back as a Double, unrounded.
    default: break;
    }
    return Variant(v);
}

}  // namespace

Variant Statement::column(int i, ColumnKind kind) const {
    // SQLite keeps the type with each value, not with the column, so one column may take different
    // branches from row to row.
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL: return Variant::null();
    case SQLITE_INTEGER: return integerValue(sqlite3_column_int64(stmt_, i), kind);
    case SQLITE_FLOAT: return realValue(sqlite3_column_double(stmt_, i), kind);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        // The byte count is asked for after the text, as fetching the text may convert the value
        // and change its length. Giving the length keeps zero bytes inside the text.
        Variant value(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, i))));
        if (kind == ColumnKind::Date) {
            try {
                // Only date columns try to convert text; in a Boolean or number column text stays
                // a String.
                return Variant::fromDate(value.toDate());
            } catch (const automation::ComError&) {
                // Text that is no date stays text.
            }
        }
        return value;
    }
    default: {  // a BLOB: an array of bytes from 0
        const int n = sqlite3_column_bytes(stmt_, i);
        const void* bytes = sqlite3_column_blob(stmt_, i);
        // The upper bound is inclusive, so 4 bytes give 0 to 3, and an empty blob gives 0 to -1,
        // an array without elements.
        SafeArray array(VarType::Byte, {{0, n - 1}});
        if (n > 0) std::memcpy(array.rawData(), bytes, static_cast<size_t>(n));
        return Variant(std::move(array));
    }
    }
}

}  // namespace platform::database::detail
