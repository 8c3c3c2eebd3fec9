/*
 * Checks the registry store through its own calls and, where the stored form matters, through the
 * bytes of its hive files. Stores come from the fixture in two roles: userStore() writes per-user
 * hives, while installStore() writes the hives that user stores read as a base. Several tests open
 * a second store on the same or copied files, so a result cannot come from the first store's
 * memory. Steps inside a test build on each other, so their order matters.
 */
#include <fstream>

#include "platform/registry/tests/RegistryFixture.h"

namespace platform::registry::testing {
namespace {

// Keeps the order of the values, so comparing the result checks enumeration order as well as
// content.
std::vector<std::string> names(const std::vector<Value>& values) {
    std::vector<std::string> out;
    for (const auto& v : values) out.push_back(v.name);
    return out;
}

// Binary mode keeps line ends as stored, which the byte-for-byte comparisons below need. A file
// that cannot be opened gives an empty string.
std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(RegistryTest, CreatesParentsAndReadsBackWithoutRegardToCase) {
    Store s = userStore();
    // One call makes the whole chain of parents. The second call differs only in case and must
    // find the same key, so it reports Existed.
    EXPECT_EQ(s.createKey(Root::CurrentUser, "Software\\The Orvell Group\\KV3\\Options"), KeyDisposition::Created);
    EXPECT_EQ(s.createKey(Root::CurrentUser, "software\\the orvell group\\kv3\\OPTIONS"), KeyDisposition::Existed);
    EXPECT_TRUE(s.keyExists(Root::CurrentUser, "Software\\The Orvell Group"));
    s.setString(Root::CurrentUser, "Software\\The Orvell Group\\KV3\\Options", "UnitSystem", "1");
    EXPECT_EQ(s.getString(Root::CurrentUser, "SOFTWARE\\the orvell group\\kv3\\options", "unitsystem"), "1");
    // Assigning under another case keeps the name's first spelling.
    s.setString(Root::CurrentUser, "Software\\The Orvell Group\\KV3\\Options", "UNITSYSTEM", "2");
    auto key = s.readKey(Root::CurrentUser, "Software\\The Orvell Group\\KV3\\Options");
    // Stops the test here on failure, because the next lines dereference the result.
    ASSERT_TRUE(key);
    ASSERT_EQ(key->values.size(), 1u);
    EXPECT_EQ(key->values[0].name, "UnitSystem");
    EXPECT_EQ(key->values[0].data, "2");
    // The other roots are separate hives.
    EXPECT_FALSE(s.keyExists(Root::LocalMachine, "Software\\The Orvell Group"));
    // A missing key gives no value instead of an exception.
    EXPECT_FALSE(s.getString(Root::CurrentUser, "Software\\Nothing", "x"));
}

TEST_F(RegistryTest, EnumeratesInStableOrderAndKeepsOtherTypes) {
    Store s = userStore();
    const std::string key = "Software\\Test";
    // Values come back in the order they were first set, whatever their type: these three, then
    // Count, then the one with the empty name.
    for (const char* n : {"zeta", "Alpha", "mid"}) s.setString(Root::CurrentUser, key, n, n);
    s.setValue(Root::CurrentUser, key, Value::dword("Count", 7));
    s.setString(Root::CurrentUser, key, "", "default text");
    // Made in an order that is not sorted, so the list a, b, C below proves sorting without regard
    // to case. Plain byte order would put C first.
    for (const char* k : {"b", "C", "a"}) s.createKey(Root::CurrentUser, key + "\\" + k);

    auto contents = s.readKey(Root::CurrentUser, key);
    ASSERT_TRUE(contents);
    EXPECT_EQ(names(contents->values), (std::vector<std::string>{"zeta", "Alpha", "mid", "Count", ""}));
    EXPECT_EQ(contents->subKeys, (std::vector<std::string>{"a", "b", "C"}));
    EXPECT_EQ(s.getValue(Root::CurrentUser, key, "count"), Value::dword("Count", 7));
    EXPECT_FALSE(s.getString(Root::CurrentUser, key, "Count"));  // not text
    EXPECT_EQ(s.getString(Root::CurrentUser, key, ""), "default text");
    // The same order after the hive is read from its file by another process' view.
    Store again(locations_);
    EXPECT_EQ(names(again.readKey(Root::CurrentUser, key)->values), names(contents->values));
}

TEST_F(RegistryTest, DeletesValuesAndWholeKeys) {
    Store s = userStore();
    s.setString(Root::CurrentUser, "A\\B\\C", "v", "1");
    s.setString(Root::CurrentUser, "A\\B", "keep", "1");
    s.setString(Root::CurrentUser, "A", "w", "2");
    // The name matches although it was set as "w". The second call finds nothing left and returns
    // false, as does a delete in a key that does not exist.
    EXPECT_TRUE(s.deleteValue(Root::CurrentUser, "A", "W"));
    EXPECT_FALSE(s.deleteValue(Root::CurrentUser, "A", "w"));
    EXPECT_FALSE(s.deleteValue(Root::CurrentUser, "Missing", "w"));
    // Takes the subkey C and the value "keep" along with the key, while the parent A stays.
    EXPECT_TRUE(s.deleteKey(Root::CurrentUser, "a\\b"));
    EXPECT_FALSE(s.keyExists(Root::CurrentUser, "A\\B\\C"));
    EXPECT_FALSE(s.keyExists(Root::CurrentUser, "A\\B"));
    EXPECT_TRUE(s.keyExists(Root::CurrentUser, "A"));
    EXPECT_FALSE(s.deleteKey(Root::CurrentUser, "A\\B"));
    // The empty path stands for the root itself, and trying to delete that is an error, not a
    // plain false.
    EXPECT_THROW(s.deleteKey(Root::CurrentUser, ""), RegistryError);
}

TEST_F(RegistryTest, NamesAndDataOfAnyBytesSurviveTheFile) {
    struct Case {
        const char* what;
        std::string name;
        std::string data;
    };
    // Each case holds bytes that a line-based text file could confuse with its own syntax: an
    // empty name, a lone dash, blanks at the ends, percent signs, line breaks and a zero byte. The
    // binary case passes its length of 4, since the literal would otherwise end at its first byte.
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"dash", "-", "-"},
        {"spaces and percent", "a b %41", " lead and trail "},
        {"line breaks", "x\ny", "one\r\ntwo\n"},
        {"utf-8", "Größe", "Température °C"},
        {"binary", "bin", std::string("\0\1\xff\x7f", 4)},
    };
    Store s = userStore();
    // All cases share one key, so their names must also stay distinct from each other. The literal
    // "%20" in the key must come back as those three characters, not as a blank.
    for (const auto& c : cases)
        s.setValue(Root::CurrentUser, "Key With Spaces\\%20", Value{c.name, ValueType::Binary, c.data});
    auto file = s.writtenFile(Root::CurrentUser);
    // Read back through a freshly parsed copy of the file.
    auto copy = dir_ / "copy";
    std::filesystem::create_directories(copy);
    // The copy keeps its file name because a store finds a hive by the root's name inside userDir.
    std::filesystem::copy_file(file, copy / file.filename());
    Locations l = locations_;
    l.userDir = copy;
    Store fresh(l);
    for (const auto& c : cases) {
        auto v = fresh.getValue(Root::CurrentUser, "key with spaces\\%20", c.name);
        ASSERT_TRUE(v) << c.what;
        EXPECT_EQ(v->data, c.data) << c.what;
    }
}

TEST_F(RegistryTest, BrokenHiveIsReportedAndNeverOverwritten) {
    Store s = userStore();
    s.setString(Root::CurrentUser, "Software", "a", "1");
    auto file = s.writtenFile(Root::CurrentUser);
    std::string text = readText(file);
    const std::string cut = text.substr(0, text.size() - 4);  // without "END\n"
    // The stream is a temporary, closed at the end of this statement, so the cut text is in the
    // file before the next read.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << cut;
    // The store that wrote the hive must notice that the file has changed since, and not answer
    // from what it knew before.
    EXPECT_THROW(s.readKey(Root::CurrentUser, "Software"), RegistryError);
    EXPECT_THROW(s.setString(Root::CurrentUser, "Software", "b", "2"), RegistryError);
    EXPECT_EQ(readText(file), cut);
}

TEST_F(RegistryTest, MachineHivesReadTheInstallAndWritePerUser) {
    Store install = installStore();
    install.setString(Root::ClassesRoot, "Prog.Class\\CLSID", "", "{1}");
    install.setString(Root::ClassesRoot, "Prog.Class", "", "the class");
    install.setString(Root::ClassesRoot, "Prog.Class", "Extra", "x");
    install.setString(Root::ClassesRoot, "Other\\Deep", "d", "1");
    // Taken after the install's last write for now, as the reference that the user's changes are
    // compared with.
    const std::string installed = readText(install.writtenFile(Root::ClassesRoot));

    Store user = userStore();
    EXPECT_EQ(user.getString(Root::ClassesRoot, "prog.class\\clsid", ""), "{1}");
    // Changes of the user go to the overlay only.
    user.setString(Root::ClassesRoot, "Prog.Class", "", "mine");
    user.setString(Root::ClassesRoot, "Prog.Class", "Added", "y");
    // Extra exists only in the install, so the deletion has to be recorded on the user's side to
    // hide it.
    EXPECT_TRUE(user.deleteValue(Root::ClassesRoot, "Prog.Class", "Extra"));
    EXPECT_TRUE(user.deleteKey(Root::ClassesRoot, "Other"));
    EXPECT_EQ(readText(install.writtenFile(Root::ClassesRoot)), installed);

    auto key = user.readKey(Root::ClassesRoot, "Prog.Class");
    ASSERT_TRUE(key);
    // The merged view: the default value replaced by the user's, Extra hidden and Added at the
    // end. The subkey CLSID still shows through from the install.
    EXPECT_EQ(names(key->values), (std::vector<std::string>{"", "Added"}));
    EXPECT_EQ(key->values[0].data, "mine");
    EXPECT_EQ(key->subKeys, (std::vector<std::string>{"CLSID"}));
    EXPECT_FALSE(user.keyExists(Root::ClassesRoot, "Other\\Deep"));
    // A key hidden by an earlier deletion counts as missing, so deleting it again returns false.
    EXPECT_FALSE(user.deleteKey(Root::ClassesRoot, "Other"));
    // A key made again after its deletion does not bring back what the install had below it.
    user.createKey(Root::ClassesRoot, "Other");
    EXPECT_TRUE(user.keyExists(Root::ClassesRoot, "Other"));
    EXPECT_FALSE(user.keyExists(Root::ClassesRoot, "Other\\Deep"));
    EXPECT_TRUE(user.readKey(Root::ClassesRoot, "Other")->subKeys.empty());
    // The install still has everything; a later install change shows through.
    EXPECT_TRUE(install.keyExists(Root::ClassesRoot, "Other\\Deep"));
    install.setString(Root::ClassesRoot, "New.Class", "", "later");
    EXPECT_EQ(user.getString(Root::ClassesRoot, "New.Class", ""), "later");
}

TEST_F(RegistryTest, EditAppliesAllOrNothing) {
    Store s = userStore();
    s.setString(Root::CurrentUser, "K", "a", "1");
    // The exception passes out of edit to the caller, and the value set before it is dropped.
    EXPECT_THROW(s.edit(Root::CurrentUser,
                        [](Editor& e) {
                            e.setValue("K", Value::string("b", "2"));
                            throw std::runtime_error("stop");
                        }),
                 std::runtime_error);
    EXPECT_FALSE(s.getString(Root::CurrentUser, "K", "b"));
    s.edit(Root::CurrentUser, [](Editor& e) {
        e.setValue("K", Value::string("b", "2"));
        e.deleteValue("K", "a");
        // Reads inside the edit see its pending changes: K held a, gained b and lost a, which
        // leaves one value.
        EXPECT_EQ(e.readKey("K")->values.size(), 1u);
    });
    EXPECT_EQ(s.getString(Root::CurrentUser, "K", "b"), "2");
    EXPECT_FALSE(s.getString(Root::CurrentUser, "K", "a"));
}

TEST_F(RegistryTest, LocationsComeFromTheEnvironment) {
    ::setenv("OV_REGISTRY_DIR", locations_.userDir.c_str(), 1);
    ::setenv("OV_MACHINE_REGISTRY_DIR", locations_.machineDir.c_str(), 1);
    // The environment belongs to the whole process, so the variables are removed again at the end.
    // EXPECT checks let the test run on to that point after a failed comparison.
    Store s = Store::current();
    EXPECT_EQ(s.writtenFile(Root::CurrentUser), locations_.userDir / "HKEY_CURRENT_USER.hive");
    EXPECT_EQ(s.installFile(Root::LocalMachine), locations_.machineDir / "HKEY_LOCAL_MACHINE.hive");
    EXPECT_EQ(s.writtenFile(Root::LocalMachine), locations_.userDir / "HKEY_LOCAL_MACHINE.hive");
    // The current user's root has no install layer, which shows as an empty path.
    EXPECT_TRUE(s.installFile(Root::CurrentUser).empty());
    ::unsetenv("OV_REGISTRY_DIR");
    ::unsetenv("OV_MACHINE_REGISTRY_DIR");
}

TEST_F(RegistryTest, OverlongKeyNameIsAnError) {
    Store s = userStore();
    // The limit is 255 characters for one name, not for the path: the accepted path below is 257
    // characters long.
    EXPECT_THROW(s.createKey(Root::CurrentUser, "a\\" + std::string(256, 'x')), RegistryError);
    EXPECT_NO_THROW(s.createKey(Root::CurrentUser, "a\\" + std::string(255, 'x')));
}

}  // namespace
}  // namespace platform::registry::testing
