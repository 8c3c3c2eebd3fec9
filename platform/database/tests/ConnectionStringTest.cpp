/*
 * Checks how connection text becomes settings, without opening a database. ConnectionString::parse
 * splits the text into keys and values and drops passwords, parseMode turns mode words into bits,
 * and resolveConnection combines the parsed text with the provider and mode properties into the
 * options for an open. Failures are checked by number, and for malformed text also for what the
 * message must not contain.
 */
#include "platform/database/ConnectionOptions.h"
#include "platform/database/ConnectionString.h"
#include "platform/database/DatabaseError.h"
#include "platform/database/Enums.h"

#include <gtest/gtest.h>

using namespace platform::database;

TEST(ConnectionString, ReadsKeysWithoutCaseAndQuotedValues) {
    // One text holds several rules: blanks around keys and values are trimmed, quotes of either
    // kind enclose a value, a semicolon inside quotes does not end it, a doubled quote stands for
    // one, and the empty part between ";;" is skipped.
    const auto cs = ConnectionString::parse(
        " Provider = Microsoft.Jet.OLEDB.4.0 ;data source=\"/tmp/a;b.mdb\";Extra='it''s';;Mode=Read");
    EXPECT_EQ(cs.value("PROVIDER"), "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(cs.value("Data Source"), "/tmp/a;b.mdb");
    EXPECT_EQ(cs.value("extra"), "it's");
    EXPECT_EQ(cs.value("Mode"), "Read");
    EXPECT_FALSE(cs.has("Persist Security Info"));
    // Written out again, the text reads back to the same values.
    const auto again = ConnectionString::parse(cs.text());
    EXPECT_EQ(again.value("Data Source"), "/tmp/a;b.mdb");
    EXPECT_EQ(again.value("Extra"), "it's");
}

TEST(ConnectionString, LastOfDuplicateKeysWins) {
    EXPECT_EQ(ConnectionString::parse("Data Source=a;DATA SOURCE=b").value("Data Source"), "b");
}

TEST(ConnectionString, PasswordsAreAcceptedAndNeverKept) {
    for (const char* text :
         {"Data Source=x.mdb;Jet OLEDB:Database Password=s3cret", "Data Source=x.mdb;Password=s3cret;Pwd=s3cret",
          "Data Source=x.mdb;jet oledb:database password=\"s3cret;more\""}) {
        const auto cs = ConnectionString::parse(text);
        EXPECT_EQ(cs.value("Data Source"), "x.mdb") << text;
        // The third text has a semicolon inside the quoted password, so a split at that point
        // would leave "more" behind as a part of its own. The search for "assword" lacks its first
        // letter in order to match both spellings of the key.
        EXPECT_EQ(cs.text().find("s3cret"), std::string::npos) << text;
        EXPECT_EQ(cs.text().find("assword"), std::string::npos) << text;
    }
}

TEST(ConnectionString, MalformedTextIsAnErrorThatDoesNotRepeatIt) {
    // A part without "=" or with an empty key gives InvalidConnection, while a quote left open or
    // followed by further text gives InvalidArgument.
    struct Case {
        const char* text;
        int32_t number;
    } cases[] = {
        {"/tmp/stations.mdb", errors::InvalidConnection},  // a bare file name
        {"Data Source=x;secretpart", errors::InvalidConnection}, {"=value", errors::InvalidConnection},
        {"Data Source=\"unclosed", errors::InvalidArgument},     {"Data Source=\"x\"tail", errors::InvalidArgument},
    };
    for (const auto& c : cases) {
        try {
            ConnectionString::parse(c.text);
            ADD_FAILURE() << c.text;
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.number(), c.number) << c.text;
            // The stray part might be a piece of a password or a path, so the message must not
            // quote it.
            EXPECT_EQ(e.description().find("secretpart"), std::string::npos);
            EXPECT_EQ(e.description().find("stations"), std::string::npos);
        }
    }
}

TEST(ConnectionString, ModeTexts) {
    // Words are joined by "|" and read without case, and a plain number is taken as the mode
    // itself. Denying both read and write equals ShareExclusive.
    struct Case {
        const char* text;
        int32_t mode;
    } cases[] = {
        {"Read|Share Deny Read|Share Deny Write", ConnectMode::Read | ConnectMode::ShareExclusive},
        {"Read", ConnectMode::Read},
        {"ReadWrite", ConnectMode::ReadWrite},
        {"Share Deny None|read", ConnectMode::Read | ConnectMode::ShareDenyNone},
        {"Share Exclusive", ConnectMode::ShareExclusive},
        {"17", 17},
    };
    for (const auto& c : cases) EXPECT_EQ(parseMode(c.text), c.mode) << c.text;
    // Refused are an unknown word, an empty text, an empty part after "|", two share settings that
    // contradict each other, and a number outside the known modes.
    for (const char* bad : {"Readonly", "", "Read|", "Share Deny None|Share Deny Write", "64"})
        EXPECT_THROW(parseMode(bad), DatabaseError) << bad;
}

TEST(ConnectionString, ResolvesProviderModeAndFile) {
    const auto options =
        resolveConnection(ConnectionString::parse("Data Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\data\\w.mdb"),
                          "MSDataShape", 13);
    // The provider property stays the provider, and the Data Provider key chooses the engine
    // beneath it. The text has no Mode key, so the 13 passed in is kept.
    EXPECT_EQ(options.provider, "MSDataShape");
    EXPECT_EQ(options.engine, ProviderKind::Jet40);
    EXPECT_EQ(options.mode, 13);
    EXPECT_TRUE(options.readOnly());
    // Backslashes become slashes and the path is made absolute. "C:/data/w.mdb" does not start
    // with "/", so a directory is put before it, and the test therefore searches for the name
    // instead of comparing the whole path.
    EXPECT_NE(options.path.find("C:/data/w.mdb"), std::string::npos);
    EXPECT_EQ(options.path.front(), '/');

    struct Bad {
        // In order: two texts with no usable provider and engine pair, one without a Data Source,
        // and one with an unknown mode word.
        const char* text;
        const char* providerProperty;
        int32_t number;
    } bad[] = {
        {"Data Provider=MSDataShape;Data Source=w.mdb", "MSDASQL", errors::ProviderNotFound},
        {"Provider=MSDataShape;Data Source=w.mdb", "MSDASQL", errors::ProviderNotFound},
        {"Provider=Microsoft.Jet.OLEDB.4.0", "MSDASQL", errors::EngineFailure},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=w.mdb;Mode=Sometimes", "MSDASQL", errors::InvalidArgument},
    };
    for (const auto& b : bad) {
        try {
            resolveConnection(ConnectionString::parse(b.text), b.providerProperty, 0);
            ADD_FAILURE() << b.text;
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.number(), b.number) << b.text << ": " << e.description();
        }
    }
}
