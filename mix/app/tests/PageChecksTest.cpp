// What a user meets on the section pages: headings that name the stored columns, values checked
// where they are typed, the section tree from the keyboard, and the busy pop-up while the engine
// works.
#include <QAbstractEventDispatcher>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <regex>

#include "mix/app/BrowserPagePane.h"
#include "mix/app/frm_Main.h"
#include "mix/app/frm_PopUp.h"
#include "mix/app/mod_Main.h"
#include "mix/app/mod_Globals.h"
#include "mix/app/tests/MixAppTestSupport.h"
#include "mix/model/Application.h"
#include "mix/model/Project.h"
#include "platform/browser/BrowserPane.h"
#include "platform/system/YieldHook.h"

namespace ovvanto1::testing {
namespace {

void wait(int ms) { waitEvents(ms); }

// The texts of the matches of a pattern's first group, in order.
std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> out;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    return out;
}

class PageChecksTest : public MixAppTest {
protected:
    static std::string renderedPage() { return ovtest::readFile(go_Application->sLocalAppDataPath() + "Temp.html"); }
};

TEST_F(PageChecksTest, ProportionHeadingsNameTheColumnsAsStored) {
    start();
    auto project = window().mo_Project;
    ASSERT_TRUE(project->ApplyAction("TrialBatches"));
    // The engine stores cement, pozzolan, water, coarse and fine aggregate, in that order; each
    // column gets a value of its own that names it.
    const std::vector<std::pair<std::string, std::string>> stored = {{"Cement", "0.111"},
                                                                     {"Pozzolan", "0.022"},
                                                                     {"Water", "0.163"},
                                                                     {"Coarse Aggregate", "0.404"},
                                                                     {"Fine Aggregate", "0.305"}};
    ASSERT_TRUE(project->ApplyAction("OptimizeMixes"));
    for (const int32_t id : {7, 8, 24, 25})
        for (int32_t j = 1; j <= 5; ++j)
            project->GetPropertyNode(id)
                .selectSingleNode("ArrayElement[1]/ArrayElement[" + std::to_string(j) + "]")
                .setText(stored[static_cast<std::size_t>(j - 1)].second);
    for (const char* section : {"Volumetric", "Gravimetric", "Level2Volumetric", "Level2Gravimetric", "Report"}) {
        window().NodeClick(section);
        const std::string page = renderedPage();
        const auto headings = matches(page, "<th>([^<]*)</th>");
        // The first row that holds the known values, and the heading row just above it.
        const auto at = page.find("<td>" + stored[0].second + "</td>");
        ASSERT_NE(at, std::string::npos) << section;
        const auto rowStart = page.rfind("<tr>", at);
        const auto headStart = page.rfind("<tr>", rowStart - 1);
        const auto head = matches(page.substr(headStart, rowStart - headStart), "<th>([^<]*)</th>");
        const auto row = matches(page.substr(rowStart, page.find("</tr>", at) - rowStart), "<td>([^<]*)</td>");
        ASSERT_EQ(head.size(), 6u) << section;
        ASSERT_EQ(row.size(), 6u) << section;
        for (std::size_t k = 1; k < 6; ++k) {
            const auto& [name, value] = stored[k - 1];
            EXPECT_EQ(row[k], value) << section << " column " << k;
            EXPECT_EQ(head[k], name) << section << " column " << k;
        }
        EXPECT_FALSE(headings.empty());
    }
}

TEST_F(PageChecksTest, TheReportGivesEachMixsResultsAsATableRow) {
    start();
    auto project = window().mo_Project;
    ASSERT_TRUE(project->ApplyAction("TrialBatches"));
    ASSERT_TRUE(project->ApplyAction("OptimizeMixes"));
    window().NodeClick("Report");
    const std::string page = renderedPage();
    // The mixes' table: its heading row names the mix and each result, a row per mix.
    const auto at = page.find("<th>Overall Desirability (%)</th>");
    ASSERT_NE(at, std::string::npos);
    const auto tableEnd = page.find("</table>", at);
    const std::string table = page.substr(page.rfind("<table", at), tableEnd - page.rfind("<table", at));
    const auto rows = matches(table, "(<tr>)");
    const auto mixes = project->GetPropertyNode(29).selectNodes("ArrayElement").length();
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(mixes) + 1);
    const auto firstRow = table.substr(table.find("<tr>", table.find("</tr>")));
    const auto cells = matches(firstRow.substr(0, firstRow.find("</tr>")), "<td>([^<]*)</td>");
    ASSERT_EQ(cells.size(), 12u);  // mix, 4 proportions, 3 predictions, 4 desirabilities
    EXPECT_EQ(cells[0], "1");
    EXPECT_EQ(cells[1], project->GetPropValue(20, 1));
    EXPECT_EQ(cells[8], project->GetPropValue(29, 1));
    // No row without its first cell (a caption or a mix number).
    EXPECT_EQ(matches(page, "<tr>\\s*<td>(\\s*)</td>").size(), 0u);
}

TEST_F(PageChecksTest, ArrowKeysInTheTreeShowTheSection) {
    start();
    frm_Main& w = window();
    w.show();
    QTreeWidget* tree = w.tvContents;
    tree->setFocus();
    ASSERT_EQ(w.SelectedKey(), "Level1Input1");
    const auto navigations = pane().navigations.size();
    // The section is shown from the event loop once the key has been handled.
    const auto key = [tree](Qt::Key k) {
        QTest::keyClick(tree, k);
        QCoreApplication::processEvents();
    };
    key(Qt::Key_Down);
    EXPECT_EQ(w.SelectedKey(), "Level1Input2");
    EXPECT_EQ(w.ms_CurrentKey, "Level1Input2");
    EXPECT_EQ(pane().navigations.size(), navigations + 1);
    EXPECT_NE(renderedPage().find("Proportioning Limits"), std::string::npos);
    key(Qt::Key_Up);
    EXPECT_EQ(w.ms_CurrentKey, "Level1Input1");
    key(Qt::Key_Return);  // the shown section: nothing new
    EXPECT_EQ(pane().navigations.size(), navigations + 2);
}

TEST_F(PageChecksTest, ARefusedValueIsNotStoredAndStopsTheAction) {
    start();
    frm_Main& w = window();
    auto project = w.mo_Project;
    ASSERT_TRUE(project->ApplyAction("TrialBatches"));
    w.NodeClick("Level1Input2");
    struct Case {
        const char* name;
        const char* value;
        const char* message;  // "" when allowed
    };
    const Case cases[] = {
        {"6|sProportionLimitWater|0", "abc", "Enter a number, with \".\" as the decimal point."},
        {"6|sProportionLimitWater|0", "1,5", "Enter a number, with \".\" as the decimal point."},
        {"4|sProportionLimitCementitious|0", "-5", "Enter a number greater than 0."},
        {"3|sProportionLimitCoarse|1", "101", "Enter a number from 0 to 100."},
        {"3|sProportionLimitCoarse|1", " 65 ", ""},
    };
    pane().complete({}, {"Refused|6|sProportionLimitWater|0", "Refused|4|sProportionLimitCementitious|0",
                         "Refused|3|sProportionLimitCoarse|1"});
    for (const Case& c : cases) {
        pane().inputs = {{c.name, c.value}};
        pane().onInputChange(c.name, c.value);
        EXPECT_EQ(pane().texts[std::string("Refused|") + c.name], c.message) << c.value;
    }
    // A refused value stops the page's action with a message, and is never stored.
    pane().inputs = {{"6|sProportionLimitWater|0", "abc"}};
    w.DoPageAction("TrialBatches");
    ASSERT_EQ(driver->boxes.size(), 1u);
    EXPECT_EQ(driver->boxes[0].text,
              "The value \"abc\" is not allowed here. Enter a number, with \".\" as the decimal point.");
    w.NodeClick("Level1Input1");
    EXPECT_EQ(project->GetPropValue(6, 1), "0.35");
    EXPECT_EQ(project->GetPropValue(36), "True");  // the trial batches stay
}

// The program's own browser.
class BrowserChecksTest : public MixAppTest {
protected:
    void SetUp() override {
        MixAppTest::SetUp();
        setPaneFactory({});
    }
    static platform::browser::BrowserPane& browser(IPagePane& pane) { return browserOf(pane); }
    static void settle(IPagePane& pane) { settlePane(pane, 300); }
    // A script's result in the bindings' world, waited for.
    static std::string evaluate(IPagePane& pane, const QString& script) {
        bool done = false;
        QString result;
        browser(pane).view()->page()->runJavaScript(script, platform::browser::kBindingsWorld, [&](const QVariant& v) {
            result = v.toString();
            done = true;
        });
        QElapsedTimer t;
        t.start();
        while (!done && t.elapsed() < 10000) wait(10);
        return result.toStdString();
    }
    // The shown main window on the proportioning limits page, whose button creates the trial batches.
    frm_Main& showLimitsPage() {
        start();
        frm_Main& w = window();
        w.resize(1000, 700);
        w.show();
        w.NodeClick("Level1Input2");
        settle(w.Browser());
        return w;
    }
    // Runs look once, at the first wait for events of the program's own code: the wait of an
    // action for its engine, which then works. The hooks are the program's again at TearDown.
    static void atFirstEngineWait(std::function<void()> look) {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        platform::system::setEventWaitHooks(
            [look = std::move(look), looked = false]() mutable {
                if (!looked && go_frmPopUp) {
                    looked = true;
                    look();
                }
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            },
            [dispatcher] { dispatcher->wakeUp(); });
    }
    void TearDown() override {
        InstallEventHooks(true);
        MixAppTest::TearDown();
    }
    static void save(QWidget& w, const std::string& name) {
        w.grab().toImage().save(QString::fromStdString((ovtest::tempRoot() / (name + ".png")).string()));
    }
};

TEST_F(BrowserChecksTest, ATypedSlipShowsItsMessageAndLeavesTheTrialBatches) {
    start();
    frm_Main& w = window();
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(w.mo_Project->ApplyAction("TrialBatches"));
    w.NodeClick("Level1Input1");
    settle(w.Browser());
    const std::string name = "1|sConstSpecificGravity|2";
    evaluate(w.Browser(), QString("var e = document.getElementsByName('%1')[0]; e.focus(); e.select(); 'ok';")
                              .arg(QString::fromStdString(name)));
    QWidget* view = browser(w.Browser()).view()->focusProxy();
    ASSERT_TRUE(view);
    QTest::keyClicks(view, "2,7");
    wait(500);
    const std::string message = evaluate(
        w.Browser(), QString("document.getElementById('Refused|%1').innerText").arg(QString::fromStdString(name)));
    EXPECT_EQ(message, "Enter a number, with \".\" as the decimal point.");
    save(w, "mix-refused-value");
    // Leaving the page with the tree's mouse click: nothing stored, nothing cleared.
    QTreeWidgetItem* next = w.tvContents->topLevelItem(1)->child(1);
    ASSERT_EQ(next->data(0, Qt::UserRole).toString(), "Level1Input2");
    QTest::mouseClick(w.tvContents->viewport(), Qt::LeftButton, {}, w.tvContents->visualItemRect(next).center());
    settle(w.Browser());
    EXPECT_EQ(w.ms_CurrentKey, "Level1Input2");
    EXPECT_EQ(w.mo_Project->GetPropValue(1, 3), "2.7");
    EXPECT_EQ(w.mo_Project->GetPropValue(36), "True");
}

// Clicks the page's action button of that name with the mouse.
void clickPageButton(IPagePane& pane, platform::browser::BrowserPane& browser, const std::string& name,
                     const std::function<std::string(IPagePane&, const QString&)>& evaluate) {
    const std::string at = evaluate(pane, QString("var r = document.getElementsByName('%1')[0].getBoundingClientRect();"
                                                  " Math.round(r.left + r.width / 2) + ',' + Math.round(r.top + r.height / 2);")
                                              .arg(QString::fromStdString(name)));
    const auto comma = at.find(',');
    ASSERT_NE(comma, std::string::npos) << at;
    const QPoint point(std::stoi(at.substr(0, comma)), std::stoi(at.substr(comma + 1)));
    QWidget* view = browser.view()->focusProxy();
    ASSERT_TRUE(view);
    QTest::mouseClick(view, Qt::LeftButton, {}, point);
}

// What the busy pop-up shows once the engine works: looked at when the action first waits for
// the engine (the only wait for events of the program's own code).
struct BusyLook {
    bool engineWaited = false;
    bool painted = false;
    bool busy = false;
    QImage picture;
    std::string text;  // the pop-up page's text, read from that moment on
};

TEST_F(BrowserChecksTest, TheBusyPopUpShowsItsTextOnTheProgramsFirstAction) {
    frm_Main& w = showLimitsPage();
    BusyLook look;
    atFirstEngineWait([&] {
        look.engineWaited = true;
        look.busy = go_frmPopUp->bBusy() && go_frmPopUp->isVisible();
        look.painted = go_frmPopUp->bPagePainted();
        look.picture = go_frmPopUp->grab().toImage();
        browser(go_frmPopUp->Browser()).view()->page()->toPlainText(
            [&](const QString& text) { look.text = text.toStdString(); });
    });
    // The first engine action of the program, from its page's button.
    clickPageButton(w.Browser(), browser(w.Browser()), "TrialBatches", evaluate);
    for (int i = 0; i < 3000 && driver->boxes.empty(); ++i) wait(10);
    for (int i = 0; i < 500 && look.text.empty(); ++i) wait(10);
    ASSERT_EQ(driver->boxes.size(), 1u);
    EXPECT_EQ(driver->boxes[0].text, "Trial Batches created successfully.");
    ASSERT_TRUE(look.engineWaited);
    // The engine started only once the shown pop-up's page had drawn its text.
    EXPECT_TRUE(look.busy);
    EXPECT_TRUE(look.painted);
    EXPECT_NE(look.text.find("Please wait..."), std::string::npos) << look.text;
    // The picture holds the dark text and the blue bar, not one blank colour.
    ASSERT_FALSE(look.picture.isNull());
    int dark = 0, blue = 0;
    for (int y = 0; y < look.picture.height(); ++y)
        for (int x = 0; x < look.picture.width(); ++x) {
            const QColor c = look.picture.pixelColor(x, y);
            if (c.lightness() < 80) ++dark;
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60) ++blue;
        }
    EXPECT_GT(dark, 20);
    EXPECT_GT(blue, 20);
    look.picture.save(QString::fromStdString((ovtest::tempRoot() / "mix-busy-popup.png").string()));
    EXPECT_EQ(w.mo_Project->GetPropValue(36), "True");
}

// While the engine works on the project, nothing a user does reaches it: the keys of the menus
// and the page, the tree, closing the window, a file dropped on it. All of it is tried at the
// moment the action first waits for the engine.
TEST_F(BrowserChecksTest, NothingReachesTheProjectWhileTheEngineWorks) {
    frm_Main& w = showLimitsPage();
    const auto project = w.mo_Project;
    bool tried = false;
    bool closed = true;
    bool dropTaken = true;
    atFirstEngineWait([&] {
        tried = true;
        for (QWidget* target : {static_cast<QWidget*>(&w), static_cast<QWidget*>(go_frmPopUp.data()),
                                browser(w.Browser()).view()->focusProxy()}) {
            if (!target) continue;
            for (const auto& [key, modifiers] :
                 std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{{Qt::Key_N, Qt::ControlModifier},
                                                                        {Qt::Key_O, Qt::ControlModifier},
                                                                        {Qt::Key_T, Qt::ControlModifier},
                                                                        {Qt::Key_F4, Qt::ControlModifier},
                                                                        {Qt::Key_F, Qt::AltModifier},
                                                                        {Qt::Key_Escape, {}}})
                QTest::keyClick(target, key, modifiers);
        }
        QTreeWidgetItem* other = w.tvContents->topLevelItem(1)->child(0);
        QTest::mouseClick(w.tvContents->viewport(), Qt::LeftButton, {},
                          w.tvContents->visualItemRect(other).center());
        QTest::keyClick(w.tvContents, Qt::Key_Up);
        closed = w.close();
        go_frmPopUp->close();
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QString::fromStdString(projectFile("Dropped")))});
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &files, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&w, &drop);
        dropTaken = drop.isAccepted();
    });
    clickPageButton(w.Browser(), browser(w.Browser()), "TrialBatches", evaluate);
    for (int i = 0; i < 3000 && driver->boxes.empty(); ++i) wait(10);
    wait(200);
    ASSERT_TRUE(tried);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(dropTaken);
    ASSERT_EQ(go_frmMain.data(), &w);
    ASSERT_TRUE(go_frmPopUp);
    EXPECT_EQ(w.mo_Project, project);
    EXPECT_EQ(w.ms_CurrentKey, "Level1Input2");
    EXPECT_EQ(driver->fileDialogs, 0);
    EXPECT_EQ(driver->dialogs, 0);
    ASSERT_EQ(driver->boxes.size(), 1u);
    EXPECT_EQ(driver->boxes[0].text, "Trial Batches created successfully.");
    EXPECT_EQ(project->GetPropValue(36), "True");
    EXPECT_FALSE(go_frmPopUp->isVisible());
    EXPECT_TRUE(w.isEnabled());
}

}  // namespace
}  // namespace ovvanto1::testing
