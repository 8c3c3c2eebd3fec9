// The engine's context: each module reaches its state through it, and a reset gives back the
// state of a freshly loaded engine (units closed, scratch files removed, initial values).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/frame/context/EngineContext.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/frame/debug/ORF_VERSION.h"
#include "engine/frame/debug/tests/TestFolder.h"
#include "engine/frame/entry/AnalysisDrivers.h"
#include "engine/frame/entry/orf_kv3.h"
#include "engine/frame/survival/SurvivalCurveFit.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace {

namespace fs = std::filesystem;
using namespace orfkv3;

// A driver of any type that does nothing, to stand in for a built-in one.
template <class>
struct NoOpDriver;
// Takes a driver pointer type apart into its result and parameters, so run has exactly the
// signature of the slot it fills.
template <class R, class... A>
struct NoOpDriver<R (*)(A...)> {
    // R() is zero for a number type and is also valid for void.
    static R run(A...) { return R(); }
};

class EngineContextReset : public ::testing::Test {
protected:
    // The context is one object for the whole process, so it is reset on both sides: no test sees
    // an earlier one's state or leaves its own behind.
    void SetUp() override { engine_context().reset(); }
    void TearDown() override { engine_context().reset(); }
};

TEST_F(EngineContextReset, ModulesReadAndWriteTheirStateInTheContext) {
    debug::set_version(3);
    // Comparing addresses shows that the accessor returns the context's own member, not a copy
    // with equal values.
    EXPECT_EQ(&debug::orf_version(), &engine_context().version);
    EXPECT_EQ(engine_context().version.i_dbug_prt, 3);

    engine_context().main.host_version = 2;
    EXPECT_EQ(host_version(), 2);
    EXPECT_EQ(&engine_hourly_weather(), &engine_context().main.hourly);

    engine_context().survival.results.NCOEF = 2;
    EXPECT_EQ(stat_curvfit_results().NCOEF, 2);
}

TEST_F(EngineContextReset, ResetClosesUnitsRemovesScratchFilesAndRestoresInitialValues) {
    ERRHNDLR_INI();
    const fs::path dir = debug::test_support::test_folder("ctx");
    int32_t debugUnit = -1;
    // Pads the folder path with blanks to 80 characters: a 20-character folder plus the slash is
    // 21, and 59 blanks follow. The folder must be shorter than 80 characters, or the unsigned
    // count wraps around.
    debug::FILE_OPEN(std::string(dir.string() + "/").append(80 - dir.string().size() - 1, ' '), "orf_kv3", debugUnit);
    ASSERT_GT(debugUnit, 0) << orf_err_state().message;
    const int32_t scratch = debug::SCRATCH_UNIT_GET();
    ASSERT_GT(scratch, debugUnit);
    // Read before the reset, since closing a unit clears its path.
    const std::string scratchPath = debug::unit_path(scratch);
    ASSERT_TRUE(fs::exists(scratchPath));
    ASSERT_NE(debug::last_file_name().find("orf_kv3"), std::string::npos);

    // Each value set here differs from its initial one, so the checks after the reset can't pass
    // by chance.
    debug::set_version(3);
    engine_context().main.debug = true;
    engine_context().main.host_version = 3;
    engine_context().main.hourly.x_data[0][0] = 21.5f;
    engine_context().survival.results.LOGLIK = -4.0f;
    analysis_drivers stand_in;
    stand_in.LTJCP_DRV = &NoOpDriver<ltjcp_driver>::run;
    test_hooks::install_drivers(stand_in);
    ASSERT_NE(dispatch_drivers().LTJCP_DRV, nullptr);

    engine_context().reset();

    EXPECT_EQ(debug::unit_file(debugUnit), nullptr);
    EXPECT_EQ(debug::unit_file(scratch), nullptr);
    EXPECT_FALSE(fs::exists(scratchPath)) << "scratch file left behind";
    // The reset closes units with Keep, which deletes only those marked scratch.
    EXPECT_TRUE(fs::exists(dir / "0orf_kv3.txt")) << "a debug file is kept";
    EXPECT_EQ(debug::last_file_name(), std::string(debug::kFileNameLength, ' '));
    EXPECT_EQ(debug::orf_version().i_dbug_prt, 0);
    EXPECT_EQ(debug::orf_version().i_revision, 60);
    EXPECT_FALSE(engine_context().main.debug);
    EXPECT_EQ(host_version(), 0);
    EXPECT_EQ(engine_context().main.debug_unit, kNoUnit);
    EXPECT_EQ(engine_hourly_weather().x_data[0][0], 0.0f);
    EXPECT_EQ(stat_curvfit_results().LOGLIK, 0.0f);
    EXPECT_EQ(dispatch_drivers().LTJCP_DRV, built_in_drivers().LTJCP_DRV);

    // The units are free again, from the first.
    EXPECT_EQ(debug::SCRATCH_UNIT_GET(), debug::kFirstUnit);
}

}  // namespace
