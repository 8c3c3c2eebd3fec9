/*
 * Checks clsPCC as it sits inside a strategy: strengths derived from the 28 day strength, maturity
 * arrays, mix totals, unit changes and the two charts. The fixture adds a strategy, takes its PCC
 * object and registers an in-process predictor, whose shared record shows when a modulus
 * prediction was asked for. Each test first loads a small property table and then drives the
 * object through SetPropValue, SetUnit or the plot calls. Results are read back as text, because
 * the properties hold formatted strings and the rounding is part of what is checked.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "InputsTestSupport.h"
#include "model/core/mod_UtilityCharts.h"
#include "model/inputs/clsPCC.h"
#include "platform/automation/ObjectFactory.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::boolProp;
using testing::child;
using testing::InputsTest;
using testing::longProp;
using testing::prop;
using testing::Raised;
using testing::textProp;

constexpr int kPsi = 16, kKPa = 19;

// Builds an array property from text elements. A unit of 0 leaves the unit elements out, so the
// property carries no unit, and an empty string becomes an empty element that still counts towards
// the array's length.
std::string textArray(int id, const std::vector<std::string>& values, int unit = 0) {
    std::string c = child("iDataType", "8") + child("bIsArray", "True");
    if (unit) c += child("bHasUnits", "True") + child("iUnit", std::to_string(unit));
    for (const auto& v : values) c += "<ArrayElement>" + v + "</ArrayElement>";
    return prop(id, c);
}

// The engine bridge's modulus prediction, registered in process: records each call.
struct Predictions {
    std::vector<std::shared_ptr<Dispatch>> strategies;
};
// Answers through its member table, so a caller holding only a Dispatch can reach PredictPCCMod by
// name. The record is shared because the code under test creates its own predictor, which the test
// has no pointer to.
class FakePredictor : public Dispatch {
public:
    explicit FakePredictor(std::shared_ptr<Predictions> p) : p_(std::move(p)) {}
    int32_t PredictPCCMod(Variant& strategy) {
        p_->strategies.push_back(strategy.toObject());
        return 1;
    }
    const MemberTable& memberTable() const override {
        static const MemberTable table("Wrapper", {method<&FakePredictor::PredictPCCMod>("PredictPCCMod")});
        return table;
    }

private:
    std::shared_ptr<Predictions> p_;
};

class PCC : public InputsTest {
protected:
    void SetUp() override {
        InputsTest::SetUp();
        predictions = std::make_shared<Predictions>();
        // The factory captures the shared record by value, so every predictor it creates writes to
        // the list the test reads.
        registerClass(kModulusPredictorProgID, [p = predictions] { return std::make_shared<FakePredictor>(p); });
        s = addStrategy(EA_JPCP);
        // The strategy hands out a more general pointer. The assertion ends SetUp if the cast
        // fails, before a test could dereference null.
        pcc = std::dynamic_pointer_cast<clsPCC>(s->pcc());
        ASSERT_TRUE(pcc);
    }
    // The registration outlives a single test, so it is taken back here; one test has already
    // removed it by the time this runs.
    void TearDown() override {
        unregisterClass(kModulusPredictorProgID);
        InputsTest::TearDown();
    }
    // The unit applies to the entered strength and to the two empty texts loaded first; the
    // maturity strengths stay in psi whatever is passed. All three maturity arrays have five
    // elements to match the point count of 5, and the third age is empty to give the chart a gap.
    void loadPCC(const std::string& type, const std::string& strength, int unit, bool estimateModulus = false) {
        load(*pcc, textProp(1, "", unit) + textProp(2, "", unit) + longProp(5, type) + textProp(6, strength, unit) +
                       boolProp(7, estimateModulus ? "True" : "False") + textProp(9, "4000000", kPsi) +
                       textProp(20, "5") + textArray(23, {"0", "24", "", "72", "168"}) +
                       textArray(24, {"0", "100", "200", "300", "400"}, 98) +
                       textArray(25, {"0", "200", "300", "400", "500"}, kPsi) +
                       textArray(26, {"1800", "1200", "280", "560", "0", "0", "0"}) + textProp(27, "") +
                       textProp(28, "") + textProp(29, "") + textProp(38, "") + textProp(39, "") + textProp(40, "") +
                       textProp(41, "") + boolProp(42, "False"));
    }
    std::string text(int id) const { return pcc->GetPropValue(id).toString(); }
    std::shared_ptr<Predictions> predictions;
    std::shared_ptr<clsStrategy> s;
    std::shared_ptr<clsPCC> pcc;
};

TEST_F(PCC, DerivedStrengthsFromTheDefaultCoefficients) {
    struct Case {
        int type;
        const char* strength;
        int unit;
        double tensile;
        double compressive;
    };
    const Case cases[] = {
        {1, "650", kPsi, 467, 4756},
        {3, "4000", kPsi, 417, 4000},
        // Mended: the coefficients are psi coefficients; 650 psi entered in kPa gives the kPa
        // equivalents of 466.7 and 4756.1 psi.
        {1, "4481.592", kKPa, 3218, 32793},
    };
    for (const Case& c : cases) {
        loadPCC(std::to_string(c.type), c.strength, c.unit);
        // Setting the flag triggers the calculation. With the coefficients checked below, 650 psi
        // gives 0.718 x 650 = 466.7, stored as 467; type 3 keeps its 4000 as the compressive
        // strength.
        pcc->SetPropValue(bEstimateStrengthCoeff, Variant(true));
        // Whole numbers; the kPa case within the last digit of the conversion.
        EXPECT_NEAR(Val(text(sTensileStrength)), c.tensile, c.unit == kPsi ? 0 : 1) << c.type << " " << c.strength;
        EXPECT_NEAR(Val(text(sCompStrength)), c.compressive, c.unit == kPsi ? 0 : 1) << c.type << " " << c.strength;
        // The kPa tolerance of 1 would let a fraction through, so the absence of decimals is
        // checked on the text itself.
        EXPECT_EQ(text(sCompStrength).find('.'), std::string::npos);
    }
    EXPECT_EQ(text(sTensileA), "0.718");
    EXPECT_EQ(text(sTensileB), "1.000");
    // The table was loaded with modulus estimation off, so deriving strengths must not reach the
    // predictor.
    EXPECT_TRUE(predictions->strategies.empty());
}

TEST_F(PCC, TheModulusIsPredictedOnceForANewStrength) {
    loadPCC("1", "650", kPsi, true);
    pcc->SetPropValue(bEstimateStrengthCoeff, Variant(true));
    // A changed coefficient recomputes the strength, 0.7 x 650 = 455 with the exponent at 1.000,
    // but asks for no new modulus. Only a new 28 day strength does that.
    pcc->SetPropValue(sTensileA, Variant("0.7"));
    EXPECT_EQ(text(sTensileStrength), "455");
    EXPECT_TRUE(predictions->strategies.empty());
    pcc->SetPropValue(s28DayStrength, Variant("700"));
    ASSERT_EQ(predictions->strategies.size(), 1u);
    EXPECT_EQ(predictions->strategies[0], s);
    // Storing the same strength again must not repeat the prediction, so the count stays at 1.
    pcc->SetPropValue(s28DayStrength, Variant("700"));
    EXPECT_EQ(predictions->strategies.size(), 1u);
    // Switching the estimate off keeps the edited coefficient and does not bring the default 0.718
    // back.
    pcc->SetPropValue(bEstimateStrengthCoeff, Variant(false));
    EXPECT_EQ(text(sTensileA), "0.7");

    // Without the bridge the failure reaches the caller after the value was stored and raised.
    unregisterClass(kModulusPredictorProgID);
    int raised = 0;
    // Counts events of the strength alone, since one assignment can raise events for derived
    // properties too.
    auto c =
        pcc->DataChange.connect([&](int32_t id, const Variant&, const Variant&) { raised += id == s28DayStrength; });
    EXPECT_THROW(pcc->SetPropValue(s28DayStrength, Variant("750")), ComError);
    EXPECT_EQ(text(s28DayStrength), "750");
    EXPECT_EQ(raised, 1);
}

TEST_F(PCC, MaturityArraysFollowTheNumberOfPoints) {
    loadPCC("1", "650", kPsi);
    // Shrinking drops elements from the end: the strengths 0, 200, 300, 400, 500 become 0, 200,
    // 300, with an upper bound of 2 because indexes start at 0.
    pcc->SetPropValue(sNumMaturityPoints, Variant("3"));
    for (int id : {sMaturityAges, sMaturityValues, sMaturityStrengths}) {
        EXPECT_EQ(pcc->GetArrayUDT(id).iNumElements, 3);
        EXPECT_EQ(pcc->GetArrayUDT(id).iUpperBound, 2);
    }
    EXPECT_EQ(pcc->GetPropValue(sMaturityStrengths, 2).toString(), "300");
    // Growing again adds empty elements. The fifth age was 168 before the cut and now reads as
    // empty, while 24 at index 1 survived both changes.
    pcc->SetPropValue(sNumMaturityPoints, Variant("5"));
    EXPECT_EQ(pcc->GetArrayUDT(sMaturityAges).iNumElements, 5);
    EXPECT_EQ(pcc->GetPropValue(sMaturityAges, 1).toString(), "24");
    EXPECT_EQ(pcc->GetPropValue(sMaturityAges, 4).toString(), "");
}

TEST_F(PCC, MixTotalsAndRatios) {
    loadPCC("1", "650", kPsi);
    std::vector<int32_t> ids;
    auto c = pcc->DataChange.connect([&](int32_t id, const Variant&, const Variant&) { ids.push_back(id); });
    // The total is 1800 + 1200 + 280 + 560 = 3840, and the ratio is 280 / 560 = 0.500. With the
    // other constituents at 0 both ratios agree.
    pcc->PCCMixCalculations();
    EXPECT_EQ(text(sContentsTotal), "3840");
    EXPECT_EQ(text(sWaterCementRatio), "0.500");
    EXPECT_EQ(text(sWaterCementitousRatio), "0.500");
    EXPECT_EQ(ids.back(), MixCalculations);
    ids.clear();
    // The 100 at index 4 counts as cementitious but not as cement: 280 / 660 = 0.424, while the
    // water-cement ratio stays at 0.500.
    pcc->SetPropValue(sConstituents, Variant("100"), 4);
    EXPECT_EQ(text(sContentsTotal), "3940");
    EXPECT_EQ(text(sWaterCementRatio), "0.500");
    EXPECT_EQ(text(sWaterCementitousRatio), "0.424");
    EXPECT_EQ(ids.back(), sConstituents);  // the element's own event comes after the totals
    // Index 3 is the divisor of the water-cement ratio; at zero the ratio is reported as 0.000.
    pcc->SetPropValue(sConstituents, Variant("0"), 3);
    EXPECT_EQ(text(sWaterCementRatio), "0.000");
}

TEST_F(PCC, SetUnitConvertsTheMixWithItsTotalAndRecomputesTheStrengths) {
    loadPCC("1", "650", kPsi);
    pcc->SetPropValue(bEstimateStrengthCoeff, Variant(true));
    pcc->PCCMixCalculations();
    // The calls above may have marked the project as changed, so the counter restarts to isolate
    // SetUnit.
    project->changes = 0;
    pcc->SetUnit(sConstituents, 11, false);  // only the unit, and the project is marked
    EXPECT_EQ(project->changes, 1);
    EXPECT_EQ(pcc->GetPropUDT(sConstituents).iUnit, 11);

    // Conversion reaches the array elements: 200 psi x 6.8948 = 1379 kPa, again a whole number.
    pcc->SetUnit(sMaturityStrengths, kKPa, true);
    EXPECT_EQ(pcc->GetPropValue(sMaturityStrengths, 1).toString(), "1379");
    pcc->SetUnit(s28DayStrength, kKPa, true);
    EXPECT_EQ(pcc->GetPropUDT(s28DayStrength).iUnit, kKPa);
    EXPECT_EQ(text(sTensileStrength), "467");  // its unit is still psi
}

TEST_F(PCC, StrengthGainChartWithAGapAndTheMixPie) {
    sharedState().hiddenChart = CreateHiddenChart();
    loadPCC("1", "650", kPsi);
    // No chart is passed here or to the plot call, so the drawing goes to the hidden chart set
    // above.
    pcc->InitStrengthGainChart(sMaturityAges);
    EXPECT_TRUE(pcc->PlotStrengthGain(sMaturityAges));
    const auto& chart = *sharedState().hiddenChart;
    EXPECT_EQ(chart.axis(platform::chart::AxisId::X).Title()->Text(), "Equivalent Age (hours)");
    EXPECT_EQ(chart.axis(platform::chart::AxisId::Y).Title()->Text(), "Strength (psi)");
    const auto& data = *chart.group(1).Data();
    ASSERT_EQ(data.NumPoints(1), 5);
    // Chart series and points count from 1, so point 3 is array index 2. Its strength is 300, but
    // without an age the point becomes the hole value, and the next point still holds 400.
    EXPECT_DOUBLE_EQ(data.Y(1, 3), -9999);  // the empty age
    EXPECT_DOUBLE_EQ(data.Y(1, 4), 400);
    EXPECT_TRUE(std::filesystem::exists(path("strengthgain.png")));

    pcc->InitPCCMixChart();
    pcc->SetPropValue(sConstituents, Variant("100"), 4);
    EXPECT_TRUE(pcc->PlotPCCMix());
    // Each of the seven constituents is its own series, so series 5 is array index 4, set just
    // above.
    EXPECT_EQ(chart.group(1).Data()->NumSeries(), 7);
    EXPECT_DOUBLE_EQ(chart.group(1).Data()->Y(5, 1), 100);
    const std::string jpeg = ModelTest::read(path("pccmix.jpg"));
    ASSERT_GE(jpeg.size(), 3u);
    // FF D8 is the marker that opens a JPEG file, which proves the format and not merely the file
    // extension.
    EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
    if (const char* keep = std::getenv("KV3_KEEP_PICTURES"))
        for (const char* name : {"strengthgain.png", "pccmix.jpg"})
            std::filesystem::copy_file(path(name), std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace kv3dom
