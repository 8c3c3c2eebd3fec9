// Finding the environment data, and the data folders of the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/frame/mod_LocateEnvData.h"
#include "app/frame/mod_Main.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/clsKV3Options.h"
#include "model/core/Application.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {
namespace fs = std::filesystem;

// Exercises the search for the environment data folder and the making of the data folders at
// start, on real files below a fresh test folder. The fixture places the options and the program
// path there and feeds the search a drive list that the test controls. A test then lays out
// folders with makeData, sets the option or the drives, runs the search and reads the path back
// from gOptions. A derived fixture adds the application object for the tests of InitPaths.
// Options, program path and drive callback are globals, so they are set up and cleared around each
// test.
class Kv3LocateTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ovtest::freshTestFolder();
        // Set before the options object is made, so that nothing the object does with its store
        // can happen outside the override.
        env.set("OV_REGISTRY_DIR", (dir / "registry").string());
        gOptions = std::make_unique<clsKV3Options>();
        gsPathApp = (dir / "program").string() + "/";
        // The callback holds this fixture's address, so TearDown has to replace it. Returning
        // false stands for a drive list that can't be read, and roots is then left untouched.
        mod_LocateEnvData::setCDDriveList([this](std::vector<std::string>& roots) {
            ++driveListReads;
            if (!drivesReadable) return false;
            roots = drives;
            return true;
        });
    }
    void TearDown() override {
        mod_LocateEnvData::setCDDriveList({});
        // Released while env, a member, still holds its override: members are destroyed only after
        // TearDown has run.
        gOptions.reset();
        gsPathApp.clear();
    }
    // An environment data folder: its "Layers" with the two test files (or only the first).
    static void put(const fs::path& file) {
        fs::create_directories(file.parent_path());
        // One letter of content is enough for a folder the tests expect to be accepted, so
        // acceptance rests on the files being there and not on what they hold.
        ovtest::writeFile(file, "x");
    }
    static void makeData(const fs::path& folder, bool withCounties = true) {
        put(folder / "Layers" / "ws" / "wstation.dbf");
        if (withCounties) put(folder / "Layers" / "counties" / "counties.dbf");
    }
    static fs::path cdInstall(const fs::path& root) {
        return root / "Program Files" / "ZEHA" / "Kestravo II" / "EnvData";
    }

    ovtest::ScopedEnv env;
    fs::path dir;
    std::vector<std::string> drives;
    bool drivesReadable = true;
    int driveListReads = 0;
};

TEST_F(Kv3LocateTest, AValidOptionIsKeptAndNothingIsSearched) {
    makeData(dir / "env");
    // A second valid folder. If the search went past the option, the path read back could change
    // to this one.
    makeData(dir / "program" / "EnvData");
    const std::string option = (dir / "env").string() + "/";
    gOptions->sEnvDataPath(option);
    EXPECT_TRUE(mod_LocateEnvData::LocateEnvData());
    EXPECT_EQ(gOptions->sEnvDataPath(), option);
    EXPECT_EQ(driveListReads, 0);
}

TEST_F(Kv3LocateTest, AnEmptyOptionFindsTheProgramFoldersEnvData) {
    makeData(dir / "program" / "EnvData");
    EXPECT_TRUE(mod_LocateEnvData::LocateEnvData());
    EXPECT_EQ(gOptions->sEnvDataPath(), gsPathApp + "EnvData/");
    EXPECT_TRUE(mod_LocateEnvData::TryOptionFolder());  // the stored text names the folder
    // Stored at once: options read again (Cancel in Options) still hold the folder.
    clsKV3Options reread;
    reread.LoadOptions();
    EXPECT_EQ(reread.sEnvDataPath(), gsPathApp + "EnvData/");
    gOptions->LoadOptions();
    EXPECT_EQ(gOptions->sEnvDataPath(), gsPathApp + "EnvData/");
}

TEST_F(Kv3LocateTest, AnOptionStoredWithBackslashesIsKeptInThisSystemsForm) {
    makeData(dir / "program" / "EnvData");
    // Every separator becomes a backslash, the last one included, and the expected path has
    // forward slashes throughout.
    std::string stored = (dir / "program" / "EnvData").string() + "\\";
    std::replace(stored.begin(), stored.end(), '/', '\\');
    gOptions->sEnvDataPath(stored);
    EXPECT_TRUE(mod_LocateEnvData::LocateEnvData());
    EXPECT_EQ(gOptions->sEnvDataPath(), (dir / "program" / "EnvData").string() + "/");
}

TEST_F(Kv3LocateTest, LayersWithOnlyTheStationLayerAreRejected) {
    makeData(dir / "program" / "EnvData", false);
    // The check is given the Layers folder itself with its closing slash, while the option holds
    // the folder above it.
    EXPECT_FALSE(mod_LocateEnvData::IsEnvDataFolder((dir / "program" / "EnvData" / "Layers").string() + "/"));
    EXPECT_FALSE(mod_LocateEnvData::LocateEnvData());
}

TEST_F(Kv3LocateTest, ADriveWithoutDiscIsSkippedAndTheFirstDriveWithDataWins) {
    const fs::path empty = dir / "cd-empty", second = dir / "cd-second", third = dir / "cd-third";
    fs::create_directories(empty);
    makeData(cdInstall(second));
    makeData(cdInstall(third));
    // In order: a root that doesn't exist, one without data, and two with data. The expected path
    // lies below the third root, so the first two were passed over and the fourth did not replace
    // the find.
    drives = {(dir / "no-disc").string() + "/", empty.string() + "/", second.string() + "/", third.string() + "/"};
    // This option names no data folder and the program folder has none either, which leaves the
    // drives.
    gOptions->sEnvDataPath("/old/");
    EXPECT_TRUE(mod_LocateEnvData::LocateEnvData());
    EXPECT_EQ(gOptions->sEnvDataPath(), second.string() + "/Program Files/ZEHA/Kestravo II/EnvData/");
    EXPECT_TRUE(mod_LocateEnvData::TryOptionFolder());
}

TEST_F(Kv3LocateTest, NoCandidateGivesFalseAndKeepsTheOption) {
    gOptions->sEnvDataPath("/old/");
    drives = {(dir / "cd").string() + "/"};
    fs::create_directories(dir / "cd");
    EXPECT_FALSE(mod_LocateEnvData::LocateEnvData());
    EXPECT_EQ(gOptions->sEnvDataPath(), "/old/");
    drivesReadable = false;
    EXPECT_FALSE(mod_LocateEnvData::TryCDDrives());
    EXPECT_EQ(gOptions->sEnvDataPath(), "/old/");
}

// Adds the application object around the base fixture: made after the base's set-up and released
// before its tear-down.
class Kv3PathsTest : public Kv3LocateTest {
protected:
    void SetUp() override {
        Kv3LocateTest::SetUp();
        gApplication = std::make_shared<kv3dom::Application>();
    }
    void TearDown() override {
        gApplication.reset();
        Kv3LocateTest::TearDown();
    }
};

TEST_F(Kv3PathsTest, TheDataFoldersAreMadeBelowTheUsersDataFolder) {
    // A new account: the XDG data folder itself is missing too.
    env.set("XDG_DATA_HOME", (dir / "new" / "share").string());
    gOptions->sDefaultDataFilePath((dir / "docs").string() + "/");
    fs::create_directories(dir / "docs");
    // An empty text means success. The program folder goes in without a closing slash and
    // gsPathApp must come out with one.
    ASSERT_EQ(mod_Main::InitPaths((dir / "program").string()), "");
    const std::string data = (dir / "new" / "share").string() + "/The Orvell Group/KV3/public/";
    EXPECT_EQ(gsPathApp, (dir / "program").string() + "/");
    EXPECT_EQ(gsPathAppData, data);
    EXPECT_EQ(gsPathLocalAppData, data);
    EXPECT_EQ(gApplication->sPathAppDataAllUsers(), data);
    for (const fs::path& made : {dir / "new" / "share", dir / "new" / "share" / "The Orvell Group",
                                 dir / "new" / "share" / "The Orvell Group" / "KV3" / "public"}) {
        EXPECT_TRUE(fs::is_directory(made)) << made;
        // The mask keeps the nine permission bits and drops special ones such as sticky. The rest
        // must be exactly 0700, so a folder that the group or others can read fails here.
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    }
    EXPECT_EQ(gsPathDefaultData, (dir / "docs").string() + "/");
}

TEST_F(Kv3PathsTest, AFolderThatCannotBeMadeIsNamedWithItsReasonAndNeverTheProgramFolder) {
    env.set("XDG_DATA_HOME", (dir / "data").string());
    put(dir / "data" / "The Orvell Group");  // a file where the folder would be
    const std::string why = mod_Main::InitPaths((dir / "program").string());
    // The text must name the whole folder that was wanted, although making it already fails at its
    // first level.
    EXPECT_NE(why.find((dir / "data").string() + "/The Orvell Group/KV3/public/"), std::string::npos) << why;
    EXPECT_NE(why.find("Not a directory"), std::string::npos) << why;
    EXPECT_EQ(gsPathAppData, "");
    EXPECT_EQ(gsPathLocalAppData, "");
}

}  // namespace
}  // namespace kestravo3
