/*
 * Compacts databases with JetEngine and looks at the results on disk and through the normal
 * reader. The first test fattens a database, compacts it into a new file, and opens the copy with
 * Connection and Recordset to prove that the content came along. The second runs requests that
 * must be refused and compares folder and files with their earlier state.
 */
#include "platform/database/Connection.h"
#include "platform/database/DatabaseError.h"
#include "platform/database/JetEngine.h"
#include "platform/database/Recordset.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform::database;
namespace fs = std::filesystem;

namespace {

std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// Engine type 5 is the format the engine accepts for the new file; type 4 is refused in the second
// test.
std::string destination(const fs::path& file) { return dbtest::jet40(file) + ";Jet OLEDB:Engine Type=5"; }

}  // namespace

TEST(JetEngine, CompactsIntoANewFileWithTheSameContent) {
    const fs::path dir = dbtest::tempDir();
    const fs::path source = dbtest::makeStations(dir);
    // Rows added and deleted again leave free pages that compaction drops.
    dbtest::makeDatabase(source,
                         "CREATE TABLE tbl_Scratch (s TEXT);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                         "INSERT INTO tbl_Scratch SELECT printf('%0500d', i) FROM n;"
                         "DELETE FROM tbl_Scratch;");
    // Taken after the scratch rows, so it is the enlarged file that must stay unchanged. 2000 rows
    // of 500 characters are about 1,000,000 bytes, and SQLite keeps pages emptied by DELETE in the
    // file unless it is vacuumed.
    const std::string before = dbtest::readText(source);
    const fs::path dest = dir / "compact.mdb";

    JetEngine().compactDatabase(dbtest::jet40(source) + ";Jet OLEDB:Database Password=pw", destination(dest));

    EXPECT_EQ(dbtest::readText(source), before);
    ASSERT_TRUE(fs::exists(dest));
    EXPECT_LT(fs::file_size(dest), fs::file_size(source));
    // Exactly two names means that any temporary file used on the way is gone.
    EXPECT_EQ(listing(dir), (std::set<std::string>{"wstation.mdb", "compact.mdb"}));

    auto connection = std::make_shared<Connection>();
    connection->setMode(17);
    connection->open(dbtest::jet40(dest));
    Recordset rs;
    // Opening the saved query instead of a table shows that views are carried over as well as
    // rows.
    rs.open("qry_WeatherStations", connection, CursorType::ForwardOnly, LockType::ReadOnly, CommandType::StoredProc);
    const auto rows = rs.getRows();
    EXPECT_EQ(rows.upperBound(2), 2);
    EXPECT_EQ(rows.get({0, 0}).toString(), "AUSTIN");
    EXPECT_TRUE(rows.get({2, 0}).isNull());
}

TEST(JetEngine, RefusalsLeaveEveryFileAsItWas) {
    const fs::path dir = dbtest::tempDir();
    const fs::path source = dbtest::makeStations(dir);
    const fs::path existing = dir / "existing.mdb";
    dbtest::writeText(existing, "keep me");
    const fs::path foreign = dir / "foreign.mdb";
    dbtest::writeText(foreign, std::string(3000, 'z'));
    const fs::path fresh = dir / "fresh.mdb";

    struct Case {
        std::string source;
        std::string dest;
        std::string phrase;
    } cases[] = {
        {dbtest::jet40(source), destination(existing), "already exists"},
        {dbtest::jet40(dir / "missing.mdb"), destination(fresh), "Could not find file"},
        {dbtest::jet40(foreign), destination(fresh), "Unrecognized database format"},
        {dbtest::jet40(source), destination(source), "into itself"},
        {dbtest::jet40(source), dbtest::jet40(dir / "." / "wstation.mdb"), "into itself"},
        {dbtest::jet40(source), dbtest::jet40(fresh) + ";Jet OLEDB:Engine Type=4", "Engine Type 4"},
        {dbtest::jet40(source), dbtest::jet40(dir / "no-folder" / "x.mdb"), "Cannot create"},
    };
    const std::string sourceBytes = dbtest::readText(source);
    const auto before = listing(dir);
    for (const auto& c : cases) {
        try {
            JetEngine().compactDatabase(c.source, c.dest);
            ADD_FAILURE() << c.dest;
        } catch (const DatabaseError& e) {
            EXPECT_NE(e.description().find(c.phrase), std::string::npos) << e.description();
        }
        // Checked after each refusal, so that a half-made fresh.mdb is blamed on the request that
        // left it and cannot turn the next one into "already exists".
        EXPECT_EQ(listing(dir), before) << c.dest;
    }
    EXPECT_EQ(dbtest::readText(source), sourceBytes);
    EXPECT_EQ(dbtest::readText(existing), "keep me");
}
