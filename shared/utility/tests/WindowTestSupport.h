#pragma once
// The test application, a folder of the test's own with its own registry hives and runtime
// folder, and answering the next modal box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/forms/tests/QtTestApp.h"

namespace ovutillib::testing {

using platform::forms::testing::testApplication;
using platform::forms::testing::WithApplication;

inline std::filesystem::path testFolder() {
    const char* tmp = std::getenv("OV_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::path(tmp && *tmp ? tmp : std::filesystem::temp_directory_path().string()) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testFolder();
        ::setenv("OV_REGISTRY_DIR", (dir_ / "registry-user").c_str(), 1);
        ::setenv("OV_MACHINE_REGISTRY_DIR", (dir_ / "registry-machine").c_str(), 1);
        // A runtime folder of the test's own in the system temp folder: socket paths must stay
        // short.
        char runtime[] = "/tmp/ovutil-run-XXXXXX";
        ASSERT_NE(::mkdtemp(runtime), nullptr);
        runtime_ = runtime;
        ::setenv("XDG_RUNTIME_DIR", runtime, 1);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(runtime_, ec);
        ::unsetenv("OV_REGISTRY_DIR");
        ::unsetenv("OV_MACHINE_REGISTRY_DIR");
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    WithApplication app_;
    std::filesystem::path dir_;
    std::filesystem::path runtime_;
};

// Runs `act` on the next modal widget once it is shown (nothing when none is shown).
inline void onNextModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] {
        if (QWidget* modal = QApplication::activeModalWidget()) act(modal);
    });
}

}  // namespace ovutillib::testing
