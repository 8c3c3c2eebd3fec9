#pragma once
// A test with a project session of its own in a fresh folder, removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "bridge/endtoend/ProjectSession.h"
#include "testsupport/TestSupport.h"

namespace endtoend {

class ProjectSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ovtest::freshTestFolder();
        session_ = std::make_unique<ProjectSession>(KV3_PROGRAM_FOLDER, dir_);
        session_->clearEvents();
    }
    void TearDown() override {
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path dir_;
    std::unique_ptr<ProjectSession> session_;
};

}  // namespace endtoend
