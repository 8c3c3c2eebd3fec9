/*
 * Checks the cement inputs through a strategy's own cement object: the derived last oxide, the
 * fineness estimate, the unit switch and the compounds chart. The fixture loads a small property
 * table and only then connects to DataChange, so the recorded events come from the tests' own
 * writes. Most checks pair a stored value with the events its write did or did not raise.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "InputsTestSupport.h"
#include "model/core/mod_UtilityCharts.h"
#include "model/inputs/clsCement.h"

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

constexpr int kSquareMetresPerKg = 92;

// Elements are written in vector order, so the position in values is the index later passed to
// GetPropValue.
std::string textArray(int id, const std::vector<std::string>& values) {
    std::string c = child("iDataType", "8") + child("bIsArray", "True");
    for (const auto& v : values) c += "<ArrayElement>" + v + "</ArrayElement>";
    return prop(id, c);
}

class Cement : public InputsTest {
protected:
    void SetUp() override {
        InputsTest::SetUp();
        s = addStrategy(EA_JPCP);
        cement = std::dynamic_pointer_cast<clsCement>(s->cement());
        ASSERT_TRUE(cement);
        load(*cement, longProp(1, "1") + boolProp(2, "True") + boolProp(3, "False") +
                          textProp(4, "381", kSquareMetresPerKg) + boolProp(5, "False") + boolProp(6, "True") +
                          boolProp(7, "False") + textArray(8, {"0", "0", "0", "0", "0", "0", "100"}) +
                          textArray(9, {"50", "25", "8", "9", "2", "3", "1", "2"}));
        c = cement->DataChange.connect([this](int32_t id, const Variant& d, const Variant& i) {
            raised.push_back({id, d, i});
        });
    }
    std::string oxide(int i) const { return cement->GetPropValue(sOxides, i).toString(); }
    std::shared_ptr<clsStrategy> s;
    std::shared_ptr<clsCement> cement;
    std::vector<Raised> raised;
    // Declared after raised, so it is destroyed before the vector its handler writes to.
    PropertyTableObject::DataChangeEvent::Connection c;
};

TEST_F(Cement, TheLastOxideCompletesTo100) {
    const char* oxides[] = {"21.0", "5.0", "3.5", "63.0", "2.5", "3.0"};
    for (int i = 0; i < 6; ++i) cement->SetPropValue(sOxides, Variant(oxides[i]), i);
    // The six written oxides sum to 98.0, which leaves 2.0 for the seventh; raising the first from
    // 21.0 to 22.0 then leaves 1.0.
    EXPECT_EQ(oxide(6), "2.0");
    cement->SetPropValue(sOxides, Variant("22.0"), 0);
    EXPECT_EQ(oxide(6), "1.0");

    raised.clear();
    // The derived element does not take the 50, yet the write still raises an event with index 6,
    // so a listener can show the kept value again.
    cement->SetPropValue(sOxides, Variant("50"), 6);
    EXPECT_EQ(oxide(6), "1.0");
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.back().id, sOxides);
    EXPECT_EQ(raised.back().indexes.toLong(), 6);

    raised.clear();
    cement->SetPropValue(sOxides, Variant("22.0"), 0);  // unchanged: still raised, nothing recomputed
    ASSERT_EQ(raised.size(), 1u);
    // The array has seven elements, so index 7 is the first one past its end.
    EXPECT_THROW(cement->SetPropValue(sOxides, Variant("1"), 7), ComError);
}

TEST_F(Cement, TheFinenessIsEstimatedFromTheType) {
    cement->SetPropValue(iCementType, Variant(int32_t{5}));
    EXPECT_FLOAT_EQ(cement->GetPropValue(sFineness).toSingle(), 547);
    cement->SetPropValue(iCementType, Variant(int32_t{6}));
    EXPECT_FLOAT_EQ(cement->GetPropValue(sFineness).toSingle(), 0);
    // Type 5 is restored first so that the fineness is 547 and not 0 when the estimate is switched
    // off; the change to type 2 must then leave it alone.
    cement->SetPropValue(iCementType, Variant(int32_t{5}));
    cement->SetPropValue(bEstimateFineness, Variant(false));
    cement->SetPropValue(iCementType, Variant(int32_t{2}));
    EXPECT_FLOAT_EQ(cement->GetPropValue(sFineness).toSingle(), 547);
    EXPECT_EQ(raised.front().indexes.isObject(), true);  // scalars carry nothing
}

// Only the unit code of the array changes: the text stays 100 and no event is raised.
TEST_F(Cement, SetUnitConvertsScalarsOnly) {
    cement->SetUnit(sOxides, 1, true);
    EXPECT_EQ(cement->GetPropUDT(sOxides).iUnit, 1);
    EXPECT_EQ(oxide(6), "100");
    EXPECT_TRUE(raised.empty());
}

TEST_F(Cement, UserCompoundsDrawEightSlices) {
    // The chart has to exist in the shared state before InitChart, since the drawing is checked on
    // that same object.
    sharedState().hiddenChart = CreateHiddenChart();
    cement->SetPropValue(bUserDefinedCompounds, Variant(true));
    cement->InitChart();
    EXPECT_TRUE(cement->UpdateChart(sCompounds));
    const auto& chart = *sharedState().hiddenChart;
    EXPECT_EQ(chart.group(1).Data()->NumSeries(), 8);
    EXPECT_EQ(chart.group(1).ChartType(), static_cast<int32_t>(platform::chart::ChartType::Pie));
    // Series count from 1, so the eighth holds the last compound loaded in SetUp, 2.
    EXPECT_DOUBLE_EQ(chart.group(1).Data()->Y(8, 1), 2);
    EXPECT_EQ(chart.group(1).styles().Item(7)->Fill()->Color(),
              static_cast<int32_t>(platform::chart::rgb(255, 128, 0)));
    EXPECT_TRUE(std::filesystem::exists(path("chemistry.png")));
    // Setting this variable to an existing folder keeps the picture for viewing; overwriting lets
    // repeated runs succeed.
    if (const char* keep = std::getenv("KV3_KEEP_PICTURES"))
        std::filesystem::copy_file(path("chemistry.png"), std::string(keep) + "/chemistry.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace kv3dom
