// The strategy views' life cycle: the order their forms are made, loaded (with the strategy
// type told), bound step by step with the event yields between, unloaded and released; and the
// results a False results flag empties.
#include "StrategyViewTestSupport.h"

#include "app/frame/views/clsEACRCP.h"
#include "app/frame/views/clsEAJPCP.h"
#include "app/frame/views/clsLTJPCP.h"
#include "app/views/design/frm_Geometry.h"
#include "app/views/design/frm_StrategyInfo.h"
#include "app/views/results/frm_AnalysisDowel.h"
#include "app/views/results/frm_AnalysisEACRCP.h"
#include "app/views/results/frm_AnalysisEAJPCP.h"
#include "app/views/results/frm_AnalysisEvap.h"
#include "app/views/results/frm_AnalysisLTJPCP.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "model/results/clsAnalysisLTJPCP.h"
#include "platform/chart/ChartWidget.h"

namespace kestravo3::testing {
namespace {

using Names = std::vector<std::string>;

// One row of the order test. `ended` serves two checks, since the forms must unload and be
// released in the same sequence. The lists are compared whole, so a form that is missing, extra,
// doubled or out of place fails the row.
struct OrderCase {
    ViewKind kind;
    // The key handed to strategy() for binding; it also labels the row in failure messages.
    const char* strategy;
    // The first, second and fourth lists hold form names alone. `bound` holds the step names
    // logged while binding, which can name a form's property or method, a result object's chart,
    // or a value of the view itself.
    Names made, loaded, bound, ended;
};

// The orders are independent and can't be derived from one another. In the JPCP row
// frm_AnalysisEvap is made first, loaded last and ended first, while frm_SlabSupport loads before
// frm_StrategyInfo and also ends before it, so ending is not loading reversed. A new form needs a
// place in the made, loaded and ended lists, and in the bound list a line for each of its binding
// steps. In these rows a result object gets its chart before its form gets the result object, and
// the strategy key and results flag come last.
const std::vector<OrderCase>& orderCases() {
    static const std::vector<OrderCase> cases = {
        {ViewKind::EarlyAgeJPCP,
         "KV3ST2",
         {"frm_AnalysisEvap", "frm_Dowels", "frm_DevInputs", "frm_StrategyInfo", "frm_SlabSupport", "frm_Geometry",
          "frm_EAConstruction", "frm_Cement", "frm_PCCProperties", "frm_Maturity", "frm_EAEnvironment", "frm_PCCMix",
          "frm_AnalysisEAJPCP", "frm_AnalysisDowel"},
         {"frm_SlabSupport", "frm_StrategyInfo", "frm_Geometry", "frm_Dowels", "frm_EAConstruction", "frm_Cement",
          "frm_PCCProperties", "frm_Maturity", "frm_EAEnvironment", "frm_PCCMix", "frm_AnalysisEAJPCP", "frm_DevInputs",
          "frm_AnalysisDowel", "frm_AnalysisEvap"},
         {"frm_StrategyInfo.clsStrategyInfo",
          "frm_DevInputs.clsDevInputs",
          "frm_SlabSupport.clsSlabSupport",
          "frm_Geometry.clsGeometry",
          "frm_Dowels.clsGeometry",
          "frm_EAConstruction.clsEAConstruction",
          "frm_Cement.clsCement",
          "frm_PCCProperties.SetGeometry",
          "frm_PCCProperties.clsPCC",
          "frm_Maturity.clsPCC",
          "frm_EAEnvironment.clsEAConstruction",
          "frm_EAEnvironment.clsEAEnvironment",
          "frm_PCCMix.clsCement",
          "frm_PCCMix.clsPCC",
          "frm_AnalysisEAJPCP.clsEAConstruction",
          "clsAnalysisEAJPCP.Chart",
          "frm_AnalysisEAJPCP.clsAnalysisEAJPCP",
          "frm_AnalysisDowel.clsEAConstruction",
          "clsAnalysisEAJPCP.ChartDowel",
          "frm_AnalysisDowel.clsAnalysisEAJPCP",
          "clsAnalysisEvap.Chart",
          "frm_AnalysisEvap.clsAnalysisEvap",
          "sCurrentStrategyKey",
          "bHasAnalysis"},
         {"frm_AnalysisEvap", "frm_AnalysisDowel", "frm_Dowels", "frm_DevInputs", "frm_AnalysisEAJPCP", "frm_PCCMix",
          "frm_EAEnvironment", "frm_Maturity", "frm_PCCProperties", "frm_Cement", "frm_EAConstruction", "frm_Geometry",
          "frm_SlabSupport", "frm_StrategyInfo"}},
        {ViewKind::EarlyLifeCRCP,
         "KV3ST1",
         {"frm_AnalysisEvap", "frm_DevInputs", "frm_StrategyInfo", "frm_SlabSupport", "frm_Geometry",
          "frm_EAConstruction", "frm_Cement", "frm_PCCProperties", "frm_Maturity", "frm_EAEnvironment", "frm_CRCPEnv",
          "frm_PCCMix", "frm_AnalysisEACRCP", "frm_Steel"},
         {"frm_SlabSupport", "frm_StrategyInfo", "frm_Geometry", "frm_EAConstruction", "frm_Cement",
          "frm_PCCProperties", "frm_Maturity", "frm_EAEnvironment", "frm_CRCPEnv", "frm_PCCMix", "frm_AnalysisEACRCP",
          "frm_Steel", "frm_DevInputs", "frm_AnalysisEvap"},
         {"frm_StrategyInfo.clsStrategyInfo", "frm_DevInputs.clsDevInputs", "frm_SlabSupport.clsSlabSupport",
          "frm_Geometry.clsGeometry", "frm_EAConstruction.clsEAConstruction", "frm_Cement.clsCement",
          "frm_PCCProperties.clsPCC", "frm_Maturity.clsPCC", "frm_EAEnvironment.clsEAEnvironment",
          "frm_CRCPEnv.clsEAEnvironment", "frm_PCCMix.clsCement", "frm_PCCMix.clsPCC", "frm_Steel.clsSteel",
          "clsAnalysisEACRCP.Chart", "frm_AnalysisEACRCP.SetAnalysis", "clsAnalysisEvap.Chart",
          "frm_AnalysisEvap.clsAnalysisEvap", "sCurrentStrategyKey", "bHasAnalysis"},
         {"frm_AnalysisEvap", "frm_DevInputs", "frm_Steel", "frm_AnalysisEACRCP", "frm_PCCMix", "frm_CRCPEnv",
          "frm_EAEnvironment", "frm_Maturity", "frm_PCCProperties", "frm_Cement", "frm_EAConstruction", "frm_Geometry",
          "frm_SlabSupport", "frm_StrategyInfo"}},
        {ViewKind::LongTermJPCP,
         "KV3ST3",
         {"frm_DevInputs", "frm_LTStrategyInfo", "frm_LTDistress", "frm_LTLoadTransferDesign", "frm_TLGeneral",
          "frm_TLGrowth", "frm_TLSpectra", "frm_AnalysisLTJPCP"},
         {"frm_LTStrategyInfo", "frm_LTDistress", "frm_LTLoadTransferDesign", "frm_TLGeneral", "frm_TLGrowth",
          "frm_TLSpectra", "frm_DevInputs", "frm_AnalysisLTJPCP"},
         {"frm_LTStrategyInfo.colStrategies", "frm_LTStrategyInfo.clsStrategyInfo", "frm_DevInputs.clsDevInputs",
          "frm_LTDistress.clsStrategyInfo", "frm_LTLoadTransferDesign.clsLTDesign", "frm_TLGeneral.clsTrafficLoading",
          "frm_TLGrowth.clsTrafficLoading", "frm_TLGrowth.clsStrategyInfo", "frm_TLSpectra.clsTrafficLoading",
          "clsAnalysisLTJPCP.Chart", "frm_AnalysisLTJPCP.colStrategies", "frm_AnalysisLTJPCP.clsAnalysisLTJPCP",
          "sCurrentStrategyKey", "bHasAnalysis"},
         {"frm_AnalysisLTJPCP", "frm_DevInputs", "frm_TLSpectra", "frm_TLGrowth", "frm_TLGeneral",
          "frm_LTLoadTransferDesign", "frm_LTDistress", "frm_LTStrategyInfo"}},
    };
    return cases;
}

// Takes each view through its whole life against one shared log, `steps`. stepsOf() picks the
// entries of one kind by prefix, while the loops below read the raw log to see what directly
// follows an entry.
TEST_F(StrategyViewTest, FormsAreMadeLoadedBoundAndEndedInTheirOrders) {
    for (const OrderCase& c : orderCases()) {
        SCOPED_TRACE(c.strategy);
        // Drops what the fixture or the row before logged, so that the "new " entries are this
        // view's own.
        steps.clear();
        view = createView(c.kind);
        EXPECT_EQ(stepsOf("new "), c.made);
        // Making the forms must not count as loading them: the list stays empty until LoadForms.
        EXPECT_TRUE(dynamic_cast<IViewForms&>(*view).loadedForms().empty());
        view->LoadForms();
        EXPECT_EQ(stepsOf("load "), c.loaded);
        // Each form made is also loaded: 14 in either early-age view, 8 in the long-term one.
        EXPECT_EQ(dynamic_cast<IViewForms&>(*view).loadedForms().size(), c.made.size());
        // The long-term view yields after each form it loads.
        if (c.kind == ViewKind::LongTermJPCP) {
            // The log still holds the "new " entries here, so the loop looks only at entries that
            // begin with "load ". The prefix test at position 0 also keeps "unload " from
            // matching.
            for (std::size_t i = 0; i < steps.size(); ++i)
                if (steps[i].rfind("load ", 0) == 0) {
                    // Guards the read of the next entry, and fails when a load is the last thing
                    // logged, as then no yield followed it.
                    ASSERT_LT(i + 1, steps.size());
                    EXPECT_EQ(steps[i + 1], "yield") << steps[i];
                }
        }
        // Starts a fresh log, so that the entries checked next come from binding alone.
        steps.clear();
        view->SetFormClasses(strategy(c.strategy), project, nullptr);
        EXPECT_EQ(stepsOf("bind "), c.bound);
        // Pending events run after every binding step.
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i].rfind("bind ", 0) == 0) {
                // This holds for the last step too: the log may not end on "bind bHasAnalysis"
                // without a yield after it.
                ASSERT_LT(i + 1, steps.size());
                EXPECT_EQ(steps[i + 1], "yield") << steps[i];
            }
        steps.clear();
        // The forms end only if this was the last owner of the view; another shared pointer to it
        // would leave the log empty.
        view.reset();
        EXPECT_EQ(stepsOf("unload "), c.ended);
        EXPECT_EQ(stepsOf("release "), c.ended);
        // Every form unloads before the first is released.
        ASSERT_FALSE(steps.empty());
        // With 14 forms the unloads fill entries 0 to 13, so entry 14 must be the first release;
        // in the long-term row it is entry 8. Anything logged between the unloads, a yield
        // included, would shift this and fail.
        EXPECT_EQ(steps[c.ended.size()], "release " + c.ended.front());
    }
}

// Whatever the strategy's own type, the early-age views tell their forms 3 (JPCP) or 1 (CRCP).
TEST_F(StrategyViewTest, TheEarlyAgeViewsTellTheirProjectsStrategyType) {
    // A bonded overlay of each kind.
    strategy("KV3ST2")->SetPropValue(kv3dom::iStrategyType,
                                     platform::automation::Variant(int32_t{kv3dom::EA_BCO_JPCP}));
    // Both strategies now carry an overlay type, so the 3 and the 1 expected below can't simply be
    // the strategy's own type passed on.
    strategy("KV3ST1")->SetPropValue(kv3dom::iStrategyType,
                                     platform::automation::Variant(int32_t{kv3dom::EA_BCO_CRCP}));
    make(ViewKind::EarlyAgeJPCP);
    auto& jpcp = dynamic_cast<clsEAJPCP&>(*view);
    view->SetFormClasses(strategy("KV3ST2"), project, nullptr);
    // The casts pick out the forms that are asked for their type; the others give null and are
    // passed over.
    for (IGUIForm* form : jpcp.loadedForms()) {
        if (auto* info = dynamic_cast<frm_StrategyInfo*>(form)) {
            EXPECT_EQ(info->iStrategyType(), 3);
        }
        if (auto* geometry = dynamic_cast<frm_Geometry*>(form)) {
            EXPECT_EQ(geometry->iStrategyType(), 3);
        }
    }
    // Ends the first view before the next is made; `jpcp` refers into it and must not be used
    // after this.
    view.reset();
    make(ViewKind::EarlyLifeCRCP);
    view->SetFormClasses(strategy("KV3ST1"), project, nullptr);
    for (IGUIForm* form : dynamic_cast<IViewForms&>(*view).loadedForms()) {
        if (auto* geometry = dynamic_cast<frm_Geometry*>(form)) {
            EXPECT_EQ(geometry->iStrategyType(), 1);
        }
    }
}

// An analysed early-age JPCP strategy with points on its charts and in its grids; the flag set
// False empties the result objects, the charts and the grids.
TEST_F(StrategyViewTest, ResultsFlagFalseEmptiesChartsAndGrids) {
    // Dowels and the analysed status are set before the view opens, so the view is bound to a
    // strategy already in that state.
    setDowels("KV3ST2", true);
    setStatus("KV3ST2", kv3dom::StatusAnalyzed);
    open(ViewKind::EarlyAgeJPCP, "KV3ST2");
    auto& jpcp = dynamic_cast<clsEAJPCP&>(*view);
    const auto analysis = std::dynamic_pointer_cast<kv3dom::clsAnalysisEAJPCP>(strategy("KV3ST2")->analysisEAJPCP());
    ASSERT_TRUE(analysis);
    static constexpr int32_t ids[] = {2, 3, 4, 5, 8, 12, 14};
    // Gives each of the seven ids 24 points, one per hour, with values rising from 150 to 173.
    for (int hour = 0; hour < 24; ++hour)
        for (int32_t id : ids) analysis->AddPoint(id, hour, 150.0f + static_cast<float>(hour));
    // A value other than 0, so that the 0 expected at the end shows a reset.
    jpcp.analysisForm().setXPointProgress(40);
    auto& grid = jpcp.analysisForm().grdAnalysis();
    // More than two rows and columns are needed, or the cell counts below would have nothing to
    // visit.
    ASSERT_GT(grid.Rows(), 2);
    ASSERT_GT(grid.Cols(), 2);
    // Counts the cells with text from row 1 down and from firstCol to the right. Passing 2 leaves
    // out the first two columns, among them the hours, which remain when results are emptied.
    auto filledCells = [](OVIGrid::OVIGrid& g, int32_t firstCol) {
        int filled = 0;
        for (int32_t r = 1; r < g.Rows(); ++r)
            for (int32_t c = firstCol; c < g.Cols(); ++c)
                if (!g.flex().TextMatrix(r, c).empty()) ++filled;
        return filled;
    };
    // Both references are kept across the flag change, so the counts before and after are of the
    // same chart objects.
    const auto& chart = *jpcp.analysisForm().chartAnalysis()->chart();
    const auto& dowelChart = *jpcp.dowelForm().chartAnalysis()->chart();
    // These four checks must stop the test when they fail: on charts and grids that were empty
    // from the start, the zeros expected later would prove nothing.
    ASSERT_GT(drawnPoints(chart), 0);
    // The dowel chart is drawn by this call before its points are counted.
    analysis->PlotAllDowel();
    ASSERT_GT(drawnPoints(dowelChart), 0);
    ASSERT_GT(filledCells(grid, 2), 0);
    ASSERT_GT(filledCells(jpcp.dowelForm().grdAnalysis(), 2), 0);

    // The one call under test; each expectation after it is about what this call alone has
    // emptied.
    strategyView().setBHasAnalysis(false);
    EXPECT_EQ(drawnPoints(chart), 0);
    EXPECT_EQ(drawnPoints(dowelChart), 0);
    EXPECT_EQ(filledCells(grid, 2), 0);
    EXPECT_EQ(filledCells(jpcp.dowelForm().grdAnalysis(), 2), 0);
    EXPECT_EQ(jpcp.analysisForm().xPointProgress(), 0);
    EXPECT_EQ(drawnPoints(*jpcp.evapForm().chartAnalysis()->chart()), 0);
    // Counted from column 0, so here no row below the first may hold any text at all.
    EXPECT_EQ(filledCells(jpcp.evapForm().grdAnalysis(), 0), 0);
    // The hour column stays.
    EXPECT_FALSE(grid.flex().TextMatrix(1, 0).empty());
}

// The other two views' False flag: the CRCP summary emptied, the long-term results cleared.
TEST_F(StrategyViewTest, ResultsFlagFalseClearsTheCRCPAndLongTermPages) {
    setStatus("KV3ST1", kv3dom::StatusAnalyzed);
    open(ViewKind::EarlyLifeCRCP, "KV3ST1");
    EXPECT_NO_THROW(strategyView().setBHasAnalysis(false));
    EXPECT_EQ(drawnPoints(*dynamic_cast<clsEACRCP&>(*view).analysisForm().chartAnalysis()->chart()), 0);
    view.reset();
    // The long-term chart keeps its threshold line: what a strategy without results shows.
    open(ViewKind::LongTermJPCP, "KV3ST3");
    auto& lt = dynamic_cast<clsLTJPCP&>(*view).analysisForm();
    // The baseline is taken before the strategy counts as analysed, because an empty long-term
    // chart still draws points and 0 would be the wrong target.
    const int withoutResults = drawnPoints(*lt.chartAnalysis()->chart());
    setStatus("KV3ST3", kv3dom::StatusAnalyzed);
    // Binds the strategy again now that its status has changed, with the view and its chart kept.
    bind("KV3ST3");
    const auto analysis = std::dynamic_pointer_cast<kv3dom::clsAnalysisLTJPCP>(strategy("KV3ST3")->analysisLTJPCP());
    ASSERT_TRUE(analysis);
    // Ten yearly points from 0 to 0.09, enough to lift the count above the baseline once plotted.
    for (int year = 0; year < 10; ++year) analysis->AddPoint(kv3dom::ltYDataFaulting1, year, 0.01f * year);
    analysis->PlotAll();
    ASSERT_GT(drawnPoints(*lt.chartAnalysis()->chart()), withoutResults);
    EXPECT_NO_THROW(strategyView().setBHasAnalysis(false));
    // The count must return exactly to the baseline: more would mean results left behind, fewer
    // that the threshold line went too.
    EXPECT_EQ(drawnPoints(*lt.chartAnalysis()->chart()), withoutResults);
}

}  // namespace
}  // namespace kestravo3::testing
