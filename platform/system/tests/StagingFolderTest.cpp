// The process's private staging folder: made 0700 on first use, the same for every call, and
// removed at the next start only when its process is gone, with the temporary files of the
// saves it noted.
#include "platform/system/StagingFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/system/ReplaceFile.h"
#include "testsupport/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::system;

TEST(StagingFolder, PrivateToTheProcessAndRemovedOnlyWhenItsProcessIsGone) {
    const fs::path parent = ovtest::freshTestFolder();
    const std::string mine = stagingFolder(parent.string());
    ASSERT_FALSE(mine.empty());
    EXPECT_EQ(mine, stagingFolder(parent.string() + "/"));
    struct stat st {};
    ASSERT_EQ(::stat(mine.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A process that stages and notes a save, and is killed half-way through the save.
    const fs::path target = parent / "project.kv3";
    ovtest::writeFile(target, "old");
    const std::string leftover = target.string() + ".tmpAbC123";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string its = stagingFolder(parent.string());
        noteReplacement(parent.string(), target.string());
        ovtest::writeFile(its + "project.kv31", "staged copy");
        ovtest::writeFile(leftover, "half a save");
        const char done = its != mine ? 'y' : 'n';
        (void)!::write(ready[1], &done, 1);
        ::pause();
        ::_exit(0);
    }
    char done = 0;
    ASSERT_EQ(::read(ready[0], &done, 1), 1);
    EXPECT_EQ(done, 'y');  // a child stages in a folder of its own
    int folders = 0;
    for (const auto& e : fs::directory_iterator(parent)) folders += e.is_directory();
    EXPECT_EQ(folders, 2);

    removeAbandonedStaging(parent.string());  // its process still runs: nothing goes
    EXPECT_TRUE(fs::exists(leftover));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    removeAbandonedStaging(parent.string());
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(ovtest::readFile(target), "old");
    for (const auto& e : fs::directory_iterator(parent)) {
        if (e.is_directory()) {
            EXPECT_EQ(e.path().string() + "/", mine) << e.path();
        }
    }
    EXPECT_TRUE(fs::is_directory(mine));  // its own stays while it runs
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
