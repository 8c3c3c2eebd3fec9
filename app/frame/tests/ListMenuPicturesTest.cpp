// The strategy list's context menus as the right mouse button opens them over a row, at the
// default font and at 14 pt: the Strategy menu in the strategies view, the Comparison menu in
// the comparisons view, each on the row it made current.
#include "app/frame/tests/ProjectWindowFixture.h"
#include "app/frame/tests/WindowPictures.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "app/frame/StrategyListRows.h"
#include "model/results/clsComparison.h"

namespace kestravo3::testing {
namespace {

class Kv3ListMenuPicturesTest : public Kv3ProjectWindowTest, public ::testing::WithParamInterface<int> {
protected:
    Kv3ListMenuPicturesTest() : font(GetParam()) {}
    // The right button released over the row: the menu it opened (nullptr for none).
    QMenu* rightClick(int row) {
        const QPoint place = list().visualItemRect(list().topLevelItem(row)).center();
        QTest::mouseClick(list().viewport(), Qt::RightButton, {}, place);
        QCoreApplication::processEvents();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    platform::forms::testing::ApplicationFontPoints font;
};

TEST_P(Kv3ListMenuPicturesTest, TheMenusOpenOnTheRowTheyMadeCurrent) {
    const std::string suffix = GetParam() ? "-14pt" : "-default";
    window->resize(900, 620);
    newProject(3, 3);
    window->MenuActionNavBar("StrategyAdd");
    window->SetView(2);
    ASSERT_EQ(list().topLevelItemCount(), 2);
    QMenu* menu = rightClick(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, window->menuItem("mnuStrategy")->menu());
    EXPECT_EQ(window->mo_Strategy->sKey(), strategyKey(2));
    savePicture(windowWithOthers(*window, {menu}), "list-menu-strategy" + suffix);
    menu->hide();

    window->SetView(3);
    window->MenuActionNavBar("CompareAdd");
    window->MenuActionNavBar("CompareAdd");
    ASSERT_EQ(list().topLevelItemCount(), 2);
    menu = rightClick(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, window->menuItem("mnuCompare")->menu());
    ASSERT_TRUE(window->mo_Comparison);
    EXPECT_EQ(window->mo_Comparison->sKey(), listRowKey(*list().topLevelItem(0)).toStdString());
    savePicture(windowWithOthers(*window, {menu}), "list-menu-comparison" + suffix);
    menu->hide();
}

INSTANTIATE_TEST_SUITE_P(Fonts, Kv3ListMenuPicturesTest, ::testing::Values(0, 14));

}  // namespace
}  // namespace kestravo3::testing
