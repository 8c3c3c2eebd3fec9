// The search and the result list: criteria, case folding, quotes in names, word conditions,
// categories, sorting, the author field and the toolbar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <set>

#include "RefDbTestSupport.h"
#include "platform/forms/Controls.h"
#include "tools/refdb/RefQueries.h"

using namespace ovrefdb;
using namespace ovrefdb::testing;

namespace {

// Drives the form as a user would, through its fields, Search and the toolbar, and reads the
// outcome back from the list, the status panel and boxes_. Each test starts a viewer on its own
// database, and several searches may run on that one viewer, so ticks, field texts and the sort
// order carry over from one search to the next unless the test resets them.
class SearchTest : public RefDbTest {
protected:
    frm_Main& start(const std::string& xml) {
        install(xml);
        return startViewer();
    }
    // The ids of the listed references, from their keys, in list order.
    static std::vector<std::string> listed(const frm_Main& viewer) {
        std::vector<std::string> ids;
        // A key is one leading character followed by the id, and substr(1) drops that character.
        // It throws on an empty key, so every listed item needs one.
        for (int i = 0; i < viewer.lvResults->topLevelItemCount(); ++i)
            ids.push_back(viewer.lvResults->topLevelItem(i)->data(0, Qt::UserRole).toString().toStdString().substr(1));
        return ids;
    }
    // For checks where the order does not matter. A set hides a reference listed twice, so compare
    // the status count or listed where that matters.
    static std::set<std::string> found(const frm_Main& viewer) {
        const auto ids = listed(viewer);
        return {ids.begin(), ids.end()};
    }
    static std::string status(const frm_Main& viewer) { return viewer.StatusPanel1->text().toStdString(); }
    static void tick(frm_Main& viewer, const QString& name) {
        // The name must match one category exactly. A failed ASSERT returns from tick only, and
        // the test then searches without the tick.
        const auto items = viewer.lboxCategories->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        items.front()->setCheckState(Qt::Checked);
    }
    static std::vector<std::string> titles(const frm_Main& viewer, int column) {
        std::vector<std::string> texts;
        for (int i = 0; i < viewer.lvResults->topLevelItemCount(); ++i)
            texts.push_back(viewer.lvResults->topLevelItem(i)->text(column).toStdString());
        return texts;
    }
};

}  // namespace

TEST_F(SearchTest, NoCriteriaListsEveryReference) {
    frm_Main& viewer = start(sampleXml());
    viewer.Search();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(status(viewer), "12 references found");
    EXPECT_EQ(viewer.lvResults->topLevelItemCount(), 12);
    EXPECT_TRUE(viewer.lvResults->isEnabled());
    EXPECT_EQ(viewer.lvResults->currentItem(), viewer.lvResults->topLevelItem(0));
    // Sorted by title, ascending; authors joined by ", ".
    const auto texts = titles(viewer, 0);
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
    const auto ids = listed(viewer);
    // listed keeps the list's order, so the position of id 8 among the ids is also its row.
    const int bonded = static_cast<int>(std::find(ids.begin(), ids.end(), "8") - ids.begin());
    EXPECT_EQ(viewer.lvResults->topLevelItem(bonded)->text(1).toStdString(), "Harriet Smith, Maeve O'Fenwick");
}

TEST_F(SearchTest, AuthorTextMatchesPartOfLastNamesInAnyCase) {
    frm_Main& viewer = start(fixtureXml("search.xml"));
    struct Case {
        const char* text;
        std::set<std::string> ids;
    };
    // The case with both quote characters matters because an XPath 1.0 string literal cannot
    // contain both kinds; text simply placed between quotes would break the expression.
    const Case cases[] = {
        {"smi", {"1", "2"}},                       // Smith and Goldsmith
        {"SMI", {"1", "2"}}, {"d'q", {"2"}},       // an apostrophe
        {"D'QUILL", {"2"}},  {"c\"tav'i", {"4"}},  // both quote characters
        {"rnvik", {"3"}},    {"ørnvik", {"3"}},    // a stored capital outside A to Z
        {"ØRNVIK", {"3"}},   {"ØrnviK", {"3"}},
        {"zzz", {}},         {"craftier", {}},     // an author whose ID is no plain number reaches no expression
        {"crafton", {"5"}},
    };
    for (const Case& c : cases) {
        viewer.txtAuthor->setText(QString::fromUtf8(c.text));
        viewer.Search();
        EXPECT_EQ(found(viewer), c.ids) << c.text;
        // The count would expose a duplicate that the set hides. The wording has no singular: one
        // match reads "1 references found".
        EXPECT_EQ(status(viewer), std::to_string(c.ids.size()) + " references found") << c.text;
    }
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SearchTest, TypedNamesWithACapitalOutsideAToZAreFound) {
    // Replacing zero characters inserts the record in front of the closing tag. Its title has a
    // small é in "érosion" and capitals in "ÉTÉ", so folding is needed on the stored side too.
    std::string xml = fixtureXml("search.xml");
    xml.replace(xml.find("</tbl_References>"), 0,
                "<Record><ID>6</ID><Title>Slab érosion under ÉTÉ loads</Title><Authors><item>1</item></Authors>"
                "<SuperCategories><item>3</item></SuperCategories><Keywords>été</Keywords></Record>");
    frm_Main& viewer = start(xml);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    // Unlike the test above, the names arrive as key events and the search starts from the button,
    // so the field's own handling of typed text is included.
    for (const char* typed : {"Ørnvik", "ØRNVIK", "ørn"}) {
        viewer.txtAuthor->clear();
        viewer.txtAuthor->setFocus();
        QTest::keyClicks(viewer.txtAuthor, QString::fromUtf8(typed));
        QTest::mouseClick(viewer.cmdSearch[0], Qt::LeftButton);
        EXPECT_EQ(found(viewer), std::set<std::string>{"3"}) << typed;
        EXPECT_EQ(status(viewer), "1 references found") << typed;
    }
    // The title and keywords fold the same way, on both sides.
    viewer.txtAuthor->clear();
    viewer.txtTitle->setFocus();
    QTest::keyClicks(viewer.txtTitle, QString::fromUtf8("SLAB ÉROSION"));
    // Return in a field starts the search without the button.
    QTest::keyClick(viewer.txtTitle, Qt::Key_Return);
    EXPECT_EQ(found(viewer), std::set<std::string>{"6"});
    EXPECT_TRUE(boxes_.empty());
}

// A search whose author text matches nobody empties the list but leaves its enabled state alone.
// The list starts disabled and stays so after the first "zzz"; the search without criteria enables
// it; the second "zzz" leaves it empty yet enabled.
TEST_F(SearchTest, NoAuthorMatchKeepsTheListsEnabledState) {
    frm_Main& viewer = start(fixtureXml("search.xml"));
    viewer.txtAuthor->setText("zzz");
    viewer.Search();
    EXPECT_EQ(status(viewer), "0 references found");
    EXPECT_FALSE(viewer.lvResults->isEnabled());
    viewer.txtAuthor->clear();
    viewer.Search();
    EXPECT_TRUE(viewer.lvResults->isEnabled());
    viewer.txtAuthor->setText("zzz");
    viewer.Search();
    EXPECT_EQ(viewer.lvResults->topLevelItemCount(), 0);
    EXPECT_TRUE(viewer.lvResults->isEnabled());
}

TEST_F(SearchTest, TitleAndKeywordWordsInAnyOrderAndCase) {
    frm_Main& viewer = start(fixtureXml("search.xml"));
    struct Case {
        const char* title;
        const char* keywords;
        std::set<std::string> ids;
    };
    // Every word has to match, and so do both fields. Reference 3 has "slab" in its title, as the
    // case with "erosion" shows, yet "slab CURLING" lists only 1 and 2.
    const Case cases[] = {
        {"slab CURLING", "", {"1", "2"}},  {"curling slab", "", {"1", "2"}},
        {"curling  slab", "", {"1", "2"}},  // two blanks give the same result
        {"  Curling ", "", {"1", "2"}},    {"slab", "erosion", {"3"}},
        {"", "WARPING curling", {"1"}},    {"it's \"quoted\"", "", {}},  // quotes in words raise nothing
    };
    for (const Case& c : cases) {
        // Both fields are set in every case, also to empty text, so no criterion is left over from
        // the case before.
        viewer.txtTitle->setText(c.title);
        viewer.txtKeywords->setText(c.keywords);
        viewer.Search();
        EXPECT_EQ(found(viewer), c.ids) << c.title << " / " << c.keywords;
    }
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SearchTest, TickedCategoriesListEither) {
    frm_Main& viewer = start(fixtureXml("search.xml"));
    // Ticks add up: Bonding alone lists 2 and 5, and ticking Support as well brings in 3 and 4.
    // The author text then narrows the four to 2; reference 1, which "smi" finds in the author
    // test, is in neither category.
    tick(viewer, "Bonding");
    viewer.Search();
    EXPECT_EQ(found(viewer), (std::set<std::string>{"2", "5"}));
    tick(viewer, "Support");
    viewer.Search();
    EXPECT_EQ(found(viewer), (std::set<std::string>{"2", "3", "4", "5"}));
    // With an author as well, both filters hold.
    viewer.txtAuthor->setText("smith");
    viewer.Search();
    EXPECT_EQ(found(viewer), (std::set<std::string>{"2"}));
}

TEST_F(SearchTest, CraftedIdsReachNoExpression) {
    frm_Main& viewer = start(fixtureXml("search.xml"));
    // The title picks out a single reference whose author items include "1 or 1=1". Put into an
    // XPath condition, that text would be true for every author, and the row would name them all.
    viewer.txtTitle->setText("bonded");
    viewer.Search();
    ASSERT_EQ(viewer.lvResults->topLevelItemCount(), 1);
    // The item "1 or 1=1" names no author: only Fay Crafton is listed.
    EXPECT_EQ(viewer.lvResults->topLevelItem(0)->text(1).toStdString(), "Fay Crafton");

    const platform::xml::Node root = viewer.DatabaseRoot();
    // None of these texts may yield a record. The plain "1" after the loop shows that the lookup
    // itself works, so the empty results are not due to a wrong table name or root.
    for (const char* id : {"1 or 1=1", "1]|//*[1", "-1", "1.5", "", "0x1", "1234567890"})
        EXPECT_FALSE(RecordById(root, "tbl_Authors", id)) << id;
    EXPECT_TRUE(RecordById(root, "tbl_Authors", "1"));
}

TEST_F(SearchTest, SortSequenceAfterClearSearch) {
    frm_Main& viewer = start(fixtureXml("search.xml"));
    viewer.Search();
    viewer.ToolbarButtonClick("new");  // Clear Search
    EXPECT_EQ(viewer.lvResults->topLevelItemCount(), 0);
    EXPECT_FALSE(viewer.lvResults->isEnabled());
    EXPECT_TRUE(viewer.StatusPanel1->text().isEmpty());
    // QIcon has no comparison operator; copies of one icon share the cache key, so equal keys mean
    // the same icon.
    EXPECT_EQ(viewer.lvResults->headerItem()->icon(0).cacheKey(), viewer.imlLVSortIcons[0].cacheKey());
    viewer.Search();
    const auto ascending = titles(viewer, 0);
    ASSERT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));

    struct Step {
        int column;
        // 0 is ascending and 1 descending; the number is also the index into imlLVSortIcons.
        int order;
    };
    // The order flips on every click, also when another column is clicked.
    const Step steps[] = {{0, 1}, {0, 0}, {1, 1}, {0, 0}};
    for (const Step& s : steps) {
        // From title ascending, the clicks give title descending, title ascending, authors
        // descending and title ascending. A newly clicked column therefore does not start at
        // ascending; it takes the opposite of the last order.
        viewer.ColumnClick(s.column);
        EXPECT_EQ(viewer.SortKey(), s.column);
        EXPECT_EQ(viewer.SortOrder(), s.order);
        const auto texts = titles(viewer, s.column);
        if (s.order == 0) EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
        else EXPECT_TRUE(std::is_sorted(texts.rbegin(), texts.rend()));
        EXPECT_EQ(viewer.lvResults->headerItem()->icon(s.column).cacheKey(), viewer.imlLVSortIcons[s.order].cacheKey());
        // With two columns, 1 - column is the other one; its icon has to be gone so that only the
        // sorted column is marked.
        EXPECT_TRUE(viewer.lvResults->headerItem()->icon(1 - s.column).isNull());
    }
    // The order stays for the next search.
    viewer.Search();
    // The last step left the title column ascending, so the new search must give the same sequence
    // as the first.
    EXPECT_EQ(titles(viewer, 0), ascending);
}

TEST_F(SearchTest, AuthorFieldNeverEndsWithABlank) {
    frm_Main& viewer = start(fixtureXml("search.xml"));
    viewer.txtAuthor->setFocus();
    // The blank is removed as soon as it is typed at the end, and the cursor must stay behind the
    // last letter, at 4.
    QTest::keyClicks(viewer.txtAuthor, "Gold ");
    EXPECT_EQ(viewer.txtAuthor->text(), "Gold");
    EXPECT_EQ(viewer.txtAuthor->cursorPosition(), 4);
    viewer.txtAuthor->clear();
    QApplication::clipboard()->setText("Gold smith");
    viewer.txtAuthor->paste();
    EXPECT_EQ(viewer.txtAuthor->text(), "Gold smith");
    viewer.txtAuthor->clear();
    // Only blanks at the end go, here both of them; the one inside a pasted text stays, as the
    // paste before shows.
    QApplication::clipboard()->setText("Gold smith  ");
    viewer.txtAuthor->paste();
    EXPECT_EQ(viewer.txtAuthor->text(), "Gold smith");
}

TEST_F(SearchTest, ToolbarKeysCaptionsAndTooltips) {
    frm_Main& viewer = start(fixtureXml("search.xml"));
    struct Button {
        const char* key;
        const char* caption;
        const char* tooltip;
    };
    // The blanks that pad some captions are part of the expected text and are compared exactly.
    const Button buttons[] = {
        {"new", "", "Clear Search"},
        {"print", "Print  ", "Print"},
        {"copy", "Copy ", "Copy"},
        {"cut", "Cut     ", "Cut"},
        {"paste", "Paste", "Paste"},
        {"update", "Update", "Update the reference database."},
        {"reload", "Reload", "Reload the reference database."},
    };
    for (const Button& b : buttons) {
        const QAction* action = viewer.ToolbarButton(b.key);
        ASSERT_TRUE(action) << b.key;
        EXPECT_EQ(action->text().toStdString(), b.caption) << b.key;
        EXPECT_EQ(action->toolTip().toStdString(), b.tooltip) << b.key;
    }
    ASSERT_TRUE(viewer.ToolbarButton("sepupdate"));
    EXPECT_TRUE(viewer.ToolbarButton("sepupdate")->isSeparator());

    // Cut, copy and paste act on the focused field.
    viewer.activateWindow();
    viewer.txtKeywords->setFocus();
    viewer.txtKeywords->setText("slab");
    viewer.txtKeywords->selectAll();
    viewer.ToolbarButtonClick("cut");
    EXPECT_EQ(viewer.txtKeywords->text(), "");
    viewer.ToolbarButtonClick("paste");
    // The first paste restores what cut took; the second shows that the clipboard keeps the text
    // and that pasting adds at the cursor, giving "slabslab".
    viewer.ToolbarButtonClick("paste");
    EXPECT_EQ(viewer.txtKeywords->text(), "slabslab");

    // Reload reopens the database and refills the categories.
    viewer.lboxCategories->clear();
    viewer.ToolbarButtonClick("reload");
    EXPECT_EQ(viewer.lboxCategories->count(), 3);
}

TEST_F(SearchTest, MoreThan32767MatchesIsAnError) {
    std::string xml = "<ovrefdb><version>3</version><tbl_References>";
    // 32767 is the largest signed 16-bit number; 32768 records, all matched by a search without
    // criteria, are one too many.
    for (int i = 1; i <= 32768; ++i)
        xml += "<Record><ID>" + std::to_string(i) + "</ID><Title>T</Title><Authors/></Record>";
    xml += "</tbl_References><tbl_Authors/><tbl_Projects/><tbl_SuperCategory/><tbl_PubType/></ovrefdb>";
    frm_Main& viewer = start(xml);
    viewer.Search();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].prompt, "Overflow");
    EXPECT_EQ(boxes_[0].flags, 48);
    EXPECT_EQ(boxes_[0].title, "Reference Database");
    // A widget with updates disabled is not repainted, so they must be on again after an error
    // too, or the list would look frozen.
    EXPECT_TRUE(viewer.lvResults->updatesEnabled());
}

TEST_F(SearchTest, AnErrorKeepsTheItemsAddedBeforeIt) {
    // The element cut out below is 33 characters long, from "<Authors>" to "</Authors>"; the count
    // must change with the text.
    std::string xml = fixtureXml("search.xml");
    // The fourth reference has no Authors element: listing it fails.
    xml.replace(xml.find("<Authors><item>5</item></Authors>"), 33, "");
    frm_Main& viewer = start(xml);
    viewer.Search();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].flags, 48);
    EXPECT_EQ(boxes_[0].title, "Reference Database");
    // The failing reference's item is in the list already, without its authors.
    EXPECT_EQ(listed(viewer), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(viewer.lvResults->topLevelItem(3)->text(1).isEmpty());
    // The status gives the number of matches, 5, although only four rows were added before the
    // error.
    EXPECT_EQ(status(viewer), "5 references found");
    EXPECT_TRUE(viewer.lvResults->updatesEnabled());
}
