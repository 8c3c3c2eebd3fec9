/*
 * Keeps a test away from the user's own settings and from waiting on a dialog. SetUp writes the
 * same two hive folders to the environment and to registry_, so a Store from store() opens the
 * folders the environment names. A derived fixture that overrides SetUp or TearDown has to call
 * these as well.
 */
#pragma once
// A folder of the test's own under OV_TEST_TMP, with registry hives of its own, and a message
// box hook that records what would have been shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "shared/utility/MessageBoxHook.h"
#include "testsupport/TestSupport.h"

namespace ovutillib::testing {

struct ShownBox {
    std::string prompt;
    int32_t flags;
    std::string title;
};

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ovtest::freshTestFolder();
        registry_.userDir = dir_ / "registry-user";
        registry_.machineDir = dir_ / "registry-machine";
        ::setenv("OV_REGISTRY_DIR", registry_.userDir.c_str(), 1);
        ::setenv("OV_MACHINE_REGISTRY_DIR", registry_.machineDir.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        previousHook_ = setMessageBoxHook([this](const std::string& prompt, int32_t flags, const std::string& title) {
            boxes_.push_back({prompt, flags, title});
            return msgbox::AnswerOk;
        });
    }
    void TearDown() override {
        // The hook installed in SetUp captures this fixture, so it must be gone before the fixture
        // is destroyed.
        setMessageBoxHook(previousHook_);
        ::unsetenv("OV_REGISTRY_DIR");
        ::unsetenv("OV_MACHINE_REGISTRY_DIR");
        ::unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        // A test may have taken permissions away from the folder, which would block its removal.
        // The error_code overloads keep a failed clean-up from throwing.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Creates the folders in between first, so a name such as "sub/a.txt" works, and returns the
    // full path.
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string p = path(name);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        ovtest::writeFile(p, bytes);
        return p;
    }
    static std::string read(const std::string& p) { return ovtest::readFile(p); }
    platform::registry::Store store() const { return platform::registry::Store(registry_); }

    std::filesystem::path dir_;
    platform::registry::Locations registry_;
    std::vector<ShownBox> boxes_;
    MessageBoxHook previousHook_;
};

}  // namespace ovutillib::testing
