/*
 * Checks the state object that the model's code shares: how its folder setters shape a path, which
 * chart colours it starts with, what a reset clears and where it expects the unit library. The
 * tests begin with resetSharedState(), because the object outlives a single test and would
 * otherwise carry folders and handles from one test into the next.
 */
#include <gtest/gtest.h>

#include "model/core/SharedState.h"

namespace kv3dom {
namespace {

TEST(SharedState, FoldersEndWithASeparator) {
    resetSharedState();
    SharedState& s = sharedState();
    s.setLocalAppDataPath("/home/u/.local/share/The Orvell Group/KV3/public");
    // This path already ends in a separator and must not gain a second one.
    s.setPathApp("/opt/kv3/");
    s.setEnvDatabasePath("");
    EXPECT_EQ(s.sLocalAppDataPath(), "/home/u/.local/share/The Orvell Group/KV3/public/");
    EXPECT_EQ(s.sPathApp(), "/opt/kv3/");
    EXPECT_EQ(s.sEnvDatabasePath(), "");  // an unset folder stays empty, never the root
    EXPECT_EQ(s.sLocalAppDataPath() + "default.xml", "/home/u/.local/share/The Orvell Group/KV3/public/default.xml");
}

TEST(SharedState, ColoursOfTheComparisonAndEvaporationCharts) {
    resetSharedState();
    using platform::chart::rgb;
    const SharedState& s = sharedState();
    EXPECT_EQ(s.comparisonColors,
              (std::array<int32_t, 4>{rgb(0, 0, 255), rgb(255, 0, 0), rgb(255, 255, 0), rgb(0, 255, 255)}));
    EXPECT_EQ(s.evaporationColors,
              (std::array<int32_t, 7>{rgb(192, 0, 192), rgb(0, 0, 255), rgb(0, 255, 255), rgb(0, 255, 0),
                                      rgb(255, 255, 0), rgb(255, 128, 0), rgb(255, 0, 0)}));
    EXPECT_EQ(rgb(255, 128, 0), 0x0080FF);  // OLE colour order: blue, green, red
}

TEST(SharedState, AResetForgetsEverything) {
    resetSharedState();
    SharedState& s = sharedState();
    s.bReleaseBuild = true;
    s.eventLog = std::make_shared<ovevent::clsEventLog>();
    auto project = std::make_shared<ovevent::clsEventLog>();  // any object stands for the project
    s.currentProject = project;
    EXPECT_FALSE(s.currentProject.expired());
    project.reset();
    EXPECT_TRUE(s.currentProject.expired());  // the state never keeps the project alive
    // The checks below fetch the state again instead of using s, so they do not depend on the
    // reset keeping the same object.
    resetSharedState();
    EXPECT_FALSE(sharedState().bReleaseBuild);
    EXPECT_EQ(sharedState().eventLog, nullptr);
    EXPECT_EQ(sharedState().sPathApp(), "");
}

TEST(SharedState, TheUnitLibraryIsLookedForBesideTheModel) {
    resetSharedState();
    const std::string folder = modelLibraryFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The folder already ends in a slash, so the file name is appended without another one.
    EXPECT_EQ(sharedState().unitLibrary.path(), folder + "liborf_unitcv.so");
}

}  // namespace
}  // namespace kv3dom
