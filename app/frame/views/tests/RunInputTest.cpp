// Runs of the real program driven as a user drives them, by the pointer and the keys, with the
// pop-up's pages in the real browser engine: a unit drop-down opened and closed before F5, and
// the progress page's Stop during early-age JPCP, CRCP and long-term runs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/frm_NewProject.h"
#include "app/frame/frm_PopUp.h"
#include "app/frame/views/tests/WalkThroughFixture.h"
#include "app/views/design/ChildForm.h"
#include "model/core/Project.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colStrategies.h"
#include "platform/browser/BrowserPane.h"
#include "platform/browser/tests/BrowserTestApp.h"
#include "platform/system/YieldHook.h"
#include "shared/eventlog/clsEvent.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/eventlog/colEvents.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3::testing {
namespace {

using platform::automation::Variant;
using platform::browser::BrowserPane;

class Kv3RunInputTest : public platform::browser::testing::WithBrowserApplication, public Kv3RealProgramTest {
protected:
    void SetUp() override {
        Kv3RealProgramTest::SetUp();
        setPopUpBrowserFactory({});  // the real browser engine in the pop-up
    }

    // Starts the program; the new-project dialog answered by the key of the type, then Enter.
    void startWith(int key) {
        ASSERT_TRUE(answerModal<frm_NewProject>([&] { startProgram({}); },
                                                [key](frm_NewProject& d) {
                                                    QTest::keyClick(&d, static_cast<Qt::Key>(key));
                                                    QTest::keyClick(d.cmdOK(), Qt::Key_Space);
                                                }));
        ASSERT_NE(gMDI, nullptr);
        ASSERT_NE(gMDI->mo_Project, nullptr);
        gMDI->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(gMDI.get()));
    }

    BrowserPane& pane() { return *dynamic_cast<BrowserPane*>(gPopUpForm->wbReport().widget()); }

    // Presses F5; while the run goes on, clicks Stop on the progress page once the page shows
    // `atLeast` percent. The run's own time after the click comes back in stopSeconds.
    //
    // Once the run has begun, it waits for the test at its yields (the message pump the engine
    // calls between its steps): for its progress page to load, for the page's answer to each
    // question, and after the click for the Stop to reach the project. So the click comes
    // during the run however short the run is in the build at hand, and however busy the machine.
    struct StopRun {
        bool clicked = false;
        double percentAtClick = -1;
        double stopSeconds = -1;
        QString statusAfterClick;
    };
    StopRun runAndStop(double atLeast) {
        StopRun r;
        QElapsedTimer sinceClick;
        // Lets events run until `done`, for at most a minute (far more than any step needs).
        const auto pumpUntil = [](const std::function<bool()>& done) {
            QElapsedTimer t;
            t.start();
            while (!done() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        };
        const auto askAndClick = [&] {
            if (!gPopUpForm->isVisible()) return;
            pumpUntil([&] { return !pane().busy(); });
            // The button's place and the progress so far, as the page shows them.
            bool answered = false;
            QStringList parts;
            pane().view()->page()->runJavaScript(
                QStringLiteral("(function(){var b=document.getElementById('cmdStop');"
                               "var p=document.getElementById('progresstext');"
                               "if(!b)return '';var r=b.getBoundingClientRect();"
                               "return Math.round(r.left+r.width/2)+','+Math.round(r.top+r.height/2)+','+"
                               "(p?parseFloat(p.innerText)||0:0);})()"),
                [&](const QVariant& v) {
                    parts = v.toString().split(',');
                    answered = true;
                });
            pumpUntil([&] { return answered; });
            if (parts.size() != 3 || parts[2].toDouble() < atLeast) return;
            QWidget* input = pane().view()->focusProxy() ? pane().view()->focusProxy() : pane().view();
            const QPoint at(parts[0].toInt(), parts[1].toInt());
            r.clicked = true;
            r.percentAtClick = parts[2].toDouble();
            QTest::mouseMove(input, at);
            QTest::mouseClick(input, Qt::LeftButton, {}, at);
            sinceClick.start();
            pumpUntil([] { return gMDI->mo_Project && gMDI->mo_Project->bCanceled(); });
        };
        // A Stop before the run has begun is forgotten at its start: the click waits for it.
        bool started = false;
        const auto watch = gMDI->mo_Project->DataChange.connect(
            [&](const std::string& name, const Variant&, const Variant&) { started |= name == "RunAnalysisStart"; });
        bool asking = false;  // the page's completion yields too, while the test waits on it
        const platform::system::YieldHook programYield = platform::system::setYieldHook([&] {
            QCoreApplication::processEvents();
            if (started && !r.clicked && !asking) {
                asking = true;
                askAndClick();
                asking = false;
            }
            return 0;
        });
        QTest::keyClick(gMDI.get(), Qt::Key_F5);
        platform::system::setYieldHook(programYield);
        if (r.clicked) r.stopSeconds = sinceClick.nsecsElapsed() / 1e9;
        // The page the run showed, as it was left (hidden, not navigated away).
        r.statusAfterClick = platform::browser::testing::pageEval(
            pane(), QStringLiteral("document.getElementById('statustext').innerText"));
        return r;
    }

    // Stopped: status 2 told, the page gone, the window enabled, and the strategy as the run
    // found it (validated, not analysed).
    void expectStopped(const StopRun& r) {
        ASSERT_TRUE(r.clicked) << "the run ended before Stop could be clicked";
        RecordProperty("stop_seconds", std::to_string(r.stopSeconds));
        RecordProperty("percent_at_click", std::to_string(r.percentAtClick));
        std::cout << "stopped " << r.stopSeconds << " s after the click at " << r.percentAtClick << " %\n";
        // Well under a second in a release build; the sanitizers' build on a loaded machine is
        // many times slower (a long-term run polls once a simulated day).
        EXPECT_LT(r.stopSeconds, 15.0) << "the run went on after Stop";
        EXPECT_EQ(r.statusAfterClick.toStdString(), "Stopping Analysis...");
        EXPECT_EQ(gMDI->statusPanel()->text().toStdString(), "Analysis stopped by user.");
        EXPECT_FALSE(gPopUpForm->isVisible());
        EXPECT_TRUE(gMDI->isEnabled());
        ASSERT_NE(gMDI->mo_Strategy, nullptr);
        EXPECT_EQ(gMDI->mo_Strategy->GetPropValue(kv3dom::iStatus).toLong(), kv3dom::StatusValidated);
    }

    // The events of the log whose source names one of the result pages' handlers.
    int handlerEvents() const {
        int n = 0;
        const auto& events = gEventLog->colEvents();
        for (int32_t i = 1; i <= events->Count(); ++i) {
            const std::string source = events->Item(i)->sSource();
            if (source.find("frm_Analysis") != std::string::npos || source.find("_Click") != std::string::npos ||
                source.find("_DataChange") != std::string::npos)
                ++n;
        }
        return n;
    }
};

// A unit drop-down opened and closed with Escape, then F5 and "No" to saving: the run goes
// through to its end, the pop-up with its page shown over the window meanwhile.
TEST_F(Kv3RunInputTest, AUnitDropDownEscapeThenF5RunsToTheEnd) {
    startWith('J');
    gMDI->menuItem("mnuViewStrategies")->trigger();
    clickNode("geometry");
    auto* form = dynamic_cast<ChildForm*>(gCurrentForm);
    ASSERT_NE(form, nullptr);
    const auto unit = form->unitSelector("unitGeometry", 0);
    ASSERT_NE(unit, nullptr);
    QWidget* box = unit->widget();
    ASSERT_TRUE(box->isVisible());
    const QPoint arrow = unit->arrowLabel()->geometry().center();
    QTest::mouseMove(box, QPoint(4, box->height() / 2));
    QTest::mouseMove(box, arrow);
    QTest::mouseClick(box, Qt::LeftButton, {}, arrow);
    ASSERT_TRUE(unit->isListShown());
    QTest::keyClick(unit->list()->window(), Qt::Key_Escape);
    EXPECT_FALSE(unit->isListShown());

    boxes.clear();
    QTest::keyClick(gMDI.get(), Qt::Key_F5);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().prompt, "This project has not been saved. Do you want to save it now?");
    EXPECT_EQ(gMDI->statusPanel()->text().toStdString(), "Analysis Complete");
    EXPECT_EQ(gMDI->mo_Strategy->GetPropValue(kv3dom::iStatus).toLong(), kv3dom::StatusAnalyzed);
    EXPECT_FALSE(gPopUpForm->isVisible());
}

TEST_F(Kv3RunInputTest, StopDuringAnEarlyAgeJPCPRunStopsIt) {
    startWith('J');
    gMDI->menuItem("mnuViewStrategies")->trigger();
    const StopRun r = runAndStop(5);
    expectStopped(r);
}

TEST_F(Kv3RunInputTest, StopDuringACRCPRunStopsIt) {
    startWith('C');
    gMDI->menuItem("mnuViewStrategies")->trigger();
    const int before = handlerEvents();
    const StopRun r = runAndStop(0);
    expectStopped(r);
    EXPECT_EQ(handlerEvents(), before);
}

// A long-term run over two analysed early-age strategies, stopped from its progress page.
TEST_F(Kv3RunInputTest, StopDuringALongTermRunStopsIt) {
    startWith('L');
    gMDI->menuItem("mnuViewStrategies")->trigger();
    // The long-term strategies in the list: the type chosen in the box with the keys.
    QComboBox* types = gMDI->cboStrategy();
    const int longTermEntry = types->findText(QStringLiteral("LT"), Qt::MatchContains);
    ASSERT_GE(longTermEntry, 0);
    types->setFocus();
    while (types->currentIndex() < longTermEntry) QTest::keyClick(types, Qt::Key_Down);
    while (types->currentIndex() > longTermEntry) QTest::keyClick(types, Qt::Key_Up);
    QCoreApplication::processEvents();
    QTreeWidget* list = gMDI->lvStrategies();
    ASSERT_GE(list->topLevelItemCount(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    QCoreApplication::processEvents();
    ASSERT_NE(gMDI->mo_Strategy, nullptr);
    auto longTerm = gMDI->mo_Strategy;
    ASSERT_EQ(longTerm->GetPropValue(kv3dom::iStrategyType).toLong(), kv3dom::LT_JPCP);
    // The two early-age strategies of the new project, analysed and chosen as base and
    // comparison (the long-term run's precondition, set up as a user's earlier runs leave it).
    std::vector<std::string> earlyAge;
    for (int32_t i = 1; i <= gMDI->mo_Strategies->Count(); ++i) {
        const auto s = gMDI->mo_Strategies->Item(Variant(i));
        if (s->GetPropValue(kv3dom::iStrategyType).toLong() == kv3dom::EA_JPCP) earlyAge.push_back(s->sKey());
    }
    ASSERT_GE(earlyAge.size(), 2u);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(gMDI->mo_Project->RunAnalysis(earlyAge[static_cast<std::size_t>(i)], false), 1) << earlyAge[i];
    longTerm->strategyInfo()->SetPropValue(kv3dom::sEAStrategyKeyBase, Variant(earlyAge[0]));
    longTerm->strategyInfo()->SetPropValue(kv3dom::sEAStrategyKeyComparison, Variant(earlyAge[1]));
    ASSERT_EQ(longTerm->LongTermRefusal(), "");
    const StopRun r = runAndStop(5);
    expectStopped(r);
}

}  // namespace
}  // namespace kestravo3::testing
