/*
 * Exercises the file library class against real files in a temporary folder: existence tests,
 * copying, deleting, texts for sizes and times, text files, file types, temporary files, drives
 * and attributes. A test usually sets up files with the base fixture's write and path helpers,
 * calls the library and then checks both the returned value and what is on disk. Failures show up
 * as false, an empty string, 0 or -1, so the tests also pin which of these a method uses.
 * Late-bound ids are checked too, as callers depend on them.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "platform/automation/Dispatch.h"
#include "platform/system/Drives.h"
#include "platform/system/FileAttributes.h"
#include "platform/system/OperatingSystem.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/tests/TestSupport.h"

namespace ovutillib {
namespace {

namespace fs = std::filesystem;
namespace attrs = platform::system::attributes;

// Google Test builds a new fixture for each test, so lib starts fresh every time.
class FileLibraryTest : public testing::TempFolderTest {
protected:
    // Sets a file's modification time to a local calendar time.
    static void setModified(const std::string& p, int year, int month, int day, int hour, int minute, int second) {
        // struct tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and
        // 2.
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        // -1 lets mktime work out whether daylight saving time applies on that date. A fixed 0
        // would shift summer times by an hour where it is observed.
        tm.tm_isdst = -1;
        // The first entry is the access time and the second the modification time. Both are whole
        // seconds, so two files given the same date compare as equal.
        const timespec times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    }
    clsOVFileLibrary lib;
};

// Three notions of existence are told apart. FileExists finds files, also by wildcard, but no
// folders. FileExistsEx takes the name literally and accepts folders only when its second argument
// is false. IsPath accepts files, folders and matching patterns alike.
TEST_F(FileLibraryTest, ExistenceTestsTellFilesFromFolders) {
    const std::string file = write("plain.txt", "x");
    const std::string hidden = write(".hidden", "x");
    fs::create_directories(path("folder"));
    const std::string folder = path("folder");

    struct Case {
        std::string what;
        bool fileExists, existsExFilesOnly, existsExAny, isPath;
    };
    const Case cases[] = {
        {file, true, true, true, true},
        {hidden, true, true, true, true},
        {folder, false, false, true, true},
        {folder + "/", false, false, true, true},
        {path("pl*.txt"), true, false, false, true},  // listings match wildcards; attribute queries do not
        {path("missing"), false, false, false, false},
        {"", false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lib.FileExists(c.what), c.fileExists) << c.what;
        EXPECT_EQ(lib.FileExistsEx(c.what, true), c.existsExFilesOnly) << c.what;
        EXPECT_EQ(lib.FileExistsEx(c.what, false), c.existsExAny) << c.what;
        EXPECT_EQ(lib.IsPath(c.what), c.isPath) << c.what;
    }
    // The suite's own "\" paths reach the file system as "/".
    EXPECT_TRUE(lib.FileExists(dir_.string() + "\\plain.txt"));
}

// Special entries, parent references and trailing separators of either kind must all be
// recognised. "folder/missing/.." stays false although folder exists, so the path is not shortened
// by its text before it is looked up.
TEST_F(FileLibraryTest, IsPathKnowsEveryExistingFolderAndEntryName) {
    const std::string file = write("plain.txt", "x");
    fs::create_directories(path("folder/inner"));
    const std::pair<std::string, bool> cases[] = {
        {"/", true},
        {".", true},
        {"./", true},
        {"..", true},
        {path("folder/inner/.."), true},
        {path("folder/inner/../"), true},
        {path("folder") + "\\inner\\", true},
        {file + "/", true},  // the entry of that name, without the separator
        {path("missing") + "/", false},
        {path("folder/missing/.."), false},
    };
    for (const auto& [what, isPath] : cases) EXPECT_EQ(lib.IsPath(what), isPath) << what;
    EXPECT_TRUE(lib.CheckPathExists("/", false));
    EXPECT_TRUE(lib.CheckPathExistsEx(path("folder/inner/.."), true, false));
}

TEST_F(FileLibraryTest, CheckPathExistsMakesOneLevelAndTheRecursiveFormEveryLevel) {
    EXPECT_FALSE(lib.CheckPathExists(path("one"), false));
    EXPECT_TRUE(lib.CheckPathExists(path("one"), true));
    EXPECT_TRUE(fs::is_directory(path("one")));
    // One level only: b cannot be made while a is missing, and a is not made for it.
    EXPECT_FALSE(lib.CheckPathExists(path("a/b"), true));  // the parent is missing

    EXPECT_FALSE(lib.CheckPathExistsEx(path("x/y/z")));
    EXPECT_FALSE(lib.CheckPathExistsEx(path("x/y/z"), true, false));
    // The two refused calls above must not leave a partly made tree behind.
    EXPECT_FALSE(fs::exists(path("x")));
    EXPECT_TRUE(lib.CheckPathExistsEx(path("x/y/z"), true, true));
    EXPECT_TRUE(fs::is_directory(path("x/y/z")));
    // By now the folders exist, so this checks the lookup with backslashes and a closing
    // separator, not their creation.
    EXPECT_TRUE(lib.CheckPathExistsEx(path("x\\y\\z\\")));
}

TEST_F(FileLibraryTest, CopyingSkipsOnlyFilesOfTheSameModificationTime) {
    // Both copy functions must keep the same rules, so the whole sequence runs once for each. The
    // files are written anew in each round.
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "FileCopyEx2" : "FileCopyEx");
        auto copy = [&](const std::string& s, const std::string& d, std::optional<bool> onlyIfNew) {
            return second ? lib.FileCopyEx2(s, d, onlyIfNew) : lib.FileCopyEx(s, d, onlyIfNew);
        };
        const std::string src = write("src.txt", "new");
        const std::string dst = write("dst.txt", "old");
        setModified(src, 2024, 3, 5, 14, 7, 9);
        setModified(dst, 2024, 3, 5, 14, 7, 9);
        // Leaving the argument out means copying only if new: with equal times nothing is copied
        // and false is returned. An explicit false copies regardless of the times.
        EXPECT_FALSE(copy(src, dst, std::nullopt));
        EXPECT_EQ(read(dst), "old");
        EXPECT_TRUE(copy(src, dst, false));
        EXPECT_EQ(read(dst), "new");

        // Different, even earlier, times count as new.
        write("dst.txt", "old");
        // The destination is dated 2030 and the source 2024. The older source still replaces it,
        // as only equal times prevent a copy.
        setModified(dst, 2030, 1, 1, 0, 0, 0);
        EXPECT_TRUE(copy(src, dst, true));
        EXPECT_EQ(read(dst), "new");
        // A missing destination is copied to; a missing source copies nothing.
        fs::remove(dst);
        EXPECT_TRUE(copy(src, dst, true));
        EXPECT_FALSE(copy(path("none"), dst, true));
    }
}

// A read-only file is deleted only when the second argument is true. The third asks for recycling
// and the fourth is the window that recycling needs.
TEST_F(FileLibraryTest, DeletingFollowsTheReadOnlyAndRecycleRules) {
    const std::string locked = write("locked.txt", "keep");
    ASSERT_TRUE(platform::system::setFileAttributes(locked, attrs::ReadOnly));
    const int32_t before = lib.GetFileAttrib(locked);
    EXPECT_FALSE(lib.OVDeleteFile(locked));
    EXPECT_EQ(read(locked), "keep");
    // A refused deletion must not have cleared the read-only attribute on the way.
    EXPECT_EQ(lib.GetFileAttrib(locked), before);
    EXPECT_TRUE(lib.OVDeleteFile(locked, true));
    EXPECT_FALSE(fs::exists(locked));

    EXPECT_FALSE(lib.OVDeleteFile(path("missing.txt")));
    const std::string matched = write("wa.txt", "x");
    EXPECT_FALSE(lib.OVDeleteFile(path("w*.txt")));  // a pattern finds the file but deletes nothing
    EXPECT_TRUE(fs::exists(matched));

    // Recycling needs a window; without one the file is deleted directly.
    const std::string trashed = write("trashed.txt", "t");
    EXPECT_TRUE(lib.OVDeleteFile(trashed, false, true, 1));
    EXPECT_FALSE(fs::exists(trashed));
    // Recycled files land in Trash/files under the data folder, the layout desktop trash cans use
    // on Linux.
    EXPECT_TRUE(fs::exists(dir_ / "data" / "Trash" / "files" / "trashed.txt"));
    const std::string direct = write("direct.txt", "d");
    EXPECT_TRUE(lib.OVDeleteFile(direct, false, true, 0));
    EXPECT_FALSE(fs::exists(dir_ / "data" / "Trash" / "files" / "direct.txt"));
}

TEST_F(FileLibraryTest, SizesAsText) {
    struct Case {
        std::size_t bytes;
        std::string length;
        std::string sizeKB;
    };
    // The two texts change units at different points. At exactly 1024 bytes GetFileLength still
    // gives bytes alone, while GetFileSizeKB already says 1.00 KB. GetFileLength drops a second
    // decimal that is zero: 1229 / 1024 = 1.2002 becomes 1.2, but 1100 / 1024 = 1.074 stays 1.07.
    // It also remains in KB for large files, where GetFileSizeKB goes on to MB: 2500000 / 1024 =
    // 2441.41 and 2500000 / 1048576 = 2.38.
    const Case cases[] = {
        {0, "0 bytes", "0 bytes"},
        {532, "532 bytes", "532 bytes"},
        {1024, "1,024 bytes", "1.00 KB"},
        {1025, "1.0 KB  (1,025 bytes)", "1.00 KB"},
        {1229, "1.2 KB  (1,229 bytes)", "1.20 KB"},
        {2048, "2.0 KB  (2,048 bytes)", "2.00 KB"},
        {1100, "1.07 KB  (1,100 bytes)", "1.07 KB"},
        {2500000, "2441.41 KB  (2,500,000 bytes)", "2.38 MB"},
    };
    for (const auto& c : cases) {
        const std::string p = write("size.bin", std::string(c.bytes, 'a'));
        EXPECT_EQ(lib.GetFileLength(p), c.length) << c.bytes;
        EXPECT_EQ(lib.GetFileSizeKB(p), c.sizeKB) << c.bytes;
    }
    // A missing file gives an empty text, which sets it apart from an empty file's "0 bytes".
    EXPECT_EQ(lib.GetFileLength(path("missing")), "");
    EXPECT_EQ(lib.GetFileSizeKB(path("missing")), "");
}

TEST_F(FileLibraryTest, ModificationTimeIsShortDateAndLongTime) {
    const std::string p = write("m.txt", "x");
    setModified(p, 2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(lib.GetFileModified(p), "3/5/2024 2:07:09 PM");
    EXPECT_EQ(lib.GetFileModifiedEx(p), "3/5/2024 2:07:09 PM");
    // At midnight exactly the time part disappears and only the date is left, so callers cannot
    // rely on finding a time in the text.
    setModified(p, 2024, 12, 31, 0, 0, 0);
    EXPECT_EQ(lib.GetFileModified(p), "12/31/2024");
    fs::create_directories(path("dir"));
    EXPECT_EQ(lib.GetFileModified(path("dir")), "");
    EXPECT_EQ(lib.GetFileModifiedEx(path("dir")), "");
    EXPECT_EQ(lib.GetFileModified(path("missing")), "");
}

// The two writers differ. SaveTextFile writes a quoted record ending in CR LF, and its last
// argument chooses between appending and replacing the content. SaveStringToFile writes the bare
// bytes from the start of the file and does not shorten it.
TEST_F(FileLibraryTest, TextFilesKeepTheirByteRules) {
    const std::string p = path("record.txt");
    EXPECT_TRUE(lib.SaveTextFile(p, "x", false));
    // The record's bytes: a double quote, x, a double quote, CR, LF.
    EXPECT_EQ(read(p), std::string({'"', 'x', '"', '\r', '\n'}));
    EXPECT_TRUE(lib.SaveTextFile(p, "y", true));
    EXPECT_EQ(read(p), "\"x\"\r\n\"y\"\r\n");
    EXPECT_TRUE(lib.SaveTextFile(p, "z", false));
    EXPECT_EQ(read(p), "\"z\"\r\n");

    const std::string s = write("style.xsl", "0123456789");
    EXPECT_TRUE(lib.SaveStringToFile(s, "abc"));
    // Three bytes written over ten leave the last seven in place. Callers who want just the new
    // text must remove the old file first.
    EXPECT_EQ(read(s), "abc3456789");  // the longer file keeps its remaining bytes
    EXPECT_TRUE(lib.SaveStringToFile(path("new.xsl"), "fresh"));
    EXPECT_EQ(read(path("new.xsl")), "fresh");

    EXPECT_EQ(lib.OpenTextFile(s), "abc3456789");
    EXPECT_EQ(lib.OpenTextFile(path("missing")), "");

    // A read-only file and a missing folder are refused and nothing changes.
    ASSERT_TRUE(platform::system::setFileAttributes(s, attrs::ReadOnly));
    EXPECT_FALSE(lib.SaveStringToFile(s, "zzz"));
    EXPECT_FALSE(lib.SaveTextFile(s, "zzz", false));
    EXPECT_FALSE(lib.SaveTextFile(s, "zzz", true));
    EXPECT_EQ(read(s), "abc3456789");
    // Neither writer makes a missing parent folder; both just return false.
    EXPECT_FALSE(lib.SaveTextFile(path("no/such/folder.txt"), "x", false));
    EXPECT_FALSE(lib.SaveStringToFile(path("folder-missing/x.txt"), "x"));
}

// The type is found in two steps: the extension's key names a type key, and that key's default
// value is the description, so .kv3 leads to KV3.Project and on to "Pavement project". If either
// step gives nothing usable, the text is made from the file name.
TEST_F(FileLibraryTest, FileTypeComesFromTheClassesRootOrFallsBack) {
    auto s = store();
    s.setString(platform::registry::Root::ClassesRoot, ".kv3", "", "KV3.Project");
    s.setString(platform::registry::Root::ClassesRoot, "KV3.Project", "", "Pavement project");
    s.setString(platform::registry::Root::ClassesRoot, ".one", "", "K");
    s.setString(platform::registry::Root::ClassesRoot, ".blank", "", "Blank.Type");

    // The fallback takes the last three characters of the name in capitals, not the extension:
    // a.blank gives "ANK File" and noext gives "EXT File". A shorter name is used whole, as in "AB
    // File".
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\p\\road.kv3", "Pavement project"},
        {"ROAD.KV3", "Pavement project"},  // the extension is looked up in lower case
        {"a.abc", "ABC File"},
        {"a.one", "ONE File"},    // a type name shorter than two characters
        {"a.blank", "ANK File"},  // a type key without a name
        {"noext", "EXT File"},
        {"ab", "AB File"},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(lib.GetFileType(name), type) << name;
    // Looking up creates nothing.
    EXPECT_FALSE(s.keyExists(platform::registry::Root::ClassesRoot, ".abc"));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(FileLibraryTest, TemporaryFilesArePrivateAndKept) {
    const std::string folder = lib.GetMyTempPath();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    const std::string a = lib.GetMyTempFile("kv3");
    const std::string b = lib.GetMyTempFile("kv3");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    // GetPath keeps the closing separator, so its result can be compared with the folder directly.
    EXPECT_EQ(lib.GetPath(a), folder);
    EXPECT_EQ(lib.GetNoPath(a).rfind("kv3", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(a.c_str(), &st), 0);  // kept for the caller
    // The mask leaves the permission bits alone: only the owner may read or write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    // A prefix with a path in it could place the file outside the temporary folder, so it is
    // refused with an empty name.
    EXPECT_EQ(lib.GetMyTempFile("../x"), "");
    // The library leaves its temporary files to the caller, so the test has to remove them itself.
    fs::remove(a);
    fs::remove(b);
}

TEST_F(FileLibraryTest, VersionLongNameAndSystemQueries) {
    EXPECT_EQ(lib.GetFileVersion(OVUTILLIB_PATH), "3.0.0.1");
    EXPECT_EQ(lib.GetFileVersion(write("plain.txt", "no version")), "");
    EXPECT_EQ(lib.GetFileVersion(path("missing")), "");

    const std::string p = write("long name.txt", "x");
    EXPECT_EQ(lib.GetLongFilename(p), p);
    // The long name comes back with "/" even when it was asked for with a backslash.
    EXPECT_EQ(lib.GetLongFilename(dir_.string() + "\\long name.txt"), p);
    // A path that cannot be found is returned as it was given, not as an empty text, so the result
    // does not prove that the file exists.
    EXPECT_EQ(lib.GetLongFilename(path("missing/file.txt")), path("missing/file.txt"));
    EXPECT_TRUE(boxes_.empty());

    EXPECT_EQ(lib.GetOS(), platform::system::eOSUndetermined);
    EXPECT_EQ(lib.GetSpecialFolder(FolderLocalAppData), (dir_ / "data").string());
    // A special folder with no counterpart here gives an empty text.
    EXPECT_EQ(lib.GetSpecialFolder(FolderFonts), "");
    const std::string sys = lib.GetWindowsSysDir();
    ASSERT_FALSE(sys.empty());
    EXPECT_EQ(sys.back(), '/');
    EXPECT_TRUE(fs::is_directory(sys));
    EXPECT_EQ(lib.GetWindowsDir(), "/usr/");
}

TEST_F(FileLibraryTest, DriveListsAppendRootsOfTheType) {
    int cdCount = 0;
    // The expected count comes from the machine's own drive list, so the test also holds where
    // there is no CD drive.
    for (const auto& d : platform::system::drives()) cdCount += d.type == platform::system::DriveType::CdRom;
    platform::automation::SafeArray drives(platform::automation::VarType::String);
    // The odd starting value shows that the count is set by the call and not added to what was
    // there.
    int32_t n = -5;
    EXPECT_TRUE(lib.GetAllCDDrives(drives, n));
    EXPECT_EQ(n, cdCount);

    int32_t hd = 0;
    EXPECT_TRUE(lib.GetAllHardDrives(drives, hd));
    ASSERT_GT(hd, 0);
    // The array counts from 1, so the first root is read at index 1 and the upper bound equals the
    // number of drives.
    EXPECT_EQ(drives.lowerBound(1), 1);
    EXPECT_EQ(drives.upperBound(1), hd);
    const std::string root = drives.get({1}).toString();
    EXPECT_EQ(root.back(), '/');
    EXPECT_TRUE(lib.DriveIsHD(root));
    EXPECT_FALSE(lib.DriveIsCD(root));
    EXPECT_FALSE(lib.DriveIsHD(path("missing")));
}

TEST_F(FileLibraryTest, CompactedPathsStayWithinTheirLength) {
    const std::string longPath = "/home/user/projects/concrete/pavement/long-name.kv3";
    const std::string shortened = lib.GetCompactedPathEx(longPath, 30);
    // The limit of 30 includes room for a closing null, as in the Windows function
    // PathCompactPathEx, which leaves 29 characters of text.
    EXPECT_LE(shortened.size(), 29u);
    EXPECT_NE(shortened.find("..."), std::string::npos);
    EXPECT_EQ(lib.GetCompactedPathEx("/a/b.kv3", 30), "/a/b.kv3");
    // The 140 cannot be a number of characters: the path has only 51 and must still come back
    // shorter.
    EXPECT_LT(lib.GetCompactedPath(longPath, 0, 140).size(), longPath.size());
}

TEST_F(FileLibraryTest, RecentDocumentsAreListedOnce) {
    const std::string p = write("report & notes.kv3", "x");
    lib.AddRecentDoc(p);
    lib.AddRecentDoc(p);
    lib.AddRecentDoc(path("missing.kv3"));
    const std::string list = read((dir_ / "data" / "recently-used.xbel").string());
    // The list stores the path as a URI, so a space becomes %20 and the ampersand %26.
    const std::string href = "href=\"file://" + dir_.string() + "/report%20%26%20notes.kv3\"";
    ASSERT_NE(list.find(href), std::string::npos) << list;
    // The first and the last occurrence are at the same place, so adding the file twice left a
    // single entry.
    EXPECT_EQ(list.find(href), list.rfind(href));
    EXPECT_EQ(list.find("missing.kv3"), std::string::npos);
    EXPECT_NE(list.find("</xbel>"), std::string::npos);
}

// Late-bound callers see the members in the order of the interface's slots.
TEST_F(FileLibraryTest, DispatchIdsFollowTheSlotOrder) {
    // A name's place in this list, counted from 1, is its expected dispatch id. Moving or
    // inserting a member changes the ids of those after it and would break callers that stored
    // them.
    const char* const slots[] = {
        "GetFileAttrib",
        "SetFileAttrib",
        "GetCompactedPath",
        "GetCompactedPathEx",
        "DriveIsNetwork",
        "DriveIsCD",
        "DriveIsHD",
        "GetAllCDDrives",
        "GetAllHardDrives",
        "GetDriveLabel",
        "GetFileSystem",
        "AddRecentDoc",
        "FileCopyEx",
        "GetSpecialFolder",
        "TrimNull",
        "AddDirSep",
        "GetFileType",
        "GetFileVersion",
        "GetPath",
        "GetNoPath",
        "GetFileLength",
        "GetFileSizeKB",
        "GetFileModified",
        "OVDeleteFile",
        "GetMyTempFile",
        "GetMyTempPath",
        "UpFolder",
        "EnsureFileExt",
        "GetFileExt",
        "GetFileNoExt",
        "IsPath",
        "FileExists",
        "CheckPathExists",
        "ShowFileProperties",
        "GetWindowsDir",
        "GetWindowsSysDir",
        "OpenTextFile",
        "OVUtilCreateObject",
        "BrowseFolderEx",
        "GetAddress",
        "CheckPathExistsEx",
        "GetLongFilename",
        "SaveTextFile",
        "SaveStringToFile",
        "CheckValidFileName",
        "RunningInIDE",
        "GetOS",
        "FileExistsEx",
        "FileCopyEx2",
        "GetFileModifiedEx",
    };
    int32_t slot = 0;
    for (const char* name : slots) EXPECT_EQ(lib.idOfName(name), ++slot) << name;
    // The loop finds only missing or moved names; comparing the sizes also finds a member that the
    // list lacks.
    EXPECT_EQ(lib.memberTable().members().size(), std::size(slots));
}

TEST_F(FileLibraryTest, AttributesOfFilesAndFolders) {
    const std::string p = write("a.txt", "x");
    EXPECT_EQ(lib.GetFileAttrib(p), attrs::Normal);
    // SetFileAttrib returns nonzero on success and 0 on failure, unlike GetFileAttrib, which
    // reports a missing file as -1.
    EXPECT_NE(lib.SetFileAttrib(p, attrs::ReadOnly), 0);
    EXPECT_EQ(lib.GetFileAttrib(p), attrs::ReadOnly);
    // The mask allows for other attributes on the folder. Callers who mask must rule out -1 first:
    // it has all bits set, so a missing path would pass as a directory.
    EXPECT_EQ(lib.GetFileAttrib(dir_.string()) & attrs::Directory, attrs::Directory);
    EXPECT_EQ(lib.GetFileAttrib(path("missing")), -1);
    EXPECT_EQ(lib.SetFileAttrib(path("missing"), 0), 0);
}

}  // namespace
}  // namespace ovutillib
