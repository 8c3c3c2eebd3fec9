// The program as a new user meets it, drawn by the embedded browser: a new project, every
// section in metric and in US units, the trial batches, reset, the optimisation, the event log,
// the report and its print preview. The pictures go to the test's folder.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "mix/app/BrowserPagePane.h"
#include "mix/app/frm_Main.h"
#include "mix/app/frm_Options.h"
#include "mix/app/frm_PopUp.h"
#include "mix/app/mod_Globals.h"
#include "mix/app/tests/MixAppTestSupport.h"
#include "mix/model/Application.h"
#include "mix/model/Project.h"
#include "mix/model/clsOptions.h"
#include "platform/browser/BrowserPane.h"
#include "platform/forms/Controls.h"

namespace ovvanto1::testing {
namespace {

class WalkTest : public MixAppTest {
protected:
    void SetUp() override {
        MixAppTest::SetUp();
        setPaneFactory({});
    }
    static void wait(int ms) { waitEvents(ms); }
    static platform::browser::BrowserPane& browser(IPagePane& pane) { return browserOf(pane); }
    static void settle(IPagePane& pane) { settlePane(pane, 400); }
    static void save(QWidget& w, const std::string& name) {
        const QImage image = w.grab().toImage();
        EXPECT_TRUE(image.save(QString::fromStdString((ovtest::tempRoot() / (name + ".png")).string())));
    }
    void show(const std::string& key, const std::string& picture) {
        window().NodeClick(key);
        settle(window().Browser());
        save(window(), picture);
    }
};

// The busy pop-up of the first action after the start: when it goes on the screen its page (the
// status text and the bar) is drawn already, so its first frame is not blank.
TEST_F(WalkTest, TheFirstActionsPopUpShowsItsPageInItsFirstFrame) {
    start();
    frm_Main& w = window();
    settle(w.Browser());
    struct OnScreen : QObject {
        bool shown = false;
        bool content = false;
        QImage first;
        bool eventFilter(QObject* o, QEvent* e) override {
            auto* popup = static_cast<frm_PopUp*>(o);
            if (e->type() == QEvent::Show && !popup->testAttribute(Qt::WA_DontShowOnScreen) && !shown) {
                shown = true;
                content = popup->showsContent();
                first = popup->grab().toImage();
            }
            return false;
        }
    } watch;
    go_frmPopUp->installEventFilter(&watch);
    w.DoPageAction("TrialBatches");
    go_frmPopUp->removeEventFilter(&watch);
    ASSERT_TRUE(watch.shown) << "the pop-up never went on the screen";
    EXPECT_TRUE(watch.content) << "its first frame on the screen was blank";
    EXPECT_EQ(go_frmPopUp->sStatusText(), "Please wait...");
    EXPECT_TRUE(watch.first.save(QString::fromStdString((ovtest::tempRoot() / "first-popup.png").string())));
    EXPECT_EQ(w.mo_Project->GetPropValue(36), "True");
}

TEST_F(WalkTest, EverySectionInBothUnitSystemsAndTheActions) {
    start();
    ASSERT_TRUE(go_frmMain);
    frm_Main& w = window();
    w.resize(1000, 700);
    settle(w.Browser());
    auto& pane = browser(w.Browser());
    // The first input page: inputs mirrored, hint shown.
    EXPECT_EQ(pane.textInputs().size(), 8u);
    EXPECT_TRUE(pane.hasElement("HintText"));
    save(w, "walk-metric-Level1Input1");

    // An input typed into the page reaches the project when the section changes.
    pane.view()->page()->runJavaScript(
        "var e = document.forms[0].elements[2]; e.value = '3.10'; e.dispatchEvent(new Event('input'));",
        platform::browser::kBindingsWorld);  // rendered pages run no page scripts
    wait(500);
    w.NodeClick("Level1Input2");
    settle(w.Browser());
    EXPECT_EQ(w.mo_Project->GetPropValue(1, 2), "3.10");
    save(w, "walk-metric-Level1Input2");

    // The trial batches from the page's button.
    pane.view()->page()->runJavaScript("document.getElementsByName('TrialBatches')[0].click();",
                                       platform::browser::kBindingsWorld);
    for (int i = 0; i < 600 && w.mo_Project->GetPropValue(36) != "True"; ++i) wait(50);
    ASSERT_EQ(w.mo_Project->GetPropValue(36), "True");
    ASSERT_FALSE(driver->boxes.empty());
    EXPECT_EQ(driver->boxes.back().text, "Trial Batches created successfully.");

    w.NodeClick("LabResponses");
    settle(w.Browser());
    w.DoPageAction("Reset");
    settle(w.Browser());
    save(w, "walk-metric-LabResponses");
    // The busy pop-up as it shows during the optimisation.
    go_frmPopUp->SetPopUpStatus("Please wait...");
    go_frmPopUp->ShowResourcePage(105);
    settle(go_frmPopUp->Browser());
    go_frmPopUp->resize(160, 120);
    go_frmPopUp->show();
    wait(600);
    save(*go_frmPopUp, "walk-popup");
    go_frmPopUp->hide();
    w.DoPageAction("OptimizeMixes");
    EXPECT_EQ(driver->boxes.back().text, "Optimized mixes created successfully.");
    EXPECT_EQ(w.mo_Project->GetPropValue(37), "True");

    for (const bool metric : {true, false}) {
        if (!metric) {
            driver->dialogActions.push_back([](QDialog& d) {
                auto& options = static_cast<frm_Options&>(d);
                options.optUnit[0]->click();
                options.cmdOKClick();
            });
            w.DoCommand("Options");
            settle(w.Browser());
        }
        const std::string units = metric ? "metric" : "us";
        for (const std::string& key : w.TreeKeys()) {
            if (key == w.ms_CurrentKey) w.NodeClick("EventLog");
            show(key, "walk-" + units + "-" + key);
        }
    }
    EXPECT_FALSE(go_Application->Options()->bMetric());

    // The report's print preview.
    w.NodeClick("Report");
    settle(w.Browser());
    EXPECT_TRUE(w.MenuEntry("PrintPreview")->isEnabled());
    driver->dialogActions.push_back([](QDialog& d) {
        wait(1500);
        save(d, "walk-report-preview");
        d.reject();
    });
    w.DoCommand("PrintPreview");
    EXPECT_EQ(driver->dialogs, 2);
}

}  // namespace
}  // namespace ovvanto1::testing
