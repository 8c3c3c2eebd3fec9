// Debug file names, the new-or-append rule, the banner, unit numbers, the refused 80-character
// folder, and the private scratch and temporary files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/frame/debug/tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace orfkv3::debug;
using orfkv3::debug::test_support::read_text;
using orfkv3::debug::test_support::test_folder;

// Imitates a blank-filled, fixed-length text argument. The resize would cut a text longer than n,
// so n has to be at least the text's length.
std::string padded(std::string text, std::size_t n) {
    text.resize(n, ' ');
    return text;
}

// Trimmed, so that comparisons do not depend on the blanks that fill up the stored text.
std::string err_message() { return std::string(orfkv3::trimmed(orfkv3::orf_err_state().message)); }
std::string err_trail() { return std::string(orfkv3::trimmed(orfkv3::orf_err_state().trail)); }

// The error state and the unit table outlast a single test, so both are reset before each one.
// That is why tests may expect the first open to get kFirstUnit. The folder_ text keeps its final
// separator, which lets tests append file names directly.
class FileUtil : public ::testing::Test {
protected:
    void SetUp() override {
        orfkv3::ERRHNDLR_INI();
        CLOSE_ALL_UNITS();
        dir_ = test_folder("files");
        folder_ = dir_.string() + "/";
    }
    // Also closes units left open by a test that an ASSERT ended early.
    void TearDown() override { CLOSE_ALL_UNITS(); }

    // Opens, writes one line, closes; returns the unit it got (or -1).
    int32_t open_write_close(std::optional<int32_t> season, std::optional<int32_t> timeidx, const char* line,
                             std::optional<int32_t> banner = 0) {
        // With the default banner value 0 the file holds just the line written here. A refused
        // open gives -1, and the write is then skipped because there is no file behind that unit.
        int32_t unit = 0;
        FILE_OPEN(padded(folder_, 80), padded("eaevapor", 40), unit, season, timeidx, banner);
        if (unit > 0) {
            std::fprintf(unit_file(unit), "%s\n", line);
            FILE_CLOSE(unit);
        }
        return unit;
    }

    fs::path dir_;
    std::string folder_;
};

TEST(DebugFileName, FolderAndStemAreJoinedWithOneSeparator) {
    // The name is folder, separator, "0", stem and ".txt", with the trailing blanks of both inputs
    // dropped. A missing separator follows the style of the folder: a backslash after
    // C:\Projects\A, a slash after /home/user/project. A blank folder adds no separator, and a
    // folder that fills all 80 characters gives an empty name.
    const struct {
        std::string folder;
        std::string stem;
        const char* expected;
    } cases[] = {
        {padded("C:\\Projects\\A\\", 80), padded("orf_kv3", 40), "C:\\Projects\\A\\0orf_kv3.txt"},
        {padded("C:\\Projects\\A", 80), "orf_kv3", "C:\\Projects\\A\\0orf_kv3.txt"},
        {padded("/home/user/project/", 80), "dumptype0", "/home/user/project/0dumptype0.txt"},
        {"/home/user/project", padded("dumptype_1", 40), "/home/user/project/0dumptype_1.txt"},
        {"/home/user/my project  ", "ltjcp_drv_2", "/home/user/my project/0ltjcp_drv_2.txt"},
        {padded("", 80), "maturfit", "0maturfit.txt"},
        {std::string(78, 'a') + "/", "x", ""},  // 79 characters are kept below
        {std::string(79, 'a') + "/", "orf_kv3", ""},
        {std::string(80, 'a'), "orf_kv3", ""},
    };
    for (const auto& c : cases) {
        std::string expected = c.expected;
        // The row with 78 letters and a slash gets its expected name here, built from its folder.
        // No other row has a folder of 79 characters, so the size is enough to pick it out.
        if (c.folder.size() == 79) expected = c.folder + "0x.txt";
        EXPECT_EQ(debug_file_name(c.folder, c.stem), expected) << c.folder;
    }
}

TEST(DebugFileName, NewOrAppendBySeasonAndTimeIndex) {
    using O = std::optional<int32_t>;
    // A new file needs time index 1 or none, together with season 1 or none; a time index without
    // a season is invalid. Every other pair appends, season 0 included.
    const struct {
        O season;
        O timeidx;
        OpenMode mode;
    } cases[] = {
        {{}, {}, OpenMode::New},      {O(1), {}, OpenMode::New},      {O(1), O(1), OpenMode::New},
        {O(2), {}, OpenMode::Append}, {O(1), O(2), OpenMode::Append}, {O(2), O(1), OpenMode::Append},
        {O(0), {}, OpenMode::Append}, {{}, O(1), OpenMode::Invalid},  {{}, O(2), OpenMode::Invalid},
    };
    // In a failure message -99 stands for an absent value.
    for (const auto& c : cases)
        EXPECT_EQ(file_open_mode(c.season, c.timeidx), c.mode)
            << c.season.value_or(-99) << " " << c.timeidx.value_or(-99);
}

TEST_F(FileUtil, SeasonsCreateThenAppend) {
    const fs::path file = dir_ / "0eaevapor.txt";
    // Season 2 before the file exists: an old file that cannot be opened.
    EXPECT_EQ(open_write_close(2, std::nullopt, "x"), -1);
    EXPECT_EQ(orfkv3::orf_err_state().code, 103);
    EXPECT_EQ(orfkv3::orf_err_state().severity, 2);
    EXPECT_EQ(err_trail(), "subroutine file_open");
    // The message runs its text, the path and "iostat=" together without separators. Only this
    // beginning is compared, since the number after it comes from the system.
    EXPECT_EQ(err_message().rfind("error opening an old file" + folder_ + "0eaevapor.txtiostat=", 0), 0u)
        << err_message();
    // 13 is the length of "0eaevapor.txt", 7 that of "iostat=", and 5 the width of the error
    // number.
    EXPECT_EQ(err_message().size(), std::string("error opening an old file").size() + folder_.size() + 13 + 7 + 5);
    EXPECT_FALSE(fs::exists(file));

    // Clears the 103 left by the failed open, so that the final ORF_ERR check speaks for the opens
    // below alone.
    orfkv3::ERRHNDLR_INI();
    EXPECT_GE(open_write_close(1, std::nullopt, "season 1"), kFirstUnit);
    EXPECT_GE(open_write_close(2, std::nullopt, "season 2"), kFirstUnit);
    EXPECT_EQ(read_text(file), "season 1\nseason 2\n");
    // Opening as new empties the existing file: the two season lines are gone from the text read
    // afterwards.
    EXPECT_GE(open_write_close(1, 1, "new again"), kFirstUnit);  // season 1, time index 1: new
    EXPECT_GE(open_write_close(1, 2, "time 2"), kFirstUnit);     // season 1, time index 2: appends
    EXPECT_EQ(read_text(file), "new again\ntime 2\n");
    EXPECT_FALSE(orfkv3::ORF_ERR());
}

TEST_F(FileUtil, TimeIndexWithoutSeasonOpensNothing) {
    EXPECT_EQ(open_write_close(std::nullopt, 1, "x"), -1);
    EXPECT_EQ(orfkv3::orf_err_state().code, 101);
    EXPECT_EQ(err_message(), "error: icumseason should be present when itimeidx is used");
    // The refusal comes before any side effect: no file is created and no unit stays taken.
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_EQ(unit_file(kFirstUnit), nullptr);
}

TEST_F(FileUtil, BannerUnlessSwitchedOff) {
    int32_t unit = 0;
    const std::string name = folder_ + "0ltpccstrs_drv.txt";
    const std::string stars(54, '*');
    // Builds the expected banner. Each line starts with the single blank of a list-directed
    // record, and the file name is filled up to 128 characters.
    auto banner = [&](const char* season, const char* time) {
        return " " + stars + "\n ltpccstrs_drv debug file \n " + stars + "\n " + padded(name, 128) +
               "\n  acumulated season: " + season + "\n  timeindex        : " + time + "\n";
    };
    FILE_OPEN(padded(folder_, 80), padded("ltpccstrs_drv", 40), unit, 1, 1);
    ASSERT_EQ(unit, kFirstUnit);
    FILE_CLOSE(unit);
    FILE_OPEN(padded(folder_, 80), padded("ltpccstrs_drv", 40), unit, 3, 7);  // appends, with its own banner
    ASSERT_EQ(unit, kFirstUnit);
    FILE_CLOSE(unit);
    EXPECT_EQ(read_text(dir_ / "0ltpccstrs_drv.txt"), banner("1", "1") + banner("3", "7"));
    // The last name stays available after its unit is closed, still filled up to 128 characters.
    EXPECT_EQ(last_file_name(), padded(name, 128));

    FILE_OPEN(folder_, "orf_kv3", unit);  // no season: banner without the season lines
    FILE_CLOSE(unit);
    EXPECT_EQ(read_text(dir_ / "0orf_kv3.txt"),
              " " + stars + "\n orf_kv3 debug file \n " + stars + "\n " + padded(folder_ + "0orf_kv3.txt", 128) + "\n");

    // The final 0 switches the banner off. The file is created all the same and stays empty.
    FILE_OPEN(folder_, "nobanner", unit, std::nullopt, std::nullopt, 0);
    FILE_CLOSE(unit);
    EXPECT_EQ(read_text(dir_ / "0nobanner.txt"), "");
    EXPECT_FALSE(orfkv3::ORF_ERR());
}

TEST_F(FileUtil, FolderFillingAllEightyCharactersIsRefused) {
    // A real folder whose name with its final separator is exactly 80 characters.
    std::string full = folder_;
    while (full.size() < 79) full += 'd';
    full += '/';
    // Guards the set-up: a test folder whose own path is longer than 79 characters would miss the
    // limit, and the test stops here.
    ASSERT_EQ(full.size(), 80u);
    fs::create_directories(full);

    int32_t unit = 0;
    FILE_OPEN(full, padded("orf_kv3", 40), unit);
    EXPECT_EQ(unit, -1);
    EXPECT_TRUE(orfkv3::ORF_ERR());
    EXPECT_EQ(orfkv3::orf_err_state().code, 101);
    EXPECT_EQ(err_trail(), "subroutine file_open");
    EXPECT_NE(err_message().find("80 characters"), std::string::npos) << err_message();
    // Nothing written: neither into the folder nor beside it under a cut name.
    EXPECT_TRUE(fs::is_empty(full));
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(dir_)) beside.push_back(entry.path().filename().string());
    // The path ends in a separator, so its own filename() would be empty; going through
    // parent_path() gives the folder's real name. That folder has to be the only entry.
    EXPECT_EQ(beside, std::vector<std::string>{fs::path(full).parent_path().filename().string()});

    // One character less is used.
    orfkv3::ERRHNDLR_INI();
    // Keeps 78 of the 80 characters and adds the separator again, which makes 79.
    std::string shorter = full.substr(0, 78) + "/";
    fs::create_directories(shorter);
    FILE_OPEN(shorter, "orf_kv3", unit);
    EXPECT_GE(unit, kFirstUnit);
    EXPECT_FALSE(orfkv3::ORF_ERR());
    FILE_CLOSE(unit);
    EXPECT_TRUE(fs::exists(shorter + "0orf_kv3.txt"));
}

TEST_F(FileUtil, NewFileThatCannotBeOpened) {
    int32_t unit = 0;
    // FILE_OPEN does not create the missing folder, so the open itself fails. The error number
    // fills five columns, hence four blanks before the 2.
    FILE_OPEN(folder_ + "missing/", "orf_kv3", unit);
    EXPECT_EQ(unit, -1);
    EXPECT_EQ(orfkv3::orf_err_state().code, 102);
    EXPECT_EQ(err_message(), "error opening a new file" + folder_ + "missing/0orf_kv3.txtiostat=    2");  // ENOENT

    // A name that its 128-character text would cut is not opened under the cut name.
    orfkv3::ERRHNDLR_INI();
    // The file name alone needs 1 + 130 + 4 = 135 characters, more than 128 even before the folder
    // is added.
    FILE_OPEN(folder_, std::string(130, 's'), unit);
    EXPECT_EQ(unit, -1);
    EXPECT_EQ(orfkv3::orf_err_state().code, 102);
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(FileUtil, UnitsRunFromElevenToNinetyNine) {
    std::vector<int32_t> opened;
    // The range 11 to 99 holds 99 - 11 + 1 = 89 units. All files stay open, so each open has to
    // take the next higher number.
    for (int n = 0; n < 89; ++n) {
        int32_t unit = 0;
        FILE_OPEN(folder_, "f" + std::to_string(n), unit, std::nullopt, std::nullopt, 0);
        ASSERT_EQ(unit, kFirstUnit + n);
        opened.push_back(unit);
    }
    int32_t unit = 0;
    FILE_OPEN(folder_, "one_too_many", unit);
    EXPECT_EQ(unit, -1);
    EXPECT_EQ(orfkv3::orf_err_state().code, 101);
    EXPECT_EQ(err_message(), "error in finding a free file unit");  // stored without its final blank
    EXPECT_FALSE(fs::exists(dir_ / "0one_too_many.txt"));
    orfkv3::ERRHNDLR_INI();
    // Scratch files draw on the same range of units, so they fail as well, with their own trail
    // but the same code.
    EXPECT_EQ(SCRATCH_UNIT_GET(), kUnitFailed);
    EXPECT_EQ(err_trail(), "scratch_unit_get");
    EXPECT_EQ(orfkv3::orf_err_state().code, 101);

    // A closed unit is the next one handed out.
    FILE_CLOSE(40);
    // All other units are still in use, so 40 is the only number that can be given.
    FILE_OPEN(folder_, "again", unit);
    EXPECT_EQ(unit, 40);
}

// Points TMPDIR at a folder of the test's own, so that the temporary files can be inspected and
// nobody else's are touched. The variable belongs to the whole process and has to be put back
// afterwards, or removed if it was not set before.
class TempFiles : public FileUtil {
protected:
    void SetUp() override {
        FileUtil::SetUp();
        const char* old = std::getenv("TMPDIR");
        // Copied into a string because the pointer from getenv may no longer be valid once setenv
        // has changed the variable.
        oldTmp_ = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        tmp_ = test_folder("tmpdir");
        ::setenv("TMPDIR", tmp_.c_str(), 1);
    }
    void TearDown() override {
        FileUtil::TearDown();
        if (oldTmp_) ::setenv("TMPDIR", oldTmp_->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }
    // Temporary files go into a folder per user id below TMPDIR, for example "ov-1000" for user
    // 1000.
    fs::path user_tmp() const { return tmp_ / ("ov-" + std::to_string(::getuid())); }

    fs::path tmp_;
    std::optional<std::string> oldTmp_;
};

TEST_F(TempFiles, ScratchFileIsPrivateAndRemovedOnClose) {
    const int32_t first = SCRATCH_UNIT_GET();
    const int32_t second = SCRATCH_UNIT_GET();
    ASSERT_GE(first, kFirstUnit);
    // The first unit is still open, so the second call has to move on to the next number.
    ASSERT_EQ(second, first + 1);
    const fs::path a = unit_path(first), b = unit_path(second);
    EXPECT_NE(a, b);  // never one fixed name
    EXPECT_EQ(a.parent_path(), user_tmp());
    EXPECT_EQ(a.filename().string().rfind("00scratch", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(a.c_str(), &st), 0);
    // The mask leaves the permission bits: the owner may read and write, group and others have no
    // access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_GT(std::fprintf(unit_file(first), "library message\n"), 0);

    FILE_CLOSE(first);  // a scratch file goes even when keeping is asked
    EXPECT_FALSE(fs::exists(a));
    CLOSE_ALL_UNITS();  // what the end of a run does
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::is_empty(user_tmp()));
    EXPECT_FALSE(orfkv3::ORF_ERR());
}

TEST_F(TempFiles, ScratchFileThatCannotBeMade) {
    ::setenv("TMPDIR", "/proc/no-such-folder", 1);
    // No folder can be created below /proc, so the scratch file has nowhere to go, whichever user
    // runs the test.
    EXPECT_EQ(SCRATCH_UNIT_GET(), kUnitFailed);
    EXPECT_EQ(orfkv3::orf_err_state().code, 102);
    EXPECT_EQ(orfkv3::orf_err_state().severity, 2);
    EXPECT_EQ(err_trail(), "scratch_unit_get");
    // This message has its own form, with " - " and ", iostat = " as separators, unlike the one
    // from file_open.
    EXPECT_EQ(err_message().rfind("error opening a new file - ", 0), 0u) << err_message();
    EXPECT_NE(err_message().find(", iostat = "), std::string::npos);
    EXPECT_EQ(unit_file(kFirstUnit), nullptr);
}

TEST_F(TempFiles, TemporaryFileByPlainNameOnly) {
    const int32_t unit = IO_TMP_FILE(padded("rstrnfctr.txt", 40));
    ASSERT_GE(unit, kFirstUnit);
    EXPECT_EQ(fs::path(unit_path(unit)), user_tmp() / "rstrnfctr.txt");
    // A plain close keeps an ordinary file, as the local file at the end of this test shows, so
    // deletion is asked for explicitly.
    FILE_CLOSE(unit, CloseStatus::Delete);
    EXPECT_FALSE(fs::exists(user_tmp() / "rstrnfctr.txt"));

    // Only a bare file name is accepted. A name with a folder part or ".." is refused, and the
    // error state is cleared each time so that every refusal has to set it anew.
    for (const char* bad : {"../escape.txt", "sub/file.txt", "..", ""}) {
        orfkv3::ERRHNDLR_INI();
        EXPECT_EQ(IO_TMP_FILE(bad), kUnitFailed) << bad;
        EXPECT_EQ(orfkv3::orf_err_state().code, 102) << bad;
        EXPECT_EQ(err_trail(), "io_tmp_file");
    }
    // Had "../escape.txt" been followed from the user's folder, the file would have appeared here,
    // one level up.
    EXPECT_FALSE(fs::exists(tmp_ / "escape.txt"));

    orfkv3::ERRHNDLR_INI();
    // Takes a whole path and opens the file there, outside the temporary folder.
    const int32_t local = IO_LC_FILE(folder_ + "local.txt");
    ASSERT_GE(local, kFirstUnit);
    FILE_CLOSE(local);
    EXPECT_TRUE(fs::exists(dir_ / "local.txt"));
}

}  // namespace
