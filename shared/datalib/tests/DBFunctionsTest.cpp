// The database services against a station list built from SQL: the usual sequence, the
// refusals of a log that is not clear, the Jet 3.51 fallback, fields and compaction.
#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "shared/datalib/clsDBFunctions.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "platform/database/tests/TestDatabase.h"

using namespace datalib_test;
using namespace ovdatlib;

namespace {

using dbtest::makeDatabase;

// Reads a property by its name at run time, as a script client would. The compiler checks neither
// the name nor the type, so the caller converts the Variant itself.
Variant get(const std::shared_ptr<Dispatch>& object, std::string_view name) {
    return object->invoke(name, CallKind::PropertyGet);
}

// Gives each test its own database file, built anew from wstation.sql, and a database object that
// reports to the fixture's log. Several services look at that log before they act, so an event
// left by one step can change the result of a later one unless the test resets it with
// bClear(true).
class DBFunctionsTest : public DataLibTest {
protected:
    void SetUp() override {
        DataLibTest::SetUp();
        folder = testFolder();
        stations = (folder / "wstation.mdb").string();
        makeDatabase(stations, readText(fixture("wstation.sql")));
        db = std::make_shared<clsDBFunctions>();
        db->setClsEventLog(log);
    }

    // The station ids of a record set, read to its end.
    std::vector<std::string> stationIds(std::shared_ptr<Dispatch>& rs) {
        // Reading uses the record set up: it stands at EOF afterwards, so a second call on the
        // same one returns an empty list.
        std::vector<std::string> ids;
        while (!get(rs, "EOF").toBoolean()) {
            Variant id;
            EXPECT_TRUE(db->OpenField(rs, "StationID", id));
            ids.push_back(id.toString());
            rs->invoke("MoveNext", CallKind::Method);
        }
        return ids;
    }

    fs::path folder;
    std::string stations;
    std::shared_ptr<clsDBFunctions> db;
};

}  // namespace

TEST_F(DBFunctionsTest, TheStationListSequence) {
    log->bClear(true);
    // The mode is 1 | 16 = 17, the same value that the recorded "ADO defaults" case further down
    // shows when no mode is passed.
    ASSERT_TRUE(db->OVOpenConnectionADO(stations, ADOUseServer, ADOConnModeRead | ADOConnModeShareDenyNone,
                                        ADOProviderJet40, "a password, accepted and not needed"));
    EXPECT_TRUE(db->ConnectionIsOpen());
    std::shared_ptr<Dispatch> rs;
    // The last argument is the cache size. The cursor here is on the server side, and the test
    // makes no claim about the resulting CacheSize.
    ASSERT_TRUE(
        db->OpenRecordSet(rs, "qry_WeatherStations", ADOCursorForwardOnly, ADOLockReadOnly, ADOCommandStoredProc, 50));
    EXPECT_EQ(stationIds(rs), (std::vector<std::string>{"00101", "00102", "00103"}));
    // stationIds has left the record set at EOF, so asking for an update here closes it without an
    // Update call; CloseRecordSetUpdatesOnlyAnEditOnARow shows that rule.
    EXPECT_TRUE(db->CloseRecordSet(rs, true));
    EXPECT_TRUE(db->CloseConnection());
    EXPECT_FALSE(db->ConnectionIsOpen());
    EXPECT_TRUE(log->bClear());
    EXPECT_TRUE(eventsOf(*log).empty());
}

TEST_F(DBFunctionsTest, AnEventSinceBClearRefusesRecordSetsSilently) {
    ASSERT_TRUE(db->OVOpenConnectionADO(stations));  // does not consult bClear
    // Any event is enough to make the log read as not clear, even one from a source that has
    // nothing to do with the database.
    log->AddEvent(std::nullopt, "Elsewhere");
    // The record set is created beforehand so that its State can be read after the refusal. With
    // an empty pointer there would be nothing to show that it was not opened.
    std::shared_ptr<Dispatch> rs = ovutillib::OVUtilCreateObject("ADODB.Recordset");
    EXPECT_FALSE(db->OpenRecordSet(rs, "qry_WeatherStations", ADOCursorForwardOnly, ADOLockReadOnly, 4));
    EXPECT_EQ(get(rs, "State").toLong(), ADOStateClosed);
    EXPECT_FALSE(db->OpenConnection35(stations, true));
    EXPECT_FALSE(db->OpenConnection40(stations, true));
    // The one event is "Elsewhere", added by the test itself. All three refusals report only
    // through their False result.
    EXPECT_EQ(eventsOf(*log).size(), 1u);  // nothing new logged
}

TEST_F(DBFunctionsTest, OpenConnectionFallsBackToJet40) {
    // A clear log: the 3.51 provider refuses the file (one event), 4.0 opens it, and the log
    // reads clear again.
    ASSERT_TRUE(db->OpenConnection(stations, true));
    // The flag and the list are separate: the refused 3.51 attempt stays in the list as an event,
    // although bClear reads True once 4.0 has opened the file.
    EXPECT_EQ(sourcesOf(eventsOf(*log)), std::vector<std::string>{"OVDataLibrary.OpenConnection35"});
    EXPECT_TRUE(log->bClear());
    EXPECT_TRUE(db->ConnectionIsOpen());
    std::shared_ptr<Dispatch> rs;
    EXPECT_TRUE(db->OpenRecordSet(rs, "qry_WeatherStations", ADOCursorForwardOnly, ADOLockReadOnly, 4));
}

TEST_F(DBFunctionsTest, AnEarlierEventSkipsTheJet35AttemptSilently) {
    log->AddEvent(std::nullopt, "Unrelated");
    ASSERT_TRUE(db->OpenConnection(stations, false, std::nullopt, std::nullopt, true /* shaping */));
    EXPECT_EQ(sourcesOf(eventsOf(*log)), std::vector<std::string>{"Unrelated"});
    EXPECT_TRUE(log->bClear());
}

TEST_F(DBFunctionsTest, OnlyJet40AndAClientCursorSetCacheSize) {
    // The arguments after the path are read-only, only Jet 4.0, and client cursor. With the third
    // one True the 3.51 provider is not tried, which is why the list stays empty.
    ASSERT_TRUE(db->OpenConnection(stations, true, true, true));
    EXPECT_TRUE(eventsOf(*log).empty());  // no 3.51 attempt
    // A cache size below 1 becomes 1, so 0 and -5 both give 1, while 12 is passed on as it is.
    for (auto [asked, expected] : {std::pair<int16_t, int32_t>{0, 1}, {-5, 1}, {12, 12}}) {
        std::shared_ptr<Dispatch> rs;
        // The final True disconnects the record set after it is opened. The rows must then already
        // be on the client, which is why the connection was opened with a client cursor.
        ASSERT_TRUE(db->OpenRecordSet(rs, "qry_WeatherStations", ADOCursorStatic, ADOLockReadOnly, 4, asked, true));
        EXPECT_EQ(get(rs, "CacheSize").toLong(), expected) << asked;
        EXPECT_FALSE(get(rs, "ActiveConnection").toObject());  // disconnected
        EXPECT_EQ(stationIds(rs).size(), 3u);                  // and still readable
        EXPECT_TRUE(db->CloseRecordSet(rs));
    }
}

TEST_F(DBFunctionsTest, FieldsStripBlanksKeepNullAndSave) {
    ASSERT_TRUE(db->OVOpenConnectionADO(stations, ADOUseServer, ADOConnModeReadWrite));
    std::shared_ptr<Dispatch> rs;
    // The order by StationKey fixes which row each check meets: the first has a name with trailing
    // blanks, the second a Null State. Keyset cursor and optimistic lock are needed for the
    // SaveField below.
    ASSERT_TRUE(db->OpenRecordSet(rs, "SELECT StationKey, StationName, State FROM tblStations ORDER BY StationKey",
                                  ADOCursorKeyset, ADOLockOptimistic, ADOCommandText));
    Variant value;
    EXPECT_TRUE(db->OpenField(rs, "StationName", value));
    // Without the fourth argument the value comes back as stored, with its three trailing blanks;
    // with True they are cut off.
    EXPECT_EQ(value.toString(), "SAMPLE NORTH   ");
    EXPECT_TRUE(db->OpenField(rs, "StationName", value, true));
    EXPECT_EQ(value.toString(), "SAMPLE NORTH");
    rs->invoke("MoveNext", CallKind::Method);
    EXPECT_TRUE(db->OpenField(rs, "State", value, true));
    // Stripping must not turn Null into an empty string, since callers could then no longer tell a
    // missing value from a blank one.
    EXPECT_TRUE(value.isNull());

    Variant renamed("SAMPLE SOUTH 2");
    EXPECT_TRUE(db->SaveField(rs, "StationName", renamed));
    EXPECT_FALSE(db->OpenField(rs, "NoSuchField", value));
    // Closing with False cancels an edit that is still pending. The new name is nevertheless read
    // back below, so SaveField must have stored it before this line.
    EXPECT_TRUE(db->CloseRecordSet(rs, false));

    rs.reset();
    EXPECT_FALSE(db->OpenRecordSet(rs, "tblStations", 0, 1, 2));  // the field's event refuses it
    // This resets only the flag. The NoSuchField event stays in the list and is counted with the
    // later one at the end of the test.
    log->bClear(true);
    ASSERT_TRUE(db->OpenRecordSet(rs, "SELECT StationName FROM tblStations WHERE StationKey = 2", ADOCursorForwardOnly,
                                  ADOLockReadOnly, ADOCommandText));
    EXPECT_TRUE(db->OpenField(rs, "StationName", value));
    EXPECT_EQ(value.toString(), "SAMPLE SOUTH 2");
    Variant refused("x");
    EXPECT_FALSE(db->SaveField(rs, "StationName", refused));  // a read-only record set
    const auto events = eventsOf(*log);
    // Two events, not three: the refused opening of tblStations added none. The list is read
    // before the calls on the empty pointer below, so these do not enter into the count.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].source, "OVDataLibrary.OpenField");
    EXPECT_EQ(events[0].description, "Error opening field: NoSuchField");
    EXPECT_EQ(events[1].source, "OVDataLibrary.SaveField");
    EXPECT_EQ(events[1].description, "Error saving to field: StationName");

    // An empty record set pointer gives False from both methods instead of raising an error.
    std::shared_ptr<Dispatch> none;
    EXPECT_FALSE(db->OpenField(none, "StationName", value));
    EXPECT_FALSE(db->CloseRecordSet(none));
}

// CloseRecordSet against a record set that records its calls.
class FakeRecordset : public Dispatch {
public:
    // 1 is the ADO value for an open object and 0 for a closed one. CloseRecordSet asks for it
    // first: with 0 it makes no further calls.
    int32_t state = 1;
    bool bof = false, eof = false;
    // 1 means an edit in progress and 0 none, as in ADO.
    int32_t editMode = 1;
    std::vector<std::string> calls;
    int32_t State() const { return state; }
    bool BOF() const { return bof; }
    // The trailing underscore keeps the method clear of the C library's EOF macro. Callers see the
    // plain name "EOF" from the member table.
    bool EOF_() const { return eof; }
    int32_t EditMode() const { return editMode; }
    void Update() { calls.push_back("Update"); }
    void CancelUpdate() { calls.push_back("CancelUpdate"); }
    void Close() {
        calls.push_back("Close");
        state = 0;
    }
    // CloseRecordSet reaches the object only through these names. If it comes to use another
    // member of the record set, that member has to be entered here too.
    const MemberTable& memberTable() const override {
        static const MemberTable t("Recordset", {
                                                    getter<&FakeRecordset::State>("State"),
                                                    getter<&FakeRecordset::BOF>("BOF"),
                                                    getter<&FakeRecordset::EOF_>("EOF"),
                                                    getter<&FakeRecordset::EditMode>("EditMode"),
                                                    method<&FakeRecordset::Update>("Update"),
                                                    method<&FakeRecordset::CancelUpdate>("CancelUpdate"),
                                                    method<&FakeRecordset::Close>("Close"),
                                                });
        return t;
    }
};

// Update is called only when it was asked for, an edit is in progress and the record set stands on
// a row, that is, neither at BOF nor at EOF. When no update is wanted, a pending edit is cancelled
// first. Close comes last in each case, and a record set that is closed already counts as success.
TEST_F(DBFunctionsTest, CloseRecordSetUpdatesOnlyAnEditOnARow) {
    struct Case {
        bool bof, eof;
        int32_t editMode;
        bool update;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {false, false, 1, true, {"Update", "Close"}},
        {false, true, 1, true, {"Close"}},  // at EOF: no Update
        {true, false, 1, true, {"Close"}},
        {false, false, 0, true, {"Close"}},
        {false, false, 1, false, {"CancelUpdate", "Close"}},
    };
    for (const Case& c : cases) {
        auto fake = std::make_shared<FakeRecordset>();
        fake->bof = c.bof;
        fake->eof = c.eof;
        fake->editMode = c.editMode;
        // The test keeps its own typed pointer, so the recorded calls can be read whatever the
        // close does to rs.
        std::shared_ptr<Dispatch> rs = fake;
        EXPECT_TRUE(db->CloseRecordSet(rs, c.update));
        EXPECT_EQ(fake->calls, c.calls);
    }
    auto closed = std::make_shared<FakeRecordset>();
    closed->state = 0;
    std::shared_ptr<Dispatch> rs = closed;
    EXPECT_TRUE(db->CloseRecordSet(rs));
    EXPECT_TRUE(closed->calls.empty());
}

TEST_F(DBFunctionsTest, CompactionReplacesTheDestinationAndReopensTheConnection) {
    ASSERT_TRUE(db->OVOpenConnectionADO(stations));
    // The destination exists already and holds plain text, so opening it as a database below works
    // only if it was really replaced.
    const std::string dest = (folder / "compact.mdb").string();
    { std::ofstream(dest) << "an old file"; }
    ASSERT_TRUE(db->CompactDatabase(stations, dest));
    // The connection was open on the source before the compaction. It has to be open again
    // afterwards and usable for the query below without another call to open it.
    EXPECT_TRUE(db->ConnectionIsOpen());
    std::shared_ptr<Dispatch> rs;
    EXPECT_TRUE(db->OpenRecordSet(rs, "qry_WeatherStations", ADOCursorForwardOnly, ADOLockReadOnly, 4));

    // A second object opens the copy, because db is still connected to the source and would not
    // show what the new file holds.
    clsDBFunctions copy;
    copy.setClsEventLog(log);
    ASSERT_TRUE(copy.OVOpenConnectionADO(dest));
    std::shared_ptr<Dispatch> copied;
    ASSERT_TRUE(copy.OpenRecordSet(copied, "qry_WeatherStations", ADOCursorForwardOnly, ADOLockReadOnly, 4));
    Variant name;
    EXPECT_TRUE(copy.OpenField(copied, "StationName", name));
    // The trailing blanks survive the compaction, so the copy holds the stored value unchanged.
    EXPECT_EQ(name.toString(), "SAMPLE NORTH   ");
    EXPECT_TRUE(eventsOf(*log).empty());
}

TEST_F(DBFunctionsTest, CompactionRefusals) {
    // Source and destination must differ, because the destination is replaced and the source would
    // be lost with it.
    EXPECT_FALSE(db->CompactDatabase(stations, stations));
    EXPECT_FALSE(db->CompactDatabase((folder / "missing.mdb").string(), (folder / "out.mdb").string()));
    EXPECT_TRUE(eventsOf(*log).empty());  // both refused without an event

    // On POSIX systems deleting a file needs write permission on its folder, not on the file. The
    // file mode alone would therefore not keep a destination from being removed, and the check on
    // its content shows that it was left alone.
    const fs::path readOnly = folder / "readonly.mdb";
    { std::ofstream(readOnly) << "keep me"; }
    ::chmod(readOnly.c_str(), 0444);
    EXPECT_FALSE(db->CompactDatabase(stations, readOnly.string()));
    EXPECT_EQ(readText(readOnly), "keep me");
    ::chmod(readOnly.c_str(), 0644);

    // A source that is no database fails in the engine: logged, and a connection that was
    // closed for it stays closed.
    ASSERT_TRUE(db->OVOpenConnectionADO(stations));
    const fs::path notDb = folder / "text.mdb";
    { std::ofstream(notDb) << "not a database"; }
    EXPECT_FALSE(db->CompactDatabase(notDb.string(), (folder / "out.mdb").string()));
    // The single entry also shows that the read-only destination above was refused without an
    // event.
    EXPECT_EQ(sourcesOf(eventsOf(*log)), std::vector<std::string>{"OVDataLibrary.CompactDatabase"});
    EXPECT_FALSE(db->ConnectionIsOpen());
    // A failed compaction leaves no partial destination behind.
    EXPECT_FALSE(fs::exists(folder / "out.mdb"));
}

TEST_F(DBFunctionsTest, ConnectionFailuresAreLogged) {
    EXPECT_FALSE(db->OVOpenConnectionADO(stations, ADOUseServer, 17, 4));  // the bare file name
    EXPECT_FALSE(db->OVOpenConnectionADO((folder / "missing.mdb").string()));
    // Closing succeeds even though neither attempt opened anything.
    EXPECT_TRUE(db->CloseConnection());
    EXPECT_FALSE(db->OpenConnection40(stations, true));  // refused silently: the log is not clear
    log->bClear(true);
    EXPECT_FALSE(db->OpenConnection40(stations, true));  // no connection object after closing
    std::shared_ptr<Dispatch> rs;
    EXPECT_FALSE(db->OpenRecordSet(rs, "qry_WeatherStations", 0, 1, 4));  // refused: no connection
    // Five calls fail but only three leave an event: both ADO attempts, and OpenConnection40 once
    // the log is clear again. The refusal for a log that is not clear and the one for a missing
    // connection stay silent. The source prefix differs between the methods, so the names must be
    // matched exactly.
    EXPECT_EQ(sourcesOf(eventsOf(*log)),
              (std::vector<std::string>{"clsDBFunctions.OVOpenConnectionADO", "clsDBFunctions.OVOpenConnectionADO",
                                        "OVDataLibrary.OpenConnection40"}));
    // OpenConnection makes a new connection object.
    log->bClear(true);
    EXPECT_TRUE(db->OpenConnection(stations, true, true));
}

TEST_F(DBFunctionsTest, FileNamesAndPasswordsStayValues) {
    // A file name with a separator and a password that tries to name another file.
    const fs::path odd = folder / "odd;name.mdb";
    fs::copy_file(stations, odd);
    // Were the separators to split the values, the path would end at "odd" and the password would
    // bring in a second Data Source naming a missing file. The open succeeds only if both are
    // passed as single values.
    ASSERT_TRUE(db->OVOpenConnectionADO(odd.string(), ADOUseServer, 17, ADOProviderJet40,
                                        "pw;Data Source=" + (folder / "missing.mdb").string()));
    std::shared_ptr<Dispatch> rs;
    ASSERT_TRUE(db->OpenRecordSet(rs, "qry_WeatherStations", 0, 1, 4));
    EXPECT_EQ(stationIds(rs).size(), 3u);
}

TEST_F(DBFunctionsTest, WithoutALogFailuresAreSilent) {
    clsDBFunctions quiet;
    EXPECT_FALSE(quiet.OVOpenConnectionADO((folder / "missing.mdb").string()));
    // The failed attempt before does not block this one: without a log there is no flag to carry
    // the failure over.
    EXPECT_TRUE(quiet.OVOpenConnectionADO(stations));
    std::shared_ptr<Dispatch> rs;
    EXPECT_TRUE(quiet.OpenRecordSet(rs, "qry_WeatherStations", 0, 1, 4));  // no log: clear
}

// A connection and a compaction engine that record what the database class asks of them, so
// that the exact connection strings and the order of the settings show.
class RecordingConnection : public Dispatch {
public:
    // Static because the object factory creates the connections and the test holds no pointer to
    // them. The setters, Open and Close write through it without a check, so it must point to a
    // list before a connection is used.
    static inline std::vector<std::string>* calls = nullptr;
    // Makes Open fail for a connection string that names the 3.51 provider, which forces
    // OpenConnection into its fallback.
    static inline bool refuseJet35 = false;
    // Makes Open fail only when it is called without a connection string, which is how
    // CompactDatabase reopens the connection. Ordinary opens carry a string and still succeed.
    static inline bool refuseReopen = false;
    int32_t state = 0;

    void setMode(int32_t v) { calls->push_back("Mode=" + std::to_string(v)); }
    void setCursorLocation(int32_t v) { calls->push_back("CursorLocation=" + std::to_string(v)); }
    void setProvider(std::string v) { calls->push_back("Provider=" + v); }
    int32_t State() const { return state; }
    void Open(std::optional<std::string> text) {
        // Recorded before the checks that may throw, so a refused attempt appears in the list too.
        // A missing string and an empty one both show as "Open()".
        calls->push_back("Open(" + text.value_or("") + ")");
        if (refuseJet35 && text && text->find("3.51") != std::string::npos)
            throw ComError(3343, "Jet", "Unrecognized database format");
        if (refuseReopen && !text) throw ComError(3704, "ADODB.Connection", "Operation is not allowed");
        state = 1;
    }
    void Close() {
        calls->push_back("Close");
        state = 0;
    }
    const MemberTable& memberTable() const override {
        using C = RecordingConnection;
        static const MemberTable t("Connection", {
                                                     letter<&C::setMode>("Mode"),
                                                     letter<&C::setCursorLocation>("CursorLocation"),
                                                     letter<&C::setProvider>("Provider"),
                                                     getter<&C::State>("State"),
                                                     method<&C::Open>("Open"),
                                                     method<&C::Close>("Close"),
                                                 });
        return t;
    }
};

// Writes into the connection's list rather than one of its own, so that the order of Close,
// compaction and reopen can be compared as one sequence. It creates no file.
class RecordingJetEngine : public Dispatch {
public:
    void CompactDatabase(std::string source, std::string destination) {
        RecordingConnection::calls->push_back("Compact(" + source + " | " + destination + ")");
    }
    const MemberTable& memberTable() const override {
        static const MemberTable t("JetEngine", {method<&RecordingJetEngine::CompactDatabase>("CompactDatabase")});
        return t;
    }
};

// Swaps the connection and the compaction engine for recording fakes. The rest, including the real
// station file and the log, comes from the base fixture.
class RecordedDBFunctionsTest : public DBFunctionsTest {
protected:
    void SetUp() override {
        DBFunctionsTest::SetUp();
        RecordingConnection::calls = &calls;
        RecordingConnection::refuseJet35 = false;
        RecordingConnection::refuseReopen = false;
        registerClass("ADODB.Connection", &createObject<RecordingConnection>);
        registerClass("JRO.JetEngine", &createObject<RecordingJetEngine>);
        // The base SetUp made its object before the fakes were registered. This one is made
        // afterwards, so what it creates under these class names is a fake.
        db = std::make_shared<clsDBFunctions>();
        db->setClsEventLog(log);
    }
    void TearDown() override {
        // The static pointer would otherwise outlive the list it points to, which is a member of
        // this fixture.
        RecordingConnection::calls = nullptr;
        DBFunctionsTest::TearDown();
    }
    std::vector<std::string> calls;
};

TEST_F(RecordedDBFunctionsTest, ConnectionStringsAndSettingsInOrder) {
    using Open = std::function<bool(clsDBFunctions&)>;
    const std::string f = "C:\\Data\\wstation.mdb";
    // Read-only access is expressed in the string itself and denies others both reading and
    // writing. The read-write strings carry no Mode entry at all.
    const std::string ro35 =
        "Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;Mode=Read|Share Deny Read|Share Deny Write;"
        "Data Source=";
    const std::string rw35 = "Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;Data Source=";
    const std::string ro40 =
        "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Mode=Read|Share Deny Read|Share Deny Write;"
        "Data Source=";
    const std::string rw40 = "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=";
    // The password follows the path as the last entry, and the entry is left out when no password
    // is given.
    const std::string pw = ";Jet OLEDB:Database Password=pw";
    struct Case {
        const char* name;
        Open open;
        bool refuseJet35;
        std::vector<std::string> calls;
    };
    // With shaping, "Data " is put before the string, so it starts with "Data Provider=" and names
    // the provider behind MSDataShape. OpenConnection does this only when 4.0 alone is asked for;
    // on the fallback path both the 3.51 and the 4.0 string start with plain "Provider=". For
    // OVOpenConnectionADO the provider number picks the prefix: 1 gives Jet 3.51, 3 gives
    // MSDataShape, and 4 passes the bare file name.
    const std::vector<Case> cases = {
        {"35 read-only",
         [&](clsDBFunctions& d) { return d.OpenConnection35(f, true); },
         false,
         {"Open(" + ro35 + f + ")"}},
        {"35 read-write, password",
         [&](clsDBFunctions& d) { return d.OpenConnection35(f, false, false, "pw"); },
         false,
         {"Open(" + rw35 + f + pw + ")"}},
        {"40 read-only, shaping",
         [&](clsDBFunctions& d) { return d.OpenConnection40(f, true, true); },
         false,
         {"Open(Data " + ro40 + f + ")"}},
        {"40 read-write",
         [&](clsDBFunctions& d) { return d.OpenConnection40(f, false); },
         false,
         {"Open(" + rw40 + f + ")"}},
        {"ADO defaults",
         [&](clsDBFunctions& d) { return d.OVOpenConnectionADO(f); },
         false,
         {"Mode=17", "CursorLocation=2", "Open(Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + f + ")"}},
        {"ADO Jet 3.51, client, mode 13",
         [&](clsDBFunctions& d) { return d.OVOpenConnectionADO(f, 3, 13, 1, "pw"); },
         false,
         {"Mode=13", "CursorLocation=3", "Open(Provider=Microsoft.Jet.OLEDB.3.51;Data Source=" + f + pw + ")"}},
        {"ADO data shaping",
         [&](clsDBFunctions& d) { return d.OVOpenConnectionADO(f, 2, 17, 3); },
         false,
         {"Mode=17", "CursorLocation=2", "Open(Data Provider=MSDataShape;Data Source=" + f + ")"}},
        {"ADO other provider",
         [&](clsDBFunctions& d) { return d.OVOpenConnectionADO(f, 2, 17, 4); },
         false,
         {"Mode=17", "CursorLocation=2", "Open(" + f + ")"}},
        {"fallback drops Data",
         [&](clsDBFunctions& d) { return d.OpenConnection(f, true, false, true, true); },
         true,
         {"Provider=MSDataShape", "CursorLocation=3", "Open(" + ro35 + f + ")", "Open(" + ro40 + f + ")"}},
        {"only 4.0 keeps Data",
         [&](clsDBFunctions& d) { return d.OpenConnection(f, false, true, false, true, "pw"); },
         false,
         {"Provider=MSDataShape", "CursorLocation=2", "Open(Data " + rw40 + f + pw + ")"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        // OpenConnection35 and OpenConnection40 refuse a log that is not clear, so each case
        // starts with the flag reset.
        log->bClear(true);
        RecordingConnection::refuseJet35 = c.refuseJet35;
        // A new object for each case, so that no connection or setting from the case before can
        // add to or alter the recorded calls.
        clsDBFunctions fresh;
        fresh.setClsEventLog(log);
        EXPECT_TRUE(c.open(fresh)) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
    }
}

TEST_F(RecordedDBFunctionsTest, CompactionStringsAndAReopenThatFails) {
    const std::string dest = (folder / "compact.mdb").string();
    for (bool refuseReopen : {false, true}) {
        RecordingConnection::refuseReopen = refuseReopen;
        log->bClear(true);
        ASSERT_TRUE(db->OVOpenConnectionADO(stations));
        // Drops the entries of the opening above; only what the compaction does is compared.
        calls.clear();
        // The engine compacted the file either way: a reopen that fails is logged, the
        // connection stays closed, and the result stays True.
        EXPECT_TRUE(db->CompactDatabase(stations, dest)) << refuseReopen;
        // Both rounds give the same list, since a refused reopen is recorded before it throws.
        // Only the destination string carries an engine type. The final "Open()" has no string, so
        // the reopen relies on what the connection object already holds.
        EXPECT_EQ(calls, (std::vector<std::string>{"Close",
                                                   "Compact(Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + stations +
                                                       " | Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dest +
                                                       ";Jet OLEDB:Engine Type=5)",
                                                   "Open()"}));
        EXPECT_EQ(db->ConnectionIsOpen(), !refuseReopen);
        EXPECT_EQ(sourcesOf(eventsOf(*log)), refuseReopen ? std::vector<std::string>{"OVDataLibrary.CompactDatabase"}
                                                          : std::vector<std::string>{});
        // bClear(true) leaves the list as it is, so the events are removed here to let the next
        // round see only its own.
        log->colEvents()->Clear();
    }
}
