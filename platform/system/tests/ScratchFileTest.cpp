/*
 * Writes contents of several sizes to one path and reads each back, then checks the file's
 * permission bits and the refusals: a link as the destination, a missing folder, and a missing
 * path or a folder given to the reader.
 */
#include "platform/system/ScratchFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "testsupport/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A scratch file is made or emptied and holds exactly what was written, private to its user,
// and read back whole, however large; a link in its place is never followed.
TEST(ScratchFile, WritesExactlyTheBytesAndReadsThemBackWhole) {
    const fs::path dir = ovtest::freshTestFolder();
    const fs::path file = dir / "copy1";
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The order matters, since all cases write the same path: the second is shorter than the
    // first, so bytes left from the first would show. The string with a NUL inside needs its
    // length of 6, or it would end after "a".
    const Case cases[] = {
        {"a new file", "first content, longer than the next"},
        {"an existing file is emptied first", "short"},
        {"nothing", ""},
        {"bytes of every value", std::string("a\0b\r\n\xff", 6)},
        {"more than a read takes at once", std::string(3 * 1024 * 1024 + 17, 'x')},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(platform::system::writeScratchFile(file.string(), c.bytes), 0) << c.what;
        const auto back = platform::system::readWholeFile(file.string());
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(*back, c.bytes) << c.what;
    }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const fs::path target = dir / "elsewhere";
    ovtest::writeFile(target, "kept");
    fs::create_symlink(target, dir / "link1");
    EXPECT_EQ(platform::system::writeScratchFile((dir / "link1").string(), "new"), ELOOP);
    // The link's target must be untouched, which shows that the refusal came before anything was
    // emptied or written.
    EXPECT_EQ(ovtest::readFile(target), "kept");

    EXPECT_NE(platform::system::writeScratchFile((dir / "missing" / "copy1").string(), "x"), 0);
    EXPECT_FALSE(platform::system::readWholeFile((dir / "missing").string()));
    EXPECT_FALSE(platform::system::readWholeFile(dir.string())) << "a folder is not a file";
}

}  // namespace
