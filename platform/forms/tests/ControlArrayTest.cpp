/*
 * Exercises ControlArray on a form with one designed button at index 0, which loaded elements
 * copy. The tests cover the copied state, the error numbers, wiring by index and an element
 * deleted behind the array's back.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include "platform/forms/ControlArray.h"
#include "platform/forms/tests/QtTestApp.h"

namespace platform::forms {
namespace {

class ControlArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::testApplication();
        designed = new QPushButton("Go", &form);
        designed->setGeometry(10, 20, 75, 23);
        // Differs from a new button's default, so the load test can tell a copied state from an
        // untouched one.
        designed->setEnabled(false);
        buttons.add(0, designed);
    }
    // Returns the number of the ComError that f throws, or 0 when it throws nothing.
    int32_t errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const automation::ComError& e) {
            return e.number();
        }
        return 0;
    }
    // Declared before form, so it is constructed first and destroyed last; a QWidget needs a
    // QApplication.
    testing::WithApplication app;
    QWidget form;
    QPushButton* designed = nullptr;
    ControlArray<QPushButton> buttons;
};

TEST_F(ControlArrayTest, LoadingMakesAHiddenCopyOfTheFirstElement) {
    QPushButton* b = buttons.load(3);
    EXPECT_EQ(b->parentWidget(), &form);
    EXPECT_EQ(b->geometry(), designed->geometry());
    EXPECT_EQ(b->text(), "Go");
    EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(buttons.lBound(), 0);
    EXPECT_EQ(buttons.uBound(), 3);
    EXPECT_EQ(buttons.count(), 2);
    EXPECT_EQ(buttons[3], b);
    EXPECT_EQ(buttons.indices(), (std::vector<int>{0, 3}));
}

TEST_F(ControlArrayTest, ErrorsOfLoadUnloadAndAccess) {
    buttons.load(1);
    EXPECT_EQ(errorOf([&] { buttons.load(1); }), 360);
    // Element 0 was put in with add, not load, so it cannot be unloaded; 340 is for an index
    // without an element.
    EXPECT_EQ(errorOf([&] { buttons.unload(0); }), 362);
    EXPECT_EQ(errorOf([&] { buttons.at(2); }), 340);
    EXPECT_EQ(errorOf([&] { buttons.unload(2); }), 340);
    buttons.unload(1);
    EXPECT_EQ(buttons.uBound(), 0);
    EXPECT_EQ(errorOf([&] { buttons.at(1); }), 340);
}

TEST_F(ControlArrayTest, WiringReachesDesignedAndLaterElementsWithTheirIndex) {
    std::vector<int> clicked;
    buttons.onEach([&](QPushButton* b, int index) {
        // click() does nothing on a disabled button, and the designed one and its copy both start
        // disabled.
        b->setEnabled(true);
        QObject::connect(b, &QPushButton::clicked, [&clicked, index] { clicked.push_back(index); });
    });
    buttons.load(5)->click();
    buttons[0]->click();
    EXPECT_EQ(clicked, (std::vector<int>{5, 0}));
}

TEST_F(ControlArrayTest, AnElementDestroyedElsewhereLeavesTheArray) {
    QPushButton* b = buttons.load(2);
    delete b;
    EXPECT_FALSE(buttons.exists(2));
    EXPECT_EQ(buttons.uBound(), 0);
    // The index is free again; a stale entry would raise 360 here.
    EXPECT_NO_THROW(buttons.load(2));
}

}  // namespace
}  // namespace platform::forms
