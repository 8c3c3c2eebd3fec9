// The comparisons view in the started program's main window: its two nodes, the pages they
// show, the analysis page chosen by the comparison's strategy type (switching between projects
// of both types; none for another type, whose analysis node shows the "no analysis" hint), the
// refresh after "CompareAnalyze" of the current analysis page only, the forms loaded on first
// use, the order in which the view lets go of its forms, and a picture of each page.
#include "app/frame/views/tests/ProjectViewFixture.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "app/frame/StrategyListRows.h"
#include "app/frame/frm_Helper.h"
#include "shared/eventlog/clsEvent.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/eventlog/colEvents.h"
#include "app/frame/views/clsGUIComparisons.h"
#include "model/core/clsProjectInfo.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/colStrategies.h"
#include "model/results/clsComparison.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ListView.h"
#include "model/core/SharedState.h"

namespace kestravo3::testing {
namespace {

using platform::automation::Variant;

constexpr int32_t kEarlyLifeCRCP = 1;
constexpr int32_t kEarlyAgeJPCP = 3;
constexpr int32_t kLongTermJPCP = 5;

// An analysis page that counts its refreshes.
template <class Page>
class CountingPage : public Page {
public:
    void FillResults() override {
        ++fills;
        Page::FillResults();
    }
    void LoadAllData() override {
        ++loads;
        Page::LoadAllData();
    }
    int fills = 0;
    int loads = 0;
};

class ComparisonsViewTest : public ViewsWindowTest {
protected:
    void SetUp() override {
        ViewsWindowTest::SetUp();
        giProjectType = 3;
        view = std::make_shared<clsGUIComparisons>();
        gComparisonsView = view;
    }
    void TearDown() override {
        view.reset();
        ViewsWindowTest::TearDown();
    }
    // A new comparison of the strategy type in the project, made current in the window.
    std::shared_ptr<kv3dom::clsComparison> comparisonOf(const std::shared_ptr<kv3dom::Project>& in, int32_t type) {
        auto c = in->colComparisons()->Item(Variant(in->CreateNewComparison(type)));
        EXPECT_NE(c, nullptr);
        EXPECT_EQ(c->GetPropValue(kv3dom::compStrategyType).toLong(), type);
        return c;
    }
    // The comparison bound as the window binds the current one, then the comparisons area shown
    // with its tree.
    void bindAndShow(const std::shared_ptr<kv3dom::Project>& in, const std::shared_ptr<kv3dom::clsComparison>& c) {
        window->mo_Comparison = c;
        giStrategyType = static_cast<int32_t>(c->GetPropValue(kv3dom::compStrategyType).toLong());
        view->SetFormClasses(nullptr, in, c);
        giCurrentView = 3;
        gCurrentView = view;
        view->InitTreeView(window->tvContents());
        view->ShowCurrentNode();
    }

    std::shared_ptr<clsGUIComparisons> view;
};

TEST_F(ComparisonsViewTest, TwoArrowNodesShowTheInformationAndTheAnalysisPage) {
    const auto c = comparisonOf(project, kEarlyAgeJPCP);
    EXPECT_TRUE(view->loadedForms().empty());
    bindAndShow(project, c);
    EXPECT_EQ(topLevelKeys(), (std::vector<std::string>{"info", "analysis"}));
    QTreeWidget* tree = window->tvContents();
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Information");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Analysis");
    EXPECT_FALSE(tree->topLevelItem(0)->icon(0).isNull());
    // A first show is the information page.
    EXPECT_EQ(shownForm(), "frm_Comparison");
    EXPECT_EQ(selectedKey(), "info");
    EXPECT_EQ(view->sCurrentNode(), "info");
    EXPECT_EQ(window->locationCaption(), " Strategy Comparison - Comparison Information");
    clickNode("analysis");
    EXPECT_EQ(shownForm(), "frm_CompAnalysisEAJPCP");
    EXPECT_EQ(window->locationCaption(), " Strategy Comparison - Comparison Analysis");
    // Unknown keys show nothing but are remembered; shown again, they select nothing new.
    view->NodeSelect("Analysis");
    EXPECT_EQ(shownForm(), "frm_CompAnalysisEAJPCP");
    EXPECT_EQ(view->sCurrentNode(), "Analysis");
    // The node is kept when the area is shown again.
    // (the window makes its first listed comparison current and binds it).
    view->NodeSelect("analysis");
    window->SetView(3);
    EXPECT_EQ(selectedKey(), "analysis");
    EXPECT_EQ(shownForm(), view->currentAnalysisForm() ? view->currentAnalysisForm()->formTypeName() : "frm_Helper");
    EXPECT_TRUE(view->GetPropValue("sCurrentNode").isEmpty());
}

TEST_F(ComparisonsViewTest, BindingGivesTheInformationPageTheStrategiesAndTheComparisonAndTheTypesPageItsOwn) {
    const auto c = comparisonOf(project, kEarlyAgeJPCP);
    bindAndShow(project, c);
    EXPECT_EQ(view->comparisonForm().colStrategies(), project->colStrategies());
    EXPECT_EQ(view->comparisonForm().clsComparison(), c);
    ASSERT_EQ(view->currentAnalysisForm(), &view->analysisEAJPCPForm());
    EXPECT_EQ(view->analysisEAJPCPForm().colStrategies(), project->colStrategies());
    EXPECT_EQ(view->analysisEAJPCPForm().clsComparison(), c);
    EXPECT_FALSE(view->analysisEACRCPForm().isLoaded());
    EXPECT_EQ(view->loadedForms(), (std::vector<IGUIForm*>{&view->comparisonForm(), &view->analysisEAJPCPForm()}));
}

TEST_F(ComparisonsViewTest, AnEarlyAgeJPCPComparisonAfterAnEarlyLifeCRCPOneSwitchesTheAnalysisPage) {
    // A CRCP project opened first, then a JPCP project.
    giProjectType = 1;
    const auto crcp = comparisonOf(project, kEarlyLifeCRCP);
    bindAndShow(project, crcp);
    clickNode("analysis");
    EXPECT_EQ(shownForm(), "frm_CompAnalysisEACRCP");
    EXPECT_EQ(view->analysisEACRCPForm().clsComparison(), crcp);

    auto jpcpProject = openTemplateProject();
    giProjectType = 3;
    window->mo_Project = jpcpProject;
    window->mo_Strategies = jpcpProject->colStrategies();
    window->mo_Comparisons = jpcpProject->colComparisons();
    const auto jpcp = comparisonOf(jpcpProject, kEarlyAgeJPCP);
    bindAndShow(jpcpProject, jpcp);
    // The remembered node shows the new type's page.
    EXPECT_EQ(selectedKey(), "analysis");
    EXPECT_EQ(shownForm(), "frm_CompAnalysisEAJPCP");
    EXPECT_EQ(view->currentAnalysisForm(), &view->analysisEAJPCPForm());
    EXPECT_EQ(view->analysisEAJPCPForm().clsComparison(), jpcp);
    EXPECT_EQ(view->analysisEAJPCPForm().colStrategies(), jpcpProject->colStrategies());
    EXPECT_EQ(view->comparisonForm().colStrategies(), jpcpProject->colStrategies());
    // The CRCP page keeps what it had.
    EXPECT_EQ(view->analysisEACRCPForm().clsComparison(), crcp);
    window->mo_Comparison.reset();
    view->SetFormClasses(nullptr, nullptr, nullptr);
}

TEST_F(ComparisonsViewTest, AComparisonOfAnotherTypeHasNoAnalysisPageAndItsNodeShowsTheNoAnalysisHint) {
    const auto jpcp = comparisonOf(project, kEarlyAgeJPCP);
    bindAndShow(project, jpcp);
    // The template holds no long-term comparison: an early-age one made long-term.
    const auto longTerm = comparisonOf(project, kEarlyAgeJPCP);
    longTerm->SetPropValue(kv3dom::compStrategyType, Variant(kLongTermJPCP));
    bindAndShow(project, longTerm);
    EXPECT_EQ(view->currentAnalysisForm(), nullptr);
    EXPECT_EQ(view->comparisonForm().clsComparison(), longTerm);
    // The early-age page was not handed the long-term comparison.
    EXPECT_EQ(view->analysisEAJPCPForm().clsComparison(), jpcp);
    clickNode("analysis");
    EXPECT_EQ(shownForm(), "frm_Helper");
    EXPECT_EQ(gHelperForm->iContents(), 6);
    // "CompareAnalyze" then refreshes the differences only, and fails nothing.
    view->ButtonPress("CompareAnalyze");
    clickNode("info");
    EXPECT_EQ(shownForm(), "frm_Comparison");
    // Before any comparison is bound the analysis node shows the hint too.
    auto fresh = std::make_shared<clsGUIComparisons>();
    fresh->NodeSelect("analysis");
    EXPECT_EQ(shownForm(), "frm_Helper");
    EXPECT_EQ(gHelperForm->iContents(), 6);
}

TEST_F(ComparisonsViewTest, CompareAnalyzeRefreshesTheDifferencesAndTheCurrentAnalysisPageOnly) {
    auto* eajpcp = new CountingPage<frm_CompAnalysisEAJPCP>;
    auto* eacrcp = new CountingPage<frm_CompAnalysisEACRCP>;
    view = std::make_shared<clsGUIComparisons>(
        clsGUIComparisons::Forms{std::make_unique<frm_Comparison>(), std::unique_ptr<frm_CompAnalysisEAJPCP>(eajpcp),
                                 std::unique_ptr<frm_CompAnalysisEACRCP>(eacrcp)});
    gComparisonsView = view;
    const auto crcp = comparisonOf(project, kEarlyLifeCRCP);
    bindAndShow(project, crcp);
    const auto jpcp = comparisonOf(project, kEarlyAgeJPCP);
    bindAndShow(project, jpcp);
    const int crcpFills = eacrcp->fills, crcpLoads = eacrcp->loads;
    const int jpcpFills = eajpcp->fills, jpcpLoads = eajpcp->loads;

    kv3dom::tKV3Comparison row;
    row.sSection = "Geometry";
    row.sPropString = "Slab Thickness";
    row.sUnits = "in";
    jpcp->rows() = {row};
    EXPECT_EQ(view->comparisonForm().lvComparisons().count(), 0);
    view->ButtonPress("CompareAnalyze");
    ASSERT_EQ(view->comparisonForm().lvComparisons().count(), 1);
    EXPECT_EQ(view->comparisonForm().lvComparisons().text(0), "Geometry");
    EXPECT_EQ(eajpcp->fills, jpcpFills + 1);
    EXPECT_EQ(eajpcp->loads, jpcpLoads + 1);
    EXPECT_EQ(eacrcp->fills, crcpFills);
    EXPECT_EQ(eacrcp->loads, crcpLoads);
    // Other keys refresh nothing.
    for (const char* key : {"compareanalyze", "CompareAdd", "Cancel"}) view->ButtonPress(key);
    EXPECT_EQ(eajpcp->fills, jpcpFills + 1);
    // The window's command reaches the view after the comparison of two strategies succeeded.
    kv3dom::sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);
    const std::string copy = project->DuplicateStrategy("KV3ST2");
    jpcp->AddStrategy("KV3ST2");
    jpcp->AddStrategy(copy);
    jpcp->SetPropValue(kv3dom::compBaseStrategyKey, Variant("KV3ST2"));
    boxes.clear();
    window->MenuActionNavBar("CompareAnalyze");
    EXPECT_TRUE(boxes.empty()) << boxes.front().prompt;
    EXPECT_EQ(eajpcp->fills, jpcpFills + 2);
    EXPECT_EQ(eacrcp->fills, crcpFills);
}

TEST_F(ComparisonsViewTest, TheViewReleasesItsFormsInOrderWithoutUnloadingThem) {
    std::vector<std::string> log;
    auto watch = [&log](QObject* form, const std::string& name) {
        QObject::connect(form, &QObject::destroyed, [&log, name] { log.push_back("release " + name); });
    };
    auto information = std::make_unique<frm_Comparison>();
    auto eajpcp = std::make_unique<frm_CompAnalysisEAJPCP>();
    auto eacrcp = std::make_unique<frm_CompAnalysisEACRCP>();
    watch(information.get(), "info");
    watch(eajpcp.get(), "eajpcp");
    watch(eacrcp.get(), "eacrcp");
    view = std::make_shared<clsGUIComparisons>(
        clsGUIComparisons::Forms{std::move(information), std::move(eajpcp), std::move(eacrcp)});
    gComparisonsView = view;
    const auto c = comparisonOf(project, kEarlyAgeJPCP);
    bindAndShow(project, c);
    clickNode("analysis");
    const auto bound = view->analysisEAJPCPForm().clsComparison();
    gComparisonsView.reset();
    gCurrentView.reset();
    view.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"release info", "release eajpcp", "release eacrcp"}));
    EXPECT_EQ(gCurrentForm, nullptr);
    EXPECT_EQ(bound, c);
}

TEST_F(ComparisonsViewTest, APageLoadedBeforeTheFontGrowsKeepsItsGridRightOfItsControls) {
    const auto c = comparisonOf(project, kEarlyAgeJPCP);
    bindAndShow(project, c);
    clickNode("analysis");
    frm_CompAnalysisEAJPCP& page = view->analysisEAJPCPForm();
    auto rightOfControls = [&page] {
        int right = 0;
        for (const char* name : {"cboComparisonType", "Frame1", "Frame5"})
            if (QWidget* w = page.controlWidget(name)) right = std::max(right, w->geometry().right());
        return right;
    };
    ASSERT_GT(rightOfControls(), 0);
    EXPECT_GT(page.grdAnalysis().widget()->x(), rightOfControls());
    platform::forms::testing::ApplicationFontPoints font(14);
    QCoreApplication::processEvents();
    ASSERT_GT(page.fontScale(), 1.2);
    EXPECT_GT(page.grdAnalysis().widget()->x(), rightOfControls());
}

// The two pages of a comparison in the window, at the platform's default font and at 14 pt.
class ComparisonsViewPicturesTest : public ComparisonsViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(ComparisonsViewPicturesTest, BothComparisonPagesInTheWindow) {
    platform::forms::testing::ApplicationFontPoints font(GetParam());
    giStrategyType = kEarlyAgeJPCP;
    const auto c = comparisonOf(project, kEarlyAgeJPCP);
    c->SetPropValue(kv3dom::compTitle, Variant("Thick or Thin"));
    window->CreateComparison(c);
    window->SetView(3);
    pictureEachNode({"info", "analysis"}, "comparisons", GetParam() ? "-14pt" : "-default");
}

INSTANTIATE_TEST_SUITE_P(Fonts, ComparisonsViewPicturesTest, ::testing::Values(0, 14));

// Compare from the navigation bar: the list shows the comparison's new status; saved and opened
// again, the comparison shows its table of input differences and the analysis type chosen.
TEST_F(ComparisonsViewTest, CompareShowsTheStatusAndAReopenedComparisonItsInputsAndItsType) {
    kv3dom::sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);
    giStrategyType = kEarlyAgeJPCP;
    const std::string copy = project->DuplicateStrategy("KV3ST2");
    // The copy's slab is thicker: one input differs.
    const auto geometry = project->colStrategies()->Item(Variant(copy))->geometry();
    geometry->SetPropValue(1, Variant(geometry->GetPropValue(1).toDouble() + 1.0));
    const auto jpcp = comparisonOf(project, kEarlyAgeJPCP);
    jpcp->AddStrategy("KV3ST2");
    jpcp->AddStrategy(copy);
    jpcp->SetPropValue(kv3dom::compBaseStrategyKey, Variant("KV3ST2"));
    window->show();
    window->mo_Strategy = project->colStrategies()->Item(Variant("KV3ST2"));  // as the strategies view left it
    window->CreateComparison(jpcp);
    window->SetView(3);
    QTreeWidgetItem* row = itemWithKey(*window->lvStrategies(), jpcp->sKey());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1).toStdString(), "New");
    QTreeWidget& list = *window->lvStrategies();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(row).center());
    window->EnableComparisonTools(true, true, false);  // as the information page does once a base is chosen

    QAction* compare = window->navButton("CompareAnalyze");
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(window->mo_Comparison, jpcp);
    ASSERT_TRUE(frm_MDI::isCommandEnabled(*compare)) << compare->isVisible();
    QWidget* button = nullptr;
    for (QObject* o : compare->associatedObjects())
        if (auto* w = qobject_cast<QToolButton*>(o)) button = w;
    ASSERT_NE(button, nullptr);
    boxes.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(boxes.empty()) << boxes.front().prompt;
    EXPECT_EQ(jpcp->GetPropValue(kv3dom::compStatus).toLong(), kv3dom::StatusAnalyzed);
    EXPECT_EQ(row->text(1).toStdString(), "Analyzed");
    const int differences = view->comparisonForm().lvComparisons().count();
    ASSERT_GT(differences, 0);

    // Another analysis type, chosen with the keyboard.
    auto* type = view->analysisEAJPCPForm().control<platform::forms::ComboBox>("cboComparisonType");
    ASSERT_NE(type, nullptr);
    ASSERT_GT(type->count(), 1);
    view->analysisEAJPCPForm().show();
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Down);
    ASSERT_EQ(type->listIndex(), 1);
    const int32_t chosen = type->itemDataAt(1);

    const std::string file = (dir / "Compared.kv3").string();
    // The event log says why a save or an open failed.
    const auto logged = [] {
        std::string text;
        const auto events = gEventLog ? gEventLog->colEvents() : nullptr;
        for (int32_t i = 1; events && i <= events->Count(); ++i) text += events->Item(i)->sDescription() + "\n";
        return text;
    };
    ASSERT_TRUE(project->SaveFile(file)) << logged();
    auto reopened = gApplication->Projects()->Add();
    ASSERT_TRUE(reopened->OpenFile(file)) << logged();
    std::shared_ptr<kv3dom::clsComparison> again;
    for (int32_t i = 1; i <= reopened->colComparisons()->Count(); ++i) {
        const auto c = reopened->colComparisons()->Item(Variant(i));
        if (c->GetPropValue(kv3dom::compTitle).toString() == jpcp->GetPropValue(kv3dom::compTitle).toString()) again = c;
    }
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->iNumItems(), 0);  // the differences are not stored
    window->mo_Strategies = reopened->colStrategies();
    bindAndShow(reopened, again);
    EXPECT_EQ(view->comparisonForm().lvComparisons().count(), differences);
    EXPECT_EQ(type->itemDataAt(type->listIndex()), chosen);
    window->mo_Strategies = project->colStrategies();
}

}  // namespace
}  // namespace kestravo3::testing
