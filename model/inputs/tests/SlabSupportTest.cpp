/*
 * Checks clsSlabSupport: default restraint values for a base type, the subbase modulus that
 * follows the subgrade, the restraint curves and their plot. Values are set as properties, and the
 * object fills in dependent ones in the units those properties currently carry. The curve function
 * is tested directly with numbers, then the plot is tested once on a chart the caller passes and
 * once on the shared hidden chart, which is saved as a picture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QImage>

#include "InputsTestSupport.h"
#include "model/core/mod_UtilityCharts.h"
#include "model/inputs/clsSlabSupport.h"
#include "platform/chart/ChartImage.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using platform::chart::AxisId;
using testing::boolProp;
using testing::child;
using testing::InputsTest;
using testing::longProp;
using testing::prop;
using testing::textProp;

constexpr int kInches = 1, kMillimetres = 5, kPsi = 16, kKPa = 19;

class SlabSupport : public InputsTest {
protected:
    void SetUp() override {
        InputsTest::SetUp();
        s = addStrategy(EA_JPCP);
        slab = s->slabSupport();
    }
    // Force and movement start at 0, so a nonzero value read later was put there by the object or
    // by the test. Their units can be chosen, while both moduli stay in psi.
    void loadSlab(const std::string& base, const std::string& useDefault, int forceUnit = kPsi,
                  int movementUnit = kInches) {
        load(*slab, longProp(1, base) + textProp(5, "5000", kPsi) + boolProp(6, useDefault) +
                        textProp(10, "0", forceUnit) + textProp(11, "0", movementUnit) + textProp(12, "1") +
                        textProp(14, "3000", kPsi));
    }
    float value(int id) const { return static_cast<float>(Val(slab->GetPropValue(id).toString())); }
    std::shared_ptr<clsStrategy> s;
    std::shared_ptr<clsSlabSupport> slab;
};

TEST_F(SlabSupport, DefaultRestraintOfTheBaseTypeInTheCurrentUnits) {
    loadSlab("1", "True");
    slab->SetPropValue(iBaseType, Variant(int32_t{5}));
    EXPECT_FLOAT_EQ(slab->GetPropValue(sForce).toSingle(), 15);
    EXPECT_FLOAT_EQ(slab->GetPropValue(sMovement).toSingle(), 0.001f);

    loadSlab("1", "True", kKPa, kMillimetres);
    slab->SetPropValue(iBaseType, Variant(int32_t{5}));
    // The defaults are converted on the way in: 15 psi x 6.8948 = 103.42 kPa and 0.001 in x 25.4 =
    // 0.0254 mm.
    EXPECT_NEAR(slab->GetPropValue(sForce).toSingle(), 103.4214, 1e-3);
    EXPECT_NEAR(slab->GetPropValue(sMovement).toSingle(), 0.0254, 1e-6);

    // Without defaults the base type leaves them; switching defaults on applies them.
    loadSlab("1", "False");
    slab->SetPropValue(iBaseType, Variant(int32_t{6}));
    EXPECT_EQ(slab->GetPropValue(sForce).toString(), "0");
    slab->SetPropValue(bDefaultRestraint, Variant(true));
    EXPECT_FLOAT_EQ(slab->GetPropValue(sForce).toSingle(), 1.5f);
    EXPECT_FLOAT_EQ(slab->GetPropValue(sMovement).toSingle(), 0.03f);
    // Base type 9 brings a force of 0, so the 1.5 of the previous type must not linger.
    slab->SetPropValue(iBaseType, Variant(int32_t{9}));
    EXPECT_FLOAT_EQ(slab->GetPropValue(sForce).toSingle(), 0);
}

TEST_F(SlabSupport, TheSubbaseModulusFollowsTheSubgradeForClayBases) {
    loadSlab("7", "False");
    // With base 7 a new subgrade modulus is copied to the subbase; with base 8 the subbase keeps
    // its loaded 3000.
    slab->SetPropValue(sSubgradeModulus, Variant("4500"));
    EXPECT_EQ(slab->GetPropValue(sSubbaseModulus).toString(), "4500");
    loadSlab("8", "False");
    slab->SetPropValue(sSubgradeModulus, Variant("4500"));
    EXPECT_EQ(slab->GetPropValue(sSubbaseModulus).toString(), "3000");
}

TEST_F(SlabSupport, RestraintCurves) {
    using P = std::vector<std::pair<float, float>>;
    // The first argument picks the restraint model. Model 7 rises to the force at the given
    // movement and stays flat to twice that movement; model 6 runs on to 1.0 for a movement of
    // 0.2. Neither needs the slope, passed as 0 here.
    EXPECT_EQ(RestraintCurve(7, 0.05f, 10, 0), (P{{0, 0}, {0.05f, 10}, {0.1f, 10}}));
    EXPECT_EQ(RestraintCurve(6, 0.2f, 10, 0), (P{{0, 0}, {0.2f, 10}, {1.0f, 10}}));
    EXPECT_EQ(RestraintCurve(7, 0.005f, 10, 0), (P{{0, 0}, {0.005f, 10}, {0.01f, 10}}));
    // A zero movement or a negative force gives an empty curve, which callers must be ready for.
    EXPECT_TRUE(RestraintCurve(7, 0, 10, 0).empty());
    EXPECT_TRUE(RestraintCurve(7, 0.05f, -1, 0).empty());

    const P curve = RestraintCurve(8, 0.05f, 10, 1);  // slope 1: straight to (m, f), then flat
    ASSERT_EQ(curve.size(), 200u);
    EXPECT_EQ(curve[0], (std::pair<float, float>{0, 0}));
    // Twice the movement is split into 200 steps of 0.0005. Point 50 lies at 0.025 with a force of
    // 5, point 100 reaches 10 at 0.05, and the last point, 199, ends at 0.0995, just short of 0.1.
    const float step = 0.1f / 200;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        EXPECT_FLOAT_EQ(curve[i].first, static_cast<float>(i) * step);
        EXPECT_NEAR(curve[i].second, std::min(10.0f, 10 * curve[i].first / 0.05f), 1e-4);
    }
    // The curved model has no points for a slope of 0, and an unknown model number has none
    // either.
    EXPECT_TRUE(RestraintCurve(8, 0.05f, 10, 0).empty());
    EXPECT_TRUE(RestraintCurve(9, 0.05f, 10, 1).empty());
}

TEST_F(SlabSupport, PlotsOnTheChartPassedWithItsTitles) {
    loadSlab("1", "False");
    slab->SetPropValue(sForce, Variant("10"));
    slab->SetPropValue(sMovement, Variant("0.05"));
    auto chart = platform::chart::Chart::create();
    slab->InitPlot(chart);
    EXPECT_EQ(chart->axis(AxisId::X).Title()->Text(), "Movement (in)");
    EXPECT_EQ(chart->axis(AxisId::Y).Title()->Text(), "Restraint Stress (psi)");
    EXPECT_EQ(slab->clsSlabSupportPlot()->xHoleValue(), -9999);
    EXPECT_TRUE(slab->PlotMovement(bLinearRestraint, chart));
    auto& data = *chart->group(1).Data();
    ASSERT_EQ(data.NumPoints(1), 3);
    // Third point of the linear curve: twice the movement of 0.05.
    EXPECT_DOUBLE_EQ(data.X(1, 3), 0.1f);
    EXPECT_DOUBLE_EQ(data.Y(1, 2), 10);
    EXPECT_EQ(data.SeriesDisplay(1), 1);
    // The axis leaves a tenth of headroom above the largest value, so the flat top of the curve
    // does not touch the frame.
    EXPECT_NEAR(chart->axis(AxisId::Y).Max()->Value(), 1.1 * chart->axis(AxisId::Y).DataMax()->Value(), 1e-9);
    // The plot call must end its batch of updates, or the chart would stay frozen for the caller.
    EXPECT_FALSE(chart->IsBatched());

    // An empty slope gives no curve. The series display then changes from 1 to 2, while the chart
    // stays in use.
    slab->SetPropValue(sSlope, Variant(""));
    slab->PlotMovement(bNonLinearRestraint, chart);
    EXPECT_EQ(data.SeriesDisplay(1), 2);
    slab->PlotMovement(5, chart);  // no model: the series stays as it was
    EXPECT_EQ(data.SeriesDisplay(1), 2);
    EXPECT_EQ(data.NumPoints(1), 3);

    slab->SetUnit(sForce, kKPa, true);
    // Called after SetUnit, because the new axis title takes its unit from the force property.
    slab->UpdatePlotUnits(chart);
    EXPECT_EQ(chart->axis(AxisId::Y).Title()->Text(), "Critical Restraint Stress (kPa)");
}

TEST_F(SlabSupport, WithoutAChartTheHiddenChartIsSavedForTheReport) {
    sharedState().hiddenChart = CreateHiddenChart();
    loadSlab("1", "True");
    slab->SetPropValue(bNonLinearRestraint, Variant(true));
    slab->SetPropValue(sSlope, Variant("0.5"));
    // Defaults are on, so this assignment supplies the force and movement that were loaded as 0,
    // and the curve has something to draw.
    slab->SetPropValue(iBaseType, Variant(int32_t{3}));
    slab->InitPlot();
    EXPECT_TRUE(slab->PlotMovement(bNonLinearRestraint));
    const std::string file = path("slabsupport.png");
    ASSERT_TRUE(std::filesystem::exists(file));
    // Reading the picture back shows that it is a decodable image of the expected width, not just
    // a file that exists.
    QImage image(QString::fromStdString(file));
    EXPECT_EQ(image.width(), 477);
    if (const char* keep = std::getenv("KV3_KEEP_PICTURES"))
        std::filesystem::copy_file(file, std::string(keep) + "/slabsupport.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace kv3dom
