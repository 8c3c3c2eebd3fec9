/*
 * Drives the database layer as a late-bound caller would: objects are created by ProgID, and each
 * property or method goes through Dispatch::invoke with a name and a call kind. The fixture
 * registers the library's classes before a test and removes them afterwards, so createObject can
 * find them while the test runs. The tests cover the class list, a full read of the station query,
 * failures arriving as ComError, and a compaction.
 */
#include "platform/automation/ComponentRegistration.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/database/AdoObjects.h"
#include "platform/database/DatabaseError.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform::automation;
namespace fs = std::filesystem;

namespace {

// The layer's classes, as its library lists them, registered in this process.
class AdoObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& info : componentClasses(OV_DATABASE_LIBRARY)) {
            progIds.insert(info.progId);
            registerClass(info.progId, info.create);
        }
    }
    // Registration outlives the fixture object, so the ids remembered by SetUp are taken out
    // again; otherwise the classes would stay registered for later tests in the process.
    void TearDown() override {
        for (const auto& id : progIds) unregisterClass(id);
    }
    std::set<std::string> progIds;
};

Variant get(Dispatch& object, std::string_view name, std::initializer_list<Arg> args = {}) {
    return object.invoke(name, CallKind::PropertyGet, args);
}

}  // namespace

// The sets are compared whole, so a class added to the library or dropped from it fails here until
// the expected names are changed too.
TEST_F(AdoObjectsTest, TheLibraryListsItsThreeClasses) {
    EXPECT_EQ(progIds, (std::set<std::string>{"ADODB.Connection", "ADODB.Recordset", "JRO.JetEngine"}));
}

// The station list as the document model reads it, entirely late-bound.
TEST_F(AdoObjectsTest, StationListSequenceLateBound) {
    const fs::path dir = dbtest::tempDir();
    const fs::path file = dbtest::makeStations(dir);
    auto connection = createObject("ADODB.Connection");
    EXPECT_EQ(TypeName(Variant(connection)), "Connection");
    // Mode has to be set before Open, because an open connection refuses a new one.
    connection->invoke("Mode", CallKind::PropertyLet, {int32_t{17}});
    connection->invoke("CursorLocation", CallKind::PropertyLet, {int32_t{2}});
    connection->invoke("Open", CallKind::Method, {dbtest::jet40(file) + ";Jet OLEDB:Database Password=pw"});
    EXPECT_EQ(get(*connection, "State").toLong(), 1);

    auto rs = createObject("ADODB.Recordset");
    // The numbers are ADO's own values: 0 is a forward-only cursor, 1 a read-only lock and 4 a
    // stored procedure, which is how a saved query is named.
    rs->invoke("Open", CallKind::Method,
               {"qry_WeatherStations", Variant(connection), int32_t{0}, int32_t{1}, int32_t{4}});
    EXPECT_EQ(get(*rs, "State").toLong(), 1);
    EXPECT_EQ(get(*rs, "CursorLocation").toLong(), 2);
    rs->invoke("CacheSize", CallKind::PropertyLet, {int32_t{50}});
    EXPECT_EQ(get(*rs, "ActiveConnection").toObject(), connection);

    auto fields = get(*rs, "Fields").toObject();
    EXPECT_EQ(get(*fields, "Count").toLong(), 9);
    auto name = get(*fields, "Item", {"sName"}).toObject();
    EXPECT_EQ(get(*name, "Value").toString(), "AUSTIN");
    // Item takes a position from 0 as well as a name, so 2 is the third field, which is Null in
    // the first row.
    EXPECT_TRUE(get(*get(*fields, "Item", {int32_t{2}}).toObject(), "Value").isNull());
    EXPECT_FALSE(get(*rs, "BOF").toBoolean());

    // Without a count GetRows takes the rows from the current one to the end. Dimension 1 is the
    // field and dimension 2 the row, so nine fields by three rows give upper bounds 8 and 2.
    const Variant rows = rs->invoke("GetRows", CallKind::Method);
    ASSERT_TRUE(rows.isArray());
    EXPECT_EQ(rows.array().upperBound(1), 8);
    EXPECT_EQ(rows.array().upperBound(2), 2);
    EXPECT_TRUE(get(*rs, "EOF").toBoolean());
    EXPECT_EQ(get(*rs, "EditMode").toLong(), 0);

    // A field object read after the rows were passed has no current row.
    try {
        get(*name, "Value");
        ADD_FAILURE();
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), platform::database::errors::NoCurrentRecord);
    }
    // An empty object pointer passed with PropertySet is what "Set rs.ActiveConnection = Nothing"
    // sends; it detaches the record set, which stays open until Close.
    rs->invoke("ActiveConnection", CallKind::PropertySet, {Variant(std::shared_ptr<Dispatch>())});
    EXPECT_TRUE(get(*rs, "ActiveConnection").toObject() == nullptr);
    rs->invoke("Close", CallKind::Method);
    EXPECT_EQ(get(*rs, "State").toLong(), 0);
    connection->invoke("Close", CallKind::Method);
    connection->invoke("Open", CallKind::Method);  // again, with the previous string
    EXPECT_EQ(get(*connection, "State").toLong(), 1);
    EXPECT_EQ(get(*connection, "ConnectionString").toString().find("pw"), std::string::npos);
}

TEST_F(AdoObjectsTest, ErrorsReachTheLateBoundCaller) {
    const fs::path dir = dbtest::tempDir();
    auto connection = createObject("ADODB.Connection");
    try {
        connection->invoke("Open", CallKind::Method, {dbtest::jet40(dir / "missing.mdb")});
        ADD_FAILURE();
    } catch (const ComError& e) {
        // The engine's text has to survive the trip through invoke, since a late-bound caller has
        // little else to show.
        EXPECT_NE(e.description().find("Could not find file"), std::string::npos);
    }
    EXPECT_EQ(get(*connection, "State").toLong(), 0);
    EXPECT_FALSE(fs::exists(dir / "missing.mdb"));
    EXPECT_THROW(connection->invoke("CursorLocation", CallKind::PropertyLet, {int32_t{4}}), ComError);
    auto rs = createObject("ADODB.Recordset");
    EXPECT_THROW(rs->invoke("Open", CallKind::Method, {"tbl_Stations", Variant(connection), int32_t{0}, int32_t{9}}),
                 ComError);
}

TEST_F(AdoObjectsTest, JetEngineCompactsLateBound) {
    const fs::path dir = dbtest::tempDir();
    const fs::path source = dbtest::makeStations(dir);
    auto engine = createObject("JRO.JetEngine");
    engine->invoke("CompactDatabase", CallKind::Method,
                   {dbtest::jet40(source), dbtest::jet40(dir / "compact.mdb") + ";Jet OLEDB:Engine Type=5"});
    EXPECT_TRUE(fs::exists(dir / "compact.mdb"));
}
