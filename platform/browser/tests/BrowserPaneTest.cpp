// The pane in the real engine, off screen: res: pages, local files, refused addresses, page
// scripting, copying and printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BrowserTestApp.h"
#include "platform/browser/ResourcePages.h"

using namespace platform::browser;
using namespace platform::browser::testing;
namespace fs = std::filesystem;

namespace {

class BrowserPaneTest : public ::testing::Test, public WithBrowserApplication {
protected:
    void SetUp() override {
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
    EXPECT_EQ(pane_.locationURL(), file);

    // A page the program does not carry fails to load.
    EXPECT_FALSE(navigateAndWait(pane_, resourceAddress("/opt/suite/bin/", "panetest", 6)));
}

TEST_F(BrowserPaneTest, RefusesAddressesOffTheMachine) {
    const std::string file = writeFile("start.html", "<html><head><title>start</title></head><body></body></html>");
    ASSERT_TRUE(navigateAndWait(pane_, file));
    for (const char* address : {"http://127.0.0.1:9/", "https://example.org/", "ftp://example.org/x"}) {
        EXPECT_FALSE(pane_.navigate(address)) << address;
    }
    EXPECT_EQ(pane_.locationURL(), file);
    // A link on a page that leads off the machine is not followed either.
    const std::string linking =
        writeFile("link.html",
                  "<html><head><title>link</title><meta http-equiv=\"refresh\" content=\"0;url=http://127.0.0.1:9/\">"
                  "</head><body></body></html>");
    ASSERT_TRUE(navigateAndWait(pane_, linking));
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

    pane_.setScriptingEnabled(true);
    ASSERT_TRUE(navigateAndWait(pane_, page));
    QSignalSpy titleChanged(pane_.view()->page(), &QWebEnginePage::titleChanged);
    if (title() != "scripted") titleChanged.wait(5000);
    EXPECT_EQ(title(), "scripted");
}

TEST_F(BrowserPaneTest, CopiesTheSelectionAndPrints) {
    const std::string page = writeFile("copy.html", "<html><body><p>Copied words</p></body></html>");
    ASSERT_TRUE(navigateAndWait(pane_, page));
    pane_.view()->page()->triggerAction(QWebEnginePage::SelectAll);
    QApplication::clipboard()->clear();
    QSignalSpy clip(QApplication::clipboard(), &QClipboard::dataChanged);
    pane_.copy();
    if (QApplication::clipboard()->text().isEmpty()) clip.wait(5000);
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), "Copied words");

    const std::string pdf = (dir_ / "page.pdf").string();
    QSignalSpy printed(&pane_, &BrowserPane::printFinished);
    pane_.printToPdf(pdf);
    ASSERT_TRUE(printed.wait(180000));  // seconds as a rule, far more on a busy machine
    EXPECT_TRUE(printed.takeFirst().at(0).toBool());
    std::ifstream in(pdf, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
}

// The preview shows the wait pointer from the request until its pages are drawn, and none after.
TEST_F(BrowserPaneTest, PrintPreviewShowsTheWaitPointerWhileItPrepares) {
    const std::string page = writeFile("preview.html", "<html><body><p>Previewed words</p></body></html>");
    ASSERT_TRUE(navigateAndWait(pane_, page));
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    bool waitWhilePreparing = false;
    bool clearedWithPages = false;
    int pages = 0;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        // The dialog asks for its pages while it is being shown: it is found as the pane's child.
        auto* dialog = pane_.findChild<QPrintPreviewDialog*>();
        if (!dialog) return;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        const auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        pages = preview ? preview->pageCount() : 0;
        if (cursor && cursor->shape() == Qt::WaitCursor && pages == 0) waitWhilePreparing = true;
        if (!cursor && pages > 0 && dialog->isVisible()) {
            clearedWithPages = true;
            dialog->reject();
        }
    });
    look.start();
    QTimer::singleShot(60000, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    pane_.printPreview();
    look.stop();
    EXPECT_TRUE(waitWhilePreparing);
    EXPECT_TRUE(clearedWithPages);
    EXPECT_GT(pages, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(BrowserPaneTest, TracksItsFocus) {
    const std::string page = writeFile("focus.html", "<html><body><p>focus</p></body></html>");
    ASSERT_TRUE(navigateAndWait(pane_, page));
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    pane_.activateWindow();
    QSignalSpy gained(&pane_, &BrowserPane::focusGained);
    pane_.view()->focusProxy() ? pane_.view()->focusProxy()->setFocus() : pane_.view()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(pane_.hasFocusInside());
}
