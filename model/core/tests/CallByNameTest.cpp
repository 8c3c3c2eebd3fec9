/*
 * Exercises calls by member name, the keyed collection helpers, the output file writer and the
 * opening of compressed databases. Item plays the model object: its member table links names to
 * C++ members, and the by-name calls reach it through that table. Some failures leave an event and
 * others only an empty result, so the tests check the log as well as the return value. The
 * database tests run in their own fixture, which registers the ADODB classes before each test and
 * removes them afterwards.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "model/core/ContainerFile.h"
#include "model/core/mod_ColFunctions.h"
#include "model/core/mod_Utility.h"
#include "ModelTestSupport.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/database/AdoObjects.h"
#include "platform/system/StagingFolder.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::ModelTest;

// An item of a keyed collection, reached by member name.
class Item : public Dispatch {
public:
    explicit Item(std::string station = {}) : station_(std::move(station)) {}
    std::string sKey() const { return key_; }
    void setKey(std::string k) { key_ = std::move(k); }
    std::string Key() const { return key_; }
    std::string sStationID() const { return station_; }
    // Takes seven arguments, one more than OVCallByName passes on, so a list of seven would suit
    // this method and its refusal can only come from the caller. Each argument is optional and
    // counts as 0 when left out.
    int32_t Sum(std::optional<int32_t> a, std::optional<int32_t> b, std::optional<int32_t> c, std::optional<int32_t> d,
                std::optional<int32_t> e, std::optional<int32_t> f, std::optional<int32_t> g) {
        // Counted so that a refused call can be told from one that ran and gave nothing.
        ++calls;
        return a.value_or(0) + b.value_or(0) + c.value_or(0) + d.value_or(0) + e.value_or(0) + f.value_or(0) +
               g.value_or(0);
    }
    std::shared_ptr<Item> Child() const { return child; }
    // The number and the text must both turn up in the logged event.
    void Fail(std::string) { throw ComError(1234, "Item", "it failed"); }
    bool bRunning() const { return running; }
    bool bChanged() const { return changed; }
    void setChanged(bool v) { changed = v; }
    const MemberTable& memberTable() const override {
        // Built on the first call and shared by all Items. A name may appear twice, as sKey does:
        // the getter serves VbGet and the letter serves VbLet.
        static const MemberTable table("Item", {
                                                   getter<&Item::sKey>("sKey"),
                                                   letter<&Item::setKey>("sKey"),
                                                   getter<&Item::Key>("Key"),
                                                   getter<&Item::sStationID>("sStationID"),
                                                   method<&Item::Sum>("Sum"),
                                                   getter<&Item::Child>("Child"),
                                                   method<&Item::Fail>("Fail"),
                                                   getter<&Item::bRunning>("bRunning"),
                                                   getter<&Item::bChanged>("bChanged"),
                                                   letter<&Item::setChanged>("bChanged"),
                                               });
        return table;
    }
    int calls = 0;
    std::shared_ptr<Item> child;
    bool running = false;
    bool changed = false;

private:
    std::string key_;
    std::string station_;
};

class CallByName : public ModelTest {};

// Packs the values into the single Variant array that OVCallByName takes as its argument list.
Variant argumentList(std::vector<Variant> values) { return Variant(SafeArray::ofVariants(std::move(values))); }

TEST_F(CallByName, ArgumentListsUpToSixArePassedInOrder) {
    auto item = std::make_shared<Item>();
    EXPECT_EQ(OVCallByName(item, "Sum", VbMethod).toLong(), 0);  // no list: no arguments
    EXPECT_EQ(OVCallByName(item, "Sum", VbMethod, argumentList({Variant(1), Variant(20)})).toLong(), 21);
    EXPECT_EQ(OVCallByName(item, "Sum", VbMethod,
                           argumentList({Variant(1), Variant(2), Variant(3), Variant(4), Variant(5), Variant(6)}))
                  .toLong(),
              21);
    // The three calls so far; the refused one below must leave this number alone.
    EXPECT_EQ(item->calls, 3);
    const Variant seven = OVCallByName(
        item, "Sum", VbMethod,
        argumentList({Variant(1), Variant(2), Variant(3), Variant(4), Variant(5), Variant(6), Variant(7)}));
    EXPECT_TRUE(seven.isEmpty());
    EXPECT_EQ(item->calls, 3);      // no call
    EXPECT_TRUE(events().empty());  // and no event

    // The Let call's result is of no interest; reading the property back shows that it took
    // effect.
    OVCallByName(item, "sKey", VbLet, argumentList({Variant("K1")}));
    EXPECT_EQ(OVCallByName(item, "sKey", VbGet).text(), "K1");
}

// The event's description is built from the error text, the call's name, class and member, the
// call type and the arguments. Arguments are joined by tabs, so "a b" is one argument while x and
// 2.5 are two.
TEST_F(CallByName, AFailureLogsTheCallLaidOut) {
    auto item = std::make_shared<Item>();
    EXPECT_TRUE(OVCallByName(item, "Fail", VbMethod, argumentList({Variant("a b")})).isEmpty());
    // "x" cannot be converted to the whole number that Sum takes, hence the type mismatch.
    EXPECT_TRUE(OVCallByName(item, "Sum", VbMethod, argumentList({Variant("x"), Variant(2.5)})).isEmpty());
    const auto logged = events();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].source, "KV3DOM.OVCallByName");
    EXPECT_EQ(logged[0].type, 48);
    EXPECT_EQ(logged[0].number, 1234);
    EXPECT_EQ(logged[0].description, "it failed\r\nCallByName\r\nItem.Fail\r\nCallType: 1\r\na b");
    EXPECT_EQ(logged[1].description, "Type mismatch\r\nCallByName\r\nItem.Sum\r\nCallType: 1\r\nx\t2.5");
}

TEST_F(CallByName, ObjectPropertiesByName) {
    auto item = std::make_shared<Item>();
    item->child = std::make_shared<Item>("child");
    // The very object is returned, not a copy, as the pointers compare equal.
    EXPECT_EQ(OVCallByNameObject(item, "Child"), item->child);
    // An unknown member gives a null pointer and an event whose description names the member but
    // has no error text in front.
    EXPECT_EQ(OVCallByNameObject(item, "Missing"), nullptr);
    const auto logged = events();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].source, "OVCallByNameObject");
    EXPECT_EQ(logged[0].description, "OVCallByNameObject\r\nItem.Missing");
    EXPECT_EQ(logged[0].type, 48);
}

TEST_F(CallByName, TryCreateObjectGivesNothingQuietly) {
    registerClass("test.kv3dom.Item", [] { return std::make_shared<Item>(); });
    EXPECT_NE(TryCreateObject("test.kv3dom.Item"), nullptr);
    EXPECT_EQ(TryCreateObject("test.kv3dom.NoSuchClass"), nullptr);
    EXPECT_EQ(TryCreateObject(""), nullptr);
    EXPECT_TRUE(events().empty());
    // Removed again so that the name is not left registered for later tests. The checks above are
    // EXPECTs, so this line is reached even when one of them fails.
    unregisterClass("test.kv3dom.Item");
}

TEST_F(CallByName, TheCurrentProjectIsMarkedChangedUnlessItRuns) {
    SetProjectChanged(true);  // no current project: nothing happens
    auto project = std::make_shared<Item>();
    sharedState().currentProject = project;
    SetProjectChanged(true);
    EXPECT_TRUE(project->changed);
    // Cleared by hand, so that the flag staying False below shows the running project was left
    // alone.
    project->changed = false;
    project->running = true;
    SetProjectChanged(true);
    EXPECT_FALSE(project->changed);
}

TEST_F(CallByName, KeyedCollections) {
    ObjectCollection<Item> col;
    // An empty collection starts numbering at 1.
    EXPECT_EQ(GetUniqueKey(col, "COMP"), "COMP1");
    auto a = AddWithKey(col, std::make_shared<Item>("ws1"), "COMP1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->sKey(), "COMP1");
    AddWithKey(col, std::make_shared<Item>("WS1"), "COMP3");
    // COMP1 and COMP3 are taken, so the first gap is used. Counting the items and adding one would
    // give COMP3, which is in use.
    EXPECT_EQ(GetUniqueKey(col, "COMP"), "COMP2");
    // Keys ignore case, so comp1 collides with COMP1. The result is null and, as the last check
    // shows, there is no event.
    EXPECT_EQ(AddWithKey(col, std::make_shared<Item>(), "comp1"), nullptr);  // the key is taken
    EXPECT_TRUE(KeyExists(col, "COMP3"));
    EXPECT_FALSE(KeyExists(col, "COMP2"));
    EXPECT_FALSE(KeyExists(col, ""));

    // With True, the item holding WS1 also answers to ws1 and, being the last match, wins. With
    // False the answer is COMP1, whose text is exactly ws1.
    EXPECT_EQ(FindKeyByProperty(&col, "sStationID", Variant("ws1"), true), "COMP3");  // the last match
    EXPECT_EQ(FindKeyByProperty(&col, "sStationID", Variant("ws1"), false), "COMP1");
    EXPECT_EQ(FindKeyByProperty(&col, "sStationID", Variant("none"), true), "");
    EXPECT_EQ(FindKeyByProperty(&col, "", Variant("ws1"), true), "");
    // The item type is spelled out because it cannot be deduced from nullptr.
    EXPECT_EQ(FindKeyByProperty<Item>(nullptr, "sStationID", Variant("ws1"), true), "");
    // A member that does not exist is simply no match here, whereas OVCallByNameObject logs it.
    EXPECT_EQ(FindKeyByProperty(&col, "NoSuchMember", Variant("ws1"), true), "");

    EXPECT_TRUE(ClearCollection(col));
    EXPECT_EQ(col.Count(), 0);
    EXPECT_TRUE(events().empty());
}

TEST_F(CallByName, WriteOutputFileAppendsLinesAsUtf8) {
    const std::string file = path("Report.html");
    // The literal is split because a hex escape takes in all hex digits after it: written
    // together, the C would become part of \xB0.
    WriteOutputFile(file,
                    "<p>20 \xC2\xB0"
                    "C</p>");
    WriteOutputFile(file, "second");
    // Each call adds to the end of the file and closes its line with CR and LF.
    EXPECT_EQ(read(file),
              "<p>20 \xC2\xB0"
              "C</p>\r\nsecond\r\n");
    // Missing folders are not created; the failed write becomes an event.
    WriteOutputFile(path("no/such/folder/out.html"), "x");
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "Project.WriteOutputFile");
}

class CompressedDatabase : public ModelTest {
protected:
    // The ADODB classes are registered by name for each test, after the base set-up; TearDown
    // removes them before the base is taken down.
    void SetUp() override {
        ModelTest::SetUp();
        registerClass("ADODB.Connection", [] { return std::make_shared<platform::database::AdoConnection>(); });
        registerClass("ADODB.Recordset", [] { return std::make_shared<platform::database::AdoRecordset>(); });
    }
    void TearDown() override {
        unregisterClass("ADODB.Connection");
        unregisterClass("ADODB.Recordset");
        ModelTest::TearDown();
    }
    // A container file holding the bytes.
    std::string container(const std::string& name, const std::string& bytes) {
        std::string packed;
        int32_t z = 0;
        // An EXPECT, because ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(packContainer(bytes, *sharedState().zlib, packed, z));
        return write(name, packed);
    }
};

// A missing container gives a quiet False, unlike a damaged one, and the test folder stays empty.
TEST_F(CompressedDatabase, AMissingFileOpensNothingAndLeavesNoTemporaryFile) {
    ovdatlib::clsDBFunctions db;
    db.setClsEventLog(sharedState().eventLog);
    std::string temp = "unchanged";
    EXPECT_FALSE(OpenDBCompressed(db, path("12345.envdb"), temp));
    EXPECT_TRUE(filesInFolder().empty());
    EXPECT_TRUE(events().empty());
}

TEST_F(CompressedDatabase, ADamagedContainerIsALoggedFailure) {
    ovdatlib::clsDBFunctions db;
    db.setClsEventLog(sharedState().eventLog);
    // A length word far beyond what the stream could hold, a file too short, a broken stream.
    const std::string huge = write("huge.envdb", std::string("\xFF\xFF\xFF\x7F", 4) + "x\x9c" + std::string(10, 'a'));
    // The count of 4 is needed: without it the string would end at the first zero byte. The word
    // announces 5 bytes, but nothing follows it.
    const std::string tiny = write("tiny.envdb", std::string("\x05\x00\x00\x00", 4));
    // The length 16 is believable and there is data after it, so this one gets as far as zlib,
    // which refuses it.
    std::string broken = std::string("\x10\x00\x00\x00", 4) + "not a zlib stream";
    const std::string damaged = write("damaged.envdb", broken);
    std::string temp;
    EXPECT_FALSE(OpenDBCompressed(db, huge, temp));
    EXPECT_FALSE(OpenDBCompressed(db, tiny, temp));
    const auto logged = events();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].source, "mo_Utility.OpenDBCompressed");
    EXPECT_EQ(logged[0].description, "Error opening file: " + huge);
    EXPECT_EQ(logged[1].description, "Error opening file: " + tiny);
    EXPECT_FALSE(OpenDBCompressed(db, damaged, temp));  // zlib's refusal: no event here
    EXPECT_EQ(events().size(), 2u);
}

TEST_F(CompressedDatabase, AContainerOpensThroughItsTemporaryCopy) {
    // A small SQLite database, packed into the container.
    const std::string source = path("made.db");
    const std::string sqliteHeader = "SQLite format 3";
    std::string bytes;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x INTEGER); INSERT INTO t VALUES (7);", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closed before the file is read, so the bytes are those of a finished database.
        sqlite3_close(db);
        bytes = read(source);
    }
    // Makes sure that a real database was packed, so that a later failure points to the container
    // and not to the source file.
    ASSERT_EQ(bytes.substr(0, sqliteHeader.size()), sqliteHeader);
    const std::string file = container("12345.envdb", bytes);
    ovdatlib::clsDBFunctions db;
    db.setClsEventLog(sharedState().eventLog);
    std::string temp;
    EXPECT_TRUE(OpenDBCompressed(db, file, temp));
    // The folder and the name are simply joined, so the staging folder's path must end with a
    // separator. The final 1 is added to the container's file name.
    EXPECT_EQ(temp, platform::system::stagingFolder(sharedState().sLocalAppDataPath()) + "12345.envdb1");
    // The unpacked copy matches the source byte for byte and is still there after opening, under
    // the name handed back in temp.
    EXPECT_EQ(read(temp), bytes);
    EXPECT_TRUE(db.ConnectionIsOpen());
    db.CloseConnection();
    EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace kv3dom
