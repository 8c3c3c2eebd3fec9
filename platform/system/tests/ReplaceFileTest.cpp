#include "platform/system/ReplaceFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "testsupport/TestSupport.h"

namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(ReplaceFile, WritesNewContentKeepsModeAndLeavesNoTemporary) {
    const fs::path dir = ovtest::freshTestFolder();
    const fs::path file = dir / "a.txt";
    ovtest::writeFile(file, "old content that is longer");
    ::chmod(file.c_str(), 0640);

    ASSERT_EQ(platform::system::replaceFileContent(file.string(), "new"), 0);
    EXPECT_EQ(ovtest::readFile(file), "new");
    EXPECT_EQ(modeOf(file), 0640u);

    const fs::path fresh = dir / "sub\\..\\b.txt";  // suite paths with "\" are accepted
    fs::create_directories(dir / "sub");
    ASSERT_EQ(platform::system::replaceFileContent(fresh.string(), ""), 0);
    EXPECT_TRUE(fs::exists(dir / "b.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

TEST(ReplaceFile, FailureLeavesTheOldFileAndNoTemporary) {
    const fs::path dir = ovtest::freshTestFolder();
    fs::create_directories(dir / "folder");
    EXPECT_EQ(platform::system::replaceFileContent((dir / "folder").string(), "x"), EISDIR);
    EXPECT_EQ(platform::system::replaceFileContent((dir / "missing" / "x.txt").string(), "x"), ENOENT);
    EXPECT_EQ(platform::system::replaceFileContent("", "x"), ENOENT);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
