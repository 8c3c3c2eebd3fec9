#pragma once
// The program as a user starts it, inside the test: the real main window and its views, the
// document model's libraries, the registered marshaller and engine; a pop-up browser that loads
// every page at once and keeps what is written into it; the answers a new user gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/frm_NewProject.h"
#include "app/frame/views/tests/CompletingBrowser.h"
#include "app/frame/tests/StartupFixture.h"
#include "platform/forms/tests/QtTestApp.h"
#include "app/frame/views/ViewFactory.h"
#include "model/core/Project.h"
#include "model/core/SharedState.h"
#include "platform/system/YieldHook.h"

namespace kestravo3::testing {

class Kv3RealProgramTest : public Kv3StartupTest {
protected:
    void SetUp() override {
        Kv3StartupTest::SetUp();
        storeOption("Options", "EnvDataPath", envDataFolder());
        // The libraries the model binds beside the program (the program's build links them there).
        kv3dom::SharedState& state = kv3dom::sharedState();
        state.unitLibrary.setPath(ORF_UNITCV_PATH);
        state.stationPickLibrary.setPath(ORF_WSP_PATH);
        state.traffic.library.setPath(AXLECONV_PATH);
        folder = programFolder();
        RegisterViews();
        setPopUpBrowserFactory([this](QWidget* parent) {
            auto b = std::make_unique<CompletingBrowser>(parent);
            browser = b.get();
            return b;
        });
        // The program's own yield: the run's pages and the pop-up are painted between steps.
        savedYield = platform::system::setYieldHook([] {
            QCoreApplication::processEvents();
            return 0;
        });
        // What a new user answers: not now to saving before the run, yes to going on, OK.
        ovutillib::setMessageBoxHook([this](const std::string& p, int32_t f, const std::string& t) {
            boxes.push_back({p, f, t});
            switch (f & 7) {
            case 3: return 7;  // Yes/No/Cancel: No
            case 4: return 6;  // Yes/No: Yes
            default: return 1;
            }
        });
    }
    void TearDown() override {
        if (gMDI) gMDI->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Kv3StartupTest::TearDown();
        setViewFactory({});
        mod_Main::setViewCreation({});
        platform::system::setYieldHook(savedYield);
    }

    // Runs `act` on the first modal dialog of type T that shows while `open` runs, and again
    // every 200 ms while that dialog stays open (a file dialog still reading its folder under
    // load does not take the file it was given).
    template <class T>
    static bool answerModal(const std::function<void()>& open, const std::function<void(T&)>& act) {
        bool answered = false;
        int waited = 0;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || (answered && ++waited < 10)) return;
            answered = true;
            waited = 0;
            act(*dialog);
        });
        poll.start();
        open();
        poll.stop();
        return answered;
    }

    // The program started as by its icon (a new project at once) or with a file.
    frm_MDI* startProgram(const std::string& commandLine) {
        StartupSettings settings;
        settings.programFolder = folder;
        settings.programName = "kestravo3";
        settings.commandLine = commandLine;
        mod_Main::Main(settings);
        return gMDI.get();
    }

    // The new-project dialog's choices (its option indexes).
    static constexpr int kEarlyAgeJPCP = 4, kLongTermJPCP = 0, kEarlyLifeCRCP = 1;
    // File, New with a project type chosen in the dialog, as a user does.
    void newProject(int option) {
        ASSERT_TRUE(answerModal<frm_NewProject>([] { gMDI->MenuAction("NewProject"); },
                                                [option](frm_NewProject& d) {
                                                    d.optStrategy(option)->click();
                                                    d.cmdOK()->click();
                                                }));
        ASSERT_NE(gMDI->mo_Project, nullptr);
    }
    void showView(const char* menuItem) {
        gMDI->menuItem(menuItem)->trigger();
        QCoreApplication::processEvents();
    }
    // The strategies view of the long-term strategy: "LT JPCP" chosen in the strategy type box.
    void showLongTermStrategies() {
        showView("mnuViewStrategies");
        gMDI->cboStrategy()->setCurrentIndex(1);
        emit gMDI->cboStrategy()->activated(1);
        QCoreApplication::processEvents();
    }
    // Every node of the contents tree, from the top, depth first.
    static std::vector<QTreeWidgetItem*> contentsNodes() {
        std::vector<QTreeWidgetItem*> items;
        std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* item) {
            items.push_back(item);
            for (int i = 0; i < item->childCount(); ++i) collect(item->child(i));
        };
        QTreeWidget* tree = gMDI->tvContents();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) collect(tree->topLevelItem(i));
        return items;
    }

    // The contents node with the key clicked with the mouse, scrolled into sight first.
    static void clickNode(const std::string& key) {
        QTreeWidget* tree = gMDI->tvContents();
        QTreeWidgetItem* found = nullptr;
        for (QTreeWidgetItem* item : contentsNodes())
            if (!found && item->data(0, Qt::UserRole).toString().toStdString() == key) found = item;
        ASSERT_NE(found, nullptr) << key;
        tree->scrollToItem(found);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found).center());
        QCoreApplication::processEvents();
    }
    // Each node of the contents tree clicked, from the top, and then visited with its key; the
    // number of nodes.
    static int clickEveryNode(const std::function<void(const std::string& key)>& visit) {
        int n = 0;
        for (QTreeWidgetItem* item : contentsNodes()) {
            gMDI->tvContents()->setCurrentItem(item);
            gMDI->tvContents_NodeClick(item);
            QCoreApplication::processEvents();
            ++n;
            visit(item->data(0, Qt::UserRole).toString().toStdString());
        }
        return n;
    }

    CompletingBrowser* browser = nullptr;
    platform::system::YieldHook savedYield;
    std::string folder;
};

// The walks through the program's areas, at a desktop font (points; 0: the platform's font as it
// comes) set before the program starts, in a 1024 × 740 main window: each area's contents nodes
// clicked from the top and each page handed to visitPage with its area, its number in the area
// (from 1) and its node's key; each walk checks how many nodes its areas have.
class Kv3AreaWalkTest : public Kv3RealProgramTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        font = std::make_unique<platform::forms::testing::ApplicationFontPoints>(GetParam());
        Kv3RealProgramTest::SetUp();
        storeOption("Options", "CreateNewProject", "False");
        ASSERT_NE(startProgram({}), nullptr);
        gMDI->resize(1024, 740);
        gMDI->show();
    }
    void TearDown() override {
        Kv3RealProgramTest::TearDown();
        font.reset();
    }
    virtual void visitPage(const std::string& area, int n, const std::string& key) = 0;

    void walkArea(const std::string& area, int nodes) {
        int n = 0;
        EXPECT_EQ(clickEveryNode([&](const std::string& key) { visitPage(area, ++n, key); }), nodes) << area;
    }
    // A comparison added in the comparisons view and compared, then its pages.
    void walkNewComparison(const std::string& area, int nodes) {
        showView("mnuViewComparisons");
        gMDI->MenuActionNavBar("CompareAdd");
        gMDI->MenuActionNavBar("CompareAnalyze");
        walkArea(area, nodes);
    }
    // A new early-age JPCP project's pages, its strategy after a run and a comparison of it.
    void walkEarlyAgeJPCPAfterARun() {
        newProject(kEarlyAgeJPCP);
        walkArea("project-jpcp", 3);
        showView("mnuViewStrategies");
        gMDI->menuItem("mnuStrategyRun")->trigger();
        walkArea("eajpcp", 14);
        walkNewComparison("comparisons-jpcp", 2);
    }
    // The early-life CRCP project of the tests' fixture (File, Open), saved after a run of its
    // strategy and a comparison: the project's pages, the strategy's and the comparison's, all
    // with results (a run in the test takes minutes in the checked build).
    void walkEarlyLifeCRCPWithResults() {
        openFixture("crcp-analysed.kv3");
        showView("mnuViewProjectInfo");
        walkArea("project-crcp", 2);
        showView("mnuViewStrategies");
        walkArea("eacrcp", 15);
        showView("mnuViewComparisons");
        walkArea("comparisons-crcp", 2);
    }
    // A new long-term project's strategy (its run needs analysed early-age strategies first).
    void walkLongTerm() {
        newProject(kLongTermJPCP);
        showLongTermStrategies();
        walkArea("ltjpcp", 10);
    }
    // The long-term project of the tests' fixture, saved after runs of its two early-age
    // strategies, of its long-term strategy over them and of a comparison of the two: the
    // long-term strategy's pages with its results and the comparison's.
    void walkLongTermWithResults() {
        openFixture("longterm-analysed.kv3");
        showLongTermStrategies();
        walkArea("ltjpcp-results", 10);
        // The comparison compares the early-age strategies: their type chosen again first.
        showView("mnuViewStrategies");
        gMDI->cboStrategy()->setCurrentIndex(0);
        emit gMDI->cboStrategy()->activated(0);
        showView("mnuViewComparisons");
        walkArea("comparisons-lt", 2);
    }
    // A project of the tests' fixtures, opened as File, Open opens the file it is given (the
    // walks look at the opened project's pages; under load Qt's file dialog at times left the
    // given file untaken for good, which hung the walk; the file dialog has tests of its own).
    void openFixture(const std::string& name) {
        const std::string file = std::string(KV3_VIEWS_FIXTURES) + "/" + name;
        gMDI->OpenProjectFiles(file, 1, {file});
        ASSERT_NE(gMDI->mo_Project, nullptr);
        ASSERT_EQ(gMDI->mo_Project->sFile(), file);
    }

    std::unique_ptr<platform::forms::testing::ApplicationFontPoints> font;
};

}  // namespace kestravo3::testing
