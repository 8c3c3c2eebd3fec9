// The shared test helpers: folders are private, fresh and short where asked; the environment
// comes back as it was.
#include <gtest/gtest.h>

#include <cstdlib>

#include "testsupport/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(TestSupport, FoldersAreFreshAndPrivateToTheBinary) {
    const fs::path dir = ovtest::freshTestFolder();
    EXPECT_EQ(dir.filename(), "TestSupport.FoldersAreFreshAndPrivateToTheBinary");
    EXPECT_EQ(dir.parent_path(), ovtest::tempRoot());
    ovtest::writeFile(dir / "a.txt", "left over");
    fs::create_directories(dir / "locked");
    // An ordinary user can't list a folder without rights, so the second call has to give them
    // back before it can delete.
    fs::permissions(dir / "locked", fs::perms::none);

    EXPECT_EQ(ovtest::freshTestFolder(), dir);
    EXPECT_TRUE(fs::is_empty(dir)) << "a second call starts from an empty folder";

    const fs::path small = ovtest::shortFolder("engine");
    EXPECT_TRUE(fs::is_directory(small));
    // With /tmp as the temp folder the path is like /tmp/ovt-XXXXXX/1e, 18 characters.
    EXPECT_LT(small.string().size(), 40u) << small;
    EXPECT_NE(ovtest::shortFolder("engine"), small);
}

TEST(TestSupport, FilesRoundTripAndFixturesAreFoundInTheSourceTree) {
    const fs::path file = ovtest::freshTestFolder() / "bytes.bin";
    // The explicit length keeps what follows the zero byte, and the line ending would show a
    // text-mode conversion.
    const std::string bytes("a\0b\r\n", 5);
    ovtest::writeFile(file, bytes);
    EXPECT_EQ(ovtest::readFile(file), bytes);
    // Needs OV_SOURCE_DIR, or a run from the top of the source tree.
    EXPECT_TRUE(fs::exists(ovtest::sourcePath("testsupport/TestSupport.h")));
}

TEST(TestSupport, ScopedEnvRestoresSetAndUnsetVariables) {
    ::setenv("OV_TESTSUPPORT_A", "old", 1);
    ::unsetenv("OV_TESTSUPPORT_B");
    {
        ovtest::ScopedEnv env;
        env.set("OV_TESTSUPPORT_A", "new");
        env.set("OV_TESTSUPPORT_B", "set");
        // The second change to this variable: the value that returns must be "old", from before
        // the first, and not "new".
        env.unset("OV_TESTSUPPORT_A");
        EXPECT_EQ(std::getenv("OV_TESTSUPPORT_A"), nullptr);
        EXPECT_STREQ(std::getenv("OV_TESTSUPPORT_B"), "set");
    }
    EXPECT_STREQ(std::getenv("OV_TESTSUPPORT_A"), "old");
    // A variable that didn't exist before must be gone again, not left empty.
    EXPECT_EQ(std::getenv("OV_TESTSUPPORT_B"), nullptr);
    ::unsetenv("OV_TESTSUPPORT_A");
}

}  // namespace
