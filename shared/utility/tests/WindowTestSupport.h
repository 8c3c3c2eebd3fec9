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
#include "testsupport/TestSupport.h"

namespace ovutillib::testing {

using platform::forms::testing::testApplication;
using platform::forms::testing::WithApplication;

inline std::filesystem::path testFolder() { return ovtest::freshTestFolder(); }

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testFolder();
        ::setenv("OV_REGISTRY_DIR", (dir_ / "registry-user").c_str(), 1);
        ::setenv("OV_MACHINE_REGISTRY_DIR", (dir_ / "registry-machine").c_str(), 1);
        // A runtime folder of the test's own in the system temp folder: socket paths must stay
        // short.
        runtime_ = ovtest::shortFolder("run");
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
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
