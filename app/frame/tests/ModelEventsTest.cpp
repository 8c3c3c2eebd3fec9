// The main window's handling of the model's events and of the list and combo: removals, the
// long-term references, a modified strategy's view, renaming, the strategy-type combo.
#include "app/frame/tests/StartupFixture.h"
#include "app/frame/tests/RecordingViews.h"

#include <QComboBox>
#include <QMenu>
#include <QTreeWidget>

#include "app/frame/Views.h"
#include "app/frame/frm_Helper.h"
#include "app/frame/services/mod_Main.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "model/core/clsProjectInfo.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colStrategies.h"

namespace kestravo3::testing {
namespace {

using platform::automation::Variant;

class Kv3ModelEventsTest : public Kv3StartedWindowTest {
protected:
    // If default.xml does not open, the ASSERT leaves SetUp early and the test body is skipped,
    // but TearDown still runs. The tests count on strategies from that file, such as KV3ST2 and
    // KV3ST3.
    void SetUp() override {
        Kv3StartedWindowTest::SetUp();
        project = gApplication->Projects()->Add();
        ASSERT_TRUE(project->OpenFile(std::string(OV_BUILD_DIR_PATH) + "/bin/default.xml"));
        window->mo_Project = project;
        window->mo_Strategies = project->colStrategies();
    }
    // The window's side is released first, then the fixture's own reference to the project, and
    // the base class tears down last.
    void TearDown() override {
        releaseWindowModel();
        project.reset();
        Kv3StartedWindowTest::TearDown();
    }
    // Building the item with the tree as parent appends it and gives the tree ownership, so
    // callers don't delete it. The window finds a row by the strategy key stored under UserRole in
    // column 0, not by the title shown there.
    QTreeWidgetItem* listRow(const std::string& key, const std::string& title) {
        auto* item =
            new QTreeWidgetItem(window->lvStrategies(), {QString::fromStdString(title), QStringLiteral("New")});
        item->setData(0, Qt::UserRole, QString::fromStdString(key));
        return item;
    }
    // The key is wrapped as a string, so the collection looks the strategy up by key and not by
    // position.
    std::shared_ptr<kv3dom::clsStrategy> strategy(const char* key) {
        return project->colStrategies()->Item(Variant(std::string(key)));
    }
    std::shared_ptr<kv3dom::Project> project;
};

TEST_F(Kv3ModelEventsTest, RemovingTheLastListedStrategyShowsTheHintAndEmptiesTheActiveKey) {
    for (int32_t type : {3, 5}) {
        // Each strategy type has its own active-key property: 5 uses the LT one and 3 the EA one.
        // Picking the id by type lets the last check see that the right property was emptied.
        const int32_t id = type == 5 ? kv3dom::sActiveStrategyLT : kv3dom::sActiveStrategyEA;
        project->clsProjectInfo()->SetPropValue(id, Variant(std::string("KV3ST2")));
        giStrategyType = type;
        giCurrentView = 2;
        window->lvStrategies()->clear();
        listRow("KV3ST2", "Road")->setSelected(true);
        window->mo_Strategy = strategy("KV3ST2");
        new QTreeWidgetItem(window->tvContents(), {QStringLiteral("Strategy Information")});
        // Event id 2 reports a removal, with the removed strategy's key as its value. The test
        // raises it by hand and leaves the strategy in the collection, so every effect checked
        // below comes from the handler.
        window->mo_Strategies_DataChange(2, Variant(std::string("KV3ST2")));
        EXPECT_EQ(window->lvStrategies()->topLevelItemCount(), 0) << type;
        EXPECT_EQ(window->tvContents()->topLevelItemCount(), 0) << type;
        EXPECT_EQ(gCurrentForm, static_cast<IGUIForm*>(gHelperForm.get())) << type;
        EXPECT_EQ(window->mo_Strategy, nullptr) << type;
        EXPECT_EQ(project->clsProjectInfo()->GetPropValue(id).toString(), "") << type;
    }
    // A key the list does not hold leaves it alone; another event id does nothing.
    listRow("KV3ST1", "Road");
    window->mo_Strategies_DataChange(2, Variant(std::string("KV3ST9")));
    // The key is in the list this time, so the row survives just because the id is 1.
    window->mo_Strategies_DataChange(1, Variant(std::string("KV3ST1")));
    EXPECT_EQ(window->lvStrategies()->topLevelItemCount(), 1);
}

TEST_F(Kv3ModelEventsTest, ALongTermStrategyLosesOnlyItsReferencesToTheRemovedOne) {
    auto longTerm = strategy("KV3ST3");
    ASSERT_TRUE(longTerm && longTerm->strategyInfo());
    // Guards the sample data: the handler is expected to clean references in long-term strategies,
    // type 5, so another type would make the checks below meaningless.
    ASSERT_EQ(longTerm->GetPropValue(kv3dom::iStrategyType).toLong(), 5);
    auto info = longTerm->strategyInfo();
    // The two references differ on purpose. Removing KV3ST2 must empty the base key and leave the
    // comparison key at KV3ST7.
    info->SetPropValue(kv3dom::sEAStrategyKeyBase, Variant(std::string("KV3ST2")));
    info->SetPropValue(kv3dom::sEAStrategyKeyComparison, Variant(std::string("KV3ST7")));
    window->mo_Strategies_DataChange(2, Variant(std::string("KV3ST2")));
    EXPECT_EQ(info->GetPropValue(kv3dom::sEAStrategyKeyBase).toString(), "");
    EXPECT_EQ(info->GetPropValue(kv3dom::sEAStrategyKeyComparison).toString(), "KV3ST7");
}

TEST_F(Kv3ModelEventsTest, AModifiedStrategyResetsOnlyTheViewOfItsOwnKind) {
    // The project view has no results flag: naming it must not reach a strategy view.
    gShortTermView = std::make_shared<RecordingStrategyView>();
    // The views are created before the case table, because the table copies these pointers and the
    // check compares views by identity.
    gLongTermView = std::make_shared<RecordingStrategyView>();
    gProjectView = std::make_shared<RecordingProjectView>();
    giProjectType = 3;
    struct Case {
        const char* strategyKey;
        std::shared_ptr<IGUIView> current;
        int32_t status;
        bool reset;
    };
    const std::vector<Case> cases = {
        {"KV3ST2", gShortTermView, 2, true},   // early-age JPCP in its own view
        {"KV3ST2", gLongTermView, 2, false},   // another kind's view
        {"KV3ST2", gProjectView, 2, false},    // the project view
        {"KV3ST3", gLongTermView, 2, true},    // long-term in its own view
        {"KV3ST2", gShortTermView, 4, false},  // another status
    };
    for (const Case& c : cases) {
        // Every view is cleared, not just the current one, since a call left over from an earlier
        // case would look like a reset of the wrong view.
        for (const auto& view : {gShortTermView, gLongTermView, gProjectView})
            static_cast<RecordingView&>(*view).calls.clear();
        window->mo_Strategy = strategy(c.strategyKey);
        gCurrentView = c.current;
        window->mo_Strategy_DataChange(kv3dom::iStatus, Variant(c.status));
        // Only the current view, and only when it shows the strategy's kind, drops its results.
        for (const auto& view : {gShortTermView, gLongTermView, gProjectView}) {
            const auto& calls = static_cast<RecordingView&>(*view).calls;
            // With KV3ST2 and the long-term view current, reset is false, so all three lists must
            // stay empty. With the short-term view current and status 2, that view alone records
            // "bHasAnalysis False".
            const bool expected = c.reset && view == c.current;
            EXPECT_EQ(calls, expected ? std::vector<std::string>{"bHasAnalysis False"} : std::vector<std::string>{})
                << c.strategyKey << " " << c.status;
        }
    }
}

TEST_F(Kv3ModelEventsTest, TheCurrentStrategysRowFollowsItsTitleAndStatus) {
    window->mo_Strategy = strategy("KV3ST2");
    QTreeWidgetItem* row = listRow("KV3ST2", "Road");
    // The handler takes the new value from the event, as the strategy itself is not changed here.
    // The title goes to column 0 and the status to column 1, where 4 reads "Analyzed".
    window->mo_Strategy_DataChange(kv3dom::sTitle, Variant(std::string("Main Street")));
    window->mo_Strategy_DataChange(kv3dom::iStatus, Variant(int32_t{4}));
    EXPECT_EQ(row->text(0), QStringLiteral("Main Street"));
    EXPECT_EQ(row->text(1), QStringLiteral("Analyzed"));
    EXPECT_TRUE(window->bListEditAccepted());  // restored after the window's own writing
}

TEST_F(Kv3ModelEventsTest, RenamingStoresTheTitleOnlyWhileEditsAreAccepted) {
    giCurrentView = 2;
    listRow("KV3ST2", "Road")->setSelected(true);
    struct Case {
        bool accepted;
        std::string typed;
        std::string stored;
    };
    // The cases build on each other: the first stores "Main Street", the second replaces it with
    // an empty title, and the third is refused, so the title is still empty and not "Other".
    for (const Case& c : {Case{true, "Main Street", "Main Street"}, Case{true, "", ""}, Case{false, "Other", ""}}) {
        window->setBListEditAccepted(c.accepted);
        window->lvStrategies_AfterLabelEdit(c.typed);
        EXPECT_EQ(strategy("KV3ST2")->GetPropValue(kv3dom::sTitle).toString(), c.stored) << c.typed;
        // The handler must leave the flag as it found it, whether or not it stored the title.
        EXPECT_EQ(window->bListEditAccepted(), c.accepted) << c.typed;
    }
}

TEST_F(Kv3ModelEventsTest, TheListsMouseAndKeysMakeTheRowCurrent) {
    giCurrentView = 2;
    window->picContents()->show();
    window->show();
    QTreeWidgetItem* first = listRow("KV3ST1", "Road");
    QTreeWidgetItem* second = listRow("KV3ST2", "Street");
    // The rows need a finished layout before visualItemRect gives a position that can be clicked.
    QCoreApplication::processEvents();
    const QPoint onSecond = window->lvStrategies()->visualItemRect(second).center();
    window->lvStrategies_MouseUp(Qt::LeftButton, onSecond);
    // Two pixels above the bottom edge of the viewport lies below both rows, so no item is hit and
    // madeCurrent keeps its single entry from the click before.
    window->lvStrategies_MouseUp(Qt::LeftButton, QPoint(5, window->lvStrategies()->viewport()->height() - 2));
    EXPECT_EQ(window->madeCurrent, (std::vector<QTreeWidgetItem*>{second}));  // below the rows: none
    window->lvStrategies_MouseUp(Qt::RightButton, onSecond);
    QMenu* menu = window->menuItem("mnuStrategy")->menu();
    // Reached only if the right click returns with the menu still open, so the handler must not
    // wait for a choice.
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    window->madeCurrent.clear();
    // The key handler gets no position and works on the tree's current item, so that is set first.
    // Code 40 then reports this row, and 65 adds nothing.
    window->lvStrategies()->setCurrentItem(first);
    window->lvStrategies_KeyUp(40);
    window->lvStrategies_KeyUp(65);  // another key: nothing
    EXPECT_EQ(window->madeCurrent, (std::vector<QTreeWidgetItem*>{first}));
}

TEST_F(Kv3ModelEventsTest, TheComboRefreshesTheViewWhenTheTypeMatters) {
    giCurrentView = 2;
    giProjectType = 3;
    window->cboStrategy()->addItems({QStringLiteral("EA JPCP"), QStringLiteral("LT JPCP")});
    window->cboStrategy()->setCurrentIndex(0);
    // Type 3 already matches the first entry in a project of type 3, so the click changes nothing
    // and must not refresh.
    giStrategyType = 3;
    // Cleared after the combo is filled and set, so refreshes caused by the setup don't count.
    window->views.clear();
    window->cboStrategy_Click();  // the same entry again
    EXPECT_TRUE(window->views.empty());
    window->cboStrategy()->setCurrentIndex(1);
    // The second entry moves the type from 3 to 5, and that change brings exactly one refresh of
    // view 2.
    window->cboStrategy_Click();
    EXPECT_EQ(giStrategyType, 5);
    EXPECT_EQ(window->views, (std::vector<int32_t>{2}));
    // A CRCP project refreshes on every change.
    giProjectType = 1;
    window->views.clear();
    window->cboStrategy_Click();
    window->cboStrategy_Click();
    // The combo still stands on its second entry, which gave 5 before. In a project of type 1 the
    // result is 1, so the project type decides over the entry.
    EXPECT_EQ(giStrategyType, 1);
    EXPECT_EQ(window->views, (std::vector<int32_t>{2, 2}));
}

}  // namespace
}  // namespace kestravo3::testing
