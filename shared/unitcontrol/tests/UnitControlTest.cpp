#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "platform/automation/ComponentRegistration.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/unitcontrol/ovUnitControl.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/tests/TestSupport.h"

namespace OVUnitControl {
namespace {

// A form at 12 twips per pixel with the control (1596 twips wide), a button beside it and the
// units in, mm and cm (ids 1, 5, 6).
class UnitControlTest : public ovutillib::testing::TempFolderTest, public platform::forms::testing::WithApplication {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        platform::registry::Locations install = registry_;
        install.writeMachineInstall = true;
        platform::registry::Store s(install);
        platform::automation::registerComponent(OVUTILLIB_PATH, s);
        platform::automation::registerComponent(OVUNITCONTROL_PATH, s);

        setScreenTwipsPerPixel(12);
        control = std::make_shared<ovUnitControl>();
        form.setGeometry(50, 50, 400, 300);
        box()->setParent(&form);
        box()->setGeometry(20, 20, 1596 / 12, 312 / 12);
        other = new QPushButton("Other", &form);
        other->setGeometry(200, 200, 100, 30);
        QObject::connect(other, &QPushButton::clicked, [this] { ++otherClicks; });
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        control->ReadProperties({});
        control->Change.advise([this](int32_t unit) { changes.push_back(unit); });
        fill({{"in", 1}, {"mm", 5}, {"cm", 6}});
    }
    void TearDown() override {
        control.reset();
        setScreenTwipsPerPixel(15);
        TempFolderTest::TearDown();
    }
    void fill(const std::vector<std::pair<std::string, int32_t>>& units) {
        control->Clear();
        control->SetiNumUnits(static_cast<int32_t>(units.size()));
        for (std::size_t i = 0; i < units.size(); ++i)
            control->AddUnit(static_cast<int32_t>(i), units[i].first, units[i].second);
    }
    QWidget* box() const { return control->widget(); }
    QString shown() const { return control->currentUnitLabel()->text(); }
    QPoint onForm(QPoint inBox) const { return box()->mapTo(&form, inBox); }
    QPoint arrowPoint() const { return control->arrowLabel()->geometry().center(); }
    // The pointer comes over the box (the tracker makes it hot), then the arrow is clicked.
    void openFromArrow() {
        QTest::mouseMove(&form, onForm(QPoint(30, 12)));
        QTest::mouseMove(&form, onForm(arrowPoint()));
        ASSERT_TRUE(control->isHot());
        QTest::mousePress(&form, Qt::LeftButton, {}, onForm(arrowPoint()));
        ASSERT_TRUE(control->isListShown());
        EXPECT_TRUE(control->isPressed());
        QTest::mouseRelease(&form, Qt::LeftButton, {}, onForm(arrowPoint()));
        EXPECT_FALSE(control->isPressed());
    }
    QPoint entryCentre(int i) const {
        return control->list()->mapTo(control->list()->window(), control->entryLabel(i)->geometry().center());
    }
    QImage image(QWidget* w) const { return w->grab().toImage(); }

    QWidget form;
    QPushButton* other = nullptr;
    int otherClicks = 0;
    std::shared_ptr<ovUnitControl> control;
    std::vector<int32_t> changes;
};

TEST_F(UnitControlTest, FillSizesAndSetCurrentUnitWithoutChange) {
    EXPECT_EQ(box()->height() * 12, 312);  // (5 + 20 + 1) x 12
    EXPECT_EQ(control->currentUnitLabel()->geometry(), QRect(5, 5, control->currentUnitLabel()->width(), 20));
    EXPECT_EQ(box()->width(), 133);
    EXPECT_EQ(control->arrowLabel()->x(), 133 - 21 - 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(control->entryLabel(i)->text(), QString(" ") + QString::fromStdString(control->sUnitList(static_cast<int16_t>(i))));
    EXPECT_EQ(control->entryLabel(2)->y(), 20 * 2 + 1);
    EXPECT_EQ(control->list()->height(), (20 + 2) * 3 + 21);

    control->SetCurrentUnit(5);
    EXPECT_EQ(shown(), "mm");
    EXPECT_EQ(control->currentIndex(), 1);
    control->SetCurrentUnit(99);  // no entry has it
    EXPECT_EQ(shown(), "mm");
    EXPECT_TRUE(changes.empty());

    EXPECT_THROW(control->AddUnit(3, "m", 7), platform::automation::ComError);  // outside the entries
    try {
        control->AddUnit(1, "again", 5);
        ADD_FAILURE();
    } catch (const platform::automation::ComError& e) {
        EXPECT_EQ(e.number(), 360);  // the entry label is already loaded
    }
    control->SetiNumUnits(0);  // ignored
    EXPECT_EQ(control->iNumUnits(), 3);
}

TEST_F(UnitControlTest, ClearLeavesNoStaleEntries) {
    fill({{"psi", 20}, {"MPa", 21}});
    EXPECT_EQ(control->entryLabel(2), nullptr);
    EXPECT_EQ(control->entryLabel(1)->text(), " MPa");
    control->Clear();
    EXPECT_EQ(control->iNumUnits(), 0);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(control->entryLabel(0)->text(), " psi");  // until AddUnit (0, ...) replaces it
    EXPECT_EQ(control->entryLabel(1), nullptr);
}

TEST_F(UnitControlTest, UpAndDownStepTheShownUnitWithTheListClosed) {
    control->SetCurrentUnit(1);
    QTest::keyClick(box(), Qt::Key_Down);
    QTest::keyClick(box(), Qt::Key_Down);
    EXPECT_EQ(shown(), "cm");
    QTest::keyClick(box(), Qt::Key_Down);  // no entry after the last
    EXPECT_EQ(shown(), "cm");
    for (int i = 0; i < 3; ++i) QTest::keyClick(box(), Qt::Key_Up);
    EXPECT_EQ(shown(), "in");
    EXPECT_TRUE(changes.empty());
}

// Up and Down never step past the first or the last entry, with the list closed (the shown
// unit steps) or open (the highlight steps, the shown unit stays); neither raises Change.
TEST_F(UnitControlTest, UpAndDownStayWithinTheEntries) {
    struct Case {
        bool open;
        int32_t startUnit;
        Qt::Key key;
        int32_t index;
        const char* shown;
    };
    const Case cases[] = {
        {false, 1, Qt::Key_Up, 0, "in"},   {false, 1, Qt::Key_Down, 1, "mm"}, {false, 6, Qt::Key_Down, 2, "cm"},
        {false, 6, Qt::Key_Up, 1, "mm"},   {true, 1, Qt::Key_Up, 0, "in"},    {true, 5, Qt::Key_Down, 2, "mm"},
        {true, 6, Qt::Key_Down, 2, "cm"},  {true, 5, Qt::Key_Up, 0, "mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.open ? "open" : "closed") << ", unit " << c.startUnit << ", key " << c.key);
        control->SetCurrentUnit(c.startUnit);
        if (c.open) openFromArrow();
        QTest::keyClick(c.open ? control->list() : box(), c.key);
        EXPECT_EQ(control->currentIndex(), c.index);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(control->isListShown(), c.open);
        if (c.open) {
            EXPECT_EQ(control->entryLabel(c.index)->backgroundRole(), QPalette::Highlight);
            QTest::keyClick(control->list(), Qt::Key_Escape);
        }
    }
    EXPECT_TRUE(changes.empty());
}

// iNumUnits set lower without Clear leaves the current index beyond the entries: a key then
// steps nowhere instead of reading an entry that is gone.
TEST_F(UnitControlTest, AKeyWithTheCurrentIndexBeyondTheEntriesStepsNowhere) {
    fill({{"pounds per cubic inch", 9}, {"pounds per cubic foot", 10}, {"kilograms per cubic metre", 13},
          {"megagrams per cubic metre", 14}});
    control->SetCurrentUnit(14);
    ASSERT_EQ(control->currentIndex(), 3);
    control->SetiNumUnits(2);
    QTest::keyClick(box(), Qt::Key_Up);
    EXPECT_EQ(shown(), "megagrams per cubic metre");
    EXPECT_EQ(control->currentIndex(), 3);
    EXPECT_TRUE(changes.empty());
}

TEST_F(UnitControlTest, TheArrowOpensTheListBelowTheBox) {
    control->SetCurrentUnit(5);
    openFromArrow();
    EXPECT_EQ(control->list()->mapToGlobal(QPoint(0, 0)), box()->mapToGlobal(QPoint(0, 26)));
    EXPECT_TRUE(control->list()->isWindow());
    EXPECT_EQ(control->entryLabel(1)->backgroundRole(), QPalette::Highlight);
    EXPECT_EQ(control->entryLabel(0)->backgroundRole(), QPalette::Button);
    // Keys move the highlight in the open list; Escape closes it.
    QTest::keyClick(box(), Qt::Key_Down);
    EXPECT_EQ(control->currentIndex(), 2);
    QTest::keyClick(box(), Qt::Key_Up);
    EXPECT_EQ(control->currentIndex(), 1);
    EXPECT_TRUE(control->isListShown());
    QTest::keyClick(box(), Qt::Key_Escape);
    EXPECT_FALSE(control->isListShown());
    EXPECT_FALSE(control->isHot());
    EXPECT_FALSE(control->list()->isWindow());  // back inside the control
    EXPECT_EQ(shown(), "mm");
    EXPECT_TRUE(changes.empty());
}

TEST_F(UnitControlTest, PickingAnotherEntryRaisesChangeOnce) {
    control->SetCurrentUnit(1);
    openFromArrow();
    QWidget* listWindow = control->list()->window();
    QTest::mouseMove(listWindow, entryCentre(2));
    EXPECT_EQ(control->currentIndex(), 2);
    QTest::mouseClick(listWindow, Qt::LeftButton, {}, entryCentre(2));
    EXPECT_FALSE(control->isListShown());
    EXPECT_EQ(shown(), "cm");
    EXPECT_EQ(changes, std::vector<int32_t>{6});

    openFromArrow();
    QTest::mouseClick(control->list()->window(), Qt::LeftButton, {}, entryCentre(2));  // the one shown
    EXPECT_EQ(changes, std::vector<int32_t>{6});
}

TEST_F(UnitControlTest, AnOutsideClickClosesTheListAndReachesTheWindowBeneath) {
    openFromArrow();
    const QPoint onOther = other->geometry().center();
    QTest::mousePress(&form, Qt::LeftButton, {}, onOther);
    EXPECT_FALSE(control->isListShown());
    EXPECT_FALSE(control->isHot());
    QCoreApplication::processEvents();  // the press sent on to the window under the pointer
    EXPECT_TRUE(other->isDown());
    QTest::mouseRelease(&form, Qt::LeftButton, {}, onOther);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_TRUE(changes.empty());
}

TEST_F(UnitControlTest, AClickOnTheBoxClosesTheListAndKeepsItHot) {
    openFromArrow();
    QTest::mousePress(&form, Qt::LeftButton, {}, onForm(QPoint(30, 12)));
    EXPECT_FALSE(control->isListShown());
    EXPECT_TRUE(control->isHot());
}

TEST_F(UnitControlTest, ActivatingAnotherWindowHidesTheList) {
    openFromArrow();
    QWidget another;
    another.setGeometry(500, 400, 100, 100);
    another.show();
    another.activateWindow();
    QTest::qWait(50);
    EXPECT_FALSE(control->isListShown());
}

TEST_F(UnitControlTest, TheConvertCheckBoxSetsBConvert) {
    openFromArrow();
    QCheckBox* check = control->convertCheckBox();
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    EXPECT_TRUE(control->bConvert());
    EXPECT_TRUE(control->isListShown());
    control->SetbConvert(false);
    EXPECT_TRUE(check->isChecked());  // the container's let leaves the box unmoved
}

TEST_F(UnitControlTest, EnabledIsSavedAndRead) {
    PropertyBag bag;
    control->WriteProperties(bag);
    EXPECT_TRUE(bag.empty());  // the default is not written
    control->SetEnabled(false);
    EXPECT_TRUE(control->propertiesChanged());
    EXPECT_FALSE(control->currentUnitLabel()->isEnabled());
    control->WriteProperties(bag);
    auto second = std::make_shared<ovUnitControl>();
    second->ReadProperties(bag);
    EXPECT_FALSE(second->Enabled());
}

TEST_F(UnitControlTest, IsCreatedByProgIdAndCalledByName) {
    using platform::automation::CallKind;
    const auto object = ovutillib::OVUtilCreateObject("projOVUnitControl.ovUnitControl");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->className(), "ovUnitControl");
    object->invoke("iNumUnits", CallKind::PropertyLet, {2});
    object->invoke("AddUnit", CallKind::Method, {0, "kPa", 22});
    object->invoke("AddUnit", CallKind::Method, {1, "psi", 20});
    object->invoke("SetCurrentUnit", CallKind::Method, {20});
    EXPECT_EQ(object->invoke("sUnitList", CallKind::PropertyGet, {int16_t{1}}).toString(), "psi");
    EXPECT_EQ(std::dynamic_pointer_cast<ovUnitControl>(object)->currentUnitLabel()->text(), "psi");
}

// Draws the control closed, hot and open into the test's folder, to be looked at.
TEST_F(UnitControlTest, DrawsClosedAndOpenOffScreen) {
    fill({{"lb/in**3", 9}, {"lb/ft**3", 10}, {"kg/m**3", 13}});
    control->SetCurrentUnit(10);
    const QImage closed = image(box());
    EXPECT_EQ(closed.height() / closed.devicePixelRatio() * 12, 312);
    closed.save(QString::fromStdString(path("unit-selector-closed.png")));

    openFromArrow();
    QTest::mouseMove(control->list()->window(), entryCentre(2));
    QApplication::processEvents();
    const QImage top = image(box());
    const QImage list = image(control->list());
    QImage open(std::max(top.width(), list.width()) + 40, top.height() + list.height() + 40, QImage::Format_ARGB32);
    open.fill(form.palette().color(QPalette::Window));
    QPainter p(&open);
    p.drawImage(20, 20, top);
    p.drawImage(20, 20 + 26, list);
    p.end();
    EXPECT_TRUE(open.save(QString::fromStdString(path("unit-selector-open.png"))));
    // Keep a copy where it can be looked at after the test's folder is gone.
    closed.save(QString::fromStdString((std::filesystem::temp_directory_path() / "ov-unit-selector-closed.png").string()));
    open.save(QString::fromStdString((std::filesystem::temp_directory_path() / "ov-unit-selector-open.png").string()));
}

}  // namespace
}  // namespace OVUnitControl
