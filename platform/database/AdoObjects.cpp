/*
 * Lets callers drive the database layer by member name, in the style of ADO. Numbers coming in are
 * checked and turned into enumeration values before they reach the wrapped object, and each class
 * publishes its methods through a member table. A record set leads to its field collection, and
 * that to single fields; both are small wrappers that share ownership of the underlying record
 * set. AdoRecordset also remembers the connection object it was given, so it can hand the same one
 * back, and Open and SetActiveConnection keep that in step with the record set. The registration
 * at the end makes the three classes creatable by ProgID.
 */
#include "platform/database/AdoObjects.h"

#include "platform/automation/Component.h"
#include "platform/database/DatabaseError.h"

#include <algorithm>
#include <initializer_list>

namespace platform::database {

using automation::getter;
using automation::letter;
using automation::MemberTable;
using automation::method;
using automation::setter;
using automation::Variant;

namespace {

// An ADO number as one of the values of an enumeration; anything else raises 3001.
template <class E>
E enumValue(int32_t value, std::initializer_list<E> allowed, const char* what) {
    // Compares plain numbers, so the cast below only ever runs on a listed value. The text names
    // the kind and the number, as in "The cursor location 7 is not valid."
    if (std::none_of(allowed.begin(), allowed.end(), [&](E e) { return static_cast<int32_t>(e) == value; }))
        throw DatabaseError(errors::InvalidArgument, "ADODB",
                            std::string("The ") + what + " " + std::to_string(value) + " is not valid.");
    return static_cast<E>(value);
}

// There is no unspecified entry here, unlike the cursor and lock types, so -1 is refused.
database::CursorLocation cursorLocationOf(int32_t value) {
    return enumValue(value, {CursorLocation::Server, CursorLocation::Client}, "cursor location");
}

// Unspecified has to be allowed because AdoRecordset::Open passes -1 when the caller leaves the
// argument out. The same holds for the lock type.
database::CursorType cursorTypeOf(int32_t value) {
    return enumValue(
        value,
        {CursorType::Unspecified, CursorType::ForwardOnly, CursorType::Keyset, CursorType::Dynamic, CursorType::Static},
        "cursor type");
}

database::LockType lockTypeOf(int32_t value) {
    return enumValue(value,
                     {LockType::Unspecified, LockType::ReadOnly, LockType::Pessimistic, LockType::Optimistic,
                      LockType::BatchOptimistic},
                     "lock type");
}

// Open's options: a command type, possibly with execution flags (asynchronous execution and
// fetching, no records, stream, record), which make no difference here.
CommandType commandTypeOf(int32_t options) {
    // Must come before the masking: -1 has every bit set, and taking the flags out would leave
    // -3313, which is no command type.
    if (options == -1) return CommandType::Unknown;
    constexpr int32_t executionFlags = 0x10 | 0x20 | 0x40 | 0x80 | 0x400 | 0x800;
    // Takes the flags out and checks what is left: 0x11 becomes 1, a text command. Exactly one
    // type may remain, so 1 and 2 combined make 3 and raise the error.
    return enumValue(options & ~executionFlags,
                     {CommandType::Text, CommandType::Table, CommandType::StoredProc, CommandType::Unknown,
                      CommandType::File, CommandType::TableDirect},
                     "command type");
}

// A field of a record set, reached late-bound; it keeps its record set alive.
class AdoField : public automation::Dispatch {
public:
    AdoField(std::shared_ptr<Recordset> recordset, int index) : recordset_(std::move(recordset)), index_(index) {}
    // The field is looked up again by its index on each call, not held, so the answer is what the
    // record set gives at that moment.
    Variant Value() const { return recordset_->fields().item(index_).value(); }
    void SetValue(Variant value) { recordset_->fields().item(index_).setValue(value); }
    std::string Name() const { return recordset_->fields().item(index_).name(); }

    const MemberTable& memberTable() const override {
        // Built on the first call and shared by all fields. Value has two entries under one id,
        // one for reading and one for writing; Name has no letter and is read-only.
        static const MemberTable table("Field", {
                                                    getter<&AdoField::Value>("Value", 0),
                                                    letter<&AdoField::SetValue>("Value", 0),
                                                    getter<&AdoField::Name>("Name"),
                                                });
        return table;
    }

private:
    std::shared_ptr<Recordset> recordset_;
    int index_;
};

// Holds nothing but a share in the record set, so any number of these collections can exist side
// by side and show the same fields.
class AdoFields : public automation::Dispatch {
public:
    explicit AdoFields(std::shared_ptr<Recordset> recordset) : recordset_(std::move(recordset)) {}
    int32_t Count() const { return recordset_->fields().count(); }
    // By name, or by position from 0.
    std::shared_ptr<automation::Dispatch> Item(Variant index) const {
        // Only a string is taken as a name, so "3" looks for a field called 3, while every other
        // type is converted to a number and used as a position.
        const Field field =
            index.isString() ? recordset_->fields().item(index.toString()) : recordset_->fields().item(index.toLong());
        // Keeps the index of the field found, not its name, so the name is resolved only once. The
        // new object shares the record set and can outlive this collection.
        return std::make_shared<AdoField>(recordset_, field.index());
    }

    const MemberTable& memberTable() const override {
        static const MemberTable table("Fields", {
                                                     getter<&AdoFields::Item>("Item", 0),
                                                     getter<&AdoFields::Count>("Count"),
                                                 });
        return table;
    }

private:
    std::shared_ptr<Recordset> recordset_;
};

}  // namespace

// ---- ADODB.Connection ----

void AdoConnection::SetCursorLocation(int32_t location) { connection_->setCursorLocation(cursorLocationOf(location)); }

// The unnamed parameters are not read; they keep the argument positions that ADO callers use. A
// connection string left out is passed on as empty text.
void AdoConnection::Open(std::optional<std::string> connectionString, std::optional<std::string>,
                         std::optional<std::string>, std::optional<int32_t>) {
    connection_->open(connectionString.value_or(""));
}

const MemberTable& AdoConnection::memberTable() const {
    // A property that can be read and written needs both a getter and a letter under the same
    // name. State has only a getter, so it cannot be assigned by name.
    static const MemberTable table("Connection", {
                                                     getter<&AdoConnection::ConnectionString>("ConnectionString", 0),
                                                     letter<&AdoConnection::SetConnectionString>("ConnectionString", 0),
                                                     getter<&AdoConnection::Mode>("Mode"),
                                                     letter<&AdoConnection::SetMode>("Mode"),
                                                     getter<&AdoConnection::CursorLocation>("CursorLocation"),
                                                     letter<&AdoConnection::SetCursorLocation>("CursorLocation"),
                                                     getter<&AdoConnection::Provider>("Provider"),
                                                     letter<&AdoConnection::SetProvider>("Provider"),
                                                     getter<&AdoConnection::State>("State"),
                                                     getter<&AdoConnection::CommandTimeout>("CommandTimeout"),
                                                     letter<&AdoConnection::SetCommandTimeout>("CommandTimeout"),
                                                     method<&AdoConnection::Open>("Open"),
                                                     method<&AdoConnection::Close>("Close"),
                                                 });
    return table;
}

// ---- ADODB.Recordset ----

void AdoRecordset::Open(Variant source, Variant activeConnection, std::optional<int32_t> cursorType,
                        std::optional<int32_t> lockType, std::optional<int32_t> options) {
    // Starts from the remembered connection and works on a local copy, so an error further down
    // leaves the member as it was.
    std::shared_ptr<AdoConnection> connection = connectionObject_;
    // Both a missing argument and an Empty value count as left out and keep the remembered
    // connection.
    if (!activeConnection.isMissing() && !activeConnection.isEmpty()) {
        // Refuses connection strings and other plain values before toObject is called.
        if (!activeConnection.isObject())
            throw DatabaseError(errors::InvalidArgument, "ADODB.Recordset",
                                "The active connection must be an ADODB.Connection object.");
        // The cast gives null for an object of another class, which then raises the same error as
        // a plain value.
        connection = std::dynamic_pointer_cast<AdoConnection>(activeConnection.toObject());
        if (!connection)
            throw DatabaseError(errors::InvalidArgument, "ADODB.Recordset",
                                "The active connection must be an ADODB.Connection object.");
    }
    // Arguments left out become -1, which the conversions turn into unspecified or unknown. All
    // conversions run before open is entered, so a bad number raises 3001 without touching the
    // record set. With no connection at all, a null pointer is passed on.
    recordset_->open(source.isMissing() ? std::string() : source.toString(),
                     connection ? connection->connection() : nullptr, cursorTypeOf(cursorType.value_or(-1)),
                     lockTypeOf(lockType.value_or(-1)), commandTypeOf(options.value_or(-1)));
    // Reached only when open did not throw, so a failed Open does not replace the remembered
    // connection.
    connectionObject_ = connection;
}

// Asks the record set first, because C++ callers can change its connection directly through
// recordset(). Once it has none, the remembered object is not reported either.
std::shared_ptr<AdoConnection> AdoRecordset::ActiveConnection() const {
    return recordset_->activeConnection() ? connectionObject_ : nullptr;
}

// The record set is changed first: if that throws, the remembered object still matches the earlier
// state. The move comes last because the line before it still reads the pointer. Null clears both.
void AdoRecordset::SetActiveConnection(std::shared_ptr<AdoConnection> connection) {
    recordset_->setActiveConnection(connection ? connection->connection() : nullptr);
    connectionObject_ = std::move(connection);
}

// Makes a new collection on each call. It shares the inner record set and does not refer to this
// object, so it stays usable after the caller lets this one go.
std::shared_ptr<automation::Dispatch> AdoRecordset::Fields() { return std::make_shared<AdoFields>(recordset_); }

// A count left out becomes -1, the ADO number for all the rows that remain.
Variant AdoRecordset::GetRows(std::optional<int32_t> rows) { return Variant(recordset_->getRows(rows.value_or(-1))); }

// The number is checked before the setter is called, so a refused value leaves the current setting
// alone. The two methods below work the same way.
void AdoRecordset::SetCursorLocation(int32_t location) { recordset_->setCursorLocation(cursorLocationOf(location)); }
void AdoRecordset::SetCursorType(int32_t type) { recordset_->setCursorType(cursorTypeOf(type)); }
void AdoRecordset::SetLockType(int32_t type) { recordset_->setLockType(lockTypeOf(type)); }

const MemberTable& AdoRecordset::memberTable() const {
    // Id 0 marks the default member in COM. Fields, the collection's Item and a field's Value all
    // carry it, which is the chain behind the short form rs("Name"). ActiveConnection has a setter
    // where the others have a letter, as it takes an object. EOF_ is published as EOF; the C++
    // name differs because EOF is a macro of the C library.
    static const MemberTable table("Recordset", {
                                                    getter<&AdoRecordset::Fields>("Fields", 0),
                                                    method<&AdoRecordset::Open>("Open"),
                                                    method<&AdoRecordset::Close>("Close"),
                                                    getter<&AdoRecordset::State>("State"),
                                                    getter<&AdoRecordset::ActiveConnection>("ActiveConnection"),
                                                    setter<&AdoRecordset::SetActiveConnection>("ActiveConnection"),
                                                    getter<&AdoRecordset::BOF>("BOF"),
                                                    getter<&AdoRecordset::EOF_>("EOF"),
                                                    method<&AdoRecordset::MoveNext>("MoveNext"),
                                                    getter<&AdoRecordset::EditMode>("EditMode"),
                                                    method<&AdoRecordset::GetRows>("GetRows"),
                                                    method<&AdoRecordset::Update>("Update"),
                                                    method<&AdoRecordset::CancelUpdate>("CancelUpdate"),
                                                    getter<&AdoRecordset::MaxRecords>("MaxRecords"),
                                                    letter<&AdoRecordset::SetMaxRecords>("MaxRecords"),
                                                    getter<&AdoRecordset::CacheSize>("CacheSize"),
                                                    letter<&AdoRecordset::SetCacheSize>("CacheSize"),
                                                    getter<&AdoRecordset::CursorLocation>("CursorLocation"),
                                                    letter<&AdoRecordset::SetCursorLocation>("CursorLocation"),
                                                    getter<&AdoRecordset::CursorType>("CursorType"),
                                                    letter<&AdoRecordset::SetCursorType>("CursorType"),
                                                    getter<&AdoRecordset::LockType>("LockType"),
                                                    letter<&AdoRecordset::SetLockType>("LockType"),
                                                });
    return table;
}

// ---- JRO.JetEngine ----

const MemberTable& AdoJetEngine::memberTable() const {
    // Only the compaction can be called by name; engine() is left to C++ callers.
    static const MemberTable table("JetEngine", {
                                                    method<&AdoJetEngine::CompactDatabase>("CompactDatabase"),
                                                });
    return table;
}

}  // namespace platform::database

// Stands outside the namespace, hence the full names. Callers create the objects by the ProgID in
// the first column, so changing that text breaks them. createObject gets no arguments here, so
// each class must keep a constructor that needs none.
OV_COMPONENT_CLASSES({"ADODB.Connection", nullptr, "Database connection",
                      &platform::automation::createObject<platform::database::AdoConnection>},
                     {"ADODB.Recordset", nullptr, "Database record set",
                      &platform::automation::createObject<platform::database::AdoRecordset>},
                     {"JRO.JetEngine", nullptr, "Database compaction",
                      &platform::automation::createObject<platform::database::AdoJetEngine>})
