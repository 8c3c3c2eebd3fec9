// The strategy views' contents trees and node selection: the nodes by kind and dowels, the
// folders' hints, the analysis rule, the axle types, the remembered node and the property query.
#include "StrategyViewTestSupport.h"

#include "app/frame/views/clsLTJPCP.h"
#include "app/views/materials/frm_TLAxleLoads.h"
#include "app/views/results/frm_AnalysisLTJPCP.h"

namespace kestravo3::testing {
namespace {

using platform::automation::Variant;

struct TreeCase {
    ViewKind kind;
    const char* strategy;
    bool dowels;
    std::vector<std::string> keys;
    std::vector<std::string> expanded;
};

TEST_F(StrategyViewTest, TreesByKindAndDowels) {
    const std::vector<std::string> jpcp = {"stratinfo",    "fdesign", "geometry",    "dowels",      "support",
                                           "fmat",         "cement",  "pccmix",      "pccprop",     "maturity",
                                           "construction", "env",     "eajanalysis", "analysisevap"};
    std::vector<std::string> jpcpDowels = jpcp;
    jpcpDowels.push_back("dowelanalysis");
    const std::vector<TreeCase> cases = {
        {ViewKind::EarlyAgeJPCP, "KV3ST2", false, jpcp, {"fdesign", "fmat"}},
        {ViewKind::EarlyAgeJPCP, "KV3ST2", true, jpcpDowels, {"fdesign", "fmat"}},
        {ViewKind::EarlyLifeCRCP,
         "KV3ST1",
         false,
         {"stratinfo", "fdesign", "geometry", "steel", "support", "fmat", "cement", "pccmix", "pccprop", "maturity",
          "construction", "env", "envcrcp", "eacanalysis", "analysisevap"},
         {"fdesign", "fmat"}},
        {ViewKind::LongTermJPCP,
         "KV3ST3",
         false,
         {"stratinfo", "distress", "ltdesign", "ftraffic", "trafficgeneral", "singleaxle", "tandemaxle", "tridemaxle",
          "trafficgrowth", "ltjanalysis"},
         {"ftraffic"}},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(std::string(c.strategy) + (c.dowels ? " with dowels" : ""));
        if (c.kind == ViewKind::EarlyAgeJPCP) setDowels(c.strategy, c.dowels);
        open(c.kind, c.strategy);
        EXPECT_EQ(treeKeys(), c.keys);
        std::vector<std::string> expanded;
        for (const auto& key : c.keys)
            if (base().contentsNode(key)->isExpanded()) expanded.push_back(key);
        EXPECT_EQ(expanded, c.expanded);
        // Children hang under their folder; the first node is selected and its form shown.
        EXPECT_EQ(base().contentsNode(c.keys[2])->parent() != nullptr, c.kind != ViewKind::LongTermJPCP);
        EXPECT_EQ(tree.currentItem(), base().contentsNode("stratinfo"));
        EXPECT_EQ(shown(), c.kind == ViewKind::LongTermJPCP ? "frm_LTStrategyInfo" : "frm_StrategyInfo");
        EXPECT_EQ(base().contentsNode("stratinfo")->text(0).toStdString(), "Strategy Information");
        view.reset();
    }
}

// The analysis nodes are bold exactly while the results flag is on; a strategy bound with
// another status than analysed is shown plain.
TEST_F(StrategyViewTest, AnalysisNodesFollowTheResultsFlag) {
    struct Case {
        ViewKind kind;
        const char* strategy;
        std::vector<std::string> analysisKeys;
    };
    setDowels("KV3ST2", true);
    const std::vector<Case> cases = {
        {ViewKind::EarlyAgeJPCP, "KV3ST2", {"eajanalysis", "analysisevap", "dowelanalysis"}},
        {ViewKind::EarlyLifeCRCP, "KV3ST1", {"eacanalysis", "analysisevap"}},
        {ViewKind::LongTermJPCP, "KV3ST3", {"ltjanalysis"}},
    };
    auto bold = [&](const std::vector<std::string>& keys) {
        std::vector<bool> b;
        for (const auto& k : keys) b.push_back(base().contentsNode(k)->font(0).bold());
        return b;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strategy);
        const std::vector<bool> on(c.analysisKeys.size(), true), off(c.analysisKeys.size(), false);
        // Binding writes nothing into the strategy: it stays analysed.
        setStatus(c.strategy, kv3dom::StatusAnalyzed);
        open(c.kind, c.strategy);
        EXPECT_EQ(strategy(c.strategy)->GetPropValue(kv3dom::iStatus).toLong(), kv3dom::StatusAnalyzed);
        EXPECT_TRUE(strategyView().bHasAnalysis());
        EXPECT_EQ(bold(c.analysisKeys), on);
        EXPECT_FALSE(base().contentsNode("stratinfo")->font(0).bold());
        strategyView().setBHasAnalysis(false);
        EXPECT_EQ(bold(c.analysisKeys), off);
        strategyView().setBHasAnalysis(true);
        EXPECT_EQ(bold(c.analysisKeys), on);
        // Bound again with another status: plain.
        setStatus(c.strategy, kv3dom::StatusNew);
        bind(c.strategy);
        EXPECT_FALSE(strategyView().bHasAnalysis());
        EXPECT_EQ(bold(c.analysisKeys), off);
        view.reset();
    }
}

// Binding a strategy and showing every page of it writes nothing into it: an analysed strategy
// stays analysed, in either unit system.
TEST_F(StrategyViewTest, ShowingEveryPageOfAnAnalysedStrategyKeepsItAnalysed) {
    struct Case {
        ViewKind kind;
        const char* strategy;
    };
    setDowels("KV3ST2", true);
    for (bool metric : {false, true}) {
        for (const Case& c : {Case{ViewKind::EarlyAgeJPCP, "KV3ST2"}, Case{ViewKind::EarlyLifeCRCP, "KV3ST1"},
                              Case{ViewKind::LongTermJPCP, "KV3ST3"}}) {
            SCOPED_TRACE(std::string(c.strategy) + (metric ? " metric" : ""));
            strategy(c.strategy)->SetUnitSystem(metric);
            setStatus(c.strategy, kv3dom::StatusAnalyzed);
            std::vector<int32_t> changes;
            auto watch = strategy(c.strategy)->DataChange.connect([&](int32_t id, const Variant&, const Variant&) {
                changes.push_back(id);
            });
            open(c.kind, c.strategy);
            for (const std::string& key : treeKeys()) view->NodeSelect(key);
            view->NodeSelect("devinputs");
            EXPECT_TRUE(changes.empty());
            EXPECT_EQ(strategy(c.strategy)->GetPropValue(kv3dom::iStatus).toLong(), kv3dom::StatusAnalyzed);
            EXPECT_TRUE(strategyView().bHasAnalysis());
            view.reset();
        }
    }
}

struct SelectCase {
    ViewKind kind;
    const char* strategy;
    const char* key;
    bool running;
    const char* shows;
};

// What a node shows: forms, folder hints, the developer inputs, and the analysis rule (the
// early-age views also while the project runs, the long-term view by its results alone).
TEST_F(StrategyViewTest, NodeSelectShowsFormsHintsAndTheAnalysisRule) {
    setDowels("KV3ST2", true);
    const std::vector<SelectCase> cases = {
        {ViewKind::EarlyAgeJPCP, "KV3ST2", "geometry", false, "frm_Geometry"},
        {ViewKind::EarlyAgeJPCP, "KV3ST2", "pccprop", false, "frm_PCCProperties"},
        {ViewKind::EarlyAgeJPCP, "KV3ST2", "fdesign", false, "frm_Helper 3"},
        {ViewKind::EarlyAgeJPCP, "KV3ST2", "fmat", false, "frm_Helper 4"},
        {ViewKind::EarlyAgeJPCP, "KV3ST2", "devinputs", false, "frm_DevInputs"},
        {ViewKind::EarlyAgeJPCP, "KV3ST2", "eajanalysis", false, "frm_Helper 6"},
        {ViewKind::EarlyAgeJPCP, "KV3ST2", "eajanalysis", true, "frm_AnalysisEAJPCP"},
        {ViewKind::EarlyAgeJPCP, "KV3ST2", "dowelanalysis", false, "frm_Helper 6"},
        {ViewKind::EarlyAgeJPCP, "KV3ST2", "dowelanalysis", true, "frm_AnalysisDowel"},
        {ViewKind::EarlyAgeJPCP, "KV3ST2", "analysisevap", true, "frm_AnalysisEvap"},
        {ViewKind::EarlyAgeJPCP, "KV3ST2", "EAJANALYSIS", true, "frm_StrategyInfo"},
        {ViewKind::EarlyLifeCRCP, "KV3ST1", "steel", false, "frm_Steel"},
        {ViewKind::EarlyLifeCRCP, "KV3ST1", "envcrcp", false, "frm_CRCPEnv"},
        {ViewKind::EarlyLifeCRCP, "KV3ST1", "eacanalysis", false, "frm_Helper 6"},
        {ViewKind::EarlyLifeCRCP, "KV3ST1", "eacanalysis", true, "frm_AnalysisEACRCP"},
        {ViewKind::EarlyLifeCRCP, "KV3ST1", "analysisevap", true, "frm_AnalysisEvap"},
        {ViewKind::EarlyLifeCRCP, "KV3ST1", "dowels", false, "frm_StrategyInfo"},
        {ViewKind::LongTermJPCP, "KV3ST3", "ftraffic", false, "frm_Helper 5"},
        {ViewKind::LongTermJPCP, "KV3ST3", "trafficgrowth", false, "frm_TLGrowth"},
        {ViewKind::LongTermJPCP, "KV3ST3", "devinputs", false, "frm_DevInputs"},
        {ViewKind::LongTermJPCP, "KV3ST3", "ltjanalysis", false, "frm_Helper 6"},
        {ViewKind::LongTermJPCP, "KV3ST3", "ltjanalysis", true, "frm_Helper 6"},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(std::string(c.strategy) + " " + c.key + (c.running ? " running" : ""));
        setStatus(c.strategy, kv3dom::StatusNew);
        open(c.kind, c.strategy);
        project->setBRunning(c.running);
        view->NodeSelect(c.key);
        EXPECT_EQ(shown(), c.shows);
        // Any key is remembered, known or not.
        EXPECT_EQ(strategyView().sCurrentNode(), c.key);
        project->setBRunning(false);
        view.reset();
    }
}

TEST_F(StrategyViewTest, TheAxleNodesTellTheSpectraFormTheirTypeOnEverySelection) {
    open(ViewKind::LongTermJPCP, "KV3ST3");
    auto& spectra = dynamic_cast<clsLTJPCP&>(*view).spectraForm();
    std::vector<int32_t> types;
    for (const char* key : {"tandemaxle", "singleaxle", "tridemaxle", "stratinfo", "tridemaxle"}) {
        view->NodeSelect(key);
        types.push_back(spectra.iAxleType());
    }
    EXPECT_EQ(types, (std::vector<int32_t>{2, 1, 3, 3, 3}));
    view->NodeSelect("singleaxle");
    EXPECT_EQ(shown(), "frm_TLSpectra");
    EXPECT_EQ(spectra.iAxleType(), 1);
}

// The remembered node is shown again and selected in the tree; a key without a node selects
// none; with none remembered, the strategy information.
TEST_F(StrategyViewTest, ShowCurrentNodeSelectsTheRememberedNodeOrNone) {
    open(ViewKind::EarlyAgeJPCP, "KV3ST2");
    view->NodeSelect("pccmix");
    view->ShowCurrentNode();
    EXPECT_EQ(tree.currentItem(), base().contentsNode("pccmix"));
    EXPECT_EQ(shown(), "frm_PCCMix");
    for (const char* key : {"devinputs", "nonode"}) {
        SCOPED_TRACE(key);
        view->NodeSelect(key);
        EXPECT_NO_THROW(view->ShowCurrentNode());
        EXPECT_EQ(tree.currentItem(), nullptr);
        EXPECT_TRUE(tree.selectedItems().isEmpty());
        EXPECT_EQ(strategyView().sCurrentNode(), key);
    }
    EXPECT_EQ(shown(), "frm_DevInputs");  // an unknown key leaves the form on screen
}

// Another strategy of the kind bound while an analysis node is remembered: its form again for
// an analysed strategy, else the hint; a dowel analysis of a strategy without dowels gives way
// to the strategy information.
TEST_F(StrategyViewTest, BindingAgainShowsTheRememberedAnalysisNode) {
    setDowels("KV3ST2", true);
    setStatus("KV3ST2", kv3dom::StatusAnalyzed);
    const auto other = addStrategyLike("KV3ST2", "KV3ST9");
    ASSERT_TRUE(other);
    setStatus("KV3ST9", kv3dom::StatusNew);
    setDowels("KV3ST9", true);
    open(ViewKind::EarlyAgeJPCP, "KV3ST2");
    view->NodeSelect("dowelanalysis");
    EXPECT_EQ(shown(), "frm_AnalysisDowel");
    // Hint without results, even while the project runs; the tree is not rebuilt.
    project->setBRunning(true);
    view->SetFormClasses(other, project, nullptr);
    EXPECT_EQ(shown(), "frm_Helper 6");
    project->setBRunning(false);
    EXPECT_EQ(treeKeys().back(), "dowelanalysis");
    view->SetFormClasses(strategy("KV3ST2"), project, nullptr);
    EXPECT_EQ(shown(), "frm_AnalysisDowel");
    setDowels("KV3ST9", false);
    setStatus("KV3ST9", kv3dom::StatusAnalyzed);
    bind("KV3ST9");
    EXPECT_EQ(shown(), "frm_StrategyInfo");
    EXPECT_EQ(strategyView().sCurrentNode(), "stratinfo");
    EXPECT_EQ(tree.currentItem(), base().contentsNode("stratinfo"));
    EXPECT_EQ(treeKeys().size(), 14u);
}

TEST_F(StrategyViewTest, PropertyQueryAndCommands) {
    for (ViewKind kind : {ViewKind::EarlyAgeJPCP, ViewKind::EarlyLifeCRCP, ViewKind::LongTermJPCP}) {
        make(kind);
        const Variant before = view->GetPropValue("sCurrentStrategyKey");
        EXPECT_EQ(before.type(), platform::automation::VarType::String);
        EXPECT_EQ(before.toString(), "");
        EXPECT_TRUE(view->GetPropValue("scurrentstrategykey").isEmpty());
        EXPECT_TRUE(view->GetPropValue("sCurrentNode").isEmpty());
        view.reset();
    }
    open(ViewKind::LongTermJPCP, "KV3ST3");
    EXPECT_EQ(view->GetPropValue("sCurrentStrategyKey").toString(), "KV3ST3");
    auto& analysis = dynamic_cast<clsLTJPCP&>(*view).analysisForm();
    analysis.setXPointProgress(12);
    view->ButtonPress("AnalysisDone");
    view->ButtonPress("cancel");
    EXPECT_EQ(analysis.xPointProgress(), 12);
    view->ButtonPress("Cancel");
    EXPECT_EQ(analysis.xPointProgress(), 0);
}

}  // namespace
}  // namespace kestravo3::testing
