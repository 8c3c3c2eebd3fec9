// The progress pages in the real pop-up and browser engine during a run the main window starts
// (a scripted engine bridge), at the default font and at 14 pt: the page of the strategy type,
// its status text and, on page 107, the progress the analysis forms report.
#include "app/frame/tests/ProjectWindowFixture.h"
#include "app/frame/tests/ScriptedBridge.h"
#include "app/frame/tests/WindowPictures.h"

#include <QLabel>
#include <QSignalSpy>

#include "app/frame/frm_PopUp.h"
#include "app/frame/services/clsKV3Options.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/browser/BrowserPane.h"
#include "platform/browser/tests/BrowserTestApp.h"

namespace kestravo3::testing {
namespace {

using platform::browser::BrowserPane;
using platform::browser::testing::pageEval;
using platform::browser::testing::settle;

class Kv3RunPicturesTest : public platform::browser::testing::WithBrowserApplication,
                           public Kv3ProjectWindowTest,
                           public ::testing::WithParamInterface<int> {
protected:
    Kv3RunPicturesTest() : font(GetParam()) { withBrowser = true; }
    void SetUp() override {
        Kv3ProjectWindowTest::SetUp();
        bridge = &script;
        platform::automation::registerClass(kBridgeProgId, [] { return std::make_shared<ScriptedBridge>(); });
        gOptions->bPromptAnalysisSave(false);
        boxAnswer = 6;  // Yes to an out-of-range question
    }
    void TearDown() override {
        platform::automation::unregisterClass(kBridgeProgId);
        bridge = nullptr;
        Kv3ProjectWindowTest::TearDown();
    }
    BrowserPane& pane() const { return *dynamic_cast<BrowserPane*>(gPopUpForm->wbReport().widget()); }
    bool pageLoaded() const {
        if (!pane().busy()) return true;
        QSignalSpy done(&pane(), &BrowserPane::documentComplete);
        return done.wait(120000);  // a second as a rule, far more on a busy machine
    }
    QString pageText(const char* id) const {
        return pageEval(pane(), QStringLiteral("(function(){var e=document.getElementById('%1');"
                                               "return e ? e.innerText : '(none)';})()")
                                    .arg(QString::fromUtf8(id)));
    }

    platform::forms::testing::ApplicationFontPoints font;
    BridgeScript script;
};

TEST_P(Kv3RunPicturesTest, TheProgressPageOfEachTypeDuringARun) {
    const std::string suffix = GetParam() ? "-14pt" : "-default";
    struct Case {
        int32_t projectType;
        const char* status;    // of the page
        const char* progress;  // nullptr: the page shows none
        const char* picture;
    };
    const Case cases[] = {
        {1, "Running Analysis...", nullptr, "run-page106-crcp"},
        {3, "Preparing Analysis...", "42 %", "run-page107-jpcp"},
    };
    window->resize(900, 620);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        if (window->mo_Project) window->mo_Project->setBChanged(false);
        newProject(c.projectType, c.projectType);
        window->SetView(2);
        ASSERT_TRUE(window->mo_Strategy);
        bool looked = false;
        script = {};
        script.duringRun = [&] {
            ASSERT_TRUE(pageLoaded());
            // The analysis forms report the points that reached them.
            if (c.progress) gPopUp->SetPopUpProgress(0.42f);
            settle(600);
            EXPECT_TRUE(gPopUpForm->isVisible());
            EXPECT_FALSE(window->isEnabled());
            EXPECT_EQ(pageText("statustext"), QString::fromUtf8(c.status));
            if (c.progress) {
                EXPECT_EQ(pageText("progresstext"), QString::fromUtf8(c.progress));
            }
            EXPECT_EQ(window->statusPanel()->text(), QStringLiteral("Running Analysis..."));
            savePicture(gPopUpForm->grab().toImage(), c.picture + suffix);
            savePicture(windowWithOthers(*window, {gPopUpForm.get()}), std::string(c.picture) + "-window" + suffix);
            looked = true;
        };
        window->MenuActionNavBar("StrategyRun");
        EXPECT_TRUE(looked);
        EXPECT_EQ(script.runKeys.size(), 1u);
        EXPECT_FALSE(gPopUpForm->isVisible());
        EXPECT_TRUE(window->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, Kv3RunPicturesTest, ::testing::Values(0, 14));

}  // namespace
}  // namespace kestravo3::testing
