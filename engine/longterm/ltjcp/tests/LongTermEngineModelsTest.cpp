// A long-term run on the engine's own models (moisture, temperature, shrinkage, long-term
// properties, k-value, restraint), through the export: the analysis and its models together.
// SAMPLE DATA: the weather of the temperature model's fixture, made up in its test.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/longterm/ltjcp/LongTermServices.h"
#include "engine/longterm/ltjcp/tests/LongTermRunRecords.h"
#include "numeric/errhandler/FixedText.h"

namespace orfkv3 {
namespace {

class LongTermEngineModels : public ::testing::Test {
protected:
    void SetUp() override { setup.use_engine_models(); }

    testing::LongTermRunSetup setup;
};

TEST_F(LongTermEngineModels, TwoYearsOnTheEngineModels) {
    setup.records->lt.x_period = 2.0f;
    const int32_t status = setup.run();
    ASSERT_EQ(status, 1) << trimmed(orf_event_record().message) << " | " << trimmed(orf_event_record().source);
    int rows = 0;
    for (const auto& call : setup.host.host->calls) rows += call.member == "AddPointsLTJPCP";
    EXPECT_EQ(rows, 9);
    const ltjpcp_plot_array& plot = *setup.plot;
    for (int row = 2; row <= 9; ++row) {
        for (int c = 1; c <= 7; ++c) EXPECT_TRUE(std::isfinite(plot.at(c, row).xY)) << row << " " << c;
        for (int c : {3, 4, 5}) EXPECT_GE(plot.at(c, row).xY, plot.at(c, row - 1).xY);
        EXPECT_GE(plot.at(1, row).xY, 0.0f);
        const double iri_mkm = plot.at(6, row).xY / 63.36;
        EXPECT_NEAR(plot.at(7, row).xY, 5.0 * std::exp(-0.23191 * iri_mkm), 1e-5);
        EXPECT_GE(plot.at(6, row).xY, plot.at(6, 1).xY);
    }
    // The run wrote back its freezing index (degree C days) and its reliability factor.
    EXPECT_EQ(setup.records->env.i_frzidxunit, 97);
    EXPECT_GT(setup.records->lt.x_reldesignfct, 1.0f);
}

TEST_F(LongTermEngineModels, TwentyYearsHoldTogether) {
    ASSERT_EQ(setup.run(), 1) << trimmed(orf_event_record().message) << " | " << trimmed(orf_event_record().source);
    const ltjpcp_plot_array& plot = *setup.plot;
    EXPECT_EQ(plot.at(1, 81).iIndex, 80);
    for (int row = 2; row <= 81; ++row) {
        for (int c : {1, 3, 4, 5}) EXPECT_GE(plot.at(c, row).xY, c == 1 ? 0.0f : plot.at(c, row - 1).xY) << row;
        const double iri_mkm = plot.at(6, row).xY / 63.36;
        EXPECT_NEAR(plot.at(7, row).xY, 5.0 * std::exp(-0.23191 * iri_mkm), 1e-5) << row;
    }
    EXPECT_GT(plot.at(6, 81).xY, plot.at(6, 41).xY);  // the site factor grows with age
}

}  // namespace
}  // namespace orfkv3
