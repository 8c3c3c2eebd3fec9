// The strategy's own result objects: made with the strategy, linked back to it, and drawing
// from its real input objects.
#include <gtest/gtest.h>

#include "InputsTestSupport.h"
#include "model/results/clsAnalysisEACRCP.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "model/results/clsAnalysisLTJPCP.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::boolProp;
using testing::child;
using testing::InputsTest;
using testing::longProp;
using testing::prop;
using testing::textProp;

// A Single array property of n zeros, in a unit.
std::string seriesProp(int id, int n, int unit = 0) {
    // The element nodes follow the array flag, one "0" per element, so n = 0 gives an array
    // property with no elements. Unit 0 stands for no unit here and leaves out both unit nodes.
    std::string c = child("iDataType", "4") + child("bIsArray", "True");
    for (int i = 0; i < n; ++i) c += child("ArrayElement", "0");
    if (unit) c += child("bHasUnits", "True") + child("iUnit", std::to_string(unit));
    return prop(id, c);
}

class StrategyResults : public InputsTest {
protected:
    // The base SetUp has to run first, since the reset undoes the choice of child classes that it
    // leaves behind. Without the reset the casts to the real result classes below would give null.
    void SetUp() override {
        InputsTest::SetUp();
        resetStrategyChildClasses();  // the model's own result classes, not the fakes
    }
    // Goes through the automation call by name, as an outside caller would, and returns the
    // general object type. Callers that need the concrete class cast it themselves.
    DispatchPtr member(const DispatchPtr& object, const char* name) {
        return object->invoke(name, CallKind::PropertyGet).toObject();
    }
};

TEST_F(StrategyResults, EveryStrategyOwnsTheThreeResultObjects) {
    auto s = addStrategy(5);
    auto ea = std::dynamic_pointer_cast<clsAnalysisEAJPCP>(member(s, "clsAnalysisEAJPCP"));
    auto lt = std::dynamic_pointer_cast<clsAnalysisLTJPCP>(member(s, "clsAnalysisLTJPCP"));
    auto crcp = std::dynamic_pointer_cast<clsAnalysisEACRCP>(member(s, "clsAnalysisEACRCP"));
    ASSERT_TRUE(ea && lt && crcp);
    EXPECT_EQ(ea->Parent(), s);
    EXPECT_EQ(lt->Parent(), s);
    EXPECT_EQ(crcp->Parent(), s);
    EXPECT_EQ(ea->clsAnalysisEvapObject()->Parent(), ea);
    EXPECT_EQ(crcp->clsAnalysisEvapObject()->Parent(), crcp);
    // The test still holds its own pointers, so the result objects outlive the removal. What is
    // checked is that their link back to the strategy is cleared.
    strategies->Remove(Variant(s->sKey()));
    EXPECT_EQ(ea->Parent(), nullptr);
    EXPECT_EQ(lt->Parent(), nullptr);
}

TEST_F(StrategyResults, ResultsReadTheStrategysInputs) {
    auto s = addStrategy(3);
    // Construction: opening strength 350 psi shown, taken as it is; construction at 8 o'clock.
    load(*member(s, "clsEAConstruction"), textProp(18, "350", 16) + longProp(19, "4") + boolProp(20, "True"));
    load(*member(s, "clsEAEnvironment"), longProp(16, "8"));
    load(*member(s, "clsStrategyInfo"), textProp(6, "10") + textProp(11, "0.12", 1) + textProp(16, "172", 56));
    load(*member(s, "clsGeometry"), textProp(5, "3.5", 2) + textProp(7, "8", 2));

    auto ea = std::dynamic_pointer_cast<clsAnalysisEAJPCP>(member(s, "clsAnalysisEAJPCP"));
    std::string table;
    // 73 elements cover hours 0 to 72, the same range the AddPoint loop fills below.
    table += seriesProp(1, 73);
    // In id order: the table is sized by the last one.
    for (int id : {2, 3, 4, 5, 8, 12, 13, 14})
        table += id == 13 ? prop(13, child("iDataType", "8")) : seriesProp(id, 73, 16);
    load(*ea, table);
    auto stress = platform::chart::Chart::create(), dowel = platform::chart::Chart::create();
    ea->Chart(stress);
    ea->ChartDowel(dowel);
    ea->InitAnalysisChart(false);
    ea->InitAnalysisChartDowel();
    ea->invoke("InitData", CallKind::Method);
    for (int h = 0; h < 73; ++h) ea->AddPoint(2, h, 20.0f * static_cast<float>(h));
    ea->invoke("PlotAll", CallKind::Method, {Arg(false)});  // the opening is read off the chart
    ea->invoke("SetLabels", CallKind::Method);
    // The points rise by 20 psi an hour, so 350 psi falls between hour 17 (340) and hour 18 (360)
    // and is reported as 18. Construction at 8 o'clock plus 18 hours is 26, which is 2 AM the next
    // day.
    EXPECT_EQ(ea->GetPropValue(13).toString(), "Opening strength of 350 psi was reached after 18 hours (2 AM).");

    auto lt = std::dynamic_pointer_cast<clsAnalysisLTJPCP>(member(s, "clsAnalysisLTJPCP"));
    // These series are loaded without elements or units, so the 41 elements and unit 56 checked
    // below have to come from InitData and not from the table.
    std::string ltTable = seriesProp(1, 0);
    for (int id = 2; id <= 7; ++id) ltTable += seriesProp(id, 0);
    ltTable += longProp(8, "2") + longProp(9, "1");
    for (int id = 16; id <= 21; ++id) ltTable += seriesProp(id, 0);
    load(*lt, ltTable);
    lt->invoke("InitData", CallKind::Method);
    EXPECT_EQ(lt->GetArrayUDT(1).iNumElements, 41);
    EXPECT_EQ(lt->GetPropUDT(20).iUnit, 56);

    auto crcp = std::dynamic_pointer_cast<clsAnalysisEACRCP>(member(s, "clsAnalysisEACRCP"));
    load(*crcp, longProp(8, "1") + longProp(9, "2"));
    load(*crcp->clsAnalysisEACRCPDataAt(0),
         seriesProp(1, 0, 2) + seriesProp(2, 0) + seriesProp(3, 0) + textProp(4, "0", 2));
    Variant x = Variant(SafeArray(VarType::Single, {{0, 2}}));
    crcp->clsAnalysisEACRCPDataAt(0)->SetDataArray(1, x);
    auto c = platform::chart::Chart::create();
    crcp->Chart(c);
    crcp->InitAnalysisChart();
    crcp->invoke("Plot", CallKind::Method);
    // 3.5 and 8 are geometry properties 5 and 7 as loaded at the top of the test, which shows that
    // the plot reads the strategy's own geometry.
    EXPECT_NEAR(c->group(2).Data()->X(1, 1), 3.5, 1e-6);
    EXPECT_NEAR(c->group(2).Data()->X(2, 1), 8.0, 1e-6);
}

}  // namespace
}  // namespace kv3dom
