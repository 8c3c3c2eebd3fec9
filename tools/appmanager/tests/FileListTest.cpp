// The file list: keys, the class lists of a file, and loading the list from the application
// manager file.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/automation/ComError.h"
#include "tools/appmanager/clsXMLFunctions.h"
#include "tools/appmanager/colFiles.h"
#include "tools/appmanager/mod_Main.h"

using namespace appdesk_test;
using appdesk::clsFile;
using appdesk::colFiles;
using platform::automation::ComError;
using platform::automation::Variant;

namespace {

// Gives 0 when the call raises no ComError, so an expected number also proves that an error came.
// Any other exception passes through and fails the test.
int32_t errorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const ComError& e) {
        return e.number();
    }
    return 0;
}

// The keys come in the order of the list, which need not be the order of their numbers.
std::vector<std::string> keysOf(const colFiles& files) {
    std::vector<std::string> keys;
    for (const auto& file : files) keys.push_back(file->sKey());
    return keys;
}

// An application manager file whose file list holds the given item elements.
std::string appDeskText(const std::string& items, const std::string& rootAttributes = " Project=\"Kestravo II\"") {
    // The attributes follow the element name directly, so the text passed in must begin with a
    // space, as the default does.
    return "<?xml version=\"1.0\"?>\n<Application" + rootAttributes +
           ">\n<EventLog><colEvents/></EventLog>\n<FileChecker>\n"
           "<colFiles ObjectType=\"Collection\" UseSavedKeys=\"False\">" +
           items + "</colFiles>\n</FileChecker>\n</Application>\n";
}

std::string property(const std::string& name, const std::string& type, const std::string& value) {
    return "<" + name + " ObjectType=\"Property\" DataType=\"" + type + "\">" + value + "</" + name + ">";
}

// The children stand in the order of DefineObject's parameters: index, class name, status and
// whether it is a control.
std::string defineObject(int index, const std::string& progId, const std::string& status, bool control) {
    return "<DefineObject ObjectType=\"Method\"><iIndex>" + std::to_string(index) + "</iIndex><sObjectName>" + progId +
           "</sObjectName><sStatus>" + status + "</sStatus><bControl>" + (control ? "True" : "False") +
           "</bControl></DefineObject>";
}

std::string item(const std::string& children) {
    return "<clsFile ObjectType=\"CollectionItem\">" + children + "</clsFile>";
}

// Sends a document through the same loading routine the program uses, with the state, log and
// message boxes of the base fixture, so a test can look at the list and at what was reported.
class FileListTest : public AppDeskTest {
protected:
    void load(const std::string& text) {
        appdesk::mod_Main::LoadAppDeskFile(*state, writeFile("appdesk.xml", text).string());
    }
    // Fetch the list again after every load: loading puts a new one into the state, so a reference
    // kept from before no longer shows the current list.
    colFiles& files() { return *state->files; }
};

}  // namespace

// The key and the position are independent. With FILE2 removed from three files, the next file
// gets the free key FILE2 but goes to the end. Removing position 1 then frees FILE1, and once that
// is taken again the next free key is FILE4.
TEST(FileKeysTest, TheLowestFreeKeyIsReusedAndTheNewItemStandsLast) {
    colFiles files;
    EXPECT_EQ(files.Add()->sKey(), "FILE1");
    files.Add();
    files.Add();
    files.Remove(Variant("FILE2"));
    EXPECT_EQ(files.Add()->sKey(), "FILE2");
    EXPECT_EQ(keysOf(files), (std::vector<std::string>{"FILE1", "FILE3", "FILE2"}));
    files.Remove(Variant(int32_t{1}));  // by position
    EXPECT_EQ(files.Add()->sKey(), "FILE1");
    EXPECT_EQ(files.Add()->sKey(), "FILE4");
}

// Item raises 5 for an unknown key and 9 for a position outside the list, and Remove raises 5 for
// an unknown key, whereas Exists answers false to both and to an empty value. Keys ignore case:
// "file1" finds FILE1. A failed Remove leaves the list as it was.
TEST(FileKeysTest, MissingKeysAndPositionsAreErrorsExceptForExists) {
    colFiles files;
    files.Add();
    EXPECT_FALSE(files.Exists(Variant("FILE9")));
    EXPECT_FALSE(files.Exists(Variant(int32_t{5})));
    EXPECT_FALSE(files.Exists(Variant()));
    EXPECT_TRUE(files.Exists(Variant("file1")));
    EXPECT_EQ(errorNumberOf([&] { files.Item(Variant("FILE9")); }), 5);
    EXPECT_EQ(errorNumberOf([&] { files.Item(Variant(int32_t{2})); }), 9);
    EXPECT_EQ(errorNumberOf([&] { files.Remove(Variant("FILE9")); }), 5);
    EXPECT_EQ(files.Count(), 1);
    // The late-bound face reaches the same members, Item as the default member.
    auto viaName = files.invoke(platform::automation::dispids::Value, platform::automation::CallKind::Method,
                                {Variant(int32_t{1})});
    EXPECT_EQ(viaName.toObject(), files.Item(Variant(int32_t{1})));
}

// The search for a free key counts in 16 bits, so with FILE1 to FILE32767 all taken it would need
// 32768 and raises error 6. The failed Add leaves the count alone. Once FILE100 is free the search
// stops there, and adding works again.
TEST(FileKeysTest, TheSixteenBitCounterOverflowsPast32767Files) {
    colFiles files;
    for (int i = 0; i < 32767; ++i) files.Add();
    EXPECT_EQ(files.Item(Variant(int32_t{32767}))->sKey(), "FILE32767");
    EXPECT_EQ(errorNumberOf([&] { files.Add(); }), 6);
    EXPECT_EQ(files.Count(), 32767);
    files.Remove(Variant("FILE100"));
    EXPECT_EQ(files.Add()->sKey(), "FILE100");
}

// A count of 0 or -1 is ignored, so the old count and all entries stay. A positive count makes new
// blank lists of that size and does not carry over the two entries defined before.
TEST(FileClassesTest, CountsBelowOneChangeNothingAndAPositiveCountEmptiesTheLists) {
    clsFile file;
    file.iNumObjects(2);
    file.DefineObject(0, "projA.One", "Success", false);
    file.DefineObject(1, "projA.Two", "Failed", true);
    for (int32_t n : {0, -1}) {
        file.iNumObjects(n);
        EXPECT_EQ(file.iNumObjects(), 2);
        EXPECT_EQ(file.sObjectName(0), "projA.One");
        EXPECT_EQ(file.sObjectStatus(1), "Failed");
        EXPECT_TRUE(file.bObjectIsControl(1));
    }
    file.iNumObjects(3);
    EXPECT_EQ(file.iNumObjects(), 3);
    for (int16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(file.sObjectName(i), "");
        EXPECT_EQ(file.sObjectStatus(i), "");
        EXPECT_FALSE(file.bObjectIsControl(i));
    }
}

// Indexes start at 0. A new file has no entries, so even 0 is outside; after a count of 2 only 0
// and 1 are valid. Reading outside the lists raises 9 just like writing.
TEST(FileClassesTest, EntriesOutsideTheListsRaise) {
    clsFile file;
    EXPECT_EQ(errorNumberOf([&] { file.DefineObject(0, "projA.One", "", false); }), 9);
    file.iNumObjects(2);
    EXPECT_EQ(errorNumberOf([&] { file.DefineObject(2, "projA.One", "", false); }), 9);
    EXPECT_EQ(errorNumberOf([&] { file.DefineObject(-1, "projA.One", "", false); }), 9);
    EXPECT_EQ(errorNumberOf([&] { file.sObjectStatus(5); }), 9);
}

// Each value differs from what an untouched entry would show wherever possible, and the texts use
// several spellings: "True" and "1" for a Boolean, 5/1/2001 and 2001-05-01T14:00:00 for a date.
TEST_F(FileListTest, EveryFieldOfAnItemIsRead) {
    load(appDeskText(
        item(property("sFileName", "String", "kv3dom.dll") + property("sPath", "String", "@Application") +
             property("sVersion", "String", "3.0.0.1") + property("dDate", "Date", "5/1/2001") +
             property("bReadOnly", "Boolean", "True") + property("sInstalledLocation", "String", "/opt/ov/") +
             property("bCorrectLocation", "Boolean", "1") + property("sVersionFound", "String", "3.0") +
             property("dDateFound", "Date", "2001-05-01T14:00:00") + property("bReadOnlyFound", "Boolean", "False") +
             property("sStatus", "String", "Correct") + property("sRegistration", "String", "Correct") +
             property("iNumObjects", "Long", "1") + defineObject(0, "projKV3DOM.Application", "Success", false))));
    ASSERT_EQ(files().Count(), 1);
    // A property that could not be set would be logged as an event, so an empty log means that
    // every element found its member.
    EXPECT_TRUE(events().empty());
    const auto file = files().Item(Variant(int32_t{1}));
    EXPECT_EQ(file->sKey(), "FILE1");
    EXPECT_EQ(file->sFileName(), "kv3dom.dll");
    EXPECT_EQ(file->sPath(), "@Application");
    EXPECT_EQ(file->sVersion(), "3.0.0.1");
    EXPECT_DOUBLE_EQ(file->dDate(), Variant("5/1/2001").toDate());
    EXPECT_TRUE(file->bReadOnly());
    EXPECT_EQ(file->sInstalledLocation(), "/opt/ov/");
    EXPECT_TRUE(file->bCorrectLocation());
    EXPECT_EQ(file->sVersionFound(), "3.0");
    // The ISO form must keep its time of day: 14:00 is the same moment as 2:00:00 PM.
    EXPECT_DOUBLE_EQ(file->dDateFound(), Variant("5/1/2001 2:00:00 PM").toDate());
    EXPECT_FALSE(file->bReadOnlyFound());
    EXPECT_EQ(file->sStatus(), "Correct");
    EXPECT_EQ(file->sRegistration(), "Correct");
    EXPECT_EQ(file->iNumObjects(), 1);
    EXPECT_EQ(file->sObjectName(0), "projKV3DOM.Application");
    EXPECT_EQ(file->sObjectStatus(0), "Success");
    EXPECT_FALSE(file->bObjectIsControl(0));
    EXPECT_EQ(manager->project, "Kestravo II");  // an empty sProject takes the root's Project
    EXPECT_TRUE(boxes.empty());
}

// The children of an item are carried out in document order. In the second item both classes come
// before the count, when the lists are still empty, so each call fails with 9 and is logged.
// Reading goes on, and the count that follows leaves two blank entries.
TEST_F(FileListTest, ClassesAreDefinedOnlyAfterTheirCount) {
    const std::string classes = defineObject(0, "projA.One", "Success", false) + defineObject(1, "projA.Two", "", true);
    load(appDeskText(item(property("iNumObjects", "Long", "2") + classes) +
                     item(classes + property("iNumObjects", "Long", "2"))));
    ASSERT_EQ(files().Count(), 2);
    const auto first = files().Item(Variant("FILE1"));
    EXPECT_EQ(first->sObjectName(0), "projA.One");
    EXPECT_EQ(first->sObjectName(1), "projA.Two");
    EXPECT_TRUE(first->bObjectIsControl(1));

    const auto second = files().Item(Variant("FILE2"));
    EXPECT_EQ(second->iNumObjects(), 2);
    EXPECT_EQ(second->sObjectName(0), "");
    EXPECT_EQ(second->sObjectName(1), "");
    const auto logged = events();
    ASSERT_EQ(logged.size(), 2u);
    for (const auto& e : logged) {
        EXPECT_EQ(e.source, "AppManager.OVCallByName");
        EXPECT_EQ(e.type, 48);
        EXPECT_EQ(e.number, 9);
    }
    // The event tells which call failed: the error text, the member, the call type and the
    // arguments separated by tabs. The two tabs in a row enclose the empty status of projA.Two.
    EXPECT_EQ(logged[1].description,
              "Subscript out of range\r\nCallByName\r\nclsFile.DefineObject\r\nCallType: 1\r\n1\tprojA.Two\t\tTrue");
}

// Three loads on one manager: without the attribute an empty project stays empty, with it the
// empty project is filled, and a name that a caller has already set is kept.
TEST_F(FileListTest, ProjectComesFromTheRootOnlyWhenTheManagerHasNone) {
    struct Case {
        std::string rootAttributes;
        std::string before;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"", "", ""},
        {" Project=\"Kestravo II\"", "", "Kestravo II"},
        {" Project=\"Kestravo II\"", "Other caller", "Other caller"},
    };
    for (const auto& c : cases) {
        manager->project = c.before;
        load(appDeskText("", c.rootAttributes));
        EXPECT_EQ(manager->project, c.after) << c.rootAttributes;
    }
}

// An empty colFiles element is a valid list of no files and says nothing. If the element is
// missing, the user gets one message box, but no event is logged.
TEST_F(FileListTest, AnEmptyListGivesNoMessageAndAMissingOneSaysSo) {
    load(appDeskText(""));
    EXPECT_EQ(files().Count(), 0);
    EXPECT_TRUE(boxes.empty());

    load("<Application><FileChecker/></Application>");
    EXPECT_EQ(files().Count(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Error reading file");
    EXPECT_EQ(boxes[0].flags, 48);
    EXPECT_EQ(boxes[0].title, "Application Manager");
    EXPECT_TRUE(events().empty());
}

TEST_F(FileListTest, EachLoadStartsOverAndAFileThatDoesNotLoadLeavesTheListEmpty) {
    load(appDeskText(item(property("sFileName", "String", "a.dll"))));
    // Keeping this pointer also keeps the old reader alive, so the new one cannot be given the
    // same address and the comparison below is reliable.
    const auto firstReader = state->reader;
    ASSERT_EQ(files().Count(), 1);

    // Without a path there is nothing to load, yet the reader and the list are still replaced, so
    // the file from the load before is gone. This is not an error and logs nothing.
    appdesk::mod_Main::LoadAppDeskFile(*state, "");
    EXPECT_EQ(files().Count(), 0);
    EXPECT_NE(state->reader, firstReader);
    EXPECT_TRUE(events().empty());

    appdesk::mod_Main::LoadAppDeskFile(*state, (folder() / "missing.xml").string());
    EXPECT_EQ(files().Count(), 0);
    // The failed load is logged once by the reader. The file list is then not read at all, which
    // is why the "Error reading file" box does not appear.
    EXPECT_EQ(sources(), std::vector<std::string>{"AppManager.LoadXMLData"});
    EXPECT_TRUE(boxes.empty());
}
