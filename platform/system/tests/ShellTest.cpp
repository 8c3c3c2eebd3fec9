/*
 * Tests the lookups that depend on the host: special folders by number, mounted drives and the
 * kind of operating system. The folder tests run in a home of their own with the XDG variables
 * cleared, so each answer follows from what the test sets and creates. Drives are checked once
 * from a fixed mount table and once from the real system. Version records are passed to classify
 * directly, because the running system reports only the undetermined value.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system/Drives.h"
#include "platform/system/OperatingSystem.h"
#include "platform/system/UserFolders.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;
namespace sys = platform::system;

namespace {

class SpecialFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ovtest::freshTestFolder();
        home = (dir / "home").string();
        fs::create_directories(home);
        env.set("HOME", home);
        env.unset("XDG_DATA_HOME");
        env.unset("XDG_CONFIG_HOME");
    }
    fs::path dir;
    std::string home;
    // gtest builds a new fixture for each test, so the destructor of env puts HOME and the XDG
    // variables back after every one.
    ovtest::ScopedEnv env;
};

TEST_F(SpecialFolderTest, DataFoldersFollowXdgDataHome) {
    EXPECT_EQ(sys::specialFolder(26), home + "/.local/share");
    EXPECT_EQ(sys::specialFolder(28), home + "/.local/share");
    EXPECT_EQ(sys::specialFolder(35), home + "/.local/share");
    // The added slash at the end must not appear in the result.
    env.set("XDG_DATA_HOME", (dir / "data").string() + "/");
    for (int id : {26, 28, 35}) EXPECT_EQ(sys::specialFolder(id), (dir / "data").string()) << id;
    env.set("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
    EXPECT_EQ(sys::specialFolder(26), home + "/.local/share");
}

// Each step adds a source that wins over the one before: the bare home, then an existing Documents
// folder, then the entry in user-dirs.dirs. Papers is never created, so the entry counts even when
// its folder does not exist. The rewritten file gives a new answer at once, so the result must not
// be kept between calls.
TEST_F(SpecialFolderTest, DocumentsFromUserDirsThenDocumentsThenHome) {
    EXPECT_EQ(sys::specialFolder(5), home);
    fs::create_directory(fs::path(home) / "Documents");
    EXPECT_EQ(sys::specialFolder(5), home + "/Documents");
    const fs::path config = dir / "config";
    fs::create_directories(config);
    env.set("XDG_CONFIG_HOME", config.string());
    ovtest::writeFile(config / "user-dirs.dirs",
                      "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                      "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    EXPECT_EQ(sys::specialFolder(5), home + "/Papers");
    ovtest::writeFile(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n");
    EXPECT_EQ(sys::specialFolder(5), "/srv/docs");
}

TEST_F(SpecialFolderTest, CommonProgramFilesIsTheInstallPrefix) {
    // The test needs OV_BUILD_DIR to name an existing folder: canonical resolves links in it and
    // throws when the path is missing.
    const char* build = std::getenv("OV_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(sys::specialFolder(43), fs::canonical(build).string());
}

TEST_F(SpecialFolderTest, OtherFoldersAreEmpty) {
    for (int id : {0, 2, 6, 16, 20, 38, 46, -1, 9999}) EXPECT_EQ(sys::specialFolder(id), "") << id;
}

// Of the ten lines six drives remain. proc and sysfs are left out while tmpfs counts as a RAM
// disk, the line with too few fields is skipped, and the two mounts on /data become one. The table
// writes a space as the octal escape \040, which is decoded, and each root ends in a slash.
TEST(DriveTest, MountTableBecomesDrives) {
    const std::string table =
        "/dev/sda2 / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw,nosuid 0 0\n"
        "sysfs /sys sysfs rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "/dev/sr0 /media/cd\\040rom iso9660 ro 0 0\n"
        "server:/export /mnt/share nfs4 rw 0 0\n"
        "//host/docs /mnt/docs cifs rw 0 0\n"
        "/dev/sdb1 /data xfs rw 0 0\n"
        "/dev/sdc1 /data ext4 rw 0 0\n"
        "garbage\n";
    const auto drives = sys::parseMountTable(table);
    using T = sys::DriveType;
    const std::vector<std::pair<std::string, T>> expected = {
        {"/", T::Fixed},           {"/run/", T::RamDisk}, {"/media/cd rom/", T::CdRom}, {"/mnt/share/", T::Remote},
        {"/mnt/docs/", T::Remote}, {"/data/", T::Fixed},
    };
    // Equal sizes are required first, since the loop indexes expected by the position in drives.
    ASSERT_EQ(drives.size(), expected.size());
    for (std::size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i].root, expected[i].first);
        EXPECT_EQ(drives[i].type, expected[i].second) << drives[i].root;
    }
    EXPECT_EQ(drives.back().device, "/dev/sdc1");  // the later mount hides the earlier
    EXPECT_EQ(drives.back().fileSystem, "ext4");
}

// Checks only what holds on any Linux host, since the other mounts differ between machines.
TEST(DriveTest, ThisSystemHasARootDrive) {
    const auto drives = sys::drives();
    ASSERT_FALSE(drives.empty());
    for (const auto& d : drives) EXPECT_EQ(d.root.back(), '/');
    const auto root = sys::driveOf("/");
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->root, "/");
    EXPECT_EQ(sys::driveType("/no/such/path"), sys::DriveType::NoRootDir);
    EXPECT_NE(sys::driveType("/"), sys::DriveType::NoRootDir);
    EXPECT_EQ(sys::volumeLabel("/no/such/path"), "");
}

TEST(OperatingSystemTest, LinuxIsUndetermined) {
    EXPECT_EQ(sys::operatingSystem(), sys::eOSUndetermined);
    EXPECT_EQ(sys::eOSUndetermined, -1);
}

TEST(OperatingSystemTest, VersionRecordsClassify) {
    struct Case {
        std::uint32_t major, minor, platform;
        sys::eOperatingSystem os;
    };
    // The platform number decides between equal versions: 4.0 is NT4 with platform 2 and 95 with
    // platform 1. Versions must match exactly, so 5.2 is not taken for XP, nor 4.5 for a
    // neighbour.
    const Case cases[] = {
        {3, 51, 2, sys::eOSNT3_51},      {4, 0, 2, sys::eOSNT4},          {4, 0, 1, sys::eOS95},
        {4, 10, 1, sys::eOS98},          {4, 90, 1, sys::eOSMe},          {5, 0, 2, sys::eOS2000},
        {5, 1, 2, sys::eOSXP},           {5, 2, 2, sys::eOSUndetermined}, {6, 0, 2, sys::eOSUndetermined},
        {4, 5, 1, sys::eOSUndetermined},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::classify(sys::SystemVersion{c.major, c.minor, c.platform}), c.os)
            << c.major << "." << c.minor << " platform " << c.platform;
    EXPECT_EQ(sys::classify(std::nullopt), sys::eOSUndetermined);
}

}  // namespace
