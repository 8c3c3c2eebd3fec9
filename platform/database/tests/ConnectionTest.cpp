/*
 * Opens real database files through Connection and checks what the caller sees and what is left on
 * disk. Each test builds its files in a temporary folder, sets mode and provider while the
 * connection is closed, then opens, and compares state, error number and message. Where a file
 * must stay untouched, its bytes and the folder listing are taken beforehand and compared
 * afterwards.
 */
#include "platform/database/Connection.h"
#include "platform/database/DatabaseError.h"
#include "platform/database/Recordset.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

using namespace platform::database;
namespace fs = std::filesystem;

namespace {

// Directory iteration has no fixed order, so the names go into a set that can be compared
// directly. Comparing the whole folder also shows side files, such as a journal, that an open
// might leave behind.
std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

// The connection strings the data library builds, each with the mode it sets.
TEST(Connection, OpensTheConnectionStringsOfTheDataLibrary) {
    const fs::path dir = dbtest::tempDir();
    const std::string file = dbtest::makeStations(dir).string();
    struct Case {
        // The mode comes from the property or from a Mode key in the text: 17, 13 and "Read|..."
        // open read-only, and 0 with no key opens for writing. An empty providerProperty means
        // that the property is left as it is.
        std::string text;
        int32_t mode;
        std::string providerProperty;
        bool readOnly;
    } cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file, 17, "", true},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file, 13, "", true},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file + ";Jet OLEDB:Database Password=pw", 17, "", true},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Mode=Read|Share Deny Read|Share Deny "
         "Write;Data Source=" +
             file,
         0, "", true},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=" + file, 0, "", false},
        {"Data Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=" + file, 0, "MSDataShape",
         false},
    };
    for (const auto& c : cases) {
        Connection connection;
        // Both setters must run before open, since they raise ObjectOpen afterwards.
        connection.setMode(c.mode);
        if (!c.providerProperty.empty()) connection.setProvider(c.providerProperty);
        connection.open(c.text);
        EXPECT_EQ(connection.state(), ObjectState::Open) << c.text;
        EXPECT_EQ(connection.readOnly(), c.readOnly) << c.text;
        EXPECT_EQ(connection.fileName(), file);
        EXPECT_EQ(connection.connectionString().find("pw"), std::string::npos);
        connection.close();
        EXPECT_EQ(connection.state(), ObjectState::Closed);
    }
}

TEST(Connection, OpenWithoutArgumentsReopensTheLastString) {
    const fs::path dir = dbtest::tempDir();
    const fs::path file = dbtest::makeStations(dir);
    Connection connection;
    connection.setMode(17);
    connection.open(dbtest::jet40(file) + ";Jet OLEDB:Database Password=pw");
    EXPECT_EQ(connection.provider(), "Microsoft.Jet.OLEDB.4.0");
    connection.close();
    // The remembered string no longer holds the password, yet it is enough to open the file again.
    // The mode set before the first open also survives close, which is why the connection is still
    // read-only below.
    connection.open();
    EXPECT_EQ(connection.state(), ObjectState::Open);
    EXPECT_EQ(connection.fileName(), file.string());
    EXPECT_TRUE(connection.readOnly());
}

TEST(Connection, StateRulesRaiseTheObjectErrors) {
    const fs::path file = dbtest::makeStations(dbtest::tempDir());
    Connection connection;
    try {
        // Closing a connection that was never opened is an error, not a silent success.
        connection.close();
        ADD_FAILURE();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.number(), errors::ObjectClosed);
    }
    EXPECT_THROW(connection.open(), DatabaseError);  // nothing to open yet
    connection.open(dbtest::jet40(file));
    // The unary plus turns each lambda into a plain function pointer. Every lambda has a type of
    // its own, and a braced list in a range-for needs one common type.
    for (auto action : {+[](Connection& c) { c.open("Data Source=x"); }, +[](Connection& c) { c.setMode(1); },
                        +[](Connection& c) { c.setProvider("MSDataShape"); }}) {
        try {
            action(connection);
            ADD_FAILURE();
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.number(), errors::ObjectOpen);
        }
    }
    EXPECT_THROW(connection.setMode(5), DatabaseError);  // mode values are checked too
}

TEST(Connection, ReadOnlyOpenRefusesWritesAndLeavesTheFile) {
    const fs::path dir = dbtest::tempDir();
    const fs::path file = dbtest::makeStations(dir);
    const std::string before = dbtest::readText(file);
    auto connection = std::make_shared<Connection>();
    connection->setMode(17);
    connection->open(dbtest::jet40(file));
    Recordset rs;
    // The DELETE goes in through a record set as SQL text, so the refusal has to come from the
    // read-only open and not from a check on the caller's side.
    EXPECT_THROW(
        rs.open("DELETE FROM tbl_Stations", connection, CursorType::ForwardOnly, LockType::ReadOnly, CommandType::Text),
        DatabaseError);
    connection->close();
    // The bytes are compared after close, when anything still pending would have reached the file;
    // the listing then shows that no side file remains.
    EXPECT_EQ(dbtest::readText(file), before);
    EXPECT_EQ(listing(dir), std::set<std::string>{"wstation.mdb"});
}

// Missing, foreign, empty, truncated and damaged files: each a clear error from Open, in read
// and in read-write mode, and the folder and file stay exactly as they were.
TEST(Connection, BadFilesFailCleanlyAndStayAsTheyWere) {
    const fs::path dir = dbtest::tempDir();
    const fs::path good = dbtest::makeStations(dir, "good.mdb");
    const std::string image = dbtest::readText(good);
    // Guards the edits below: bytes 4096 to 8191 must exist for the fill, and cutting at 8192 must
    // really remove at least one page.
    ASSERT_GE(image.size(), 3u * 4096u);  // the schema page and one page per table
    std::string damaged = image;
    // Only the second page is overwritten. The header and the file size stay right, so the damage
    // can be found only by checking the pages themselves.
    std::fill(damaged.begin() + 4096, damaged.begin() + 8192, '\xAB');

    // "Unrecognized" and "damaged" differ by the header. 2000 times "x" or no bytes at all do not
    // start like an SQLite file, while the first 50 bytes of a good image do, although they are
    // shorter than the 100-byte header. The cut at 8192 leaves two whole pages of at least three.
    struct Case {
        std::string name;
        // An absent value and an empty string are different cases: the first leaves no file, the
        // second writes one of zero bytes.
        std::optional<std::string> content;  // nothing: no file at all
        std::string phrase;
    } cases[] = {
        {"missing.mdb", std::nullopt, "Could not find file"},
        {"notes.mdb", std::string(2000, 'x'), "Unrecognized database format"},
        {"empty.mdb", std::string(), "Unrecognized database format"},
        {"truncated.mdb", image.substr(0, 8192), "is damaged"},
        {"header-only.mdb", image.substr(0, 50), "is damaged"},
        {"damaged.mdb", damaged, "is damaged"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir / c.name;
        if (c.content) dbtest::writeText(file, *c.content);
        const auto before = listing(dir);
        // Mode 0 matters as much as 17: SQLite can create a missing file when opened for writing,
        // and the listing below would show it.
        for (int32_t mode : {17, 0}) {
            Connection connection;
            connection.setMode(mode);
            try {
                connection.open(dbtest::jet40(file));
                ADD_FAILURE() << c.name << " opened";
            } catch (const DatabaseError& e) {
                // The number is the same for all cases, so the phrase is what tells them apart,
                // and the path in the text tells the user which file is meant.
                EXPECT_EQ(e.number(), errors::EngineFailure) << c.name;
                EXPECT_NE(e.description().find(c.phrase), std::string::npos) << c.name << ": " << e.description();
                EXPECT_NE(e.description().find(file.string()), std::string::npos) << e.description();
            }
            EXPECT_EQ(connection.state(), ObjectState::Closed);
            EXPECT_EQ(listing(dir), before) << c.name;
            if (c.content) EXPECT_EQ(dbtest::readText(file), *c.content) << c.name;
            else EXPECT_FALSE(fs::exists(file));
        }
    }
    // The damaged copies were made beside the good file, which must not have been touched by any
    // of the opens.
    EXPECT_EQ(dbtest::readText(good), image);
}

TEST(Connection, ProvidersThatCannotOpenTheFileSaySo) {
    const fs::path file = dbtest::makeStations(dbtest::tempDir());
    // The missing file under the 3.51 provider shows that existence is reported ahead of the
    // format refusal. With only a Data Provider given, the message names MSDASQL, the provider
    // used when none is set. A bare path has no "=" and so is no connection string.
    struct Case {
        std::string text;
        int32_t number;
        std::string phrase;
    } cases[] = {
        // The older engine refuses files of the newer format; a missing file it reports as missing.
        {"Provider=Microsoft.Jet.OLEDB.3.51;Data Source=" + file.string(), errors::EngineFailure,
         "Unrecognized database format"},
        {"Provider=Microsoft.Jet.OLEDB.3.51;Data Source=" + file.string() + ".none", errors::EngineFailure,
         "Could not find file"},
        {"Provider=Some.Other.Provider;Data Source=" + file.string(), errors::ProviderNotFound, "cannot be found"},
        {"Data Provider=MSDataShape;Data Source=" + file.string(), errors::ProviderNotFound, "MSDASQL"},
        {file.string(), errors::InvalidConnection, "not valid"},
    };
    for (const auto& c : cases) {
        Connection connection;
        try {
            connection.open(c.text);
            ADD_FAILURE() << c.text;
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.number(), c.number) << c.text;
            EXPECT_NE(e.description().find(c.phrase), std::string::npos) << e.description();
        }
        EXPECT_EQ(connection.state(), ObjectState::Closed);
    }
}
