/*
 * Checks how the construction, long-term design and developer inputs react to writes: what they
 * pass on to other objects, which events they raise and how they mark the strategy and the
 * project. The construction tests write through the late-bound SetPropValue and read the effect on
 * a fake environment that records what it is given. The other two tests work on the typed objects
 * of a fresh strategy. Values come from small property tables loaded before the event handlers are
 * connected.
 */
#include <gtest/gtest.h>

#include "InputsTestSupport.h"
#include "model/inputs/clsDevInputs.h"
#include "model/inputs/clsEAConstruction.h"
#include "model/inputs/clsLTDesign.h"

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
using SC = StrategyChild;

class Construction : public InputsTest {
protected:
    void SetUp() override {
        InputsTest::SetUp();
        fake(SC::EAEnvironment);
        s = addStrategy(EA_JPCP);
        construction = s->eaConstruction();
        load(*construction, textProp(10, "") +
                                prop(12, child("iDataType", "8") + child("bHasRange", "True") + child("vMin", "0") +
                                             child("vMax", "24") + child("vValue", "8")) +
                                boolProp(13, "True") + textProp(14, "3") + boolProp(20, "False"));
        // Loading may already have marked the project, so the counter restarts here and the tests
        // count only their own writes.
        project->changes = 0;
    }
    // The environment's days before full strength as last written.
    std::string daysWritten() const {
        const auto& w = calls.at(SC::EAEnvironment)->written;
        EXPECT_FALSE(w.empty());
        // EXPECT_FALSE does not stop the function, and back() on an empty vector is undefined, so
        // the empty case returns here.
        if (w.empty()) return "(none)";
        EXPECT_EQ(w.back().first, kEnvDaysBeforeFullStrength);
        return w.back().second.toString();
    }
    void set(int id, const Variant& v) { construction->invoke("SetPropValue", CallKind::Method, {Arg(id), Arg(v)}); }
    std::shared_ptr<clsStrategy> s;
    std::shared_ptr<Dispatch> construction;
};

TEST_F(Construction, TheOpeningInputsKeepTheEnvironmentsDaysBeforeFullStrength) {
    set(bEnableTraffic, Variant(false));
    // With traffic off the environment gets a fixed 28 days; with traffic on it gets the 3 loaded
    // in SetUp.
    EXPECT_EQ(daysWritten(), "28");
    set(bEnableTraffic, Variant(true));
    EXPECT_EQ(daysWritten(), "3");
    set(bEnableTraffic, Variant(false));
    set(sDaysBeforeWheelLoad, Variant("5"));  // whatever bEnableTraffic is
    EXPECT_EQ(daysWritten(), "5");
}

TEST_F(Construction, AUserDefinedSawCutTimeBecomesTheTimingsLowerLimit) {
    // Fetches the record afresh at each call, since a copy taken once would not show later writes.
    auto timing = [&] {
        return construction->invoke("GetPropUDT", CallKind::Method, {Arg(int32_t{sTiming})}).recordAs<tProperty>();
    };
    std::vector<Raised> raised;
    auto c = std::dynamic_pointer_cast<InputObject>(construction)
                 ->DataChange.connect([&](int32_t id, const Variant& d, const Variant& i) {
                     raised.push_back({id, d, i});
                 });
    set(sUserDefinedSawing, Variant("6.5"));
    // The limit was loaded as the text 0 but is replaced by a number of type Double; the timing's
    // own value of 8 is not touched.
    EXPECT_EQ(timing().vMin.type(), VarType::Double);
    EXPECT_EQ(timing().vMin.toDouble(), 6.5);
    EXPECT_EQ(timing().vValue.toString(), "8");
    EXPECT_EQ(raised.size(), 1u);  // the range raises nothing
    set(sUserDefinedSawing, Variant("abc"));
    // Text that is not a number leaves the last good limit in place.
    EXPECT_EQ(timing().vMin.toDouble(), 6.5);
}

TEST_F(Construction, TheOpeningDisplayMarksTheProjectButNotTheStrategy) {
    std::vector<Raised> raised;
    auto c = std::dynamic_pointer_cast<InputObject>(construction)
                 ->DataChange.connect([&](int32_t id, const Variant& d, const Variant& i) {
                     raised.push_back({id, d, i});
                 });
    set(bDisplayOpening, Variant(true));
    EXPECT_EQ(raised.size(), 1u);
    // The write counts as one project change, yet the strategy keeps its new status and is not
    // turned to modified.
    EXPECT_EQ(s->GetPropValue(iStatus).toLong(), StatusNew);
    EXPECT_EQ(project->changes, 1);
    EXPECT_EQ(std::dynamic_pointer_cast<InputObject>(construction)->Parent(), s);
    // A null object is accepted as parent and cuts the link to the strategy.
    construction->invoke("Parent", CallKind::PropertySet, {Arg(Variant(std::shared_ptr<Dispatch>()))});
    EXPECT_FALSE(std::dynamic_pointer_cast<InputObject>(construction)->Parent());
}

TEST_F(InputsTest, LTDesignRaisesOnEveryCallAndSwitchesItsSizeLists) {
    auto s = addStrategy(LT_JPCP);
    auto design = std::dynamic_pointer_cast<clsLTDesign>(s->ltDesign());
    ASSERT_TRUE(design);
    load(*design, longProp(6, "2", UnitUSCS) + textProp(7, "30", 1) + longProp(9, "4", UnitUSCS));
    int raised = 0;
    auto c = design->DataChange.connect([&](int32_t, const Variant&, const Variant&) { ++raised; });
    // Spacing is already 30 from the load, and the write still raises the event and marks the
    // strategy as modified.
    design->SetPropValue(sTieBarSpacing, Variant("30"));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(s->GetPropValue(iStatus).toLong(), StatusModified);
    EXPECT_GT(project->changes, 0);

    // The size list follows the unit whether the last argument is true or false. With false, as
    // for the dowel below, the stored value 4 stays as it is while its list changes to the metric
    // one.
    design->SetUnit(iTieBarSize, UnitMetric, true);
    EXPECT_EQ(design->GetPropUDT(iTieBarSize).iLookupID, sTieBarSizesMetric);
    design->SetUnit(iTieBarSize, UnitUSCS, false);
    EXPECT_EQ(design->GetPropUDT(iTieBarSize).iLookupID, sTieBarSizesEnglish);
    design->SetUnit(iDowelSize, UnitMetric, false);
    EXPECT_EQ(design->GetPropUDT(iDowelSize).iLookupID, sDowelSizesMetric);
    EXPECT_EQ(design->GetPropValue(iDowelSize).toLong(), 4);
}

TEST_F(InputsTest, DevInputElementsAlwaysRaiseAndValuesAlwaysLoad) {
    // Ids have gaps, so the count is not the highest id: 30 and 107 have no name, while 134 is in
    // use with a count of 132. Loops up to the count would miss the last ids.
    EXPECT_EQ(DevInputCount(), 132);
    EXPECT_EQ(DevInputName(1), "DebugPrinting");
    EXPECT_EQ(DevInputName(29), "ExistPCCAGGCTE");
    EXPECT_EQ(DevInputName(30), "");
    EXPECT_EQ(DevInputName(107), "");
    EXPECT_EQ(DevInputName(134), "UserDefinedCoeffDegHydr");
    EXPECT_EQ(devInputs::JCPLTBuiltInCurlingSwitch, 133);

    auto s = addStrategy(EA_JPCP);
    auto dev = std::dynamic_pointer_cast<clsDevInputs>(s->devInputs());
    ASSERT_TRUE(dev);
    const std::string array = prop(92, child("iDataType", "3") + child("bIsArray", "True") +
                                           "<ArrayElement>1</ArrayElement><ArrayElement>2</ArrayElement>");
    load(*dev, longProp(1, "2") + array, false);
    EXPECT_EQ(dev->GetPropValue(devInputs::DebugPrinting).toLong(), 2);
    std::vector<Raised> raised;
    auto c = dev->DataChange.connect([&](int32_t id, const Variant& d, const Variant& i) {
        raised.push_back({id, d, i});
    });
    // Element 1 already holds 2, and the write still raises with its index. The scalar below
    // raises only on a real change and then carries index -1.
    dev->SetPropValue(92, Variant(int32_t{2}), 1);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].indexes.toLong(), 1);
    dev->SetPropValue(1, Variant(int32_t{2}));
    EXPECT_EQ(raised.size(), 1u);
    dev->SetPropValue(1, Variant(int32_t{3}));
    EXPECT_EQ(raised.back().indexes.toLong(), -1);
    EXPECT_EQ(dev->GetPropValue(92, 0).toLong(), 1);
    // The array has two elements, so index 2 is out of range.
    EXPECT_THROW(dev->SetPropValue(92, Variant(int32_t{1}), 2), ComError);
    // SetUnit cannot be called by name on these inputs, unlike GetPropUDT and SetPropValue on the
    // construction object.
    EXPECT_THROW(dev->invoke("SetUnit", CallKind::Method, {Arg(1), Arg(1), Arg(true)}), ComError);
}

}  // namespace
}  // namespace kv3dom
