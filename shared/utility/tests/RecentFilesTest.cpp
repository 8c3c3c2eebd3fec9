/*
 * Checks how clsOVMRU keeps a list of recent files in step with registry values and shows it in a
 * menu. The tests write values under one key, load them with LoadRegMRU, add files with AddFile,
 * and compare both the list in memory and the values left in the store. The menu tests then pass
 * the list to FillFormMRUMenu and look at the items it loads, shows or hides. Entries refer to
 * real files in a test folder, because loading drops those whose file is missing.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include "platform/forms/tests/QtTestApp.h"
#include "shared/utility/clsOVMRU.h"
#include "shared/utility/tests/TestSupport.h"

namespace ovutillib {
namespace {

namespace reg = platform::registry;
constexpr const char* keyPath = "Software\\The Orvell Group\\KV3\\Recent File List";

class RecentFilesTest : public testing::TempFolderTest, public platform::forms::testing::WithApplication {
protected:
    void SetUp() override {
        // GoogleTest calls just the overriding SetUp, so the base one has to be called by hand,
        // before the list is configured.
        TempFolderTest::SetUp();
        mru.SetsRegPath(keyPath);
        // The limit applies to the menu, not to the list: other tests here hold 99 entries with
        // this setting.
        mru.SetiMaxMRUFiles(4);
    }
    // Creates the file on disk, so that an entry for it survives a load, and returns its path for
    // comparison.
    std::string file(const std::string& name) { return write("docs/" + name, "x"); }
    void setValue(const std::string& name, const std::string& data) {
        store().setString(reg::Root::CurrentUser, keyPath, name, data);
    }
    // Collects the stored values by name, so comparisons do not depend on the order they were
    // written in. A missing key gives an empty map, the same as a key without values.
    std::map<std::string, std::string> values() {
        std::map<std::string, std::string> out;
        if (auto k = store().readKey(reg::Root::CurrentUser, keyPath))
            for (const auto& v : k->values) out[v.name] = v.data;
        return out;
    }

    clsOVMRU mru;
};

TEST_F(RecentFilesTest, LoadKeepsNameOrderAndDeletesMissingFilesAndOtherValues) {
    const std::string a = file("a.kv3"), d = file("d.kv3");
    // File04 is written before File01, so a list in stored order would start with d.
    setValue("File04", d);
    setValue("File01", a);
    setValue("File03", path("docs/missing.kv3"));
    setValue("Settings", "not an entry");
    mru.LoadRegMRU();
    EXPECT_EQ(mru.entries(), (std::vector<std::string>{a, d}));
    // Loading deletes File03 and Settings but does not renumber: d is the second entry and still
    // sits in File04.
    EXPECT_EQ(values(), (std::map<std::string, std::string>{{"File01", a}, {"File04", d}}));
}

TEST_F(RecentFilesTest, AddFileMovesOrInsertsAndRewritesTheValues) {
    const std::string a = file("a.kv3"), b = file("b.kv3"), c = file("c.kv3");
    mru.LoadRegMRU();
    ASSERT_TRUE(mru.AddFile("a.kv3", path("docs")));
    ASSERT_TRUE(mru.AddFile("b.kv3", path("docs")));
    // The folder may be given with or without its closing separator.
    ASSERT_TRUE(mru.AddFile("c.kv3", path("docs") + "/"));
    EXPECT_EQ(mru.entries(), (std::vector<std::string>{c, b, a}));
    // The same file in other letter case moves up and keeps the new spelling.
    std::string upper = path("docs");
    ASSERT_TRUE(mru.AddFile("A.KV3", upper));
    const std::string moved = mru.entries()[0];
    // Four entries here would mean that the two spellings were taken for different files.
    EXPECT_EQ(mru.entries().size(), 3u);
    EXPECT_EQ(values(), (std::map<std::string, std::string>{{"File01", moved}, {"File02", c}, {"File03", b}}));
}

TEST_F(RecentFilesTest, AFullListDropsItsLastEntry) {
    // Value i holds file f(100 + i), so File01 to File99 hold f101 to f199.
    for (int i = 1; i <= 99; ++i) setValue(mruValueName(i), file("f" + std::to_string(100 + i)));
    mru.LoadRegMRU();
    ASSERT_EQ(mru.entries().size(), 99u);
    const std::string newest = file("new.kv3");
    ASSERT_TRUE(mru.AddFile("new.kv3", path("docs")));
    ASSERT_EQ(mru.entries().size(), 99u);
    EXPECT_EQ(mru.entries()[0], newest);
    // The new file pushes each entry down one place: f198 moves from 98th to 99th, and f199, which
    // was last, drops out.
    EXPECT_EQ(mru.entries()[98], path("docs/f198"));
    const auto v = values();
    EXPECT_EQ(v.size(), 99u);
    EXPECT_EQ(v.at("File99"), path("docs/f198"));
}

TEST_F(RecentFilesTest, CleanUpEndsAndKeepsEntriesWhenTheKeyHoldsADefaultValue) {
    const std::string a = file("a.kv3"), b = file("b.kv3"), c = file("c.kv3");
    setValue("File01", a);
    setValue("File02", b);
    setValue("File03", c);
    // The empty name is the key's default value. Loading leaves it in place, unlike the Settings
    // value of the first test, so the key holds four values for a list of three.
    setValue("", "the key's default value");
    mru.LoadRegMRU();
    ASSERT_EQ(mru.entries().size(), 3u);
    // Moving entry 1 to entry 1: the count check sees one value more than the list has.
    ASSERT_TRUE(mru.AddFile("a.kv3", path("docs")));
    ASSERT_TRUE(mru.AddFile("b.kv3", path("docs")));
    EXPECT_EQ(values(), (std::map<std::string, std::string>{
                            {"", "the key's default value"}, {"File01", b}, {"File02", a}, {"File03", c}}));
}

TEST_F(RecentFilesTest, CleanUpNeverDeletesTheValuesOfListedEntries) {
    const std::string a = file("a.kv3"), b = file("b.kv3");
    setValue("File01", a);
    setValue("File02", b);
    // The key now holds three values for two entries. A clean-up that deleted entry values until
    // the counts agreed would take File02, which is still listed.
    store().setValue(reg::Root::CurrentUser, keyPath, reg::Value::dword("Flags", 1));  // counted, never listed
    mru.LoadRegMRU();
    ASSERT_EQ(mru.entries().size(), 2u);
    ASSERT_TRUE(mru.AddFile("a.kv3", path("docs")));  // entry 1 stays entry 1
    const auto v = values();
    EXPECT_EQ(v.at("File01"), a);
    EXPECT_EQ(v.at("File02"), b);
    EXPECT_EQ(v.size(), 3u);
}

// A load that skips a missing file leaves the stored positions apart from the list's: the next
// add writes every entry at its own position and removes entry values past the list, so no
// entry is listed twice and none is lost.
TEST_F(RecentFilesTest, AddAfterALoadWithGapsStoresTheListAsItIs) {
    const std::string a = file("a.kv3"), b = file("b.kv3"), c = file("c.kv3");
    struct Case {
        bool defaultValue;
    };
    for (const Case& k : {Case{false}, Case{true}}) {
        // The round before leaves its values behind, so the key is removed to start from the same
        // state.
        store().deleteKey(reg::Root::CurrentUser, keyPath);
        setValue("File01", a);
        setValue("File02", path("docs/missing.kv3"));
        setValue("File03", b);
        setValue("File04", c);
        if (k.defaultValue) setValue("", "the key's default value");
        // The same object is loaded again in the second round, so a load has to replace the
        // earlier entries, not append to them.
        mru.LoadRegMRU();
        ASSERT_EQ(mru.entries(), (std::vector<std::string>{a, b, c}));
        ASSERT_TRUE(mru.AddFile("b.kv3", path("docs")));
        // The list a, b, c was stored in File01, File03 and File04. Adding b makes it b, a, c in
        // File01 to File03; a File04 left behind would list c twice at the next load.
        std::map<std::string, std::string> expected{{"File01", b}, {"File02", a}, {"File03", c}};
        if (k.defaultValue) expected[""] = "the key's default value";
        EXPECT_EQ(values(), expected) << "default value: " << k.defaultValue;
        mru.LoadRegMRU();
        EXPECT_EQ(mru.entries(), (std::vector<std::string>{b, a, c}));
    }
}

TEST_F(RecentFilesTest, FillLoadsMenuItemsAndHidesTheRest) {
    // Each add goes to the front, so the list runs from 6.kv3 down to 1.kv3 and the limit of 4
    // shows 6, 5, 4 and 3.
    for (const char* n : {"1.kv3", "2.kv3", "3.kv3", "4.kv3", "5.kv3", "6.kv3"})
        ASSERT_TRUE(mru.AddFile(n, path("docs")));
    QMenu menu;
    platform::forms::MenuItemArray items(&menu);
    // Item 0 is the separator above the files. Items 1 and 2 exist already, so the fill has to
    // reuse them and load 3 and 4.
    items.add(0, menu.addSeparator());
    items.add(1, menu.addAction("x"));
    items.add(2, menu.addAction("y"));
    QAction* exit = menu.addAction("E&xit");
    items.setVisible(0, false);

    mru.FillFormMRUMenu(items);
    ASSERT_EQ(items.uBound(), 4);
    EXPECT_TRUE(items.visible(0));
    for (int p = 1; p <= 4; ++p) {
        // Menu positions count from 1 and entries from 0, hence p - 1. The ampersand makes the
        // digit the item's access key, while the tag holds the bare path.
        EXPECT_EQ(items.caption(p), "&" + std::to_string(p) + " " + mru.entries()[static_cast<std::size_t>(p - 1)]);
        EXPECT_EQ(items.tag(p), mru.entries()[static_cast<std::size_t>(p - 1)]);
        EXPECT_TRUE(items.visible(p));
    }
    EXPECT_EQ(menu.actions().back(), exit);  // loaded items come after the list's others

    // Names alone for files of the skipped folder, unless all paths are shown.
    mru.FillFormMRUMenu(items, 0, path("docs"));
    EXPECT_EQ(items.caption(1), "&1 6.kv3");
    mru.SetbShowAllPaths(true);
    mru.FillFormMRUMenu(items, 0, path("docs"));
    EXPECT_EQ(items.caption(1), "&1 " + mru.entries()[0]);
    // A character limit compacts the path.
    mru.FillFormMRUMenu(items, 12);
    // A limit of 12 allows at most 11 characters of path; with the 3 characters of "&1 " the
    // caption has at most 14.
    EXPECT_LE(items.caption(1).size(), std::string("&1 ").size() + 11);

    // With a limit of 0 the file items are hidden but stay loaded, so their visibility can still
    // be read by index.
    mru.SetiMaxMRUFiles(0);
    mru.FillFormMRUMenu(items);
    for (int p = 1; p <= 4; ++p) EXPECT_FALSE(items.visible(p));
    EXPECT_TRUE(items.visible(0));  // kept as it was
}

TEST_F(RecentFilesTest, ItemsLoadedFromAHiddenPlaceholderAreEnabledAndOpen) {
    for (const char* n : {"1.kv3", "2.kv3"}) ASSERT_TRUE(mru.AddFile(n, path("docs")));
    for (const bool placeholderEnabled : {true, false}) {
        SCOPED_TRACE(placeholderEnabled);
        QMenu menu;
        platform::forms::MenuItemArray items(&menu);
        QAction* placeholder = menu.addSeparator();
        placeholder->setEnabled(placeholderEnabled);
        placeholder->setVisible(false);  // a hidden action reads as disabled
        items.add(0, placeholder);
        std::vector<int> clicked;
        // The handler is set before the fill, so items loaded later must be connected to it as
        // well.
        items.onClick([&clicked](int index) { clicked.push_back(index); });
        mru.FillFormMRUMenu(items);
        ASSERT_EQ(items.uBound(), 2);
        // Copying isEnabled() from the hidden placeholder would disable the loaded items in both
        // rounds. They have to follow the state that was set with setEnabled.
        for (int p = 1; p <= 2; ++p) EXPECT_EQ(items.at(p)->isEnabled(), placeholderEnabled) << p;
        items.at(2)->trigger();
        EXPECT_EQ(clicked, placeholderEnabled ? std::vector<int>{2} : std::vector<int>{});
    }
}

TEST_F(RecentFilesTest, ALoadThatCannotOpenTheKeyRaises) {
    // A user hive folder that is a file: nothing can be opened or created.
    std::filesystem::create_directories(registry_.userDir.parent_path());
    // Whatever stands at this path must go first, since a file cannot be written over a folder.
    std::filesystem::remove_all(registry_.userDir);
    std::ofstream(registry_.userDir) << "not a folder";
    EXPECT_THROW(mru.LoadRegMRU(), platform::automation::ComError);
    // The same failure is reported in two ways: the load raises, while AddFile returns false.
    EXPECT_FALSE(mru.AddFile("a", path("docs")));
}

}  // namespace
}  // namespace ovutillib
