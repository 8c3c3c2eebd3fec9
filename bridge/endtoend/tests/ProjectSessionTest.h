#pragma once
// A test with a project session of its own in a fresh folder, removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "bridge/endtoend/ProjectSession.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsStrategy.h"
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

    // A day of construction in place of the one a new strategy is given (the clock's), with
    // that day's hourly data, as the strategy gets them when it is made: results that follow the
    // weather do not follow the day the test runs.
    static void buildOn(kv3dom::clsStrategy& strategy, double day) { ProjectSession::buildOn(strategy, day); }
    static constexpr double kFixedDay = 46000.0;  // 9 December 2025

    std::filesystem::path dir_;
    std::unique_ptr<ProjectSession> session_;
};

}  // namespace endtoend
