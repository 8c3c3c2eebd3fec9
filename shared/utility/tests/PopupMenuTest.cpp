/*
 * Drives a clsOVMenu through its QMenu and checks which item keys reach the ItemClick event. Items
 * are added with a key and a caption, then the menu is popped up and answered by simulated key
 * presses. PopupMenu holds the caller until the menu closes, so the answer has to be queued
 * beforehand.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/forms/WindowHandles.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/utility/clsOVMenu.h"

namespace ovutillib {
namespace {

class PopupMenuTest : public ::testing::Test, public platform::forms::testing::WithApplication {
protected:
    // Shows the menu and, once it is up, chooses the item with that caption (a null caption
    // dismisses it).
    std::vector<std::string> popUpAndChoose(const QString& caption) {
        std::vector<std::string> clicked;
        // The handler writes to a local vector, so it must be unadvised before this function
        // returns.
        auto cookie = menu.ItemClick.advise([&](const std::string& key) { clicked.push_back(key); });
        QTimer::singleShot(0, [&] {
            QMenu* m = menu.menu();
            // The turns are limited so that a menu that fails to appear cannot keep this loop
            // running forever.
            for (int i = 0; i < 100 && !m->isVisible(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
            QAction* target = nullptr;
            for (QAction* a : m->actions())
                if (!caption.isNull() && !a->isSeparator() && a->text() == caption) target = a;
            if (target) {
                m->setActiveAction(target);
                QTest::keyClick(m, Qt::Key_Return);
            } else {
                // A caption that matches no item also ends here, so a misspelt one gives an empty
                // result instead of a menu left open.
                QTest::keyClick(m, Qt::Key_Escape);
            }
        });
        menu.PopupMenu(platform::forms::windowHandle(&owner));
        menu.ItemClick.unadvise(cookie);
        return clicked;
    }

    // A QWidget needs a QApplication; base classes are constructed before members, so
    // WithApplication comes first.
    QWidget owner;
    clsOVMenu menu;
};

TEST_F(PopupMenuTest, ReportsTheChosenItemsKey) {
    menu.AddItem("open", "&Open");
    menu.AddItem("sep", "", MFT_SEPARATOR);
    menu.AddItem("gray", "Grayed", MFT_STRING, MFS_GRAYED);
    menu.AddItem("close", "&Close", MFT_STRING, MFS_CHECKED | MFS_DEFAULT, 42);
    const auto actions = menu.menu()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_TRUE(actions[3]->isChecked());
    EXPECT_EQ(menu.menu()->defaultAction(), actions[3]);

    EXPECT_EQ(popUpAndChoose("&Close"), (std::vector<std::string>{"close"}));
    EXPECT_EQ(popUpAndChoose("&Open"), (std::vector<std::string>{"open"}));
    EXPECT_TRUE(popUpAndChoose(QString()).empty());  // dismissed: no event
}

TEST_F(PopupMenuTest, AFailedInsertionUsesUpItsIdAndTheOthersKeepTheirKeys) {
    menu.AddItem("first", "First");
    menu.AddItem("picture", "Picture", MFT_BITMAP);  // cannot be inserted
    menu.AddItem("third", "Third");
    ASSERT_EQ(menu.menu()->actions().size(), 2);
    // "Third" is the second action but came from the third AddItem call. A key looked up by menu
    // position would be "picture".
    EXPECT_EQ(popUpAndChoose("Third"), (std::vector<std::string>{"third"}));
    EXPECT_EQ(popUpAndChoose("First"), (std::vector<std::string>{"first"}));
}

TEST_F(PopupMenuTest, AddItemReturnsEmptyAndIsCallableByName) {
    using platform::automation::CallKind;
    const auto r = menu.invoke("AddItem", CallKind::Method, {"k", "Caption"});
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(menu.menu()->actions().size(), 1);
}

}  // namespace
}  // namespace ovutillib
