/*
 * Gives each test a user folder and a machine folder inside one directory named after its suite
 * and test, with stores that differ only in where machine-level changes go.
 */
#pragma once
// Hives in a folder of the test's own, removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry/Registry.h"
#include "testsupport/TestSupport.h"

namespace platform::registry::testing {

inline std::filesystem::path testFolder(const std::string& name) { return ovtest::freshFolder(name); }

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = testFolder(std::string(info->test_suite_name()) + "." + info->name());
        locations_.userDir = dir_ / "user";
        locations_.machineDir = dir_ / "machine";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    Store userStore() const { return Store(locations_); }
    // Writes machine-level hives into the machine folder itself, where userStore() then reads them
    // as the layer below its overlay.
    Store installStore() const {
        Locations l = locations_;
        l.writeMachineInstall = true;
        return Store(l);
    }

    std::filesystem::path dir_;
    Locations locations_;
};

}  // namespace platform::registry::testing
