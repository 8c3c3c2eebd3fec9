// The road a new user takes, in the real main window with its views, the real marshaller and
// engine: start, a new early-age JPCP project, the strategies view, a run (its progress page
// shown and advancing, then hidden, "Analysis Complete"), Save As, quit; a start with the saved
// file (the strategies view, the strategy current, its analysis nodes bold, its results there);
// Validate, another view and back: the results are kept.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <chrono>
#include <cmath>
#include <set>

#include "app/frame/frm_NewProject.h"
#include "app/frame/frm_PopUp.h"
#include "app/frame/views/tests/WalkThroughFixture.h"
#include "model/core/Project.h"
#include "model/core/PropertyTableObject.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/results/clsAnalysisEAJPCP.h"

namespace kestravo3::testing {
namespace {

using platform::automation::Variant;

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The numbers of a percentage text ("37 %").
double percent(const std::string& text) { return std::atof(text.c_str()); }

// The early-age results a user sees in the charts: strength and critical stress, hour by hour.
struct EarlyAgeResults {
    std::vector<double> strength, stress;
};

EarlyAgeResults resultsOf(const kv3dom::clsStrategy& strategy) {
    EarlyAgeResults r;
    const auto analysis = std::dynamic_pointer_cast<kv3dom::PropertyTableObject>(strategy.analysisEAJPCP());
    if (!analysis) return r;
    auto series = [&](int32_t id, std::vector<double>& out) {
        const int32_t n = analysis->GetArrayUDT(id).iNumElements;
        for (int32_t i = 0; i < n; ++i) out.push_back(analysis->GetPropValue(id, i).toDouble());
    };
    series(kv3dom::eajpcpYDataPCCStrength, r.strength);
    series(kv3dom::eajpcpYDataCriticalStress, r.stress);
    return r;
}

void expectSameResults(const EarlyAgeResults& expected, const EarlyAgeResults& actual, const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(expected.strength.size(), actual.strength.size());
    ASSERT_EQ(expected.stress.size(), actual.stress.size());
    for (std::size_t i = 0; i < expected.strength.size(); ++i) {
        EXPECT_NEAR(expected.strength[i], actual.strength[i], 1e-6 * std::max(1.0, std::fabs(expected.strength[i])))
            << "strength " << i;
        EXPECT_NEAR(expected.stress[i], actual.stress[i], 1e-6 * std::max(1.0, std::fabs(expected.stress[i])))
            << "stress " << i;
    }
}

// The keys of the contents tree's nodes, and those among them drawn bold.
void collectNodes(QTreeWidgetItem* item, std::set<std::string>& keys, std::set<std::string>& bold) {
    const std::string key = item->data(0, Qt::UserRole).toString().toStdString();
    keys.insert(key);
    if (item->font(0).bold()) bold.insert(key);
    for (int i = 0; i < item->childCount(); ++i) collectNodes(item->child(i), keys, bold);
}

class Kv3WalkThroughTest : public Kv3RealProgramTest {
protected:
    void SetUp() override {
        Kv3RealProgramTest::SetUp();
        file = (dir / "Documents" / "Walk.kv3").string();
        std::filesystem::create_directories(dir / "Documents");
    }

    std::string statusBarText() const { return gMDI->statusPanel()->text().toStdString(); }
    std::string rowStatus(const std::string& key) const {
        const QTreeWidget* list = gMDI->lvStrategies();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toString().toStdString() == key)
                return list->topLevelItem(i)->text(1).toStdString();
        return "(no row)";
    }
    void expectAnalysisNodesBold(const std::string& when) {
        SCOPED_TRACE(when);
        std::set<std::string> keys, bold;
        QTreeWidget* tree = gMDI->tvContents();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) collectNodes(tree->topLevelItem(i), keys, bold);
        ASSERT_TRUE(keys.count("eajanalysis")) << "no early-age analysis node";
        for (const char* node : {"eajanalysis", "analysisevap", "dowelanalysis"})
            if (keys.count(node)) {
                EXPECT_TRUE(bold.count(node)) << node << " not bold";
            }
    }

    // The strategies view with the strategy current, listed as analysed, its results and its
    // analysis nodes bold.
    void expectAnalysedAndCurrent(const std::string& key, const EarlyAgeResults& analysed, const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(giCurrentView, 2);
        ASSERT_NE(gMDI->mo_Strategy, nullptr);
        EXPECT_EQ(gMDI->mo_Strategy->sKey(), key);
        EXPECT_EQ(rowStatus(key), "Analyzed");
        expectSameResults(analysed, resultsOf(*gMDI->mo_Strategy), when);
        expectAnalysisNodesBold(when);
    }

    std::string file;
};

TEST_F(Kv3WalkThroughTest, ANewEarlyAgeProjectRunsSavesAndReopensWithItsResults) {
    // Start: the new-project dialog at once; early-age JPCP is its first choice.
    ASSERT_TRUE(answerModal<frm_NewProject>([&] { startProgram({}); }, [](frm_NewProject& d) { d.cmdOK()->click(); }));
    ASSERT_NE(gMDI, nullptr);
    ASSERT_NE(gMDI->mo_Project, nullptr);
    EXPECT_EQ(giProjectType, 3);
    ASSERT_EQ(gMDI->mo_Strategies->Count(), 1);
    const std::string key = gMDI->mo_Strategies->Item(Variant(int32_t{1}))->sKey();

    // The strategies view (View, Current View, Strategies).
    gMDI->menuItem("mnuViewStrategies")->trigger();
    ASSERT_EQ(giCurrentView, 2);
    ASSERT_NE(gMDI->mo_Strategy, nullptr);
    EXPECT_EQ(gMDI->mo_Strategy->sKey(), key);
    EXPECT_EQ(rowStatus(key), "New");
    ASSERT_NE(gCurrentView, nullptr) << "no early-age JPCP view";

    // Run (F5). The progress page shows and advances during the run; then it hides.
    browser->addresses.clear();
    browser->texts.clear();
    const auto started = std::chrono::steady_clock::now();
    gMDI->menuItem("mnuStrategyRun")->trigger();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("run_seconds", std::to_string(seconds));
    ASSERT_FALSE(browser->addresses.empty());
    EXPECT_TRUE(endsWith(browser->addresses.back(), "107")) << browser->addresses.back();
    std::vector<double> progress;
    for (const auto& [page, text] : browser->texts["progresstext"])
        if (endsWith(page, "107")) progress.push_back(percent(text));
    ASSERT_GE(progress.size(), 3u) << "the progress page did not advance";
    EXPECT_GT(progress.back(), progress.front());
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]) << "step " << i;
    EXPECT_FALSE(gPopUpForm->isVisible());
    EXPECT_FALSE(gPopUpForm->bBusy());
    EXPECT_EQ(statusBarText(), "Analysis Complete");
    EXPECT_EQ(gMDI->mo_Strategy->GetPropValue(kv3dom::iStatus).toLong(), kv3dom::StatusAnalyzed);
    EXPECT_EQ(rowStatus(key), "Analyzed");
    const EarlyAgeResults analysed = resultsOf(*gMDI->mo_Strategy);
    ASSERT_EQ(analysed.strength.size(), 73u);
    ASSERT_EQ(analysed.stress.size(), 73u);
    EXPECT_GT(analysed.strength.back(), analysed.strength.front());
    expectAnalysisNodesBold("after the run");

    // Save As (F12): the file dialog takes the name.
    ASSERT_TRUE(answerModal<QFileDialog>([&] { gMDI->menuItem("mnuFileSaveAs")->trigger(); },
                                         [&](QFileDialog& d) {
                                             d.selectFile(QString::fromStdString(file));
                                             QMetaObject::invokeMethod(&d, "accept");
                                         }));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(gMDI->mo_Project->bChanged());

    // Quit (File, Exit): nothing asked, the program ends.
    boxes.clear();
    gMDI->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxes.empty()) << boxes.front().prompt;
    ASSERT_EQ(gMDI, nullptr);

    // Start with the file: the view it was saved in, the strategy current, its results there.
    ASSERT_NE(startProgram("\"" + file + "\""), nullptr);
    ASSERT_NE(gMDI->mo_Project, nullptr);
    expectAnalysedAndCurrent(key, analysed, "reopened");

    // Validated, left and selected again: it keeps its results.
    gMDI->menuItem("mnuStrategyValidate")->trigger();
    EXPECT_EQ(gMDI->mo_Strategy->GetPropValue(kv3dom::iStatus).toLong(), kv3dom::StatusAnalyzed);
    gMDI->menuItem("mnuViewProjectInfo")->trigger();
    EXPECT_EQ(giCurrentView, 1);
    gMDI->menuItem("mnuViewStrategies")->trigger();
    expectAnalysedAndCurrent(key, analysed, "validated, left and selected again");
}

}  // namespace
}  // namespace kestravo3::testing
