// The pop-up window with its pages in the real browser engine, off screen: the progress rule,
// the status text across page loads, the stop button, closing, the toolbar's export button by
// the registry, the report's scroll bars, and pictures of every page at its callers' sizes.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "app/frame/PopUpPages.h"
#include "app/frame/frm_PopUp.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "app/frame/tests/UrlRecorder.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "platform/browser/BrowserPane.h"
#include "platform/browser/PdfPreviewDialog.h"
#include "platform/browser/tests/BrowserTestApp.h"
#include "platform/forms/tests/QtTestApp.h"
#include "platform/system/YieldHook.h"
#include "shared/utility/clsOVRegistry.h"
#include "testsupport/TestSupport.h"

namespace kestravo3::testing {
namespace {

namespace fs = std::filesystem;
using platform::browser::BrowserPane;
using platform::browser::testing::pageEval;
using platform::browser::testing::settle;

class PopUpTest : public ::testing::Test, public platform::browser::testing::WithBrowserApplication {
protected:
    void SetUp() override {
        dir = ovtest::freshTestFolder();
        env.set("OV_REGISTRY_DIR", (dir / "registry").string());
        platform::system::setYieldHook([] {
            QCoreApplication::processEvents();
            return 0;
        });
        gsExeName = "kestravo3";
        gsPathApp = std::string(OV_BUILD_DIR_PATH) + "/bin/";
        gsTitle = kProgramTitle;
        giTwipsPerPixelX = giTwipsPerPixelY = 15;
        gApplication = std::make_shared<kv3dom::Application>();
        gApplication->setSLocalAppDataPath((dir / "local").string() + "/");
        fs::create_directories(dir / "local");
        project = gApplication->Projects()->Add();
        popUp = std::make_unique<frm_PopUp>(hosts.main.mainWindow());
        gPopUp = nullptr;
        popUp->Form_Load();
        ASSERT_TRUE(waitForPage());
    }
    void TearDown() override {
        popUp.reset();
        project.reset();
        gApplication.reset();
        platform::system::setYieldHook({});
    }

    BrowserPane& pane() { return *dynamic_cast<BrowserPane*>(popUp->wbReport().widget()); }
    // How long a page may take to load: a second as a rule, far more with the sanitizers on a
    // busy machine.
    static constexpr int kPageLoadMs = 120000;
    // The next page has loaded and reported itself (the pop-up's own completion has run).
    bool waitForPage() {
        if (!pane().busy()) return true;
        QSignalSpy done(&pane(), &BrowserPane::documentComplete);
        return done.wait(kPageLoadMs);
    }
    // The page shown and loaded (the spy is listening before the navigation starts, so that a
    // load that reports itself at once is not missed, nor the previous page taken for it).
    bool show(int page) {
        QSignalSpy done(&pane(), &BrowserPane::documentComplete);
        popUp->ShowResourcePage(page);
        const std::string tail = "/" + std::to_string(page);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < kPageLoadMs) {
            const std::string at = pane().locationURL();
            const bool there = at.size() >= tail.size() && at.compare(at.size() - tail.size(), tail.size(), tail) == 0;
            if (there && !pane().busy() && done.count() > 0) return true;
            if (done.count() == 0 || !there) done.wait(200);
            else settle(50);
        }
        return false;
    }
    QString text(const char* id) {
        return pageEval(pane(), QStringLiteral("(function(){var e=document.getElementById('%1');"
                                               "return e ? e.innerText : '(none)';})()")
                                    .arg(QString::fromUtf8(id)));
    }
    // What `read` gives once it is `expected`, or as it is after 30 s (the host's writes reach
    // the page asynchronously, late on a busy machine).
    static QString once(const std::function<QString()>& read, const QString& expected) {
        QElapsedTimer t;
        t.start();
        QString value = read();
        while (value != expected && t.elapsed() < 30000) {
            settle(100);
            value = read();
        }
        return value;
    }
    QString textOnce(const char* id, const QString& expected) {
        return once([&] { return text(id); }, expected);
    }
    QString style(const char* id) {
        return pageEval(pane(), QStringLiteral("document.getElementById('%1').style.width").arg(QString::fromUtf8(id)));
    }
    void savePicture(QWidget& w, const std::string& name) {
        settle(600);
        const QImage image = w.grab().toImage();
        const fs::path folder = ovtest::tempRoot() / "pictures";
        fs::create_directories(folder);
        EXPECT_TRUE(image.save(QString::fromStdString((folder / name).string())));
    }

    // The page's input widget (the browser pane's focus proxy).
    QWidget* pageInput() { return pane().view()->focusProxy() ? pane().view()->focusProxy() : pane().view(); }
    // The centre of an element of the page, in the input widget's pixels.
    QPoint elementCentre(const char* id) {
        const QString r = pageEval(pane(), QStringLiteral("(function(){var b=document.getElementById('%1')"
                                                          ".getBoundingClientRect();"
                                                          "return Math.round(b.left+b.width/2)+','+"
                                                          "Math.round(b.top+b.height/2);})()")
                                               .arg(QString::fromUtf8(id)));
        const QStringList xy = r.split(',');
        return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint(-1, -1);
    }
    // A press and release of the left button on the element, as the pointer gives them.
    void clickElement(const char* id) {
        const QPoint at = elementCentre(id);
        ASSERT_GE(at.x(), 0) << id;
        QTest::mouseMove(pageInput(), at);
        settle(100);
        QTest::mouseClick(pageInput(), Qt::LeftButton, {}, at);
        settle();
    }
    // One notch of the wheel, down, over the middle of the page, given to the pop-up's window as
    // the window system gives it (the window finds the widget under the pointer).
    void wheelDown() {
        QWidget* input = pageInput();
        const QPoint local = input->rect().center();
        const QPointF inWindow(input->mapTo(input->window(), local));
        QWheelEvent wheel(inWindow, QPointF(input->mapToGlobal(local)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(input->window()->windowHandle(), &wheel);
        settle();
    }
    // How far the page is scrolled, asked in a world of its own (the report runs no scripts).
    int pageScrollY() {
        int y = -1;
        pane().view()->page()->runJavaScript(QStringLiteral("Math.round(window.scrollY)"),
                                             QWebEngineScript::ApplicationWorld,
                                             [&](const QVariant& v) { y = v.isValid() ? v.toInt() : -2; });
        for (int i = 0; i < 200 && y == -1; ++i) settle(20);
        return y;
    }
    // A report long enough to scroll through.
    void writeLongReport(int rows) {
        std::string body;
        for (int i = 1; i <= rows; ++i)
            body += "<tr><td>Strategy " + std::to_string(i) + "</td><td>" + std::to_string(i * 25) + " mm</td></tr>\n";
        ovtest::writeFile(dir / "local" / "Report.html",
                          "<html><body><h1>Project Report</h1><table><tr><th>Strategy</th><th>Slab thickness</th></tr>" +
                              body + "</table><p id=\"last\">End of Report</p></body></html>");
    }

    fs::path dir;
    ovtest::ScopedEnv env;
    ScopedHosts hosts;
    std::shared_ptr<kv3dom::Project> project;
    std::unique_ptr<frm_PopUp> popUp;
};

TEST_F(PopUpTest, ProgressGoesIntoThePagesThatHaveItsElements) {
    struct Case {
        int page;
        float fraction;
        const char* text;      // of "progresstext"
        const char* boxWidth;  // of "progressbox"; nullptr: the page has none
    };
    const Case cases[] = {
        {107, 0.5f, "50 %", "50px"},   {107, 0.0f, "0 %", "0px"},    {107, 0.125f, "13 %", "12px"},
        {107, 1.2f, "120 %", "120px"}, {106, 0.5f, "50 %", nullptr}, {108, 0.25f, "25 %", nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(show(c.page));
        // The host writes only into elements the page has told it of (late on a busy machine).
        ASSERT_TRUE(QTest::qWaitFor([&] { return popUp->wbReport().HasElement("progresstext"); }, kPageLoadMs));
        popUp->SetPopUpProgress(c.fraction);
        settle();
        EXPECT_EQ(textOnce("progresstext", c.text).toStdString(), c.text) << c.page << " " << c.fraction;
        if (c.boxWidth) {
            EXPECT_EQ(once([&] { return style("progressbox"); }, c.boxWidth).toStdString(), c.boxWidth) << c.fraction;
        }
    }
    // A page without the elements stays as it was.
    ASSERT_TRUE(show(109));
    QString before;  // once the page has laid out its text
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            before = pageEval(pane(), "document.body.innerText");
            return !before.isEmpty();
        },
        kPageLoadMs));
    popUp->SetPopUpProgress(0.5f);
    settle();
    EXPECT_EQ(pageEval(pane(), "document.body.innerText"), before);
}

TEST_F(PopUpTest, TheStatusTextOutlivesPageLoads) {
    popUp->SetPopUpStatus("Loading File...");  // before the page: kept
    ASSERT_TRUE(show(108));
    EXPECT_EQ(text("statustext"), "Loading File...");
    EXPECT_EQ(pageEval(pane(), "document.title"), "busy");
    popUp->SetPopUpStatus("Opening Project...");
    settle();
    EXPECT_EQ(text("statustext"), "Opening Project...");
    popUp->SetPopUpStatus("");  // the last text again
    ASSERT_TRUE(show(107));
    EXPECT_EQ(text("statustext"), "Opening Project...");
    EXPECT_EQ(popUp->sStatusText(), "Opening Project...");
}

TEST_F(PopUpTest, StopDisablesItselfAndCancelsTheFirstProject) {
    ASSERT_TRUE(show(107));
    settle();
    pageEval(pane(), "document.getElementById('cmdStop').click(); 1");
    settle();
    EXPECT_TRUE(project->bCanceled());
    EXPECT_EQ(pageEval(pane(), "String(document.getElementById('cmdStop').disabled)"), "true");
    EXPECT_EQ(text("statustext"), "Stopping Analysis...");
    // The disabled button sends nothing more.
    project->setBCanceled(false);
    pageEval(pane(), "document.getElementById('cmdStop').click(); 1");
    settle();
    EXPECT_FALSE(project->bCanceled());
}

// The owner is disabled while the pop-up shows (as during a run); the pop-up is a window of its
// own and takes the pointer: a click on Stop stops.
TEST_F(PopUpTest, WithItsOwnerDisabledAClickOnStopStops) {
    QWidget* owner = hosts.main.mainWindow();
    owner->resize(800, 600);
    owner->show();
    popUp->SetPopUpStatus("Running Analysis...");
    ASSERT_TRUE(show(107));
    popUp->setBBusy(true);
    ShowPopUp("Analysis Status", false, 300, 200);
    owner->setEnabled(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popUp.get()));
    EXPECT_TRUE(popUp->isEnabled());
    EXPECT_TRUE(pageInput()->isEnabled());
    EXPECT_NE(popUp->parentWidget(), owner);
    settle();
    clickElement("cmdStop");
    EXPECT_TRUE(project->bCanceled());
    EXPECT_EQ(text("statustext"), "Stopping Analysis...");
    EXPECT_EQ(pageEval(pane(), "String(document.getElementById('cmdStop').disabled)"), "true");
    popUp->setBBusy(false);
    HidePopUp();
    owner->setEnabled(true);
}

// The report scrolls by the wheel and the keys, and its Print button prints it to a PDF file
// whose pages are the report's.
TEST_F(PopUpTest, TheReportScrollsAndPrintsToAPdfFile) {
    QWidget* owner = hosts.main.mainWindow();
    owner->show();
    writeLongReport(120);
    popUp->ShowReport();
    ASSERT_TRUE(waitForPage());
    popUp->EnablePrintButtons(true);
    ShowPopUp("Report", true, 775, 550);
    owner->setEnabled(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popUp.get()));
    settle(600);
    EXPECT_EQ(pageScrollY(), 0);
    wheelDown();
    for (int i = 0; i < 400 && pageScrollY() == 0; ++i) settle(50);
    const int afterWheel = pageScrollY();
    EXPECT_GT(afterWheel, 0) << "the wheel did not scroll the report";
    QTest::mouseClick(pageInput(), Qt::LeftButton, {}, QPoint(pageInput()->width() / 2, 40));
    QTest::keyClick(pageInput(), Qt::Key_PageDown);
    for (int i = 0; i < 400 && pageScrollY() <= afterWheel; ++i) settle(50);
    const int afterPageDown = pageScrollY();
    EXPECT_GT(afterPageDown, afterWheel) << "Page Down did not scroll the report";
    QTest::keyClick(pageInput(), Qt::Key_End);
    for (int i = 0; i < 400 && pageScrollY() <= afterPageDown; ++i) settle(50);
    EXPECT_GT(pageScrollY(), afterPageDown) << "End did not scroll the report";
    savePicture(*popUp, "popup-report-scrolled.png");

    // Print: the toolbar button, drawn enabled, opens the print dialog; printing to a file.
    QWidget* printButton = popUp->tbNavBar()->widgetForAction(popUp->toolbarButton(2));
    ASSERT_NE(printButton, nullptr);
    EXPECT_TRUE(printButton->isEnabled());
    const fs::path pdf = dir / "report.pdf";
    bool dialogSeen = false;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialogSeen) return;
        dialogSeen = true;
        // The printer list: the file printer, chosen by the keyboard; then the file's name.
        for (auto* combo : dialog->findChildren<QComboBox*>()) {
            if (combo->objectName() != QLatin1String("printers")) continue;
            const int file = combo->findText(QStringLiteral("PDF"), Qt::MatchContains);
            combo->setFocus();
            for (int i = combo->currentIndex(); i < file; ++i) QTest::keyClick(combo, Qt::Key_Down);
        }
        for (auto* edit : dialog->findChildren<QLineEdit*>()) {
            if (edit->objectName() != QLatin1String("filename") || !edit->isVisible()) continue;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromStdString(pdf.string()));
        }
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    poll.start();
    QSignalSpy printed(&pane(), &BrowserPane::printFinished);
    QTest::mouseClick(printButton, Qt::LeftButton);
    poll.stop();
    ASSERT_TRUE(dialogSeen) << "the print dialog did not open";
    // Seconds as a rule; the engine's printing on a busy machine may take far longer.
    ASSERT_TRUE(printed.count() > 0 || printed.wait(180000)) << "the print did not finish";
    EXPECT_TRUE(printed.takeFirst().at(0).toBool());
    ASSERT_TRUE(fs::exists(pdf));
    QPdfDocument document;
    ASSERT_EQ(document.load(QString::fromStdString(pdf.string())), QPdfDocument::Error::None);
    ASSERT_GE(document.pageCount(), 2) << "120 rows fill more than one page";
    // A file chosen in the print dialog is the engine's own PDF: as many pages as the engine makes
    // of the report, each with the report's dark text on it, the text kept as text.
    const fs::path own = dir / "report-own.pdf";
    QSignalSpy made(&pane(), &BrowserPane::printFinished);
    pane().printToPdf(own.string());
    ASSERT_TRUE(made.wait(180000));
    QPdfDocument ownDocument;
    ASSERT_EQ(ownDocument.load(QString::fromStdString(own.string())), QPdfDocument::Error::None);
    EXPECT_EQ(document.pageCount(), ownDocument.pageCount());
    EXPECT_TRUE(document.getAllText(0).text().contains("Strategy")) << "the printed page holds no text";
    const fs::path folder = ovtest::tempRoot() / "pictures";
    fs::create_directories(folder);
    for (int page = 0; page < document.pageCount(); ++page) {
        const QImage image = document.render(page, (document.pagePointSize(page) * 1.5).toSize());
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(dark, 100) << "page " << page + 1 << " is blank";
        if (page < 2) {
            EXPECT_TRUE(image.save(QString::fromStdString(
                (folder / ("popup-report-pdf-page" + std::to_string(page + 1) + ".png")).string())));
        }
    }
    owner->setEnabled(true);
    HidePopUp();
}

// The About page's Credits button answers a click: the credits file opens.
TEST_F(PopUpTest, TheAboutPagesCreditsButtonOpensTheCredits) {
    CreditsOpened opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    ASSERT_TRUE(show(105));
    ShowPopUp("About...", false, 600, 450);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popUp.get()));
    settle();
    clickElement("Credits");
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.urls.size(), 1u);
    EXPECT_EQ(opened.urls.front().toLocalFile().toStdString(), fs::path(gsPathApp + "Credits.html").lexically_normal());
    HidePopUp();
}

// A page asked for just before a message box shows loads and paints while the box is up.
TEST_F(PopUpTest, ThePageLoadsAndPaintsWhileAMessageBoxIsUp) {
    hosts.main.mainWindow()->show();
    popUp->SetPopUpStatus("Loading File...");
    popUp->ShowResourcePage(108);
    ShowPopUp("Opening Project...", false, 320, 150);
    QImage whileBoxUp;
    QString textWhileBoxUp;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        waitForPage();
        settle(800);
        textWhileBoxUp = text("statustext");
        whileBoxUp = popUp->grab().toImage();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QMessageBox::warning(hosts.main.mainWindow(), "Kestravo II",
                         "File could not be opened correctly. Please view the event log.");
    EXPECT_EQ(textWhileBoxUp.toStdString(), "Loading File...");
    ASSERT_FALSE(whileBoxUp.isNull());
    int dark = 0;
    for (int y = 0; y < whileBoxUp.height(); ++y)
        for (int x = 0; x < whileBoxUp.width(); ++x) dark += qGray(whileBoxUp.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 20) << "the pop-up's page is blank";
    whileBoxUp.save(QString::fromStdString((ovtest::tempRoot() / "pictures" / "popup-under-message-box.png").string()));
    HidePopUp();
}

// Centred at its first show; a later, larger page keeps it on the screen, one larger than the
// screen is made to fit.
TEST_F(PopUpTest, ALargerLaterPageKeepsThePopUpOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ShowPopUp("Analysis Status", false, 300, 200);
    EXPECT_LE((popUp->frameGeometry().center() - area.center()).manhattanLength(), 12);
    HidePopUp();
    ShowPopUp("Report", true, static_cast<float>(area.width() - 10), static_cast<float>(area.height() - 10));
    EXPECT_TRUE(area.contains(popUp->frameGeometry()))
        << popUp->frameGeometry().x() << "," << popUp->frameGeometry().y() << " in " << area.width() << "x"
        << area.height();
    HidePopUp();
    // A page larger than the screen (the report at large fonts on a small screen): sized to the
    // available area and whole on it.
    ShowPopUp("Report", true, static_cast<float>(area.width() + 300), static_cast<float>(area.height() + 200));
    EXPECT_TRUE(area.contains(popUp->frameGeometry()))
        << popUp->frameGeometry().width() << "x" << popUp->frameGeometry().height() << " in " << area.width() << "x"
        << area.height();
    HidePopUp();
}

TEST_F(PopUpTest, ClosingDoesNothingWhileBusyAndHidesAfterAHint) {
    ASSERT_TRUE(show(110));
    popUp->setBBusy(true);
    ShowPopUp("28-Day Values", false, 350, 300);
    EXPECT_TRUE(popUp->isVisible());
    EXPECT_EQ(popUp->windowTitle(), "28-Day Values");
    popUp->close();
    EXPECT_TRUE(popUp->isVisible());
    popUp->setBBusy(false);
    popUp->close();
    EXPECT_FALSE(popUp->isVisible());
    ASSERT_FALSE(hosts.main.calls.empty());
    EXPECT_EQ(hosts.main.calls.back(), "enabled 1");
    // The program's own closing goes ahead unless busy.
    popUp->show();
    popUp->UnloadByProgram();
    popUp->setBBusy(true);
    QCloseEvent busyClose;
    QCoreApplication::sendEvent(popUp.get(), &busyClose);
    EXPECT_FALSE(busyClose.isAccepted());
    popUp->setBBusy(false);
    QCloseEvent programClose;
    QCoreApplication::sendEvent(popUp.get(), &programClose);
    EXPECT_TRUE(programClose.isAccepted());
}

TEST_F(PopUpTest, TheExportButtonShowsOnlyForARegisteredSpreadsheetProgram) {
    popUp->setBToolbar(true);
    EXPECT_TRUE(popUp->tbNavBar()->isVisibleTo(popUp.get()));
    EXPECT_FALSE(popUp->toolbarButton(4)->isVisible());
    EXPECT_EQ(popUp->msSpreadsheetProgram(), "");
    EXPECT_EQ(pane().y(), popUp->tbNavBar()->height() + 4);  // 60 twips below the toolbar

    // A registered program: a script that writes its arguments, one a line.
    const fs::path script = dir / "sheet program";
    const fs::path out = dir / "arguments.txt";
    {
        std::ofstream s(script);
        s << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << out.string() << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    ovutillib::clsOVRegistry reg;
    reg.SetRoot(ovutillib::HkeyLocalMachine);
    reg.SetKey("Software\\Classes\\Excel.Application\\CLSID");
    reg.SetValue(platform::automation::Variant(std::string("")), "{TEST-SHEET}");
    reg.SetKey("Software\\Classes\\CLSID\\{TEST-SHEET}\\LocalServer32");
    reg.SetValue(platform::automation::Variant(std::string("")), "\"" + script.string() + "\" /automation");
    popUp->setBToolbar(true);
    EXPECT_TRUE(popUp->toolbarButton(4)->isVisible());
    popUp->toolbarButton(4)->trigger();
    for (int i = 0; i < 200 && !fs::exists(out); ++i) settle(25);
    settle(100);
    // The report path with its blank is one argument, after the registered one.
    EXPECT_EQ(ovtest::readFile(out), "/automation\n" + (dir / "local" / "Report.html").string() + "\n");

    popUp->setBToolbar(false);
    EXPECT_FALSE(popUp->tbNavBar()->isVisibleTo(popUp.get()));
    EXPECT_EQ(pane().y(), 0);
}

TEST_F(PopUpTest, TheReportGetsScrollBarsAndALaterPageWithoutBScrollNone) {
    std::string rows;
    for (int i = 0; i < 80; ++i) rows += "<tr><td>Row " + std::to_string(i) + "</td></tr>\n";
    ovtest::writeFile(dir / "local" / "Report.html",
                      "<html><body><script>document.title='ran';</script><table>" + rows +
                          "</table><button name=\"CommandButton\" id=\"cmdStop\">x</button></body></html>");
    // Whether the shown document may show scroll bars.
    auto scrollBars = [this] {
        return pane().view()->page()->settings()->testAttribute(QWebEngineSettings::ShowScrollBars);
    };
    popUp->ShowReport();
    ASSERT_TRUE(waitForPage());
    settle();
    EXPECT_TRUE(scrollBars());
    EXPECT_NE(pageEval(pane(), "document.title"), "ran");  // no scripts in the report
    // Its elements are not bound: a click changes nothing.
    pageEval(pane(), "document.getElementById('cmdStop').click(); 1");
    settle();
    EXPECT_FALSE(project->bCanceled());

    popUp->setBScroll(false);
    popUp->ShowResourcePage(102);
    ASSERT_TRUE(waitForPage());
    EXPECT_FALSE(scrollBars());
    popUp->ShowReport();  // once more after the next ShowReport only
    ASSERT_TRUE(waitForPage());
    EXPECT_TRUE(scrollBars());
    popUp->setBScroll(true);
    popUp->ShowResourcePage(102);
    ASSERT_TRUE(waitForPage());
    EXPECT_TRUE(scrollBars());
}

// Pages at the sizes their callers give, at the default font and at 14 pt.
TEST_F(PopUpTest, PicturesOfThePagesAtTheirCallersSizes) {
    struct Shot {
        int page;
        const char* caption;
        bool toolbar;
        int width, height;
        const char* status;
    };
    const Shot shots[] = {
        {101, "Report", true, 775, 550, nullptr},
        {102, "Kestravo II", false, 320, 150, nullptr},
        {103, "Report", true, 775, 550, nullptr},
        {104, "Changing Units...", false, 320, 150, nullptr},
        {105, "About...", false, 600, 450, nullptr},
        {106, "Analysis Status", false, 300, 200, "Running Analysis..."},
        {107, "Analysis Status", false, 300, 200, "Running Analysis..."},
        {108, "Opening Project...", false, 320, 150, "Loading File..."},
        {109, "Maturity", false, 400, 350, nullptr},
        {110, "28-Day Values", false, 350, 300, nullptr},
        {111, "Strength for Opening To Traffic", false, 400, 400, nullptr},
        {112, "Crack Width Prediction", false, 400, 350, nullptr},
    };
    for (int points : {0, 14}) {
        platform::forms::testing::ApplicationFontPoints font(points);
        for (const Shot& s : shots) {
            if (s.status) popUp->SetPopUpStatus(s.status);
            ASSERT_TRUE(show(s.page));
            ShowPopUp(s.caption, s.toolbar, static_cast<float>(s.width), static_cast<float>(s.height));
            if (s.page == 107) popUp->SetPopUpProgress(0.42f);
            savePicture(*popUp, "popup-" + std::to_string(s.page) + "-" + std::to_string(points) + "pt.png");
            HidePopUp();
        }
    }
}

TEST_F(PopUpTest, PicturesOfTheReportWindowAndItsPrintPreview) {
    fs::copy_file(fs::path(OV_BUILD_DIR_PATH) / "bin" / "Reports" / "styles.css", dir / "local" / "styles.css");
    std::string rows;
    for (int i = 1; i <= 40; ++i)
        rows += "<tr><td>Strategy " + std::to_string(i) + "</td><td>" + std::to_string(i * 25) + " mm</td></tr>\n";
    ovtest::writeFile(dir / "local" / "Report.html",
                      "<html><head><link rel=\"stylesheet\" href=\"styles.css\"></head><body><h1>Project Report "
                      "(sample)</h1><table><tr><th>Strategy</th><th>Slab thickness</th></tr>" +
                          rows + "</table></body></html>");
    for (int points : {0, 14}) {
        platform::forms::testing::ApplicationFontPoints font(points);
        popUp->EnablePrintButtons(true);
        popUp->ShowReport();
        ASSERT_TRUE(waitForPage());
        ShowPopUp("Report", true, 775, 550);
        savePicture(*popUp, "popup-report-" + std::to_string(points) + "pt.png");
        HidePopUp();
    }
    // The preview dialog, looked at while it prepares and once it shows the pages, then closed.
    bool seen = false;
    const QString preparing = platform::browser::testing::withPreviewPages(
        [this] { popUp->tbNavBar_ButtonClick("PrintPreview"); },
        [&](platform::browser::PdfPreviewDialog& preview) {
            seen = true;
            settle(1500);
            savePicture(preview, "popup-report-preview.png");
        });
    EXPECT_EQ(preparing, "Preparing the preview...");
    EXPECT_TRUE(seen);
}

TEST(PopUpResources, EveryPageAndPictureIsCarried) {
    std::set<std::pair<std::string, int>> carried;
    for (const PopUpResource& r : PopUpResources()) carried.insert({r.type, r.id});
    for (int id = 101; id <= 113; ++id) EXPECT_TRUE(carried.count({"", id})) << id;
    EXPECT_TRUE(carried.count({"CUSTOM", 103}));
    EXPECT_TRUE(carried.count({"CUSTOM", 105}));
}

}  // namespace
}  // namespace kestravo3::testing
