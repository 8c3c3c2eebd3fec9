// The debug reports of fixed records against golden files, and the life cycle of a report file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "mix/engine/VantoContext.h"
#include "mix/engine/VantoEvents.h"
#include "mix/engine/VantoReports.h"
#include "mix/engine/tests/FakeProject.h"
#include "numeric/errhandler/FixedText.h"
#include "testsupport/TestSupport.h"

namespace orf_vanto {
namespace {

namespace fs = std::filesystem;

using ovtest::readFile;

// The fixed records of the golden reports.
struct Fixture {
    t_constituent constituents[kConstituents] = {{3.15f, 0.05f}, {2.5f, 0.03f}, {2.65f, 0.01f}, {2.6f, 0.008f}};
    // The empty braces zero these arrays, so fields not set below have a fixed value and the
    // reports come out the same on each run.
    t_propfactor factors[kPropFactors]{};
    t_desirability curves[kResponses]{};
    t_mix mixes[2]{};
    model_coefficients coefficients{};
    t_regstat statistics[kResponses]{};

    Fixture() {
        const float levels[4][3] = {
            {0.35f, 0.425f, 0.5f}, {0.6f, 0.65f, 0.7f}, {500.0f, 564.3f, 650.0f}, {0.1f, 0.2f, 0.3f}};
        for (int k = 0; k < 4; ++k) {
            for (int j = 0; j < 3; ++j) factors[k].x_level[j] = levels[k][j];
            factors[k].x_weight = 1.0f;
        }
        t_mix& a = mixes[0];
        // The values go by position, in the field order of t_mix. Moving a field there would shift
        // them without a compile error wherever the types still fit.
        a = {1,
             0.35f,
             0.6f,
             564.3f,
             0.2f,
             {0.1f, 0.02f, 0.2f, 0.4f, 0.28f},
             {450.0f, 114.3f, 197.5f, 1800.0f, 1200.0f},
             {},
             85.2f,
             4100.5f,
             6000.25f,
             0.25f,
             0.5f,
             0.75f,
             0.5f};
        // Replaces the empty braces above with values from -0.5 to 0.9 in steps of 0.1, so the
        // report shows both signs.
        for (int j = 0; j < 15; ++j) a.x_regressor[j] = 0.1f * static_cast<float>(j) - 0.5f;
        t_mix& b = mixes[1];
        // Copied only after the regressors are filled, so both mixes share them. The lines below
        // change just the id, the cement amount and the overall value.
        b = a;
        b.mix_id = 123456;        // too wide for its five columns
        // With two decimals this is 1234567.00, ten characters for a field of nine.
        b.cmnticnt = 1234567.0f;  // too wide for F9.2
        b.overall = 1.0f;
        // i_npoints tells how many response and desirability pairs count. The three curves have 2,
        // 1 and 3 points, so a printer that assumed a fixed number would not match the golden
        // file.
        curves[0].i_npoints = 2;
        curves[0].x_response[0] = 80.0f;
        curves[0].x_response[1] = 120.0f;
        curves[0].x_desire[0] = 1.0f;
        curves[0].x_desire[1] = 0.0f;
        curves[1].i_npoints = 1;
        curves[1].x_response[0] = 3000.0f;
        curves[1].x_desire[0] = 0.5f;
        curves[2].i_npoints = 3;
        for (int p = 0; p < 3; ++p) {
            // Gives the points 4000, 5000 and 6000 with desirabilities 0, 0.5 and 1.
            curves[2].x_response[p] = 4000.0f + 1000.0f * static_cast<float>(p);
            curves[2].x_desire[p] = 0.5f * static_cast<float>(p);
        }
        // The same size with both signs, then a large and a very small value, to try the number
        // format from several sides.
        coefficients[0][0] = 12.34f;
        coefficients[0][1] = -12.34f;
        coefficients[1][0] = 4100.0f;
        coefficients[2][15] = 0.000123f;
        // A few single values spread over the statistics of all three responses. A mixed-up index
        // would move one of them in the report.
        statistics[0].x_aov[0] = 14.0f;
        statistics[0].x_aov[10] = 97.25f;
        statistics[1].x_seqss[1][0] = 1234.5f;
        statistics[2].x_coefstat[4][15] = 2.5f;
    }
};

class VantoReports : public ::testing::Test {
protected:
    void SetUp() override {
        orfkv3::ERRHNDLR_INI();
        vanto_context().reset();
        folder = testing_support::fresh_folder();
        // ReportFile takes the folder as fixed-length text. The file name is joined on directly,
        // so the folder has to end with a separator.
        orfkv3::set_fixed(folderText, folder);
    }
    void TearDown() override { orfkv3::ERRHNDLR_INI(); }
    // The writer's output in a report file, without the file's banner.
    template <class Write>
    std::string report(Write write) {
        {
            // The inner block ends the life of the report file before its text is read back.
            ReportFile file(folderText, "report", kDebugReports);
            EXPECT_FALSE(ORF_ERR());
            write(file.unit());
        }
        // The name on disk is the given one with a 0 in front and .txt behind: report becomes
        // 0report.txt.
        const std::string text = readFile(folder + "0report.txt");
        std::size_t start = 0;
        // Each pass moves just beyond the next line break, so four passes skip the four banner
        // lines. They contain the folder's path, which changes from run to run and could not be in
        // a golden file.
        for (int line = 0; line < 4; ++line) start = text.find('\n', start) + 1;
        return text.substr(start);
    }
    static std::string golden(const std::string& name) {
        // Read from the source tree, so the result does not depend on where the test is started.
        return readFile(ovtest::sourcePath("mix/engine/tests/fixtures/" + name));
    }

    std::string folder;
    char folderText[kFolderLength];
    Fixture f;
};

TEST_F(VantoReports, MixProportions) {
    const std::string text = report(
        [&](int32_t unit) { prnt_mix_proportions(unit, 3, 2, ConstituentView(f.constituents), f.factors, f.mixes); });
    EXPECT_EQ(text, golden("mix_proportions.txt"));
    // Spelling out the first mix's row here keeps its column widths fixed even if the golden file
    // is replaced.
    EXPECT_NE(text.find("    1     1      0.35      0.60    564.30      0.20\n"), std::string::npos);
}

TEST_F(VantoReports, FittingResults) {
    const std::string text = report(
        [&](int32_t unit) { prnt_fitting_results(unit, 2, DesirabilityView(f.curves), f.coefficients, f.mixes); });
    EXPECT_EQ(text, golden("fitting_results.txt"));
    // The first curve with its two points, 80 with desirability 1 and 120 with 0. The points that
    // are not in use must not follow as further rows.
    EXPECT_NE(text.find(" Num Points= 2\n response    desirability\n    80.000      1.000\n   120.000      0.000\n"),
              std::string::npos);
}

TEST_F(VantoReports, RegressionStatistics) {
    const std::string text = report([&](int32_t unit) { prnt_regression_stats(unit, f.statistics); });
    EXPECT_EQ(text, golden("regression_stats.txt"));
}

TEST_F(VantoReports, AFileHoldsTheOutcomeOfItsRoutine) {
    {
        ReportFile file(folderText, "trialbatch", kDebugReports);
        file.succeeded();
    }
    const std::string ok = readFile(folder + "0trialbatch.txt");
    // One blank, 54 stars and the line break make up the 56 characters.
    EXPECT_EQ(ok.substr(0, 56), " " + std::string(54, '*') + "\n");
    EXPECT_NE(ok.find(" trialbatch debug file \n"), std::string::npos);
    EXPECT_NE(ok.find(" " + folder + "0trialbatch.txt"), std::string::npos);
    // The closing line is 24 characters long with its line break, and nothing may come after it.
    EXPECT_EQ(ok.substr(ok.size() - 24), " >>> run successfully! \n");

    {
        ReportFile file(folderText, "virtualmix", kDebugReports);
        // Sets up what a failing inner call leaves behind: the inner routine logs the error, then
        // the outer one adds its name. That gives the trail select_opt_mixes/virtualmix, which
        // failed() must copy into the file.
        orfkv3::LOG_ORFERR("i_optmixsel is not within range", "select_opt_mixes", 101, 2);
        orfkv3::APPEND_TRAIL("virtualmix");
        file.failed();
    }
    const std::string failed = readFile(folder + "0virtualmix.txt");
    // The searches below start from this position, so the details must come after the failure line
    // and not just anywhere in the file.
    const std::size_t at = failed.find(" >>> Failed in calling routine! \n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(failed.find(" sub/func name : select_opt_mixes/virtualmix\n", at), std::string::npos);
    EXPECT_NE(failed.find("   i_optmixsel is not within range\n", at), std::string::npos);
    EXPECT_NE(failed.find("   recoverable error causing some failure\n", at), std::string::npos);
}

TEST_F(VantoReports, OnlyDebugLevelOneWritesAFile) {
    for (int32_t level : {0, 2, 3}) {
        ReportFile file(folderText, "model_fitting", level);
        EXPECT_EQ(file.unit(), 0);
        // Without an open file, reporting the outcome must do nothing. The empty folder below
        // confirms it.
        file.succeeded();
    }
    EXPECT_TRUE(fs::is_empty(folder));
}

// A folder that fills all 128 characters may have been cut: refused, nothing written.
TEST_F(VantoReports, AFolderFillingItsTextIsRefused) {
    // Pads the path to exactly 128 characters. A folder of 30, for example, gets 97 times x and
    // the closing slash. The subtraction is unsigned, so the fresh folder's own path has to be
    // shorter than 128.
    const std::string full = folder + std::string(kFolderLength - folder.size() - 1, 'x') + "/";
    ASSERT_EQ(full.size(), kFolderLength);
    orfkv3::set_fixed(folderText, full);
    ReportFile file(folderText, "trialbatch", kDebugReports);
    EXPECT_EQ(file.unit(), 0);
    // The refusal is reported through the shared error state, with unit 0 as the sign that there
    // is no file.
    EXPECT_TRUE(ORF_ERR());
    EXPECT_EQ(orfkv3::orf_err_state().code, 101);
    EXPECT_EQ(std::string(orfkv3::trimmed(orfkv3::orf_err_state().trail)), "subroutine file_open");
    EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
}  // namespace orf_vanto
