#include <gtest/gtest.h>

#include "InputsTestSupport.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsSteel.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/clsTrafficLoading.h"
#include "model/inputs/mod_Traffic.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::InputsTest;
using SC = StrategyChild;

// The three strategies of the installed template, loaded as a project loads them: the
// strategy's own properties, then each child from the Class node of its class name.
class TemplateStrategies : public InputsTest {
protected:
    void SetUp() override {
        InputsTest::SetUp();
        resetStrategyChildClasses();
        fake(SC::AnalysisEACRCP);
        fake(SC::AnalysisLTJPCP);
        fake(SC::AnalysisEAJPCP);
        sharedState().traffic.library.setPath(AXLECONV_PATH);
        InitTrafficVehicles2();
        templateXml = std::make_shared<ovdatlib::clsOVXML>();
        ASSERT_TRUE(OpenXMLCompressed2(*templateXml, std::string(KV3_PROGRAM_FOLDER) + "/default.xml"));
        for (const char* key : {"KV3ST1", "KV3ST2", "KV3ST3"}) loadStrategy(key);
        clearEvents();
        project->changes = 0;
    }
    void loadStrategy(const std::string& key) {
        auto root = templateXml->XMLDOMDocument()->document()->documentElement();
        auto node = root.selectSingleNode("//colStrategies/clsStrategy[@Key='" + key + "']");
        ASSERT_TRUE(node) << key;
        auto s = strategies->Add(key);
        ASSERT_TRUE(s);
        strategies->setBAllowEvents(false);
        s->LoadProperties(node.selectNodes("Property"), true);
        for (int i = 0; i < kStrategyChildCount; ++i) {
            const std::string name(strategyChildName(StrategyChild(i)));
            auto cls = node.selectSingleNode("Class[@sName='" + name + "']");
            if (!cls) continue;
            std::dynamic_pointer_cast<PropertyTableObject>(s->child(StrategyChild(i)))
                ->LoadProperties(cls.selectNodes("Property"), true);
        }
        strategies->setBAllowEvents(true);
    }
    std::shared_ptr<clsStrategy> strategy(const char* key) { return strategies->Item(Variant(key)); }
    std::shared_ptr<ovdatlib::clsOVXML> templateXml;
};

TEST_F(TemplateStrategies, EveryTypeValidatesAndSwitchesUnitSystemsBothWays) {
    for (const char* key : {"KV3ST1", "KV3ST2", "KV3ST3"}) {
        SCOPED_TRACE(key);
        auto s = strategy(key);
        EXPECT_TRUE(s->Validate());
        EXPECT_EQ(s->validation()->iNumItems(), 0);
        EXPECT_EQ(s->GetPropValue(iStatus).toLong(), StatusValidated);
        const tProperty before = s->geometry()->GetPropUDT(sSlabThicknessNew);
        EXPECT_TRUE(s->SetUnitSystem(true));
        EXPECT_EQ(s->geometry()->GetPropUDT(sSlabThicknessNew).iUnit, before.iDefaultUnitMetric);
        EXPECT_TRUE(s->SetUnitSystem(false));
        EXPECT_EQ(s->geometry()->GetPropUDT(sSlabThicknessNew).iUnit, before.iDefaultUnitUSCS);
        EXPECT_NEAR(Val(s->geometry()->GetPropValue(sSlabThicknessNew).toString()), Val(before.vValue.toString()),
                    1e-3);
        EXPECT_TRUE(s->Validate());
        EXPECT_EQ(s->validation()->iNumItems(), 0);
    }
    for (const auto& e : events()) ADD_FAILURE() << e.source << ": " << e.description;
}

TEST_F(TemplateStrategies, TheCRCPStrategysSteelPercentageFollowsItsSlab) {
    auto s = strategy("KV3ST1");
    ASSERT_GT(s->steel()->iNumProperties(), 0);
    s->geometry()->SetPropValue(sSlabThicknessNew, Variant("11.5"));
    const std::string percent = s->steel()->GetPropValue(sPercentSteel).toString();
    EXPECT_NE(percent, "N/A");
    EXPECT_GT(Val(percent), 0);
    EXPECT_EQ(s->GetPropValue(iStatus).toLong(), StatusModified);
}

TEST_F(TemplateStrategies, TheLongTermStrategysTrafficIsEstimatedFromTheEarlyAgeSlabs) {
    auto lt = strategy("KV3ST3");
    auto traffic = std::dynamic_pointer_cast<clsTrafficLoading>(lt->trafficLoading());
    ASSERT_TRUE(traffic);
    ASSERT_GT(traffic->iNumProperties(), 0);
    traffic->SetPropValue(bEstimateSpectra, Variant(true));
    lt->strategyInfo()->SetPropValue(sEAStrategyKeyBase, Variant("KV3ST2"));
    lt->strategyInfo()->SetPropValue(sEAStrategyKeyComparison, Variant("KV3ST1"));
    EXPECT_TRUE(events().empty()) << events().front().source << ": " << events().front().description;
    const float annual = NumericValue(traffic->GetPropValue(sAnnualESALs));
    ASSERT_GT(annual, 0);
    for (int i = 0; i < traffic->GetArrayUDT(sTandemTotalAxleLoad).iNumElements; ++i)
        EXPECT_EQ(Val(traffic->GetPropValue(sTandemTotalAxleLoad, i).toString()),
                  Val(traffic->GetPropValue(sTandemSingleAxleLoad, i).toString()) +
                      Val(traffic->GetPropValue(sTandemDualAxleLoad, i).toString()));
    float esals = 0;
    ASSERT_TRUE(traffic->EstimateESALs(esals));
    EXPECT_NEAR(esals, annual, annual * 0.01);

    // A new slab of an early-age strategy it names estimates its traffic again.
    const std::string before = traffic->GetPropValue(sTandemDualAxleLoad, 15).toString();
    strategy("KV3ST2")->geometry()->SetPropValue(sSlabThicknessNew, Variant("14"));
    EXPECT_EQ(lt->GetPropValue(iStatus).toLong(), StatusModified);
    EXPECT_EQ(calls.at(SC::AnalysisLTJPCP)->initData, 1);
    EXPECT_NE(traffic->GetPropValue(sTandemDualAxleLoad, 15).toString(), before);
}

}  // namespace
}  // namespace kv3dom
