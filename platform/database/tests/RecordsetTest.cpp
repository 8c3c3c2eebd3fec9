/*
 * Exercises Recordset against a small station database: opening by name or SQL text, moving, bulk
 * reads, bound values, edits and the bounds on costly sources. The fixture opens the connection
 * read-only, and tests that need writing reopen it with openWritable. Expected failures run
 * through errorOf, which turns an exception into its number. The last test builds its own database
 * and lowers the command timeout so that runaway queries end quickly.
 */
#include "platform/database/Connection.h"
#include "platform/database/DatabaseError.h"
#include "platform/database/Recordset.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace platform::database;
using platform::automation::SafeArray;
using platform::automation::Variant;
using platform::automation::VarType;
namespace fs = std::filesystem;

namespace {

class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = dbtest::tempDir();
        file = dbtest::makeStations(dir);
        connection = std::make_shared<Connection>();
        connection->setMode(17);
        connection->open(dbtest::jet40(file));
    }
    // The order is fixed: the mode can be changed only while the connection is closed, and open
    // without arguments then reuses the string from SetUp.
    void openWritable() {
        connection->close();
        connection->setMode(0);
        connection->open();
    }
    // Gives the number of the DatabaseError raised by the action, or 0 when it ends normally.
    // Other exceptions pass through and fail the test.
    int32_t errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const DatabaseError& e) {
            return e.number();
        }
        return 0;
    }
    fs::path dir, file;
    std::shared_ptr<Connection> connection;
};

}  // namespace

// The stored query of the station list, as the document model opens it: rows in the view's
// order, Nulls as Null, values of the declared kinds.
TEST_F(RecordsetTest, StoredQueryGivesRowsInOrderWithNulls) {
    Recordset rs;
    rs.open("qry_WeatherStations", connection, CursorType::ForwardOnly, LockType::ReadOnly, CommandType::StoredProc);
    ASSERT_EQ(rs.state(), ObjectState::Open);
    // Open already stands on the first row, so the loop below reads before it moves.
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.fields().count(), 9);
    std::vector<std::string> names;
    std::vector<bool> elevationNull, stateNull;
    while (!rs.eof()) {
        names.push_back(rs.field("sName").value().toString());
        elevationNull.push_back(rs.field("fElevation").value().isNull());
        stateNull.push_back(rs.fields().item("SSTATE").value().isNull());  // names ignore case
        rs.moveNext();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"AUSTIN", "MOBILE", "WACO"}));
    EXPECT_EQ(elevationNull, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(stateNull, (std::vector<bool>{false, true, false}));
    // The loop ended past the last row. A further move or a read of a value there raises an error
    // instead of returning an empty value, while an unknown field name has an error of its own.
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), errors::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.field("sName").value(); }), errors::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.field("nothing"); }), errors::ItemNotFound);
    rs.close();
    EXPECT_EQ(rs.state(), ObjectState::Closed);
    // On a closed record set even the question whether it is at the end raises, so a loop on eof
    // cannot pass a closed set off as an empty one.
    EXPECT_EQ(errorOf([&] { rs.eof(); }), errors::ObjectClosed);
}

TEST_F(RecordsetTest, FieldKindsFollowTheDeclaredTypes) {
    Recordset rs;
    rs.open("SELECT * FROM tbl_Stations WHERE iID = 1", connection, CursorType::ForwardOnly, LockType::ReadOnly,
            CommandType::Text);
    // SQLite stores values by its own few types, so the kind comes from the column's declared
    // type. iLonDeg arrives as a 16-bit Integer and iThornthwaite as a 32-bit Long, though both
    // are whole numbers.
    EXPECT_EQ(rs.field("sStationID").value().type(), VarType::String);
    EXPECT_EQ(rs.field("sStationID").value().toString(), "13959");  // leading digits as text
    EXPECT_EQ(rs.field("fElevation").value().type(), VarType::Single);
    EXPECT_FLOAT_EQ(rs.field("fElevation").value().toSingle(), 155.5f);
    EXPECT_EQ(rs.field("iLonDeg").value().type(), VarType::Integer);
    EXPECT_EQ(rs.field("iLonDeg").value().toInteger(), -97);
    EXPECT_EQ(rs.field("iThornthwaite").value().type(), VarType::Long);
    EXPECT_EQ(rs.field("iID").value().toLong(), 1);
}

TEST_F(RecordsetTest, GetRowsIsFieldsByRows) {
    Recordset rs;
    rs.open("qry_WeatherStations", connection, CursorType::ForwardOnly, LockType::ReadOnly, CommandType::StoredProc);
    const SafeArray rows = rs.getRows();
    ASSERT_EQ(rows.dims(), 2);
    EXPECT_EQ(rows.lowerBound(1), 0);
    EXPECT_EQ(rows.upperBound(1), 8);  // nine fields
    EXPECT_EQ(rows.lowerBound(2), 0);
    EXPECT_EQ(rows.upperBound(2), 2);  // three rows
    // Elements are addressed as field, then row: {1, 2} is the second field of the third row.
    EXPECT_EQ(rows.get({0, 0}).toString(), "AUSTIN");
    EXPECT_EQ(rows.get({1, 2}).toString(), "13959");
    EXPECT_TRUE(rows.get({2, 0}).isNull());
    EXPECT_FLOAT_EQ(rows.get({6, 1}).toSingle(), 41.0f);
    EXPECT_TRUE(rows.get({7, 1}).isNull());
    EXPECT_TRUE(rs.eof());
    // The read used up the rows, so asking again is an error and not an empty array.
    EXPECT_EQ(errorOf([&] { rs.getRows(); }), errors::NoCurrentRecord);
}

TEST_F(RecordsetTest, GetRowsTakesACountFromTheCurrentRow) {
    Recordset rs;
    rs.open("SELECT [fPrecipAVMN] FROM [tbl_Monthly]", connection, CursorType::ForwardOnly, LockType::ReadOnly,
            CommandType::Text);
    // The table has twelve rows. This step passes row 1, getRows(4) takes rows 2 to 5, the single
    // read sees row 6 without consuming it, and the last call takes rows 6 to 12, which are seven.
    rs.moveNext();
    const SafeArray first = rs.getRows(4);
    EXPECT_EQ(first.upperBound(1), 0);
    EXPECT_EQ(first.upperBound(2), 3);
    EXPECT_FLOAT_EQ(first.get({0, 0}).toSingle(), 2.25f);  // stored order, from the second row
    EXPECT_FLOAT_EQ(rs.field("fPrecipAVMN").value().toSingle(), 3.25f);
    // A count beyond the end is no error; the array is only as long as the rows left, here upper
    // bound 6 and not 99.
    const SafeArray rest = rs.getRows(100);
    EXPECT_EQ(rest.upperBound(2), 6);
    EXPECT_FLOAT_EQ(rest.get({0, 6}).toSingle(), 1.9f);
    EXPECT_TRUE(rs.eof());
}

TEST_F(RecordsetTest, EmptyResultIsBofAndEof) {
    Recordset rs;
    rs.open("SELECT * FROM tbl_Stations WHERE iID < 0", connection, CursorType::ForwardOnly, LockType::ReadOnly,
            CommandType::Text);
    // With no rows both ends are true at once, which is how a caller tells an empty result from
    // one that has been read through. The fields are still described, since they come from the
    // statement and not from a row.
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.fields().count(), 10);
    EXPECT_EQ(errorOf([&] { rs.getRows(); }), errors::NoCurrentRecord);
}

// Values reach SQL text only as bound values: a hostile text is matched literally.
TEST_F(RecordsetTest, SqlTextTakesBoundValues) {
    Recordset rs;
    rs.open("SELECT sName FROM tbl_Stations WHERE sState = ? AND iThornthwaite > ?", connection,
            CursorType::ForwardOnly, LockType::ReadOnly, CommandType::Text, {Variant("TX"), Variant(int32_t{-12})});
    // Two values bind in order to the two placeholders, and only one station passes both
    // conditions.
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field("sName").value().toString(), "AUSTIN");
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    rs.close();

    rs.open("SELECT count(*) AS n FROM tbl_Stations WHERE sName = ?", connection, CursorType::ForwardOnly,
            LockType::ReadOnly, CommandType::Text, {Variant("x' OR '1'='1")});
    // Spliced into the text, the value would make the condition true for every row and count 3.
    // Bound, it is a name that no station has. A count gives one row in any case, so the field can
    // be read at once.
    EXPECT_EQ(rs.field("n").value().toLong(), 0);
    rs.close();

    rs.open("SELECT sStationID FROM tbl_Stations WHERE sState IS ?", connection, CursorType::ForwardOnly,
            LockType::ReadOnly, CommandType::Text, {Variant::null()});
    // The Variant Null binds as SQL NULL. The query uses IS because "= NULL" matches no row.
    EXPECT_EQ(rs.field("sStationID").value().toString(), "03856");
    rs.close();

    // One placeholder and no values: the counts must agree, as a placeholder left unbound would
    // silently act as NULL. The failed open leaves the set closed and usable.
    EXPECT_EQ(errorOf([&] {
                  rs.open("SELECT * FROM tbl_Stations WHERE iID = ?", connection, CursorType::ForwardOnly,
                          LockType::ReadOnly, CommandType::Text);
              }),
              errors::InvalidArgument);
    EXPECT_EQ(rs.state(), ObjectState::Closed);
}

TEST_F(RecordsetTest, OnlyOneStatementRuns) {
    // Needs a writable connection; on a read-only one the DROP could not take effect anyway, and
    // the test would show nothing about the second statement.
    openWritable();
    Recordset rs;
    EXPECT_EQ(errorOf([&] {
                  rs.open("SELECT * FROM tbl_Stations; DROP TABLE tbl_Stations", connection, CursorType::ForwardOnly,
                          LockType::ReadOnly, CommandType::Text);
              }),
              errors::InvalidArgument);
    // A closing semicolon and a comment after it do not count as another statement. The count of 3
    // also shows that the table was not dropped.
    rs.open("SELECT count(*) AS n FROM tbl_Stations; -- trailing comment\n", connection, CursorType::ForwardOnly,
            LockType::ReadOnly, CommandType::Text);
    EXPECT_EQ(rs.field("n").value().toLong(), 3);
}

TEST_F(RecordsetTest, SourcesByCommandType) {
    // StoredProc accepts only the name of a view, in brackets or in another case, and a name
    // holding a quote is looked up as a name and not run. Unknown accepts both a table name and
    // SQL text.
    struct Case {
        const char* source;
        CommandType type;
        int32_t error;  // 0: opens
    } cases[] = {
        {"[qry_WeatherStations]", CommandType::StoredProc, 0},
        {"QRY_WEATHERSTATIONS", CommandType::StoredProc, 0},
        {"tbl_Stations", CommandType::StoredProc, errors::EngineFailure},  // a table is no stored query
        {"qry_Missing", CommandType::StoredProc, errors::EngineFailure},
        {"qry\"; DROP TABLE tbl_Stations; --", CommandType::StoredProc, errors::EngineFailure},
        {"tbl_Monthly", CommandType::Table, 0},
        {"tbl_Monthly", CommandType::Unknown, 0},
        {"SELECT 1 AS one", CommandType::Unknown, 0},
        {"SELEKT nothing", CommandType::Text, errors::EngineFailure},
        {"x.txt", CommandType::File, errors::FeatureNotAvailable},
    };
    for (const auto& c : cases) {
        Recordset rs;
        const int32_t error =
            errorOf([&] { rs.open(c.source, connection, CursorType::ForwardOnly, LockType::ReadOnly, c.type); });
        EXPECT_EQ(error, c.error) << c.source;
        EXPECT_EQ(rs.state(), c.error ? ObjectState::Closed : ObjectState::Open) << c.source;
    }
    // Without further arguments a bare name opens the whole table, with ten fields where the view
    // has nine.
    Recordset rs;
    rs.open("tbl_Stations", connection);
    EXPECT_EQ(rs.fields().count(), 10);
}

TEST_F(RecordsetTest, ConnectionPropertiesAndDisconnecting) {
    Recordset rs;
    Connection closed;
    // A connection that exists but was never opened counts as invalid, which differs from the
    // error for a closed record set.
    EXPECT_EQ(errorOf([&] { rs.open("tbl_Monthly", std::make_shared<Connection>()); }), errors::InvalidConnection);
    EXPECT_EQ(errorOf([&] { rs.setCacheSize(0); }), errors::InvalidArgument);
    connection->setCursorLocation(CursorLocation::Client);
    rs.setCacheSize(12);
    rs.open("tbl_Monthly", connection, CursorType::ForwardOnly, LockType::ReadOnly, CommandType::Table);
    // The record set takes its cursor location from the connection it is opened on, but keeps the
    // cache size set on itself.
    EXPECT_EQ(rs.cursorLocation(), CursorLocation::Client);
    EXPECT_EQ(rs.cacheSize(), 12);
    EXPECT_EQ(rs.activeConnection(), connection);
    EXPECT_EQ(errorOf([&] { rs.setLockType(LockType::Optimistic); }), errors::ObjectOpen);
    // Detach first, then close the connection. The record set has its rows in hand, so the current
    // one can still be read with no connection at all.
    rs.setActiveConnection(nullptr);
    connection->close();
    EXPECT_EQ(rs.activeConnection(), nullptr);
    EXPECT_FLOAT_EQ(rs.field("fPrecipAVMN").value().toSingle(), 1.5f);  // rows stay readable
}

TEST_F(RecordsetTest, EditsWriteThroughUpdateAndCancelUpdateDropsThem) {
    openWritable();
    Recordset rs;
    // iID is selected because an update needs the key field to find its row.
    rs.open("SELECT iID, sName, sState FROM tbl_Stations ORDER BY iID", connection, CursorType::Keyset,
            LockType::Optimistic, CommandType::Text);
    EXPECT_EQ(rs.editMode(), EditMode::None);
    rs.field("sState").setValue(Variant("OK"));
    EXPECT_EQ(rs.editMode(), EditMode::InProgress);
    // A read during an edit gives the pending value, although nothing has been written yet.
    EXPECT_EQ(rs.field("sState").value().toString(), "OK");
    // Closing would lose the edit without a word, so it is refused until update or cancelUpdate
    // settles it.
    EXPECT_EQ(errorOf([&] { rs.close(); }), errors::IllegalOperation);
    rs.update();
    EXPECT_EQ(rs.editMode(), EditMode::None);
    rs.moveNext();
    rs.field("sName").setValue(Variant("DROPPED"));
    // Drops the pending values; the field shows the stored name again and the next move has
    // nothing to write.
    rs.cancelUpdate();
    EXPECT_EQ(rs.field("sName").value().toString(), "AUSTIN");
    rs.moveNext();
    rs.field("sState").setValue(Variant::null());
    rs.moveNext();  // moving on writes the edit
    EXPECT_TRUE(rs.eof());
    rs.close();

    // A second record set reads the table afresh, so the values below come from the database and
    // not from rows held by the first one.
    Recordset check;
    check.open("SELECT sName, sState FROM tbl_Stations ORDER BY iID", connection, CursorType::ForwardOnly,
               LockType::ReadOnly, CommandType::Text);
    const SafeArray rows = check.getRows();
    EXPECT_EQ(rows.get({1, 0}).toString(), "OK");
    EXPECT_EQ(rows.get({0, 1}).toString(), "AUSTIN");
    EXPECT_TRUE(rows.get({1, 2}).isNull());
}

TEST_F(RecordsetTest, RecordSetsThatCannotBeUpdatedSaySo) {
    struct Case {
        const char* sql;
        LockType lock;
    } cases[] = {
        {"SELECT iID, sName FROM tbl_Stations", LockType::ReadOnly},
        {"SELECT sName FROM tbl_Stations", LockType::Optimistic},                   // no key field
        {"SELECT * FROM qry_WeatherStations", LockType::Optimistic},                // key not in the view
        {"SELECT fPrecipAVMN FROM tbl_Monthly", LockType::Optimistic},              // no primary key
        {"SELECT iID, upper(sName) AS u FROM tbl_Stations", LockType::Optimistic},  // a computed field
    };
    for (const auto& c : cases) {
        Recordset rs;
        // Opening with an updatable lock succeeds even where no update is possible; the refusal
        // comes at the first setValue.
        rs.open(c.sql, connection, CursorType::ForwardOnly, c.lock, CommandType::Text);
        // The last field is the one tried, which in the final case is the computed column u. As
        // the edit never starts, editMode stays None.
        EXPECT_EQ(errorOf([&] { rs.fields().item(rs.fields().count() - 1).setValue(Variant("x")); }),
                  errors::FeatureNotAvailable)
            << c.sql;
        EXPECT_EQ(rs.editMode(), EditMode::None);
    }
    // Updatable in itself, but the connection reads only: Update fails and the file stays.
    const std::string before = dbtest::readText(file);
    Recordset rs;
    rs.open("SELECT iID, sName FROM tbl_Stations", connection, CursorType::ForwardOnly, LockType::Optimistic,
            CommandType::Text);
    // This is accepted because the fields and key allow an edit; that the connection cannot write
    // is found only when update runs.
    rs.field("sName").setValue(Variant("X"));
    EXPECT_EQ(errorOf([&] { rs.update(); }), errors::EngineFailure);
    // Needed before close, which raises while an edit is pending, and the failed update has left
    // it so.
    rs.cancelUpdate();
    rs.close();
    connection->close();
    EXPECT_EQ(dbtest::readText(file), before);
}

// A field handle outlives the shape it was taken from: it raises, never reads out of bounds.
TEST_F(RecordsetTest, FieldHandlesOfAnotherShapeRaise) {
    Recordset rs;
    rs.open("tbl_Stations", connection);
    // Position 9 is the last of the table's ten fields. After the reopen the same handle looks at
    // a narrower table where that position does not exist, so it raises ItemNotFound.
    const Field last = rs.fields().item(9);
    rs.close();
    EXPECT_EQ(errorOf([&] { last.name(); }), errors::ObjectClosed);
    rs.open("tbl_Monthly", connection);
    EXPECT_EQ(errorOf([&] { last.value(); }), errors::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.fields().item(-1); }), errors::ItemNotFound);
}

// Files from outside may hold queries that never end. Recursive queries are refused when they
// are prepared, a query that computes too long is stopped at the connection's command
// timeout, and a source with more rows than the reader takes fails to open; each leaves the
// record set closed with an error that says what happened.
TEST(RecordsetBoundsTest, EndlessAndOversizedSourcesFailToOpen) {
    const fs::path dir = dbtest::tempDir();
    const fs::path file = dir / "hostile.mdb";
    // Table t gets 100 rows, so the fivefold join in qry_Slow has 100^5, or 10,000,000,000,
    // combinations to count before its single row. qry_Huge asks for one value of 500,000,000
    // bytes.
    dbtest::makeDatabase(file,
                         "CREATE TABLE t (x INTEGER);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                         "INSERT INTO t SELECT i FROM n;"
                         "CREATE VIEW qry_Endless AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                         "FROM n) SELECT i FROM n;"
                         "CREATE VIEW qry_Slow AS SELECT count(*) FROM t a, t b, t c, t d, t e;"
                         "CREATE VIEW qry_Huge AS SELECT zeroblob(500000000) AS b;");
    auto connection = std::make_shared<Connection>();
    connection->setMode(1);
    connection->open(dbtest::jet40(file));
    EXPECT_EQ(connection->commandTimeout(), 30);
    // Lowered from the default of 30 seconds so that qry_Slow ends soon; the three-second check
    // below leaves some room above this.
    connection->setCommandTimeout(1);

    // Opens a source and returns the error text, or "opened" when nothing was raised, which
    // contains none of the expected phrases and so fails the check. A maxRecords of 0 sets no
    // bound.
    const auto failure = [&](const std::string& source, int32_t maxRecords) {
        Recordset rs;
        rs.setMaxRecords(maxRecords);
        const auto start = std::chrono::steady_clock::now();
        try {
            rs.open(source, connection, CursorType::ForwardOnly, LockType::ReadOnly, CommandType::Unknown);
        } catch (const DatabaseError& e) {
            EXPECT_EQ(rs.state(), ObjectState::Closed);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << source;
            return e.description();
        }
        return std::string("opened");
    };
    EXPECT_NE(failure("qry_Endless", 0).find("not authorized"), std::string::npos);
    EXPECT_NE(failure("qry_Slow", 0).find("did not end within 1 s"), std::string::npos);
    EXPECT_NE(failure("qry_Huge", 0).find("too big"), std::string::npos);
    // 100 rows against a bound of 99: the open fails outright instead of handing over the first
    // 99, so a caller never takes a cut result for a whole one.
    EXPECT_NE(failure("SELECT x FROM t", 99).find("holds more than 99 rows"), std::string::npos);

    // At the bound and without one the rows are read.
    Recordset rs;
    // A source with exactly as many rows as the bound still opens.
    rs.setMaxRecords(100);
    rs.open("SELECT x FROM t", connection);
    EXPECT_EQ(rs.getRows().upperBound(2), 99);
    EXPECT_THROW(rs.setMaxRecords(5), DatabaseError);  // only while closed
    rs.close();
    // Tried after close, so it is the negative value that is refused and not the open state.
    EXPECT_THROW(rs.setMaxRecords(-1), DatabaseError);
    EXPECT_THROW(connection->setCommandTimeout(-1), DatabaseError);

    // Only a table of the columns named is a table.
    EXPECT_TRUE(connection->holdsTable("T", {"X"}));
    EXPECT_FALSE(connection->holdsTable("t", {"x", "y"}));
    EXPECT_FALSE(connection->holdsTable("qry_Endless", {"i"}));
    EXPECT_FALSE(connection->holdsTable("missing", {}));
}
