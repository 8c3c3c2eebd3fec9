// The program's windows drawn off screen with the real browser pane, saved as pictures in the
// test's folder for a look.
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWebEngineView>

#include "mix/app/BrowserPagePane.h"
#include "mix/app/frm_About.h"
#include "mix/app/frm_Main.h"
#include "mix/app/frm_Options.h"
#include "mix/app/mod_Globals.h"
#include "mix/app/tests/MixAppTestSupport.h"
#include "mix/model/Application.h"
#include "mix/model/clsOptions.h"
#include "platform/browser/BrowserPane.h"
#include "platform/browser/PdfPreviewDialog.h"

namespace ovvanto1::testing {
namespace {

// Draws the program's windows with the embedded browser in place of the recording pane and saves
// pictures of them. Each test starts the program, brings a window or page up, lets settle() run
// the event loop until the browser has loaded and painted, and only then grabs the picture or asks
// the page about its elements. The checks on the pictures are coarse, a successful save and a
// minimum width; how they look is left to the eye.
class RenderTest : public MixAppTest {
protected:
    void SetUp() override {
        MixAppTest::SetUp();
        // Has to come after the base set-up and before start(), which builds the window with the
        // factory set by then.
        setPaneFactory({});  // the embedded browser
    }
    // Lets the pane load and paint.
    static void settle(IPagePane& pane, int ms = 2500) {
        // Null for another kind of pane; the wait for loading is then skipped and only the fixed
        // time passes.
        auto* browser = dynamic_cast<BrowserPagePane*>(&pane);
        QElapsedTimer t;
        t.start();
        // Gives up after 30 seconds, so a page that never finishes cannot hang the test.
        while (t.elapsed() < 30000 && browser && browser->pane().busy()) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        // The clock is not restarted, so ms counts from the call and not from the end of loading.
        // With 2500, a load of 1000 ms leaves 1500 ms for painting, and one of 3000 ms leaves
        // none.
        while (t.elapsed() < ms + 0LL) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }
    static std::string save(QWidget& w, const std::string& name) {
        const std::string path = (ovtest::tempRoot() / name).string();
        const QImage image = w.grab().toImage();
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        EXPECT_GT(image.width(), 100);
        return path;
    }
};

TEST_F(RenderTest, MainWindowStartPageNewProjectOptionsAndAbout) {
    {
        // A separate application object stores the option before start(), and the block releases
        // it so that the program reads the saved value afresh.
        auto app = program_->application(false);
        app->Options()->SetbCreateNewProject(false);
        app->Options()->SaveOptions();
    }
    start();
    ASSERT_TRUE(go_frmMain);
    window().resize(900, 600);
    settle(window().Browser());
    save(window(), "mix-main-startpage.png");

    window().DoCommand("NewProject");
    settle(window().Browser());
    save(window(), "mix-main-newproject.png");

    frm_Options options(&window());
    options.show();
    settle(window().Browser(), 200);
    save(options, "mix-options.png");
    options.close();

    frm_About about(&window(), std::string("1.0.0.23"));
    about.show();
    settle(window().Browser(), 200);
    save(about, "mix-about.png");
}

TEST_F(RenderTest, TheProgramsPagesLoadFromItsResources) {
    start();
    ASSERT_TRUE(go_frmMain);
    // The cast to a reference throws if the window was built with another pane, so the test cannot
    // go on with the wrong one.
    auto& pane = dynamic_cast<BrowserPagePane&>(window().Browser()).pane();
    struct Case {
        int page;
        const char* id;  // an element the page must have
    };
    for (const Case c :
         {Case{101, "progresstext"}, Case{102, "HintText"}, Case{103, ""}, Case{104, ""}, Case{105, "statustext"}}) {
        window().Browser().Navigate(PageAddress(c.page));
        // With 0 only the loading is waited for; the checks below ask for the address and
        // elements, not for painted pixels.
        settle(window().Browser(), 0);
        // Also tells when settle() ran into its 30 second limit.
        EXPECT_FALSE(pane.busy()) << c.page;
        EXPECT_EQ(pane.locationURL(), PageAddress(c.page));
        if (*c.id) {
            EXPECT_TRUE(pane.hasElement(c.id)) << c.page;
        }
    }
    // 102 shows its hint while hints are on.
    window().Browser().Navigate(PageAddress(102));
    settle(window().Browser(), 300);
    EXPECT_EQ(window().MenuEntry("Hints")->isChecked(), go_Application->Options()->bHints());
}

// The report's Print Preview: its dialog says that it prepares the pages, then shows every page
// of the engine's PDF of the report.
TEST_F(RenderTest, TheReportsPreviewShowsItsProgressThenItsPages) {
    start();
    ASSERT_TRUE(go_frmMain);
    window().resize(900, 600);
    settle(window().Browser());
    window().DoCommand("NewProject");
    settle(window().Browser());
    window().NodeClick("Report");
    settle(window().Browser(), 300);
    ASSERT_FALSE(window().Browser().LocationURL().empty());
    // The test's dialog driver hands over the preview as it opens.
    QString preparing;
    int pages = 0;
    // Must be queued before PrintPreview is called, as it runs while that command has its dialog
    // open. The captured variables carry what it saw out to the checks after the command.
    driver->dialogActions.push_back([&](QDialog& shown) {
        auto* dialog = qobject_cast<platform::browser::PdfPreviewDialog*>(&shown);
        if (!dialog) {
            // Closes a dialog of another kind so that the command can return; pages then stays 0
            // and the last check fails.
            shown.reject();
            return;
        }
        // Read before any events are processed, as the text may change once the pages arrive.
        preparing = dialog->statusText();
        QElapsedTimer t;
        t.start();
        while (dialog->pageCount() == 0 && t.elapsed() < 90000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Still 0 if no page came within 90 seconds.
        pages = dialog->pageCount();
        t.restart();
        while (t.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);  // the pages drawn
        save(*dialog, "mix-report-preview.png");
        // Closes the dialog as a user would, through the button found by its object name, which
        // lets PrintPreview return.
        QTest::mouseClick(dialog->findChild<QPushButton*>("previewClose"), Qt::LeftButton);
    });
    window().DoCommand("PrintPreview");
    EXPECT_EQ(preparing, "Preparing the preview...");
    EXPECT_GT(pages, 0);
}

}  // namespace
}  // namespace ovvanto1::testing
