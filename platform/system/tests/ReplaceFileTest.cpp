#include "platform/system/ReplaceFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sys/file.h>
#include <fcntl.h>

#include <cerrno>
#include <filesystem>

#include "platform/system/tests/InterruptedSave.h"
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

TEST(ReplaceFile, TemporaryNamesFollowTheSaversPattern) {
    using platform::system::isReplacementName;
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"a.xml.tmpAb3dE9", true},  {"a.xml.tmpAb3dE", false}, {"a.xml.tmpAb3dE99", false}, {"a.xml.tmpAb-dE9", false},
        {"b.xml.tmpAb3dE9", false}, {"a.xml", false},          {"xa.xml.tmpAb3dE9", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isReplacementName(c.name, "a.xml"), c.temporary) << c.name;
    EXPECT_FALSE(isReplacementName(".tmpAb3dE9", ""));
}

// A save killed half-way leaves its temporary file; the next save of the file removes it.
TEST(ReplaceFile, TheNextSaveRemovesWhatAKilledSaveLeft) {
    const fs::path dir = ovtest::freshTestFolder();
    const fs::path file = dir / "project.xml";
    ovtest::writeFile(file, "old");
    const std::string big(64 << 20, 'k');
    bool caught = false;
    // Each attempt starts from the old file: one whose save finished before the kill wrote it.
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        ovtest::writeFile(file, "old");
        caught = ovtest::killDuringSave(file, [&] { platform::system::replaceFileContent(file.string(), big); });
    }
    ASSERT_TRUE(caught) << "the kill never landed during the save";
    EXPECT_EQ(ovtest::readFile(file), "old");
    ASSERT_FALSE(ovtest::replacementsOf(file).empty());

    EXPECT_EQ(platform::system::replaceFileContent(file.string(), "new"), 0);
    EXPECT_EQ(ovtest::readFile(file), "new");
    EXPECT_TRUE(ovtest::replacementsOf(file).empty());
}

// What a cleaner leaves: a save that holds its lock, files of another name, links, folders.
TEST(ReplaceFile, CleanupKeepsLockedTemporariesLinksAndOtherFiles) {
    const fs::path dir = ovtest::freshTestFolder();
    const fs::path file = dir / "a.xml";
    ovtest::writeFile(file, "old");
    ovtest::writeFile(dir / "a.xml.tmpAAAAAA", "abandoned");
    ovtest::writeFile(dir / "a.xml.tmpBBBBBB", "being written");
    ovtest::writeFile(dir / "b.xml.tmpCCCCCC", "another file's");
    ovtest::writeFile(dir / "elsewhere", "target of a link");
    fs::create_symlink(dir / "elsewhere", dir / "a.xml.tmpDDDDDD");
    fs::create_directory(dir / "a.xml.tmpEEEEEE");
    // A save in another process holds its temporary file's lock while it writes (flock locks
    // belong to the open file, so a second descriptor of this process stands in for it).
    const int writer = ::open((dir / "a.xml.tmpBBBBBB").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    platform::system::removeAbandonedReplacements(file.string());
    EXPECT_FALSE(fs::exists(dir / "a.xml.tmpAAAAAA"));
    EXPECT_TRUE(fs::exists(dir / "a.xml.tmpBBBBBB"));
    EXPECT_TRUE(fs::exists(dir / "b.xml.tmpCCCCCC"));
    EXPECT_TRUE(fs::is_symlink(dir / "a.xml.tmpDDDDDD"));
    EXPECT_EQ(ovtest::readFile(dir / "elsewhere"), "target of a link");
    EXPECT_TRUE(fs::is_directory(dir / "a.xml.tmpEEEEEE"));
    EXPECT_EQ(ovtest::readFile(file), "old");
    ::close(writer);

    EXPECT_EQ(platform::system::replaceFileContent(file.string(), "new"), 0);
    EXPECT_FALSE(fs::exists(dir / "a.xml.tmpBBBBBB")) << "once no save holds it, it goes";
}

// Two processes saving one file at once: every save succeeds (no temporary file is taken away
// while written) and the file ends with one whole content.
TEST(ReplaceFile, ConcurrentSavesOfOneFileAllSucceedAndLeaveOneWholeContent) {
    const fs::path dir = ovtest::freshTestFolder();
    const fs::path file = dir / "shared.hive";
    constexpr std::size_t kSize = 4 << 20;
    auto saver = [&](char letter) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string content(kSize, letter);
            int failures = 0;
            for (int i = 0; i < 25; ++i)
                if (platform::system::replaceFileContent(file.string(), content) != 0) ++failures;
            ::_exit(failures);
        }
        return pid;
    };
    const pid_t a = saver('a');
    const pid_t b = saver('b');
    int statusA = 0, statusB = 0;
    ::waitpid(a, &statusA, 0);
    ::waitpid(b, &statusB, 0);
    ASSERT_TRUE(WIFEXITED(statusA) && WIFEXITED(statusB));
    EXPECT_EQ(WEXITSTATUS(statusA), 0) << "saves of the first process failed";
    EXPECT_EQ(WEXITSTATUS(statusB), 0) << "saves of the second process failed";
    const std::string content = ovtest::readFile(file);
    ASSERT_EQ(content.size(), kSize);
    EXPECT_TRUE(content == std::string(kSize, 'a') || content == std::string(kSize, 'b'));
    EXPECT_TRUE(ovtest::replacementsOf(file).empty());
}

// Under a file-size limit smaller than the file, the save fails with EFBIG and the process lives.
TEST(ReplaceFile, AFileSizeLimitIsAFailureNotTheEndOfTheProcess) {
    const fs::path dir = ovtest::freshTestFolder();
    const fs::path file = dir / "big.dat";
    ovtest::writeFile(file, "old");
    const int result = ovtest::runUnderFileSizeLimit(1 << 20, [&] {
        return platform::system::replaceFileContent(file.string(), std::string(2 << 20, 'x')) == EFBIG ? 0 : 1;
    });
    EXPECT_EQ(result, 0) << (result < 0 ? "the save ended the process" : "the save did not report EFBIG");
    EXPECT_EQ(ovtest::readFile(file), "old");
    EXPECT_TRUE(ovtest::replacementsOf(file).empty());
}

}  // namespace
