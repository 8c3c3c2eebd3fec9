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

// How the desktop draws: the screen's twips per pixel and the application's font size in
// points (0: the platform's own).
struct Look {
    int twipsPerPixel;
    int points;
};

// A form with the control (1596 twips wide, placed before the form is shown), a button beside
// it and the units in, mm and cm (ids 1, 5, 6); at 12 twips per pixel unless a test says.
class UnitControlFixture : public ovutillib::testing::TempFolderTest, public platform::forms::testing::WithApplication {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        platform::registry::Locations install = registry_;
        install.writeMachineInstall = true;
        platform::registry::Store s(install);
        platform::automation::registerComponent(OVUTILLIB_PATH, s);
        platform::automation::registerComponent(OVUNITCONTROL_PATH, s);

        font = std::make_unique<platform::forms::testing::ApplicationFontPoints>(look.points);
        setScreenTwipsPerPixel(look.twipsPerPixel);
        control = std::make_shared<ovUnitControl>();
        form.setGeometry(50, 50, 400, 300);
        box()->setParent(&form);
        box()->setGeometry(20, 20, 1596 / look.twipsPerPixel, 312 / look.twipsPerPixel);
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
        font.reset();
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
    QPoint textPoint() const { return control->currentUnitLabel()->geometry().center(); }
    // The pointer comes over the box (the tracker makes it hot), then the arrow is clicked.
    void openFromArrow() {
        QTest::mouseMove(&form, onForm(QPoint(textPoint())));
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
    // The box with its open list below it, on the form's colour.
    QImage openPicture() const {
        const QImage top = image(box());
        const QImage list = image(control->list());
        QImage open(std::max(top.width(), list.width()) + 40, top.height() + list.height() + 40, QImage::Format_ARGB32);
        open.fill(form.palette().color(QPalette::Window));
        QPainter p(&open);
        p.drawImage(20, 20, top);
        p.drawImage(20, 20 + box()->height(), list);
        p.end();
        return open;
    }

    Look look{12, 0};
    std::unique_ptr<platform::forms::testing::ApplicationFontPoints> font;
    QWidget form;
    QPushButton* other = nullptr;
    int otherClicks = 0;
    std::shared_ptr<ovUnitControl> control;
    std::vector<int32_t> changes;
};

class UnitControlTest : public UnitControlFixture {};

TEST_F(UnitControlTest, FillSizesAndSetCurrentUnitWithoutChange) {
    EXPECT_EQ(box()->height() * 12, 312);  // (5 + 20 + 1) x 12
    EXPECT_EQ(control->currentUnitLabel()->geometry(), QRect(5, 5, control->currentUnitLabel()->width(), 20));
    EXPECT_EQ(box()->width(), 133);
    EXPECT_EQ(control->arrowLabel()->x(), 133 - 21 - 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(control->entryLabel(i)->text(),
                  QString(" ") + QString::fromStdString(control->sUnitList(static_cast<int16_t>(i))));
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

// With the list closed a key step changes the shown unit, and the container hears of every
// step through Change, as it does of a pick: the page never shows a unit its values are not in.
TEST_F(UnitControlTest, UpAndDownStepTheShownUnitWithTheListClosedAndRaiseChange) {
    control->SetCurrentUnit(1);
    QTest::keyClick(box(), Qt::Key_Down);
    QTest::keyClick(box(), Qt::Key_Down);
    EXPECT_EQ(shown(), "cm");
    QTest::keyClick(box(), Qt::Key_Down);  // no entry after the last
    EXPECT_EQ(shown(), "cm");
    for (int i = 0; i < 3; ++i) QTest::keyClick(box(), Qt::Key_Up);
    EXPECT_EQ(shown(), "in");
    EXPECT_EQ(changes, (std::vector<int32_t>{5, 6, 5, 1}));
}

// Up and Down never step past the first or the last entry, with the list closed (the shown
// unit steps, with a Change when it moved) or open (the highlight steps, the shown unit stays,
// no Change).
TEST_F(UnitControlTest, UpAndDownStayWithinTheEntries) {
    struct Case {
        bool open;
        int32_t startUnit;
        Qt::Key key;
        int32_t index;
        const char* shown;
        std::vector<int32_t> changes;
    };
    const Case cases[] = {
        {false, 1, Qt::Key_Up, 0, "in", {}},   {false, 1, Qt::Key_Down, 1, "mm", {5}},
        {false, 6, Qt::Key_Down, 2, "cm", {}}, {false, 6, Qt::Key_Up, 1, "mm", {5}},
        {true, 1, Qt::Key_Up, 0, "in", {}},    {true, 5, Qt::Key_Down, 2, "mm", {}},
        {true, 6, Qt::Key_Down, 2, "cm", {}},  {true, 5, Qt::Key_Up, 0, "mm", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.open ? "open" : "closed") << ", unit " << c.startUnit << ", key "
                                        << c.key);
        control->SetCurrentUnit(c.startUnit);
        changes.clear();
        if (c.open) openFromArrow();
        QTest::keyClick(c.open ? control->list() : box(), c.key);
        EXPECT_EQ(control->currentIndex(), c.index);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(control->isListShown(), c.open);
        if (c.open) {
            EXPECT_EQ(control->entryLabel(c.index)->backgroundRole(), QPalette::Highlight);
            QTest::keyClick(control->list(), Qt::Key_Escape);
        }
        EXPECT_EQ(changes, c.changes);
    }
}

// iNumUnits set lower without Clear leaves the current index beyond the entries: a key then
// steps nowhere instead of reading an entry that is gone.
TEST_F(UnitControlTest, AKeyWithTheCurrentIndexBeyondTheEntriesStepsNowhere) {
    fill({{"pounds per cubic inch", 9},
          {"pounds per cubic foot", 10},
          {"kilograms per cubic metre", 13},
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

// The focus comes with Tab while the pointer rests on another control: the box looks hot, and
// the next click, with no move before it, reaches the control under the pointer.
TEST_F(UnitControlTest, AClickElsewhereRightAfterTabbingInReachesItsControl) {
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    other->setFocus(Qt::OtherFocusReason);
    QTest::mouseMove(&form, other->geometry().center());
    box()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box()->hasFocus());
    EXPECT_TRUE(control->isHot());
    QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
    EXPECT_EQ(otherClicks, 1);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_FALSE(control->isHot());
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return !control->isListShown(); }, 10000));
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
    const QImage open = openPicture();
    EXPECT_TRUE(open.save(QString::fromStdString(path("unit-selector-open.png"))));
    // Keep a copy where it can be looked at after the test's folder is gone.
    closed.save(
        QString::fromStdString((std::filesystem::temp_directory_path() / "ov-unit-selector-closed.png").string()));
    open.save(QString::fromStdString((std::filesystem::temp_directory_path() / "ov-unit-selector-open.png").string()));
}

// The same control at 12 and 15 twips per pixel and with a 14 point desktop font.
class UnitControlLookTest : public UnitControlFixture, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        look = GetParam();
        UnitControlFixture::SetUp();
    }
    std::string name(const char* what) const {
        return std::string("ov-unit-selector-") + what + "-" + std::to_string(look.twipsPerPixel) + "tpp-" +
               (look.points ? std::to_string(look.points) + "pt" : std::string("default")) + ".png";
    }
    // Keeps a picture where it can be looked at after the test's folder is gone.
    void keep(const QImage& picture, const char* what) const {
        picture.save(QString::fromStdString((std::filesystem::temp_directory_path() / name(what)).string()));
    }
    void expectLaidOutTo(int width) {
        const QRect arrow = control->arrowLabel()->geometry(), text = control->currentUnitLabel()->geometry();
        EXPECT_EQ(box()->width(), width);
        EXPECT_EQ(arrow.x() + arrow.width(), width - 1);    // the arrow ends one pixel inside the edge
        EXPECT_EQ(text.x() + text.width(), arrow.x() - 1);  // the text runs up to the arrow
        EXPECT_EQ(control->list()->width(), width);         // the list as wide as the box
    }
};

// A control placed narrower than its minimum before the form is shown is widened, and its
// arrow, its text and its list follow the width it really has; so they do after a resize.
TEST_P(UnitControlLookTest, InnerPartsFollowTheActualSize) {
    const int minimum = control->list()->fontMetrics().horizontalAdvance(QStringLiteral("WWWWConvertValue"));
    const int width = std::max(1596 / look.twipsPerPixel, minimum);
    expectLaidOutTo(width);
    openFromArrow();
    EXPECT_EQ(control->list()->window()->width(), width);
    QTest::keyClick(control->list(), Qt::Key_Escape);
    box()->resize(width + 40, box()->height());
    expectLaidOutTo(width + 40);
    // A control made while the form is shown, placed too narrow, is laid out to its minimum too.
    auto second = std::make_shared<ovUnitControl>();
    second->widget()->setParent(&form);
    second->widget()->setGeometry(20, 80, 40, 20);
    second->widget()->show();
    EXPECT_EQ(second->widget()->width(), minimum);
    EXPECT_EQ(second->arrowLabel()->x() + second->arrowLabel()->width(), minimum - 1);
}

// A unit text longer than its room ends in an ellipsis instead of being cut mid-word, and the
// whole text is the tooltip; in the open list as well.
TEST_P(UnitControlLookTest, LongUnitTextsAreElidedAndShownWholeAsTooltip) {
    const std::string longest = "kilograms per cubic metre";
    fill({{"lb/ft**3", 10}, {longest, 13}});
    control->SetCurrentUnit(13);
    const auto* text = static_cast<const UnitLabel*>(control->currentUnitLabel());
    ASSERT_GT(text->fontMetrics().horizontalAdvance(QString::fromStdString(longest)), text->width());
    EXPECT_TRUE(text->displayedText().endsWith(QChar(0x2026)));
    EXPECT_LE(text->fontMetrics().horizontalAdvance(text->displayedText()), text->contentsRect().width());
    EXPECT_EQ(box()->toolTip(), QString::fromStdString(longest));
    control->SetCurrentUnit(10);  // fits: no tooltip, the text as it is
    EXPECT_EQ(text->displayedText(), "lb/ft**3");
    EXPECT_TRUE(box()->toolTip().isEmpty());

    const auto* entry = static_cast<const UnitLabel*>(control->entryLabel(1));
    EXPECT_TRUE(entry->displayedText().endsWith(QChar(0x2026)));
    EXPECT_LE(entry->fontMetrics().horizontalAdvance(entry->displayedText()), entry->contentsRect().width());
    EXPECT_EQ(control->entryToolTip(1), QString::fromStdString(" " + longest));
    EXPECT_TRUE(control->entryToolTip(0).isEmpty());
    openFromArrow();
    QApplication::processEvents();
    keep(image(control->list()), "long");
}

// Rows are as tall as their font needs: the box's text, every entry and "Convert Value" show
// whole, and the entries do not overlap one another or the check box.
TEST_P(UnitControlLookTest, RowsAreSizedFromTheFont) {
    const QLabel* text = control->currentUnitLabel();
    EXPECT_GE(text->height(), text->fontMetrics().height());
    EXPECT_EQ(box()->height(), text->y() + text->height() + 1);
    const QCheckBox* check = control->convertCheckBox();
    EXPECT_GE(check->height(), check->sizeHint().height());
    EXPECT_GE(check->width(), check->sizeHint().width());
    int bottom = 0;
    for (int i = 0; i < 3; ++i) {
        const QLabel* entry = control->entryLabel(i);
        EXPECT_GE(entry->height(), entry->fontMetrics().height()) << i;
        EXPECT_GE(entry->y(), bottom) << i;
        bottom = entry->y() + entry->height();
    }
    EXPECT_GE(check->y(), bottom);
    const int entryHeight = control->entryLabel(0)->height();
    EXPECT_EQ(control->list()->height(), (entryHeight + 2) * 3 + check->height());
    EXPECT_EQ(check->y() + check->height(), control->list()->height() - 1);
    if (look.twipsPerPixel == 15 && look.points == 0) {
        // The designed sizes hold where the font fits them.
        EXPECT_EQ(text->geometry().y(), 4);
        EXPECT_EQ(text->height(), 16);
    }
}

// Closed and cold, the box still shows its frame, so it reads as a drop-down; the open list
// marks the unit the box shows, however it was opened.
TEST_P(UnitControlLookTest, TheClosedBoxHasAFrameAndTheListMarksTheShownUnit) {
    control->SetCurrentUnit(5);
    QTest::mouseMove(&form, QPoint(390, 290));  // the pointer away from the box
    ASSERT_FALSE(control->isHot());
    const QImage closed = image(box());
    keep(closed, "closed");
    const QColor face = box()->palette().color(QPalette::Button);
    const qreal ratio = closed.devicePixelRatio();
    const int mid = static_cast<int>(box()->height() / 2 * ratio);
    EXPECT_NE(closed.pixelColor(0, mid), face);  // the left edge of the frame
    EXPECT_NE(closed.pixelColor(static_cast<int>((box()->width() - 1) * ratio), mid), face);  // the right edge
    EXPECT_NE(closed.pixelColor(static_cast<int>(box()->width() / 3 * ratio), 0), face);      // the top edge

    // Opened from the text, the list marks the shown unit without highlighting it.
    QTest::mouseMove(&form, onForm(textPoint()));
    QTest::mousePress(&form, Qt::LeftButton, {}, onForm(textPoint()));
    ASSERT_TRUE(control->isListShown());
    EXPECT_TRUE(control->entryLabel(1)->font().bold());
    EXPECT_FALSE(control->entryLabel(0)->font().bold());
    EXPECT_FALSE(control->entryLabel(2)->font().bold());
    QTest::mouseMove(control->list()->window(), entryCentre(2));
    QApplication::processEvents();
    keep(openPicture(), "open");
    // Picking another unit moves the mark.
    QTest::mouseClick(control->list()->window(), Qt::LeftButton, {}, entryCentre(2));
    EXPECT_EQ(changes, std::vector<int32_t>{6});
    EXPECT_TRUE(control->entryLabel(2)->font().bold());
    EXPECT_FALSE(control->entryLabel(1)->font().bold());
}

INSTANTIATE_TEST_SUITE_P(Looks, UnitControlLookTest, ::testing::Values(Look{12, 0}, Look{15, 0}, Look{15, 14}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             return std::to_string(info.param.twipsPerPixel) + "TwipsPerPixel" +
                                    (info.param.points ? std::to_string(info.param.points) + "Points" : std::string());
                         });

}  // namespace
}  // namespace OVUnitControl
