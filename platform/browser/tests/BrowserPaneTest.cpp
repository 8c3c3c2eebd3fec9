// The pane in the real engine, off screen: res: pages, local files, refused addresses, page
// scripting, copying and printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BrowserTestApp.h"
#include "platform/browser/PdfPreviewDialog.h"
#include "platform/browser/ResourcePages.h"
#include "testsupport/PeakMemory.h"

using namespace platform::browser;
using namespace platform::browser::testing;
namespace fs = std::filesystem;

namespace {

// Gives each test a fresh pane and an empty folder of its own. The application base is constructed
// before the members, which matters because pane_ is a widget and a QWidget cannot be created
// before the QApplication.
class BrowserPaneTest : public ::testing::Test, public WithBrowserApplication {
protected:
    void SetUp() override {
        // An unset or empty variable falls back to the system's temporary folder. The test's name
        // is added as a subfolder, which is wiped first so that files of an earlier run cannot
        // satisfy a check.
        const char* tmp = std::getenv("OV_TEST_TMP");
        dir_ = fs::path(tmp && *tmp ? tmp : fs::temp_directory_path().string()) /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        pane_.resize(480, 320);
        pane_.show();
    }
    std::string writeFile(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is handed to the engine. Binary mode writes the text unchanged.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    QString title() const { return pane_.view()->page()->title(); }

    fs::path dir_;
    BrowserPane pane_;
};

}  // namespace

TEST_F(BrowserPaneTest, ShowsResourcePagesAndLocalFiles) {
    registerResource("panetest", 5, "<html><head><title>from resource</title></head><body>r</body></html>");
    const std::string address = resourceAddress("/opt/suite/bin/", "panetest", 5);
    ASSERT_TRUE(navigateAndWait(pane_, address));
    EXPECT_EQ(title(), "from resource");
    EXPECT_EQ(pane_.locationURL(), address);

    const std::string file = writeFile("page.html", "<html><head><title>from file</title></head><body>f</body></html>");
    ASSERT_TRUE(navigateAndWait(pane_, file));
    EXPECT_EQ(title(), "from file");
    // The pane reports the plain path it was given, not a file: URL made from it.
    EXPECT_EQ(pane_.locationURL(), file);

    // A page the program does not carry fails to load.
    EXPECT_FALSE(navigateAndWait(pane_, resourceAddress("/opt/suite/bin/", "panetest", 6)));
}

TEST_F(BrowserPaneTest, RefusesAddressesOffTheMachine) {
    const std::string file = writeFile("start.html", "<html><head><title>start</title></head><body></body></html>");
    ASSERT_TRUE(navigateAndWait(pane_, file));
    for (const char* address : {"http://127.0.0.1:9/", "https://example.org/", "ftp://example.org/x"}) {
        // A refusal shows in navigate's own return value, so there is no load to wait for here.
        EXPECT_FALSE(pane_.navigate(address)) << address;
    }
    // A refused address must leave the location of the page on show untouched.
    EXPECT_EQ(pane_.locationURL(), file);
    // A link on a page that leads off the machine is not followed either.
    const std::string linking =
        writeFile("link.html",
                  "<html><head><title>link</title><meta http-equiv=\"refresh\" content=\"0;url=http://127.0.0.1:9/\">"
                  "</head><body></body></html>");
    ASSERT_TRUE(navigateAndWait(pane_, linking));
    // The refresh has a delay of zero and would fire just after the load. This allows it 1.5
    // seconds; whether the wait sees a signal does not matter, because the title decides.
    QSignalSpy more(&pane_, &BrowserPane::documentComplete);
    more.wait(1500);
    EXPECT_EQ(title(), "link");
}

TEST_F(BrowserPaneTest, ScriptingIsOffUnlessTurnedOn) {
    const std::string page = writeFile("script.html",
                                       "<html><head><title>static</title></head>"
                                       "<body><script>document.title='scripted';</script></body></html>");
    ASSERT_FALSE(pane_.scriptingEnabled());
    ASSERT_TRUE(navigateAndWait(pane_, page));
    EXPECT_EQ(title(), "static");

    // The same file is loaded again after the switch, so its script gets a fresh document to run
    // in.
    pane_.setScriptingEnabled(true);
    ASSERT_TRUE(navigateAndWait(pane_, page));
    // The new title may arrive before or after the load is reported. The spy is in place before
    // the title is read, so a change between the check and the wait is not lost, and no time is
    // spent waiting for one that has already come.
    QSignalSpy titleChanged(pane_.view()->page(), &QWebEnginePage::titleChanged);
    if (title() != "scripted") titleChanged.wait(5000);
    EXPECT_EQ(title(), "scripted");
}

TEST_F(BrowserPaneTest, CopiesTheSelectionAndPrints) {
    const std::string page = writeFile("copy.html", "<html><body><p>Copied words</p></body></html>");
    ASSERT_TRUE(navigateAndWait(pane_, page));
    pane_.view()->page()->triggerAction(QWebEnginePage::SelectAll);
    // Cleared first so that text from elsewhere cannot pass for the copy, and before the spy is
    // made so that the clearing itself is not recorded as a change.
    QApplication::clipboard()->clear();
    QSignalSpy clip(QApplication::clipboard(), &QClipboard::dataChanged);
    pane_.copy();
    // The engine may fill the clipboard after copy() has returned, so the test waits only if the
    // text is not there yet.
    if (QApplication::clipboard()->text().isEmpty()) clip.wait(5000);
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), "Copied words");

    const std::string pdf = (dir_ / "page.pdf").string();
    // The spy must exist before the print starts, as it records only signals sent after its
    // creation.
    QSignalSpy printed(&pane_, &BrowserPane::printFinished);
    pane_.printToPdf(pdf);
    ASSERT_TRUE(printed.wait(180000));  // seconds as a rule, far more on a busy machine
    EXPECT_TRUE(printed.takeFirst().at(0).toBool());
    // A success flag alone would not show that a file was written, so its first four bytes are
    // compared with the PDF signature.
    std::ifstream in(pdf, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
}

namespace {

// A long page with pictures: many pages once printed.
std::string longPageWithPictures(const fs::path& dir, int pictures) {
    QImage picture(576, 288, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Draws a sawtooth that repeats every 97 pixels. The row runs from 144 + 0 - 48 = 96 to 144 +
    // 96 - 48 = 192, well inside the height of 288, so setPixel stays in range.
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, 144 + (x % 97) - 48, qRgb(0, 0, 200));
    std::string body;
    for (int i = 1; i <= pictures; ++i) {
        const std::string name = "chart" + std::to_string(i) + ".png";
        // Pictures are saved under bare names, so the page finds them only when it is written to
        // the same folder.
        picture.save(QString::fromStdString((dir / name).string()));
        body += "<h2>Section " + std::to_string(i) + "</h2><img src=\"" + name + "\" width=\"576\" height=\"288\">";
        body += "<table>";
        // Thirty rows follow each picture: 60 pictures make 1800 rows, which gives the page its
        // length.
        for (int r = 1; r <= 30; ++r) body += "<tr><td>Row " + std::to_string(r) + "</td><td>" + std::to_string(r * i) + "</td></tr>";
        body += "</table>";
    }
    return "<html><body>" + body + "</body></html>";
}

int pdfPages(const std::string& file) {
    QPdfDocument document;
    document.load(QString::fromStdString(file));
    return document.pageCount();
}

}  // namespace

// The preview is one PDF of the page, made by the engine while the dialog says so, then shown
// page by page at screen resolution: every page can be scrolled to, and the memory the test
// process takes stays far below what pages drawn at printer resolution would take.
TEST_F(BrowserPaneTest, PrintPreviewShowsEveryPageOfTheEnginesPdf) {
    const std::string page = writeFile("long.html", longPageWithPictures(dir_, 60));
    ASSERT_TRUE(navigateAndWait(pane_, page));
    const std::string reference = (dir_ / "reference.pdf").string();
    QSignalSpy printed(&pane_, &BrowserPane::printFinished);
    pane_.printToPdf(reference);
    ASSERT_TRUE(printed.wait(60000));
    // The reference print supplies the page count to expect, since it depends on the engine's
    // paper size and layout.
    const int expected = pdfPages(reference);
    // Guards the test itself: with only a few pages, neither the scrolling nor the memory limit
    // would show much.
    ASSERT_GT(expected, 20);

    ovtest::PeakMemory memory;
    QString lastStatus;
    int shownPages = 0;
    bool scrolled = false;
    // The request returns only when the preview has closed, and the callback runs inside it, so
    // the locals captured by reference are filled by the time they are checked.
    const QString firstStatus = withPreviewPages([this] { pane_.printPreview(); }, [&](PdfPreviewDialog& dialog) {
        shownPages = dialog.pageCount();
        lastStatus = dialog.statusText();
        scrolled = scrollThroughEveryPage(dialog);
    });
    EXPECT_EQ(firstStatus, "Preparing the preview...");
    EXPECT_EQ(shownPages, expected);
    EXPECT_EQ(lastStatus, QString("%1 pages").arg(expected));
    EXPECT_TRUE(scrolled);
    EXPECT_FALSE(pane_.printing());
    // The limit is 314,572,800 bytes. An A4 page at 600 dpi, about 4960 by 7016 pixels of 4 bytes,
    // takes some 139 million, so three such pages held at once would already exceed it.
    EXPECT_LT(memory.growthBytes(), 300LL * 1024 * 1024);
}

// A preview cancelled while its PDF is made: a second request before the engine is done is
// refused with a message, and once it is done a preview opens again.
TEST_F(BrowserPaneTest, ACancelledPreviewRefusesAnotherUntilItsPdfIsDone) {
    const std::string page = writeFile("cancel.html", longPageWithPictures(dir_, 20));
    ASSERT_TRUE(navigateAndWait(pane_, page));
    // The first turn of the dialog's event loop comes before the engine can answer.
    QTimer::singleShot(0, [this] {
        auto* dialog = pane_.findChild<PdfPreviewDialog*>();
        // A failed ASSERT here leaves only the lambda, not the test, so the code after
        // printPreview() still runs.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->statusText(), "Preparing the preview...");
        QTest::mouseClick(dialog->findChild<QPushButton*>("previewClose"), Qt::LeftButton);
    });
    pane_.printPreview();
    // Cancelling closes the dialog but does not stop the engine: the pane counts as printing until
    // the PDF is done.
    ASSERT_TRUE(pane_.printing());
    QString said;
    // Queued beforehand because the message box blocks printPreview() until it is answered. If no
    // box is active, the text stays empty and the check below fails.
    QTimer::singleShot(0, [&said] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        said = box->text();
        box->accept();
    });
    pane_.printPreview();
    EXPECT_EQ(said, "The preview is still being prepared. Try again when it is done.");
    // Neither the cancelled dialog nor one for the refused request may remain under the pane.
    EXPECT_EQ(pane_.findChild<PdfPreviewDialog*>(), nullptr);

    // The engine reports completion through the event loop, so the loop below keeps processing
    // events, for a minute at most, instead of sleeping.
    QElapsedTimer waited;
    waited.start();
    while (pane_.printing() && waited.elapsed() < 60000) settle(20);
    ASSERT_FALSE(pane_.printing());
    int pages = 0;
    withPreviewPages([this] { pane_.printPreview(); }, [&](PdfPreviewDialog& dialog) { pages = dialog.pageCount(); });
    EXPECT_GT(pages, 1);
}

TEST_F(BrowserPaneTest, TracksItsFocus) {
    const std::string page = writeFile("focus.html", "<html><body><p>focus</p></body></html>");
    ASSERT_TRUE(navigateAndWait(pane_, page));
    // A second window that can take the focus is shown, so the pane has to be activated again
    // rather than keep the focus by default.
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    pane_.activateWindow();
    QSignalSpy gained(&pane_, &BrowserPane::focusGained);
    // The web view passes keyboard focus to an inner widget when it has one; the view itself is
    // the fallback.
    pane_.view()->focusProxy() ? pane_.view()->focusProxy()->setFocus() : pane_.view()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(pane_.hasFocusInside());
}
