/*
 * Runs the three strategies of the installed template through validation, unit switching, steel
 * design and traffic estimation, with real input objects and fake analysis results. SetUp loads
 * each strategy's own properties and then those of its children from the template XML, and clears
 * the log and the project count so that a test sees just its own effects. The tests then change an
 * input and follow it through the strategy to its status, its findings or the objects computed
 * from it. The long-term cases also need the early-age strategies in the same collection, because
 * they refer to them by key.
 */
#include <gtest/gtest.h>

#include "InputsTestSupport.h"
#include "model/inputs/clsEAEnvironment.h"  // its property ids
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
        // The real classes come back first and the three analysis results are then replaced by
        // fakes. In the other order the reset would drop the fakes and the call counts the traffic
        // test reads.
        resetStrategyChildClasses();
        fake(SC::AnalysisEACRCP);
        fake(SC::AnalysisLTJPCP);
        fake(SC::AnalysisEAJPCP);
        sharedState().traffic.library.setPath(AXLECONV_PATH);
        InitTrafficVehicles2();
        templateXml = std::make_shared<ovdatlib::clsOVXML>();
        ASSERT_TRUE(OpenXMLCompressed2(*templateXml, std::string(KV3_PROGRAM_FOLDER) + "/default.xml"));
        for (const char* key : {"KV3ST1", "KV3ST2", "KV3ST3"}) loadStrategy(key);
        // Loading may log events or mark the project, so both records are emptied before the test
        // body starts.
        clearEvents();
        project->changes = 0;
    }
    // The template's strategy `key`, added under the key `as` when one is given.
    void loadStrategy(const std::string& key, const std::string& as = {}) {
        auto root = templateXml->XMLDOMDocument()->document()->documentElement();
        auto node = root.selectSingleNode("//colStrategies/clsStrategy[@Key='" + key + "']");
        // A fatal assertion leaves just the function it stands in, so a missing key ends this load
        // while the loop in SetUp goes on to the next one.
        ASSERT_TRUE(node) << key;
        auto s = strategies->Add(as.empty() ? key : as);
        ASSERT_TRUE(s);
        // The collection's events stay off while the tables are filled, and come back on once the
        // last child is done. The strategy is added before the switch because one added with
        // events off still starts with its own flag on.
        strategies->setBAllowEvents(false);
        s->LoadProperties(node.selectNodes("Property"), true);
        for (int i = 0; i < kStrategyChildCount; ++i) {
            const std::string name(strategyChildName(StrategyChild(i)));
            auto cls = node.selectSingleNode("Class[@sName='" + name + "']");
            // A child without a Class node is left as it was created. Tests that depend on a
            // child's table therefore check its property count first.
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
        // The long-term template has no base and comparison strategies: its one finding.
        const int32_t findings = s->LongTermRefusal().empty() ? 0 : 1;
        EXPECT_TRUE(s->Validate());
        EXPECT_EQ(s->validation()->iNumItems(), findings);
        EXPECT_EQ(s->GetPropValue(iStatus).toLong(), findings ? StatusInvalid : StatusValidated);
        // A copy taken before the switch, so it still holds the original value and both default
        // units after the live property has been converted.
        const tProperty before = s->geometry()->GetPropUDT(sSlabThicknessNew);
        EXPECT_TRUE(s->SetUnitSystem(true));
        EXPECT_EQ(s->geometry()->GetPropUDT(sSlabThicknessNew).iUnit, before.iDefaultUnitMetric);
        EXPECT_TRUE(s->SetUnitSystem(false));
        EXPECT_EQ(s->geometry()->GetPropUDT(sSlabThicknessNew).iUnit, before.iDefaultUnitUSCS);
        // Comparing with the starting value assumes that the template is stored in USCS units. The
        // tolerance allows for rounding in the text on the way to metric and back.
        EXPECT_NEAR(Val(s->geometry()->GetPropValue(sSlabThicknessNew).toString()), Val(before.vValue.toString()),
                    1e-3);
        EXPECT_TRUE(s->Validate());
        EXPECT_EQ(s->validation()->iNumItems(), findings);
    }
    // Any event logged during the two switches and validations fails the test, and each is
    // reported with its source and description.
    for (const auto& e : events()) ADD_FAILURE() << e.source << ": " << e.description;
}

// The post-72-hour air temperatures of an early-life CRCP strategy out of order (a minimum of
// 100 °F under a maximum of 40 °F) and a later minimum that is no number: Validate of the whole
// strategy finds both, naming the inputs, and the strategy is Invalid.
TEST_F(TemplateStrategies, PostSeventyTwoHourTemperaturesOutOfOrderOrNoNumberAreFindings) {
    auto s = strategy("KV3ST1");
    ASSERT_EQ(s->GetPropValue(iStrategyType).toLong(), EA_CRCP);
    auto environment = std::dynamic_pointer_cast<PropertyTableObject>(s->child(SC::EAEnvironment));
    ASSERT_TRUE(environment);
    // The expected messages below are written in °F, so the unit is settled before the values are
    // set.
    ASSERT_EQ(environment->GetPropUDT(sCriticalMinTemp).iUnit, 35);  // °F
    environment->SetPropValue(sCriticalMinTemp, Variant("100"), -1);
    environment->SetPropValue(sCriticalMaxTemp, Variant("40"), -1);
    environment->SetPropValue(sNonCriticalMinTemp, Variant("abc"), -1);
    EXPECT_TRUE(s->Validate());
    const auto validation = s->validation();
    std::vector<std::string> findings;
    for (int32_t i = 0; i < validation->iNumItems(); ++i) {
        const tKV3Validation item = validation->Item(i);
        findings.push_back(item.sSection + " - " + item.sPropString + ": " + item.sReason);
    }
    // The comparison covers number, order and wording. The non-critical finding comes first
    // although its value was set last, so the order does not follow the order of the edits.
    EXPECT_EQ(findings, (std::vector<std::string>{
                            "Environment - Non Critical Min Temp: \"abc\" is not a number",
                            "Environment - Critical Min Temp: 100 °F is above Critical Max Temp (40 °F)",
                        }));
    EXPECT_EQ(s->GetPropValue(iStatus).toLong(), StatusInvalid);
    // Put in order and made a number again, the strategy validates.
    environment->SetPropValue(sCriticalMinTemp, Variant("30"), -1);
    environment->SetPropValue(sNonCriticalMinTemp, Variant("35"), -1);
    // The validation object fetched before is read again here, so this run has to clear the old
    // findings in that same object instead of adding to them.
    EXPECT_TRUE(s->Validate());
    EXPECT_EQ(validation->iNumItems(), 0);
    EXPECT_EQ(s->GetPropValue(iStatus).toLong(), StatusValidated);
}

// What a long-term run would refuse, Validate reports first: Invalid with the run's reason.
TEST_F(TemplateStrategies, ALongTermStrategyIsInvalidUntilItsBaseAndComparisonCanRun) {
    std::shared_ptr<clsStrategy> longTerm, earlyAge;
    // The strategies are found by type and not by key, so the test does not depend on which
    // template entry is which.
    for (const char* key : {"KV3ST1", "KV3ST2", "KV3ST3"}) {
        const int32_t type = strategy(key)->GetPropValue(iStrategyType).toLong();
        if (type == LT_JPCP) longTerm = strategy(key);
        if (type == EA_JPCP) earlyAge = strategy(key);
    }
    ASSERT_TRUE(longTerm && earlyAge);
    // A copy of the same template entry under another key gives two distinct strategies with equal
    // inputs, which the base and comparison choice needs.
    loadStrategy(earlyAge->sKey(), "KV3ST9");  // a second early-age strategy
    const auto second = strategy("KV3ST9");
    const std::string title = longTerm->GetPropValue(sTitle).toString();
    struct Case {
        std::string base, comparison;
        bool analysed;
        std::string finding;  // "" for none
    };
    // The cases go from nothing selected to ready to run. The first three count as analysed so
    // that the missing or repeated selection is the reason reported, not the missing analysis.
    const Case cases[] = {
        {"", "", true, "Strategy, '" + title + "', does not have the Base and/or Comparison Strategies selected."},
        {earlyAge->sKey(), "", true,
         "Strategy, '" + title + "', does not have the Base and/or Comparison Strategies selected."},
        {earlyAge->sKey(), earlyAge->sKey(), true,
         "The same Early-Age JPCP Strategy has been selected for both the Base and Comparison Strategies. "
         "Please select different Strategies."},
        {earlyAge->sKey(), "KV3ST9", false,
         "Please Analyze the selected Base and Comparison Early-Age JPCP Strategies before running this "
         "Long-Term JPCP Analysis."},
        {earlyAge->sKey(), "KV3ST9", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base + " / " + c.comparison + (c.analysed ? " analysed" : ""));
        // Both keys and both statuses are set anew for each case, because the cases share the same
        // strategies and would otherwise inherit the previous settings.
        longTerm->strategyInfo()->SetPropValue(sEAStrategyKeyBase, Variant(c.base));
        longTerm->strategyInfo()->SetPropValue(sEAStrategyKeyComparison, Variant(c.comparison));
        for (const auto& s : {earlyAge, second})
            s->SetPropValue(iStatus, Variant(int32_t{c.analysed ? StatusAnalyzed : StatusValidated}));
        EXPECT_TRUE(longTerm->Validate());
        const auto validation = longTerm->validation();
        if (c.finding.empty()) {
            EXPECT_EQ(validation->iNumItems(), 0);
            EXPECT_EQ(longTerm->GetPropValue(iStatus).toLong(), StatusValidated);
            EXPECT_EQ(longTerm->LongTermRefusal(), "");
            continue;
        }
        EXPECT_EQ(longTerm->GetPropValue(iStatus).toLong(), StatusInvalid);
        ASSERT_EQ(validation->iNumItems(), 1);
        EXPECT_EQ(validation->Item(0).sSection, "Strategy Information");
        EXPECT_EQ(validation->Item(0).sPropString, c.finding);
        // Finding the text at position 0 tests for a prefix: the refusal begins with the reported
        // reason and may go on after it.
        EXPECT_EQ(longTerm->LongTermRefusal().rfind(c.finding, 0), 0u);
    }
}

TEST_F(TemplateStrategies, TheCRCPStrategysSteelPercentageFollowsItsSlab) {
    auto s = strategy("KV3ST1");
    ASSERT_GT(s->steel()->iNumProperties(), 0);
    s->geometry()->SetPropValue(sSlabThicknessNew, Variant("11.5"));
    // The steel object is not touched here. The change of slab thickness alone has to bring its
    // percentage up to date, and "N/A" would mean that none was computed.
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
    // Estimation is turned on before the two keys are set, so that naming the slabs below can lead
    // to an estimate.
    traffic->SetPropValue(bEstimateSpectra, Variant(true));
    lt->strategyInfo()->SetPropValue(sEAStrategyKeyBase, Variant("KV3ST2"));
    lt->strategyInfo()->SetPropValue(sEAStrategyKeyComparison, Variant("KV3ST1"));
    EXPECT_TRUE(events().empty()) << events().front().source << ": " << events().front().description;
    const float annual = NumericValue(traffic->GetPropValue(sAnnualESALs));
    ASSERT_GT(annual, 0);
    // The total of each load group has to equal the sum of its single and dual parts exactly, not
    // within a tolerance.
    for (int i = 0; i < traffic->GetArrayUDT(sTandemTotalAxleLoad).iNumElements; ++i)
        EXPECT_EQ(Val(traffic->GetPropValue(sTandemTotalAxleLoad, i).toString()),
                  Val(traffic->GetPropValue(sTandemSingleAxleLoad, i).toString()) +
                      Val(traffic->GetPropValue(sTandemDualAxleLoad, i).toString()));
    float esals = 0;
    // Computes the ESALs from the estimated spectra and returns them through the argument. They
    // should come within one percent of the annual figure that the estimate started from.
    ASSERT_TRUE(traffic->EstimateESALs(esals));
    EXPECT_NEAR(esals, annual, annual * 0.01);

    // A new slab of an early-age strategy it names estimates its traffic again.
    const std::string before = traffic->GetPropValue(sTandemDualAxleLoad, 15).toString();
    strategy("KV3ST2")->geometry()->SetPropValue(sSlabThicknessNew, Variant("14"));
    EXPECT_EQ(lt->GetPropValue(iStatus).toLong(), StatusModified);
    // A count of one belongs to the slab change alone: setting the two keys above did not call
    // InitData.
    EXPECT_EQ(calls.at(SC::AnalysisLTJPCP)->initData, 1);
    EXPECT_NE(traffic->GetPropValue(sTandemDualAxleLoad, 15).toString(), before);
}

}  // namespace
}  // namespace kv3dom
