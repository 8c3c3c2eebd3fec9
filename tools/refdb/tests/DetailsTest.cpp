// The details page: the style sheet's paragraphs, names as text, the double-click and its
// failures, and the page drawn by the real browser engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <regex>

#include "RefDbTestSupport.h"
#include "platform/browser/BrowserPane.h"
#include "platform/forms/Controls.h"

using namespace ovrefdb;
using namespace ovrefdb::testing;

namespace {

// Starts a viewer on a given database and reads back what it writes for a reference. The tests
// compare three things: the page file on disk, the address the browser pane reports and the
// message boxes collected in boxes_.
class DetailsTest : public RefDbTest {
protected:
    frm_Main& start(const std::string& xml) {
        install(xml);
        frm_Main& viewer = startViewer();
        // The first page must have finished loading, or its late completion could be taken for
        // that of a details page.
        waitForPage(viewer);
        return viewer;
    }
    static void waitForPage(frm_Main& viewer) {
        // The spy is connected before busy() is asked, so a completion that arrives during the
        // wait is counted. An idle pane returns at once; otherwise the wait lasts 15 seconds at
        // most.
        QSignalSpy loaded(viewer.WebBrowser1, &platform::browser::BrowserPane::documentComplete);
        if (viewer.WebBrowser1->busy()) loaded.wait(15000);
    }
    std::string page(frm_Main& viewer, const std::string& id) {
        // Boxes of earlier calls are dropped, so a test that checks boxes_ afterwards sees only
        // those of this call.
        boxes_.clear();
        // With the old file gone, the text returned can only come from this call and not from a
        // page written before.
        fs::remove(viewer.DetailsPagePath());
        EXPECT_TRUE(viewer.ShowReference(id)) << id;
        return readFile(viewer.DetailsPagePath());
    }
    // The labels and values of the page's paragraphs, in order.
    static std::vector<std::pair<std::string, std::string>> paragraphs(const std::string& html) {
        std::vector<std::pair<std::string, std::string>> list;
        // Matches a bold label, a line break and a value without any "<". So
        // "<p><b>Date:</b><br/>2001</p>" gives the pair "Date:" and "2001", while a value with a
        // real element inside gives no pair. Entities such as &lt; stay as they are written.
        static const std::regex p("<p><b>([^<]*)</b><br/>([^<]*)</p>");
        for (auto it = std::sregex_iterator(html.begin(), html.end(), p); it != std::sregex_iterator(); ++it)
            list.emplace_back((*it)[1].str(), (*it)[2].str());
        return list;
    }
    static void selectReference(frm_Main& viewer, const std::string& id) {
        // The search fills the list from the fields as they stand, so the reference wanted must be
        // among its results.
        viewer.Search();
        for (int i = 0; i < viewer.lvResults->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = viewer.lvResults->topLevelItem(i);
            // Each row carries its reference as "R" and the identifier: "2" is looked for as "R2".
            if (item->data(0, Qt::UserRole).toString().toStdString() == "R" + id) {
                viewer.lvResults->setCurrentItem(item);
                return;
            }
        }
        ADD_FAILURE() << "no reference " << id;
    }
};

}  // namespace

TEST_F(DetailsTest, PageOfAFullReference) {
    frm_Main& viewer = start(fixtureXml("details.xml"));
    const std::string html = page(viewer, "1");
    const std::vector<std::pair<std::string, std::string>> expected = {{"Title:", "Full reference"},
                                                                       {"Author(s):", "Ada Smith, Ben Goldsmith"},
                                                                       {"Report:", "Sample Press"},
                                                                       {"Report ID:", "R-1"},
                                                                       {"Date:", "2001"},
                                                                       {"Issue:", "No. 3"},
                                                                       {"Page(s):", "1-9"},
                                                                       {"Keywords:", "slab curling"},
                                                                       {"Categories:", "Curling, Bonding"},
                                                                       {"Annotation:", "A sample."},
                                                                       {"Abstract:", "An abstract."}};
    // Comparing the whole lists also checks the order of the paragraphs and that there are no
    // others.
    EXPECT_EQ(paragraphs(html), expected);
    EXPECT_TRUE(boxes_.empty());
    // The frame of the page: XHTML without a declaration, English, the title and body style.
    EXPECT_EQ(html.rfind("<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\" xml:lang=\"en\">", 0), 0u) << html;
    EXPECT_NE(html.find("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>"), std::string::npos);
    EXPECT_NE(html.find("<title>Reference Database</title>"), std::string::npos);
    EXPECT_NE(html.find("<body style=\"font-family:Arial, helvetica, sans-serif; font-size:10pt; "
                        "background-color:white; color:black;\">"),
              std::string::npos);
    // The first line break is also the last character, so the page is one line with a closing line
    // break.
    EXPECT_EQ(html.find('\n'), html.size() - 1);  // no indentation: one line
}

TEST_F(DetailsTest, BlankValuesAndMissingNamesAreLeftOut) {
    frm_Main& viewer = start(fixtureXml("details.xml"));
    // A blank publisher (with a type) and a blank abstract give no paragraph.
    EXPECT_EQ(paragraphs(page(viewer, "2")), (std::vector<std::pair<std::string, std::string>>{
                                                 {"Title:", "Blank publisher"}, {"Author(s):", "Ada Smith"}}));
    // A type that names no record gives the label ":" alone; a missing author, an empty item
    // and a missing category are left out.
    EXPECT_EQ(paragraphs(page(viewer, "3")),
              (std::vector<std::pair<std::string, std::string>>{{"Title:", "Unknown type"},
                                                                {"Author(s):", "Ben Goldsmith"},
                                                                {":", "Some Press"},
                                                                {"Categories:", "Bonding"}}));
}

TEST_F(DetailsTest, AnIdStoredWithALeadingZeroGivesAnEmptyBody) {
    frm_Main& viewer = start(fixtureXml("details.xml"));
    // page() expects ShowReference to succeed here too: this identifier is accepted and gives a
    // page, not a message box.
    const std::string html = page(viewer, "012");
    EXPECT_TRUE(paragraphs(html).empty());
    // The body element closes itself directly after its style, so it holds nothing at all.
    EXPECT_NE(html.find("color:black;\"/>"), std::string::npos) << html;
}

TEST_F(DetailsTest, NamesAndTitlesAreText) {
    frm_Main& viewer = start(fixtureXml("details.xml"));
    const std::string html = page(viewer, "5");
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<i>"), std::string::npos);
    const auto p = paragraphs(html);
    // Stops the test here if a paragraph is missing, because the lines below index the list up to
    // 2.
    ASSERT_EQ(p.size(), 3u) << html;
    // In the page's text "<", ">" and "&" are written as entities, while both kinds of quotes stay
    // plain.
    EXPECT_EQ(p[0].second, "Quotes ' and \" and &lt;script&gt;alert(1)&lt;/script&gt;");
    EXPECT_EQ(p[1].second, "Cleo &lt;b&gt; O'Quote \"Q\"");
    EXPECT_EQ(p[2].second, "A &amp; B &lt;i&gt;");
}

TEST_F(DetailsTest, DoubleClickShowsThePageAndGivesTheListTheFocus) {
    frm_Main& viewer = start(fixtureXml("details.xml"));
    // No selection: the page file and the browser stay as they were.
    std::ofstream(viewer.DetailsPagePath()) << "old";
    // Kept to show later that a double-click without a selected row does not navigate.
    const std::string blank = viewer.WebBrowser1->locationURL();
    // No search has run yet, so this covers the list before its first filling; the second call
    // below covers a filled list.
    viewer.lvResultsDblClick();
    EXPECT_EQ(readFile(viewer.DetailsPagePath()), "old");
    viewer.Search();
    viewer.lvResults->clearSelection();
    // Qt keeps the current item apart from the selection, so both are taken away.
    viewer.lvResults->setCurrentItem(nullptr);
    viewer.lvResultsDblClick();
    EXPECT_EQ(readFile(viewer.DetailsPagePath()), "old");
    EXPECT_EQ(viewer.WebBrowser1->locationURL(), blank);

    // A read-only old page is replaced.
    fs::permissions(viewer.DetailsPagePath(), fs::perms::owner_read);
    selectReference(viewer, "1");
    viewer.lvResultsDblClick();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(viewer.WebBrowser1->locationURL(), viewer.DetailsPagePath());
    EXPECT_NE(readFile(viewer.DetailsPagePath()).find("Full reference"), std::string::npos);
    // focusWidget() names the child that holds the window's focus even when the window itself is
    // not active.
    EXPECT_EQ(viewer.focusWidget(), viewer.lvResults);
    waitForPage(viewer);
    EXPECT_FALSE(viewer.WebBrowser1->scriptingEnabled());

    // With the focus in the browser, "copy" also copies the page's selection.
    viewer.activateWindow();
    viewer.WebBrowser1->setFocus();
    // The focus change is delivered as events, which must run before the flag is read.
    QApplication::processEvents();
    EXPECT_TRUE(viewer.BrowserHasFocus());
    viewer.WebBrowser1->view()->page()->triggerAction(QWebEnginePage::SelectAll);
    // Emptied first, so that any text found afterwards comes from this copy.
    QApplication::clipboard()->clear();
    QSignalSpy clip(QApplication::clipboard(), &QClipboard::dataChanged);
    viewer.ToolbarButtonClick("copy");
    // The engine copies in its own time. The wait is skipped if the text is already there, as no
    // further signal might come.
    if (QApplication::clipboard()->text().isEmpty()) clip.wait(5000);
    EXPECT_NE(QApplication::clipboard()->text().toStdString().find("Full reference"), std::string::npos);
    viewer.lvResults->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(viewer.BrowserHasFocus());
}

TEST_F(DetailsTest, AReferenceWithoutAuthorsGivesTheBoxAndKeepsThePage) {
    std::string xml = fixtureXml("details.xml");
    // Replacing zero characters inserts the record just before the closing tag, as the last
    // reference.
    xml.replace(xml.find("</tbl_References>"), 0,
                "<Record><ID>6</ID><Title>No authors element</Title><SuperCategories/></Record>");
    frm_Main& viewer = start(xml);
    // The search itself stops at that reference; its item is put in the list as a search would.
    auto* item = new QTreeWidgetItem(viewer.lvResults);
    item->setText(0, "No authors element");
    // The same "R" and identifier form that the search gives its rows, so the double-click finds
    // reference 6.
    item->setData(0, Qt::UserRole, "R6");
    viewer.lvResults->setEnabled(true);
    viewer.lvResults->setCurrentItem(item);
    const std::string before = viewer.WebBrowser1->locationURL();
    viewer.lvResultsDblClick();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].flags, 0);
    EXPECT_FALSE(boxes_[0].prompt.empty());
    EXPECT_EQ(viewer.WebBrowser1->locationURL(), before);
    // This test has shown no page before, so a missing file means that the failure came before
    // anything was written.
    EXPECT_FALSE(fs::exists(viewer.DetailsPagePath()));
    // An identifier that is no plain number reaches no expression: the same box.
    boxes_.clear();
    // Set into a predicate, this text would close the bracket and join a second path that matches
    // other elements, so it would still be a valid expression. The call has to return false
    // instead.
    EXPECT_FALSE(viewer.ShowReference("1]|//*[1"));
    EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(DetailsTest, PageOfASampleReferenceInTheBrowser) {
    frm_Main& viewer = start(sampleXml());
    selectReference(viewer, "2");
    viewer.lvResultsDblClick();
    waitForPage(viewer);
    // The title is read from the engine's page, which shows that the written file was really
    // loaded and parsed.
    EXPECT_EQ(viewer.WebBrowser1->view()->page()->title(), "Reference Database");
    // The engine paints a little after the load: wait before taking the pictures to look at.
    QTest::qWait(1500);
    // The pictures go beside the test's folder, not into it, and nothing compares them.
    viewer.grab().save(QString::fromStdString((dir_.parent_path() / "refdb-details.png").string()));
    // A taller pane shows more of the page in the second picture; the engine again needs time to
    // repaint at the new size.
    viewer.WebBrowser1->resize(480, 760);
    QTest::qWait(1000);
    viewer.WebBrowser1->grab().save(QString::fromStdString((dir_.parent_path() / "refdb-details-page.png").string()));
}

TEST_F(DetailsTest, ANewSearchLeavesNoOldDetails) {
    frm_Main& viewer = start(fixtureXml("details.xml"));
    viewer.show();
    // The clicks below go to positions on the screen, so the window must be shown and its rows
    // laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    const std::string blank = viewer.WebBrowser1->locationURL();
    QTest::mouseClick(viewer.cmdSearch[0], Qt::LeftButton);
    ASSERT_GT(viewer.lvResults->topLevelItemCount(), 0);
    QTreeWidgetItem* first = viewer.lvResults->topLevelItem(0);
    // visualItemRect() answers in coordinates of the viewport, which is why the clicks are sent
    // there and not to the list itself.
    const QPoint at = viewer.lvResults->visualItemRect(first).center();
    QTest::mouseClick(viewer.lvResults->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewer.lvResults->viewport(), Qt::LeftButton, {}, at);
    // The address changes as soon as the double-click is handled; the load itself ends later,
    // hence the wait that follows.
    ASSERT_EQ(viewer.WebBrowser1->locationURL(), viewer.DetailsPagePath());
    waitForPage(viewer);

    // A search with results, and one with none, both show no reference until one is chosen.
    for (const char* author : {"", "no such author"}) {
        viewer.txtAuthor->clear();
        viewer.txtAuthor->setFocus();
        // In the first round the text is empty and no key is typed, so Return searches with an
        // empty author field.
        QTest::keyClicks(viewer.txtAuthor, author);
        QTest::keyClick(viewer.txtAuthor, Qt::Key_Return);
        // Checked straight after Return, before waiting. In the second round the pane is blank
        // already, and a search without results must leave it so.
        EXPECT_EQ(viewer.WebBrowser1->locationURL(), blank) << author;
        waitForPage(viewer);
    }
    // Belongs to the last round, whose author matches no reference; finding nothing raises no
    // message box either.
    EXPECT_EQ(viewer.lvResults->topLevelItemCount(), 0);
    EXPECT_TRUE(boxes_.empty());
}
