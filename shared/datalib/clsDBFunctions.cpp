/*
 * Drives one ADODB connection, and the record sets opened on it, by calling their members by name.
 * The opening methods join a fixed prefix, the file name and an optional password into a
 * connection string, then judge success by the State of the connection. Record sets share that
 * connection, and their fields are reached through the Fields collection. Most methods catch what
 * is raised, pass it to the attached log and return False. While that log is not clear, new record
 * sets and the provider-specific opens are refused, so a caller clears it before going on.
 */
#include "shared/datalib/clsDBFunctions.h"

#include "platform/automation/ComError.h"
#include "platform/database/AdoObjects.h"
#include "shared/datalib/LogLink.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace ovdatlib {

using namespace platform::automation;

namespace {

constexpr int32_t kEventWarning = 48;
constexpr int32_t kObjectNotSet = 91;

// The fixed beginnings of the connection strings; the file name follows.
constexpr const char* kJet35ReadOnly =
    "Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;Mode=Read|Share Deny Read|Share Deny Write;"
    "Data Source=";
constexpr const char* kJet35ReadWrite = "Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;Data Source=";
constexpr const char* kJet40ReadOnly =
    "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Mode=Read|Share Deny Read|Share Deny Write;"
    "Data Source=";
constexpr const char* kJet40ReadWrite = "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=";
constexpr const char* kAdoJet35 = "Provider=Microsoft.Jet.OLEDB.3.51;Data Source=";
constexpr const char* kAdoJet40 = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";
constexpr const char* kAdoDataShape = "Data Provider=MSDataShape;Data Source=";
constexpr const char* kShapingPrefix = "Data ";
constexpr const char* kPasswordKey = ";Jet OLEDB:Database Password=";
constexpr const char* kCompactEngineType = ";Jet OLEDB:Engine Type=5";

// A number outside the three listed providers gives an empty prefix, so the connection string then
// begins with the file value and names no provider.
const char* adoPrefix(int32_t provider) {
    switch (provider) {
    case ADOProviderJet35: return kAdoJet35;
    case ADOProviderJet40: return kAdoJet40;
    case ADOProviderDataShaping: return kAdoDataShape;
    default: return "";
    }
}

// A value placed in a connection string stays one value: one that holds a separator, a quote
// or outer blanks is quoted (an inner double quote doubled), so a file name or password can
// never add keys of its own. Ordinary values are written as they are.
std::string connectionValue(const std::string& value) {
    // The file name my;data.mdb comes out in double quotes, while data.mdb is returned unchanged.
    // The empty test stands before front() and back(), which must not be called on an empty
    // string.
    const bool plain = value.find_first_of(";\"'") == std::string::npos &&
                       (value.empty() || (value.front() != ' ' && value.back() != ' '));
    if (plain) return value;
    std::string quoted = "\"";
    for (char c : value) {
        quoted += c;
        // The second quote marks the first as part of the value: a"b becomes "a""b", so the value
        // does not end in the middle.
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

// A missing password and an empty one are treated alike: the text is returned without a password
// key.
std::string withPassword(std::string text, const std::optional<std::string>& password) {
    if (password && !password->empty()) text += kPasswordKey + connectionValue(*password);
    return text;
}

// Turns a null object into an exception before it is dereferenced. The helpers below all go
// through here, so a missing connection or record set reaches the catch blocks as an ordinary
// error with number 91.
Dispatch& required(const std::shared_ptr<Dispatch>& object) {
    if (!object) throw ComError(kObjectNotSet, "", "Object variable or With block variable not set");
    return *object;
}

Variant get(const std::shared_ptr<Dispatch>& object, std::string_view name) {
    return required(object).invoke(name, CallKind::PropertyGet);
}

// Assigns a plain value. An object reference needs PropertySet instead, as OpenRecordSet uses for
// ActiveConnection.
void let(const std::shared_ptr<Dispatch>& object, std::string_view name, Variant value) {
    required(object).invoke(name, CallKind::PropertyLet, {Arg(std::move(value))});
}

Variant call(const std::shared_ptr<Dispatch>& object, std::string_view name, std::initializer_list<Arg> args = {}) {
    return required(object).invoke(name, CallKind::Method, args);
}

// State is a set of bits: 0 is closed, and open, connecting, executing and fetching are 1, 2, 4
// and 8. The tests for a value above 0 therefore accept every state but closed, for example 5 for
// open and executing.
int32_t stateOf(const std::shared_ptr<Dispatch>& object) { return get(object, "State").toLong(); }

// The field object of a record set by name (Fields.Item).
std::shared_ptr<Dispatch> fieldOf(const std::shared_ptr<Dispatch>& recordset, const std::string& name) {
    // An error raised by this lookup travels up to OpenField or SaveField, which add the field
    // name to the logged event.
    auto fields = get(recordset, "Fields").toObject();
    return required(fields).invoke("Item", CallKind::PropertyGet, {Arg(name)}).toObject();
}

std::string withoutTrailingBlanks(std::string text) {
    // For "ab  " the last other character is at index 1, so the text is cut from index 2. A text
    // of blanks only has no such character and becomes empty. Tabs are kept, since only the space
    // is searched for.
    const auto end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

}  // namespace

clsDBFunctions::clsDBFunctions() : connection_(ovutillib::OVUtilCreateObject("ADODB.Connection")) {}

// Releases the references without calling Close. A caller that took the pointer from ADOConnection
// still shares ownership of the connection object.
clsDBFunctions::~clsDBFunctions() {
    eventLog_.reset();
    connection_.reset();
}

// Having no log counts as clear, so an instance without one is not refused by the opening methods.
bool clsDBFunctions::logIsClear() const { return !eventLog_ || eventLog_->bClear(); }

// Without a log the failure is dropped, and the caller learns of it only through the False result.
void clsDBFunctions::LogDBEvent(const ErrInfo& err, const std::string& source, const std::string& description) const {
    if (!eventLog_) return;
    try {
        eventLog_->AddEvent(err, source, description, kEventWarning);
    } catch (...) {
        // No error leaves the methods, not even one of the log.
    }
}

// CloseConnection lets go of the object, so opening again needs a new one. OpenConnection and
// OVOpenConnectionADO call this; the two provider-specific methods do not and work on the
// connection that is there.
void clsDBFunctions::ensureConnection() {
    if (!connection_) connection_ = ovutillib::OVUtilCreateObject("ADODB.Connection");
}

// Common path of OpenConnection35 and OpenConnection40. The source argument serves only as the
// origin named in the log. A null connection raises inside the try block and so ends as a logged
// event and False.
bool clsDBFunctions::openWithPrefix(const std::string& source, const std::string& prefix, const std::string& sFile,
                                    bool bUseShaping, const std::optional<std::string>& sPassword) {
    if (!logIsClear()) return false;
    try {
        std::string text = withPassword(prefix + connectionValue(sFile), sPassword);
        // The prefix starts with "Provider=", so adding "Data " in front turns that key into "Data
        // Provider=". The Jet provider is then named as the data source beneath the shaping
        // provider, which OpenConnection sets on the connection itself.
        if (bUseShaping) text = kShapingPrefix + text;
        call(connection_, "Open", {Arg(text)});
        return stateOf(connection_) > 0;
    } catch (...) {
        LogDBEvent(currentError(), source);
    }
    return false;
}

bool clsDBFunctions::OpenConnection35(const std::string& sFile, bool bReadOnly, std::optional<bool> bUseShaping,
                                      std::optional<std::string> sPassword) {
    // bReadOnly only selects the prefix; the read-only one differs by its Mode key.
    return openWithPrefix("OVDataLibrary.OpenConnection35", bReadOnly ? kJet35ReadOnly : kJet35ReadWrite, sFile,
                          bUseShaping.value_or(false), sPassword);
}

bool clsDBFunctions::OpenConnection40(const std::string& sFile, bool bReadOnly, std::optional<bool> bUseShaping,
                                      std::optional<std::string> sPassword) {
    return openWithPrefix("OVDataLibrary.OpenConnection40", bReadOnly ? kJet40ReadOnly : kJet40ReadWrite, sFile,
                          bUseShaping.value_or(false), sPassword);
}

bool clsDBFunctions::OpenConnection(const std::string& sFile, bool bReadOnly, std::optional<bool> bOnlyUse40,
                                    std::optional<bool> bClientSideCursor, std::optional<bool> bUseShaping,
                                    std::optional<std::string> sPassword) {
    try {
        ensureConnection();
        const bool shaping = bUseShaping.value_or(false);
        // ADO accepts a new Provider only while the connection is closed, so this has to come
        // before the open calls below.
        if (shaping) let(connection_, "Provider", Variant("MSDataShape"));
        // Record sets opened on the connection take over this cursor location, and OpenRecordSet
        // later reads it back to decide whether to set a cache size.
        let(connection_, "CursorLocation", Variant(bClientSideCursor.value_or(false) ? ADOUseClient : ADOUseServer));
        if (bOnlyUse40.value_or(false)) return OpenConnection40(sFile, bReadOnly, shaping, sPassword);
        // A failure here is logged, and openWithPrefix refuses to work while the log is not clear.
        // Without the clearing step that follows, the second provider would not be tried at all.
        if (OpenConnection35(sFile, bReadOnly, false, sPassword)) return true;
        // A failed or skipped 3.51 attempt never blocks the 4.0 attempt.
        if (eventLog_) eventLog_->bClear(true);
        return OpenConnection40(sFile, bReadOnly, false, sPassword);
    } catch (...) {
        LogDBEvent(currentError(), "OVDataLibrary.OpenConnection");
    }
    return false;
}

// Unlike the other opening methods, this one does not ask whether the log is clear. Left-out
// arguments mean Jet 4.0, a server-side cursor and mode 17, which is read (1) combined with deny
// none (16).
bool clsDBFunctions::OVOpenConnectionADO(const std::string& as_File, std::optional<int32_t> ai_CursorLocation,
                                         std::optional<int32_t> ai_Mode, std::optional<int32_t> ai_Provider,
                                         std::optional<std::string> as_Password) {
    try {
        ensureConnection();
        // Mode can be changed only on a closed connection, so it is set before Open.
        let(connection_, "Mode", Variant(ai_Mode.value_or(ADOConnModeRead | ADOConnModeShareDenyNone)));
        let(connection_, "CursorLocation", Variant(ai_CursorLocation.value_or(ADOUseServer)));
        const std::string text =
            withPassword(adoPrefix(ai_Provider.value_or(ADOProviderJet40)) + connectionValue(as_File), as_Password);
        call(connection_, "Open", {Arg(text)});
        return stateOf(connection_) > 0;
    } catch (...) {
        LogDBEvent(currentError(), "clsDBFunctions.OVOpenConnectionADO");
    }
    return false;
}

// Returns True as well when there is no connection. The pointer is reset only after Close has
// returned, so an error in Close leaves the connection object in place for another try.
bool clsDBFunctions::CloseConnection() {
    try {
        if (connection_) {
            if (stateOf(connection_) > 0) call(connection_, "Close");
            connection_.reset();
        }
        return true;
    } catch (...) {
        LogDBEvent(currentError(), "OVDataLibrary.CloseConnection35");
    }
    return false;
}

bool clsDBFunctions::OpenRecordSet(DispatchPtr& ao_RS, const std::string& sRecordSetString, int32_t iCursor,
                                   int32_t iLock, std::optional<int32_t> iCommandType,
                                   std::optional<int16_t> iCacheSize, std::optional<bool> bDisconnected) {
    if (!logIsClear() || !connection_) return false;
    try {
        if (!ao_RS) ao_RS = ovutillib::OVUtilCreateObject("ADODB.Recordset");
        // The connection is passed as an object, not as a string, so the record set runs on the
        // shared connection instead of opening its own. The default command type leaves it to ADO
        // to find out whether the text is a query or a table name.
        call(ao_RS, "Open",
             {Arg(sRecordSetString), Arg(Variant(connection_)), Arg(iCursor), Arg(iLock),
              Arg(iCommandType.value_or(ADOCommandUnknown))});
        if (stateOf(ao_RS) > 0) {
            if (get(ao_RS, "CursorLocation").toLong() == ADOUseClient) {
                // ADO needs a cache of at least one row, so 0 or -5 becomes 1; a left-out size
                // gives 50.
                const int32_t cache = iCacheSize.value_or(50);
                let(ao_RS, "CacheSize", Variant(cache > 0 ? cache : 1));
            }
            // Detaching has to follow Open, which needs the connection to fetch the rows. A null
            // object is assigned to ActiveConnection, and the rows stay usable only with a
            // client-side cursor.
            if (bDisconnected.value_or(false))
                required(ao_RS).invoke("ActiveConnection", CallKind::PropertySet,
                                       {Arg(Variant(std::shared_ptr<Dispatch>()))});
            return true;
        }
    } catch (...) {
        LogDBEvent(currentError(), "OVDataLibrary.OpenRecordSet");
    }
    return false;
}

// Nothing is caught here, so a null record set or connection raises error 91 to the caller. ADO
// allows MaxRecords to change only while the record set is closed, so create the record set, call
// this, and then pass it to OpenRecordSet.
void clsDBFunctions::BoundReads(const DispatchPtr& ao_RS, int32_t iMaxRecords, int32_t iSeconds) {
    let(ao_RS, "MaxRecords", Variant(iMaxRecords));
    let(connection_, "CommandTimeout", Variant(iSeconds));
}

bool clsDBFunctions::HoldsTable(const std::string& sTable, const std::vector<std::string>& columns) const {
    // The schema question goes to the concrete connection class and not through a member name. If
    // there is no connection, or it is of another class, the cast gives null and the answer is
    // False.
    const auto ado = std::dynamic_pointer_cast<platform::database::AdoConnection>(connection_);
    return ado && ado->connection()->holdsTable(sTable, columns);
}

bool clsDBFunctions::CloseRecordSet(DispatchPtr& ao_RS, std::optional<bool> bUpdate) {
    try {
        // A null record set gives False, while one that is already closed gives True.
        if (!ao_RS) return false;
        if (stateOf(ao_RS) == ADOStateClosed) return true;
        if (bUpdate.value_or(true)) {
            // The order matters: before the first or after the last row there is no current row to
            // save, so EditMode is read only when both tests are false. Update then runs only for
            // an edit that is pending.
            if (!get(ao_RS, "BOF").toBoolean() && !get(ao_RS, "EOF").toBoolean() && get(ao_RS, "EditMode").toLong() > 0)
                call(ao_RS, "Update");
        } else {
            call(ao_RS, "CancelUpdate");
        }
        call(ao_RS, "Close");
        return stateOf(ao_RS) == ADOStateClosed;
    } catch (...) {
        LogDBEvent(currentError(), "OVDataLibrary.CloseRecordSet");
    }
    return false;
}

// NewData is replaced only after the field has been read, so it keeps its old value when the
// lookup fails.
bool clsDBFunctions::OpenField(DispatchPtr& ao_RS, const std::string& FieldName, Variant& NewData,
                               std::optional<bool> bStripLag) {
    try {
        if (!ao_RS || stateOf(ao_RS) == ADOStateClosed) return false;
        NewData = get(fieldOf(ao_RS, FieldName), "Value");
        // Only text is stripped; a Null or a number is passed on as read.
        if (NewData.isString() && bStripLag.value_or(false)) NewData = Variant(withoutTrailingBlanks(NewData.text()));
        return true;
    } catch (...) {
        LogDBEvent(currentError(), "OVDataLibrary.OpenField", "Error opening field: " + FieldName);
    }
    return false;
}

bool clsDBFunctions::SaveField(DispatchPtr& ao_RS, const std::string& FieldName, Variant& NewData) {
    try {
        if (!ao_RS || stateOf(ao_RS) == ADOStateClosed) return false;
        let(fieldOf(ao_RS, FieldName), "Value", NewData);
        // Each call writes its change at once, so saving three fields of a row makes three
        // updates.
        call(ao_RS, "Update");
        return true;
    } catch (...) {
        LogDBEvent(currentError(), "OVDataLibrary.SaveField", "Error saving to field: " + FieldName);
    }
    return false;
}

bool clsDBFunctions::CompactDatabase(const std::string& SourceFile, const std::string& DestFile) {
    // The result is True once the engine has compacted the file; a connection that then fails
    // to reopen is logged and stays closed, and the result stays True.
    bool compacted = false;
    try {
        const auto engine = ovutillib::OVUtilCreateObject("JRO.JetEngine");
        const ovutillib::clsOVFileLibrary files;
        // The comparison must come before the deletion below: with equal names, deleting the
        // destination would delete the source. It compares the texts exactly as given.
        if (SourceFile == DestFile || !files.FileExists(SourceFile)) return false;
        // The engine does not write over an existing file, so an old destination has to go first.
        // If it cannot be deleted, nothing has been closed or compacted yet.
        if (files.FileExists(DestFile) && !files.OVDeleteFile(DestFile, false, false, 0)) return false;
        bool closed = false;
        // An open connection could hold the file and keep the engine from getting the exclusive
        // access it needs. The flag records that there is something to reopen.
        if (connection_ && stateOf(connection_) > 0) {
            call(connection_, "Close");
            closed = true;
        }
        call(engine, "CompactDatabase",
             {Arg(std::string(kAdoJet40) + connectionValue(SourceFile)),
              Arg(std::string(kAdoJet40) + connectionValue(DestFile) + kCompactEngineType)});
        compacted = true;
        // Open without arguments relies on the connection settings the object kept from its
        // earlier opening.
        if (closed) call(connection_, "Open");
    } catch (...) {
        LogDBEvent(currentError(), "OVDataLibrary.CompactDatabase");
    }
    return compacted;
}

bool clsDBFunctions::ConnectionIsOpen() const { return connection_ && stateOf(connection_) > 0; }

// The table is built on the first call and shared by all instances. BoundReads and HoldsTable are
// not listed, so callers that go by member name cannot reach them. clsEventLog is listed twice,
// once for reading and once for assigning.
const MemberTable& clsDBFunctions::memberTable() const {
    static const MemberTable table("clsDBFunctions",
                                   {
                                       getter<&clsDBFunctions::clsEventLog>("clsEventLog"),
                                       setter<&clsDBFunctions::setClsEventLog>("clsEventLog"),
                                       method<&clsDBFunctions::OpenConnection>("OpenConnection"),
                                       method<&clsDBFunctions::OpenConnection35>("OpenConnection35"),
                                       method<&clsDBFunctions::OpenConnection40>("OpenConnection40"),
                                       method<&clsDBFunctions::CloseConnection>("CloseConnection"),
                                       method<&clsDBFunctions::OpenRecordSet>("OpenRecordSet"),
                                       method<&clsDBFunctions::CloseRecordSet>("CloseRecordSet"),
                                       method<&clsDBFunctions::OpenField>("OpenField"),
                                       method<&clsDBFunctions::SaveField>("SaveField"),
                                       method<&clsDBFunctions::CompactDatabase>("CompactDatabase"),
                                       getter<&clsDBFunctions::ConnectionIsOpen>("ConnectionIsOpen"),
                                       getter<&clsDBFunctions::ADOConnection>("ADOConnection"),
                                       method<&clsDBFunctions::OVOpenConnectionADO>("OVOpenConnectionADO"),
                                   });
    return table;
}

}  // namespace ovdatlib
