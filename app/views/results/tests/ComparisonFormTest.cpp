// The comparison information page on the installed template project, with further early-age
// JPCP strategies: the strategy list, the checks and their limit, the base strategy, the
// differences and a removed strategy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QMessageBox>
#include <QTimer>

#include <cmath>

#include "app/views/design/tests/TemplateProjectForms.h"
#include "app/views/results/frm_Comparison.h"
#include "platform/forms/ListView.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::forms::ListView;

// The user's click on an item's check box.
void userCheck(ListView& list, int index, bool checked) {
    // Sets the state on the item itself, in column 0, and leaves it to the form to react by adding
    // the key to the comparison or removing it. The tests check that reaction through keysOf.
    list.topLevelItem(index)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

std::vector<std::string> keysOf(const kv3dom::clsComparison& c) {
    // Just the first iNumElements entries count as selected, so the rest of the array is cut off.
    // The keys come in the order in which they were added.
    const kv3dom::tArray a = c.GetArrayUDT(kv3dom::compSelectedStrategies);
    return {a.sString.begin(), a.sString.begin() + a.iNumElements};
}

// Builds one line of the differences list. values and converted run in parallel, with one entry
// per compared strategy in the comparison's order. lookup names the table that turns a code into a
// name, and 0 leaves the value as it is written.
kv3dom::tKV3Comparison row(std::string section, std::string input, std::vector<std::string> values,
                           std::vector<kv3dom::Boolean16> converted, int32_t lookup = 0) {
    kv3dom::tKV3Comparison r;
    r.sSection = std::move(section);
    r.sPropString = std::move(input);
    r.sValues = std::move(values);
    r.bConverted = std::move(converted);
    r.iLookupID = lookup;
    return r;
}

// Binds the page to the template's comparison COMP2 with five strategies of one type: KV3ST2 and
// four copies of it. Tests act on the strategy list as a user would, then compare the list's marks
// with the keys and the base held by the comparison. Calls to the main window are read from the
// recording host.
class ComparisonForm : public testing::TemplateProjectForms {
protected:
    void SetUp() override {
        TemplateProjectForms::SetUp();
        // Decides which strategies the page lists. It is global, so TearDown resets it.
        giStrategyType = 3;
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(addStrategyLike("KV3ST2"));  // KV3ST4 to KV3ST7
        // The copies get titles that match their keys. KV3ST2 keeps the template's title, so a
        // test that needs it reads it from the list.
        for (int i = 4; i <= 7; ++i)
            strategy("KV3ST" + std::to_string(i))->SetPropValue(kv3dom::sTitle, Variant("JPCP " + std::to_string(i)));
        comparison = project->colComparisons()->Item(Variant("COMP2"));
        form.Load();
        // The strategies go in before the comparison, here and at every later binding in these
        // tests.
        form.setColStrategies(project->colStrategies());
        form.setClsComparison(comparison);
    }
    void TearDown() override {
        giStrategyType = 0;
        TemplateProjectForms::TearDown();
    }
    ListView& strategies() { return form.lvStrategies(); }
    ListView& differences() { return form.lvComparisons(); }
    // The item's index, or -1 when the key is not listed. Indexes shift when a strategy is
    // removed, so tests look them up afresh.
    int item(const std::string& key) { return strategies().findKey(QString::fromStdString(key)); }

    frm_Comparison form;
    std::shared_ptr<kv3dom::clsComparison> comparison;
};

TEST_F(ComparisonForm, ListsTheStrategiesOfTheCurrentTypeUnchecked) {
    // KV3ST2 and its four copies. KV3ST1 and KV3ST3 do not appear.
    ASSERT_EQ(strategies().count(), 5);
    const std::vector<std::string> keys = {"KV3ST2", "KV3ST4", "KV3ST5", "KV3ST6", "KV3ST7"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(strategies().key(i).toStdString(), keys[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(strategies().checked(i));
        EXPECT_FALSE(strategies().bold(i));
        EXPECT_EQ(strategies().subItem(i, 1), "");  // "Status" stays empty
    }
    EXPECT_EQ(strategies().text(1), "JPCP 4");
    EXPECT_EQ(strategies().columnHeaders(), (QStringList{"Strategy", "Status"}));
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Strategy Comparison - Comparison Information");
    // A stored selection is checked on binding; a key without an item is skipped.
    comparison->AddStrategy("KV3ST5");
    // This key is not in the list, so it has no item to check, yet it must stay in the comparison.
    comparison->AddStrategy("KV3ST1");
    comparison->SetPropValue(kv3dom::compBaseStrategyKey, Variant("KV3ST5"));
    form.setColStrategies(project->colStrategies());
    form.setClsComparison(comparison);
    EXPECT_TRUE(strategies().checked(item("KV3ST5")));
    // Bold marks the base strategy, and the check mark shows that a strategy is compared. The two
    // are independent.
    EXPECT_TRUE(strategies().bold(item("KV3ST5")));
    EXPECT_EQ(keysOf(*comparison), (std::vector<std::string>{"KV3ST5", "KV3ST1"}));  // the form's marks add nothing
}

TEST_F(ComparisonForm, AFifthCheckIsRefusedWithAMessage) {
    for (int i = 0; i < 4; ++i) userCheck(strategies(), i, true);
    EXPECT_EQ(keysOf(*comparison), (std::vector<std::string>{"KV3ST2", "KV3ST4", "KV3ST5", "KV3ST6"}));
    QString shown;
    int buttons = 0;
    // The message box is modal and holds up userCheck until it is closed, so its closing has to be
    // queued beforehand. The timer fires inside the box's own event loop, notes the text and the
    // buttons, and accepts. If another kind of window or none is active, shown stays empty and the
    // checks below fail.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown = box->text();
        buttons = static_cast<int>(box->buttons().size());
        box->accept();
    });
    userCheck(strategies(), 4, true);
    EXPECT_EQ(shown, "Only 4 Strategies may be compared.");
    EXPECT_EQ(buttons, 1);
    // The form takes the refused check mark back, so list and comparison agree again.
    EXPECT_FALSE(strategies().checked(4));
    EXPECT_EQ(keysOf(*comparison).size(), 4u);
    // An uncheck removes.
    userCheck(strategies(), 1, false);
    // The second key is gone and the others keep their order.
    EXPECT_EQ(keysOf(*comparison), (std::vector<std::string>{"KV3ST2", "KV3ST5", "KV3ST6"}));
}

TEST_F(ComparisonForm, DifferenceColumnsFollowTheOrderOfChecking) {
    // KV3ST6 is checked before KV3ST2, the reverse of the list's order, so the column order shows
    // which of the two is followed.
    userCheck(strategies(), item("KV3ST6"), true);
    userCheck(strategies(), item("KV3ST2"), true);
    // The rows are filled in by hand, so no comparison has to be run. The first value of each row
    // belongs to KV3ST6 and the second to KV3ST2.
    comparison->rows() = {row("Geometry", "Slab thickness", {"10", "250"}, {false, true}),
                          row("Joints", "Load-transfer device", {"2", "9"}, {false, false}, 11)};
    form.FillDifferences();
    EXPECT_EQ(differences().columnHeaders(),
              (QStringList{"Section", "Input", "Unit", "JPCP 6", strategies().text(item("KV3ST2"))}));
    ASSERT_EQ(differences().count(), 2);
    EXPECT_EQ(differences().text(0), "Geometry");
    EXPECT_EQ(differences().subItem(0, 1), "Slab thickness");
    // Section, Input and Unit take columns 0 to 2, so value i is in column 3 + i: "250" is value
    // 1, in column 4.
    EXPECT_EQ(differences().subItem(0, 4), "250");
    EXPECT_FALSE(differences().subItemBold(0, 3));
    EXPECT_TRUE(differences().subItemBold(0, 4));      // converted into the base's unit
    EXPECT_EQ(differences().subItem(1, 3), "Dowels");  // a lookup code shows its name
    EXPECT_EQ(differences().subItem(1, 4), "");        // an unknown code an empty text

    // No differing input: an empty list under the previous headers.
    comparison->setINumItems(0);
    form.FillDifferences();
    EXPECT_EQ(differences().count(), 0);
    EXPECT_EQ(differences().columnHeaders().size(), 5);
}

TEST_F(ComparisonForm, TheBaseStrategyIsSetByTheButton) {
    form.cmdSetBase_Click();  // nothing selected: nothing happens
    EXPECT_EQ(comparison->GetPropValue(kv3dom::compBaseStrategyKey).toString(), "");
    EXPECT_TRUE(hosts.main.calls.empty());
    // Setting the base needs a selected item, not a checked one: KV3ST4 becomes the base while
    // unchecked.
    strategies().setSelectedIndex(item("KV3ST4"));
    form.cmdSetBase_Click();
    EXPECT_EQ(comparison->GetPropValue(kv3dom::compBaseStrategyKey).toString(), "KV3ST4");
    EXPECT_TRUE(strategies().bold(item("KV3ST4")));
    hosts.main.running = true;
    strategies().setSelectedIndex(item("KV3ST5"));
    form.cmdSetBase_Click();
    EXPECT_FALSE(strategies().bold(item("KV3ST4")));
    EXPECT_TRUE(strategies().bold(item("KV3ST5")));
    // One call for each click that set a base, and none for the click without a selection. The
    // last digit was 0 before running was set and 1 after it.
    EXPECT_EQ(hosts.main.calls, (std::vector<std::string>{"comparison tools 110", "comparison tools 111"}));

    // Decided: unchecking the base un-bolds it and updates the commands.
    userCheck(strategies(), item("KV3ST5"), true);
    userCheck(strategies(), item("KV3ST5"), false);
    EXPECT_EQ(comparison->GetPropValue(kv3dom::compBaseStrategyKey).toString(), "");
    EXPECT_FALSE(strategies().bold(item("KV3ST5")));
    EXPECT_EQ(hosts.main.calls.size(), 3u);
}

TEST_F(ComparisonForm, ADeletedStrategyLosesItsItemAndItsKey) {
    userCheck(strategies(), item("KV3ST4"), true);
    userCheck(strategies(), item("KV3ST5"), true);
    strategies().setSelectedIndex(item("KV3ST5"));
    // Removed from the project's collection and not through the page, which must notice it without
    // being bound again.
    project->colStrategies()->Remove(Variant("KV3ST4"));
    EXPECT_EQ(item("KV3ST4"), -1);
    EXPECT_EQ(strategies().count(), 4);
    EXPECT_EQ(keysOf(*comparison), std::vector<std::string>{"KV3ST5"});
    // KV3ST5 moves up from index 2 to 1, and the selection has to move with it.
    EXPECT_EQ(strategies().selectedIndex(), item("KV3ST5"));
    // A strategy added later is listed at the next binding only.
    ASSERT_TRUE(addStrategyLike("KV3ST2"));
    EXPECT_EQ(strategies().count(), 4);
}

// The strategy list shows its two columns whole in its own width: the status takes the room
// the titles leave, so the list does not scroll sideways, at the design font and at 14 points.
TEST_F(ComparisonForm, TheStrategyListFitsItsColumnsWithoutScrollingSideways) {
    for (int points : {0, 14}) {
        // Names the font size in a failure message, since both rounds run the same checks.
        SCOPED_TRACE(points);
        platform::forms::testing::ApplicationFontPoints font(points);
        frm_Comparison page;
        page.Load();
        page.setColStrategies(project->colStrategies());
        page.setClsComparison(comparison);
        // The page is tested at its minimum size, where the columns have the least room. Twips are
        // turned into pixels and rounded up: 8000 twips would give 534 pixels.
        page.resize(static_cast<int>(std::ceil(page.xMinWidth() / 15)), static_cast<int>(std::ceil(page.xMinHeight() / 15)));
        page.show();
        // Lets pending layout events run, so that the widths measured below are the final ones.
        QCoreApplication::processEvents();
        ListView& list = page.lvStrategies();
        // A scroll bar whose maximum is 0 has nothing to scroll.
        EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(list.columnWidth(0) + list.columnWidth(1), list.viewport()->width());
        // The status column may take what the titles leave, but not less than its own heading
        // needs.
        EXPECT_GE(list.columnWidth(1), list.header()->sectionSizeHint(1));
        // Item 1 is KV3ST4, titled "JPCP 4" in SetUp, and its text has to fit its column.
        EXPECT_GE(list.columnWidth(0), list.fontMetrics().horizontalAdvance(list.text(1)));
    }
}

// The page with two and with four compared strategies and their differences, at the design font
// and at 14 points (15 twips per pixel), drawn off screen.
TEST_F(ComparisonForm, PicturesWithTwoAndFourStrategies) {
    const auto folder = ovtest::freshFolder("ComparisonFormPictures");
    for (int compared : {2, 4}) {
        for (int points : {0, 14}) {
            platform::forms::testing::ApplicationFontPoints font(points);
            // A new comparison for each round, read from the template's own COMP2 entry. No
            // strategies carry over from the round before, and the fixture's comparison stays as
            // it was.
            auto c = std::make_shared<kv3dom::clsComparison>();
            c->LoadPropertyNodes(kv3dom::sharedState().xmlTemplate->SelectNodes(
                                     "/Project/colComparisons/clsComparison[@Key='COMP2']/Property"),
                                 true);
            frm_Comparison page;
            page.Load();
            page.setColStrategies(project->colStrategies());
            std::vector<std::string> values, codes;
            std::vector<kv3dom::Boolean16> converted;
            for (int j = 0; j < compared; ++j) {
                // Key number 3 is skipped: j = 0 to 3 gives KV3ST2, KV3ST4, KV3ST5 and KV3ST6.
                c->AddStrategy(j == 0 ? "KV3ST2" : "KV3ST" + std::to_string(3 + j));
                values.push_back(std::to_string(8 + j));
                // Codes alternate 1, 2, 1, 2, so neighbouring columns differ.
                codes.push_back(std::to_string(1 + j % 2));
                // Just the second strategy's value is marked as converted, so the picture has one
                // bold value beside plain ones.
                converted.push_back(j == 1);
            }
            c->SetPropValue(kv3dom::compBaseStrategyKey, Variant("KV3ST2"));
            c->rows() = {row("Geometry", "Slab thickness", values, converted),
                         row("PCC", "Coarse aggregate type", codes, std::vector<kv3dom::Boolean16>(codes.size()), 3)};
            // Bound last, when the strategies, the base and the rows are all in place.
            page.setClsComparison(c);
            page.resize(static_cast<int>(std::ceil(page.xMinWidth() / 15)),
                        static_cast<int>(std::ceil(page.xMinHeight() / 15)));
            page.show();
            const std::string name =
                "frm_Comparison_" + std::to_string(compared) + "_" + std::to_string(points) + ".png";
            const QPixmap shot = page.grab();
            ASSERT_TRUE(shot.save(QString::fromStdString((folder / name).string())));
            // An extra copy goes to the folder named by KV3_PICTURES when that is set. The test
            // does not depend on its success.
            if (const char* keep = std::getenv("KV3_PICTURES"))
                shot.save(QDir(keep).filePath(QString::fromStdString(name)));
        }
    }
}

}  // namespace
}  // namespace kestravo3
