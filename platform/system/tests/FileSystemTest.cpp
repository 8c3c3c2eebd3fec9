/*
 * Pins down how the suite's file helpers behave on a real file system, from attributes, program
 * lookup and wildcard listings to copying, deleting, temporary files and the trash. The tests work
 * below a folder that the base fixture obtains in SetUp. The two derived fixtures run that SetUp
 * first and then point an environment variable into the folder, so that the temporary and trash
 * helpers work there too. Many checks look at the disk as well as the return value, since a
 * refused call has to leave the files as they were.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "platform/system/DirectoryListing.h"
#include "platform/system/FileAttributes.h"
#include "platform/system/FileOperations.h"
#include "platform/system/SystemPath.h"
#include "platform/system/TempFiles.h"
#include "platform/system/Trash.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;
namespace sys = platform::system;
namespace attr = platform::system::attributes;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override { dir = ovtest::freshTestFolder(); }
    std::string at(const std::string& name) const { return (dir / name).string(); }
    static mode_t modeOf(const std::string& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        // Drops the file type bits, so the result compares directly with an octal mode such as
        // 0700.
        return st.st_mode & 07777;
    }
    fs::path dir;
};

TEST_F(FileSystemTest, AttributesOfFilesFoldersAndMissingPaths) {
    ovtest::writeFile(dir / "plain.txt", "x");
    ovtest::writeFile(dir / ".hidden", "x");
    fs::create_directory(dir / "folder");
    EXPECT_EQ(sys::fileAttributes(at("plain.txt")), attr::Normal);
    // The comparison is exact: a leading point gives Hidden in place of Normal, not in addition to
    // it.
    EXPECT_EQ(sys::fileAttributes(at(".hidden")), attr::Hidden);
    EXPECT_EQ(sys::fileAttributes(at("folder")), attr::Directory);
    EXPECT_EQ(sys::fileAttributes(at("folder") + "/"), attr::Directory);
    // A missing path and an empty one both give -1, which callers must tell apart before testing
    // single bits, as -1 has all of them set.
    EXPECT_EQ(sys::fileAttributes(at("missing")), -1);
    EXPECT_EQ(sys::fileAttributes(""), -1);
    // The suite's own separators reach the same file.
    EXPECT_EQ(sys::fileAttributes(dir.string() + "\\plain.txt"), attr::Normal);
}

// The candidates appear from least to most preferred while the earlier ones stay in place, so each
// new expectation proves a precedence: first the name without .exe directly in the folder, then
// the same name in the subfolder, and last the exact name as written.
TEST_F(FileSystemTest, AProgramIsFoundAsWrittenInItsFolderOrBesideTheOthers) {
    const std::string folder = dir.string() + "/";
    // None installed: the name as written, in this system's form.
    EXPECT_EQ(sys::programPath(folder, "Vanto\\ovvanto1.exe"), folder + "Vanto/ovvanto1.exe");
    ovtest::writeFile(dir / "ovvanto1", "x");
    EXPECT_EQ(sys::programPath(folder, "Vanto\\ovvanto1.exe"), folder + "ovvanto1");
    fs::create_directory(dir / "Vanto");
    ovtest::writeFile(dir / "Vanto" / "ovvanto1", "x");
    EXPECT_EQ(sys::programPath(folder, "Vanto\\ovvanto1.exe"), folder + "Vanto/ovvanto1");
    ovtest::writeFile(dir / "Vanto" / "ovvanto1.exe", "x");
    EXPECT_EQ(sys::programPath(folder, "Vanto\\ovvanto1.exe"), folder + "Vanto/ovvanto1.exe");
    // A folder of the name is no program; a document keeps its name.
    fs::create_directories(dir / "Reference Database" / "ovrefdb");
    EXPECT_EQ(sys::programPath(folder, "Reference Database\\ovrefdb.exe"), folder + "Reference Database/ovrefdb.exe");
    EXPECT_EQ(sys::programPath(folder, "Credits.html"), folder + "Credits.html");
}

TEST_F(FileSystemTest, ReadOnlyBitRoundTrips) {
    const std::string f = at("doc.kv3");
    ovtest::writeFile(f, "x");
    ASSERT_TRUE(sys::setFileAttributes(f, attr::ReadOnly));
    EXPECT_EQ(sys::fileAttributes(f), attr::ReadOnly);
    // Read-only means that no write bit is left for owner, group or others.
    EXPECT_EQ(modeOf(f) & 0222, 0u);
    // Clearing the bit as the callers do: the attributes minus 1.
    ASSERT_TRUE(sys::setFileAttributes(f, sys::fileAttributes(f) - attr::ReadOnly));
    // Read-only was the sole attribute, so the subtraction passed 0, and the file has to read as
    // Normal again.
    EXPECT_EQ(sys::fileAttributes(f), attr::Normal);
    EXPECT_FALSE(sys::setFileAttributes(at("missing"), 0));
}

TEST_F(FileSystemTest, WildcardListings) {
    for (const char* name : {"a.xml", "b.xml", "ab.xml", "c.txt", ".hidden.xml", "noext"})
        ovtest::writeFile(dir / name, "12345");
    // A folder whose name also fits *.xml, to tell the two listing kinds apart.
    fs::create_directory(dir / "sub.xml");
    using K = sys::ListingKind;
    struct Case {
        std::string pattern;
        K kind;
        std::vector<std::string> names;
    };
    const std::string d = dir.string();
    // Names are compared in order, so the listing has to come back sorted, with ".hidden.xml"
    // first because a point sorts before letters. A path that ends in a separator names no entry
    // and gives nothing, while the folder's path without it gives the folder itself. A missing
    // folder and an empty pattern give an empty list, not an error.
    const Case cases[] = {
        {d + "/*.xml", K::FilesOnly, {".hidden.xml", "a.xml", "ab.xml", "b.xml"}},
        {d + "/?.xml", K::FilesOnly, {"a.xml", "b.xml"}},
        {d + "/*.xml", K::FilesAndFolders, {".hidden.xml", "a.xml", "ab.xml", "b.xml", "sub.xml"}},
        {d + "/*.*", K::FilesOnly, {".hidden.xml", "a.xml", "ab.xml", "b.xml", "c.txt", "noext"}},
        {d + "/a*", K::FilesOnly, {"a.xml", "ab.xml"}},
        {d + "\\c.txt", K::FilesOnly, {"c.txt"}},
        {d + "/sub.xml", K::FilesOnly, {}},
        {d + "/sub.xml", K::FilesAndFolders, {"sub.xml"}},
        {d + "/", K::FilesAndFolders, {}},
        {d, K::FilesAndFolders, {dir.filename().string()}},
        {d + "/missing/*", K::FilesAndFolders, {}},
        {d + "/*.XML", K::FilesOnly, {}},
        {"", K::FilesAndFolders, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const auto& e : sys::listFolder(c.pattern, c.kind)) names.push_back(e.name);
        EXPECT_EQ(names, c.names) << c.pattern;
    }
    const auto entries = sys::listFolder(d + "/c.txt");
    ASSERT_EQ(entries.size(), 1u);
    // The five bytes of "12345" written above.
    EXPECT_EQ(entries[0].size, 5u);
    EXPECT_EQ(entries[0].attributes, attr::Normal);
    const auto age = std::chrono::system_clock::now() - entries[0].modified;
    // Ten minutes either way tolerates a slow run but still catches a wrong epoch or a time
    // shifted by whole hours.
    EXPECT_LT(std::chrono::abs(age), std::chrono::minutes(10));
    EXPECT_GE(entries[0].modifiedLocal.year, 2000);
}

TEST_F(FileSystemTest, CopyKeepsContentPermissionsAndModificationTime) {
    const std::string src = at("src.xml"), dst = at("dst.xml");
    ovtest::writeFile(src, "new content");
    // Longer than the new content (22 bytes against 11), so a copy that failed to shorten the file
    // would leave a visible tail.
    ovtest::writeFile(dst, "old and longer content");
    // Lies well in the past, so that a copy stamped with the current time cannot pass for one that
    // kept the source's time.
    const auto when = fs::file_time_type::clock::now() - std::chrono::hours(50);
    fs::last_write_time(src, when);
    ASSERT_TRUE(sys::copyFile(src, dst));
    EXPECT_EQ(ovtest::readFile(dst), "new content");
    EXPECT_EQ(fs::last_write_time(dst), when);
    // A pattern without wildcards lists the file itself, hence the single entry at index 0.
    EXPECT_EQ(sys::listFolder(dst)[0].modifiedLocal, sys::listFolder(src)[0].modifiedLocal);
    EXPECT_EQ(modeOf(dst), modeOf(src));
    // Nothing is left beside the destination.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(FileSystemTest, CopyRefusals) {
    const std::string src = at("src.xml");
    ovtest::writeFile(src, "content");
    const std::string readOnly = at("ro.xml");
    ovtest::writeFile(readOnly, "kept");
    ASSERT_TRUE(sys::setFileAttributes(readOnly, attr::ReadOnly));
    fs::create_directory(dir / "folder");

    // The folder is writable, so putting a new file in place by renaming would succeed despite the
    // target's mode; the refusal has to come from a check of the target.
    EXPECT_FALSE(sys::copyFile(src, readOnly));
    EXPECT_EQ(ovtest::readFile(readOnly), "kept");
    EXPECT_FALSE(sys::copyFile(at("missing"), at("out.xml")));
    EXPECT_FALSE(fs::exists(dir / "out.xml"));
    EXPECT_FALSE(sys::copyFile(src, at("folder")));
    EXPECT_FALSE(sys::copyFile(at("folder"), at("out.xml")));
    // Copying a file onto itself must be refused before the destination is emptied, or the content
    // would be lost; the next line proves that it survives.
    EXPECT_FALSE(sys::copyFile(src, src));
    EXPECT_EQ(ovtest::readFile(src), "content");
    EXPECT_FALSE(sys::copyFile(src, at("nofolder/out.xml")));
    // The source, the read-only file and the folder: a leftover partial copy would make it four.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

TEST_F(FileSystemTest, DeleteRules) {
    const std::string f = at("f.tmp"), ro = at("ro.tmp");
    ovtest::writeFile(f, "x");
    ovtest::writeFile(ro, "x");
    sys::setFileAttributes(ro, attr::ReadOnly);
    fs::create_directory(dir / "folder");

    EXPECT_TRUE(sys::deleteFile(f));
    EXPECT_FALSE(fs::exists(f));
    // Deleting a file that is already gone counts as a failure.
    EXPECT_FALSE(sys::deleteFile(f));
    // Unlinking depends on the folder's permissions, not on the file's, so the system alone would
    // allow this; the helper itself has to honour the attribute.
    EXPECT_FALSE(sys::deleteFile(ro));
    EXPECT_TRUE(fs::exists(ro));
    // The refusal must not clear the attribute on the way.
    EXPECT_EQ(sys::fileAttributes(ro), attr::ReadOnly);
    EXPECT_FALSE(sys::deleteFile(at("folder")));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_FALSE(sys::deleteFile(""));
}

TEST_F(FileSystemTest, FoldersAndLongNames) {
    EXPECT_TRUE(sys::createFolder(at("one")));
    // An existing folder is reported as a failure, so true means that this call created it.
    EXPECT_FALSE(sys::createFolder(at("one")));
    EXPECT_FALSE(sys::createFolder(at("two/three")));  // one level only
    ovtest::writeFile(dir / "one" / "x.kv3", "x");
    // The backslashes of the input come back as slashes.
    EXPECT_EQ(sys::longPathName(dir.string() + "\\one\\x.kv3"), at("one/x.kv3"));
    EXPECT_EQ(sys::longPathName(at("one/missing.kv3")), std::nullopt);
    EXPECT_EQ(sys::longPathName(at("missing/x.kv3")), std::nullopt);
}

// Points TMPDIR into the test folder and holds the path expected there, such as "ov-1000" for user
// id 1000. The base SetUp has to run first, because both values are built from dir.
class TempFileTest : public FileSystemTest {
protected:
    void SetUp() override {
        FileSystemTest::SetUp();
        env.set("TMPDIR", dir.string());
        own = at("ov-" + std::to_string(::getuid()));
    }
    ovtest::ScopedEnv env;
    std::string own;
};

TEST_F(TempFileTest, FilesAreUniqueAndPrivate) {
    const std::string folder = sys::userTempFolder();
    ASSERT_EQ(folder, own);
    EXPECT_EQ(modeOf(folder), 0700u);
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        const std::string f = sys::createTempFile("kv3");
        ASSERT_FALSE(f.empty());
        // Searching backwards from position 0 can only match at the start, which makes this a test
        // for the prefix.
        EXPECT_EQ(f.rfind(folder + "/kv3", 0), 0u) << f;
        EXPECT_EQ(f.substr(f.size() - 4), ".tmp");
        EXPECT_EQ(modeOf(f), 0600u);
        // The file already exists, and is empty, when its name is returned, so the name is
        // reserved.
        EXPECT_EQ(fs::file_size(f), 0u);
        names.insert(f);
    }
    // The set drops duplicates, so 20 entries mean 20 different names.
    EXPECT_EQ(names.size(), 20u);
}

TEST_F(TempFileTest, UnsafeFoldersAndPrefixesAreRefused) {
    // A separator in the prefix could lead out of the private folder; both kinds are refused, as
    // the suite accepts backslashes too.
    EXPECT_EQ(sys::createTempFile("../x"), "");
    EXPECT_EQ(sys::createTempFile("a\\b"), "");
    // A folder opened to others is closed again.
    fs::create_directory(own);
    ::chmod(own.c_str(), 0777);
    EXPECT_EQ(sys::userTempFolder(), own);
    EXPECT_EQ(modeOf(own), 0700u);
    // A link in its place is never followed.
    fs::remove(own);
    // The link's target is a real folder of the same user, so the link itself is the only reason
    // left to refuse.
    fs::create_directory(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", own);
    EXPECT_EQ(sys::userTempFolder(), "");
    EXPECT_EQ(sys::createTempFile("kv3"), "");
    // Shows that nothing was created through the link before the refusal.
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

// Moves the home trash into the test folder by way of XDG_DATA_HOME. The Trash folder is not
// created here, so the first move has to make it.
class TrashTest : public FileSystemTest {
protected:
    void SetUp() override {
        FileSystemTest::SetUp();
        env.set("XDG_DATA_HOME", at("data"));
        trash = dir / "data" / "Trash";
    }
    ovtest::ScopedEnv env;
    fs::path trash;
};

TEST_F(TrashTest, FileMovesToTheHomeTrashWithItsInfo) {
    const std::string f = at("my report.kv3");
    ovtest::writeFile(f, "content");
    ASSERT_TRUE(sys::moveToTrash(f));
    EXPECT_FALSE(fs::exists(f));
    EXPECT_EQ(ovtest::readFile(trash / "files" / "my report.kv3"), "content");
    const std::string info = ovtest::readFile(trash / "info" / "my report.kv3.trashinfo");
    // The info file records the resolved path, hence canonical, with the space percent-encoded as
    // %20.
    const std::string expectedPath = fs::canonical(dir).string() + "/my%20report.kv3";
    // The whole text must match, so the header, path and date stand in this order with nothing
    // after them; the path itself is checked separately below.
    EXPECT_TRUE(std::regex_match(info, std::regex("\\[Trash Info\\]\nPath=(.*)\nDeletionDate="
                                                  "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
        << info;
    EXPECT_NE(info.find("Path=" + expectedPath + "\n"), std::string::npos) << info;
    EXPECT_EQ(modeOf(trash.string()), 0700u);

    // The same name again gets a name of its own; nothing is overwritten.
    ovtest::writeFile(f, "second");
    ASSERT_TRUE(sys::moveToTrash(dir.string() + "\\my report.kv3"));
    EXPECT_EQ(ovtest::readFile(trash / "files" / "my report.kv3"), "content");
    // The number goes after the full name, extension included, and the info file carries the same
    // number, which keeps the pair together.
    EXPECT_EQ(ovtest::readFile(trash / "files" / "my report.kv3.2"), "second");
    EXPECT_TRUE(fs::exists(trash / "info" / "my report.kv3.2.trashinfo"));
}

TEST_F(TrashTest, TrashFoldersOfAnotherUserAreNeverUsed) {
    // Only root may give a folder away. Root can also write to it whatever its mode, so ownership
    // is what must cause the refusal.
    if (::getuid() != 0) GTEST_SKIP() << "needs to give a folder to another user";
    // Another user's folder (open to all) in place of each part of the home trash.
    for (const char* part : {"", "/files", "/info"}) {
        SCOPED_TRACE(std::string("foreign Trash") + part);
        // Rebuilt in each round, so that exactly one part belongs to the other user.
        fs::remove_all(trash);
        fs::create_directories(trash / "files");
        fs::create_directories(trash / "info");
        const std::string foreign = trash.string() + part;
        // The id only has to differ from root's 0.
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        ::chmod(foreign.c_str(), 0777);
        const std::string f = at("private.kv3");
        ovtest::writeFile(f, "secret");
        EXPECT_FALSE(sys::moveToTrash(f));
        EXPECT_EQ(ovtest::readFile(f), "secret");
        // Neither half of a trash entry may remain: no moved file and no info record without one.
        EXPECT_FALSE(fs::exists(trash / "files" / "private.kv3"));
        EXPECT_FALSE(fs::exists(trash / "info" / "private.kv3.trashinfo"));
    }
}

TEST_F(TrashTest, MissingFileChangesNothing) {
    EXPECT_FALSE(sys::moveToTrash(at("missing.kv3")));
    EXPECT_FALSE(sys::moveToTrash(""));
    // Creating the info folder is allowed, but a record for a file that was never moved is not.
    EXPECT_TRUE(!fs::exists(trash / "info") || fs::is_empty(trash / "info"));
}

}  // namespace
