// The grid button by mouse scripts and on pixels.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QLabel>

#include "controls/grid/OVIGrid.h"
#include "controls/grid/OVIGridButton.h"
#include "controls/grid/modToolTip.h"
#include "controls/grid/tests/GridTestSupport.h"
#include "platform/forms/OleColors.h"

namespace OVIGrid {
namespace {

namespace automation = platform::automation;
namespace forms = platform::forms;
namespace sc = automation::sysColor;
using namespace testing;

QRgb sys(OleColor c) { return forms::toQColor(c).rgb(); }
QRgb px(const OVIGridButton& b, int x, int y) { return b.surface().pixel(x, y) | 0xFF000000u; }

// A 22 x 22 button on a shown form, with a 9 x 9 black picture on a grey corner.
struct GridButtonTest : forms::testing::WithApplication, ::testing::Test {
    void SetUp() override {
        form.resize(200, 100);
        form.show();
        button = make();
    }
    OVIGridButton* make(int16_t style = 0) {
        auto* b = new OVIGridButton(&form, site);
        b->setGeometry(10, 10, 22, 22);
        b->show();
        b->SetPicture(forms::StdPicture::bitmap(picture()));
        if (style) b->SetStyle(style);
        b->Click.advise([this, b] { clicks.push_back(b); });
        b->MouseMove.advise([this](int16_t&, int16_t&, float& x, float& y) { moves.emplace_back(x, y); });
        return b;
    }
    static QImage picture() {
        QImage img = solid(9, 9, qRgb(0, 0, 0));
        img.setPixel(0, 0, qRgb(192, 192, 192));
        return img;
    }
    forms::SitePtr site = std::make_shared<forms::ControlSite>();
    QWidget form;
    OVIGridButton* button = nullptr;
    std::vector<OVIGridButton*> clicks;
    std::vector<std::pair<float, float>> moves;
};

TEST_F(GridButtonTest, PressDragOutReleaseOutsideStillClicks) {
    press(button, {10, 10});
    EXPECT_TRUE(button->isDown());
    EXPECT_TRUE(button->hasCapture());
    EXPECT_EQ(px(*button, 5, 0), sys(sc::ButtonShadow));  // thin sunken while pressed inside
    EXPECT_EQ(px(*button, 21, 5), sys(sc::Highlight3D));
    dragTo(button, {40, 40});
    EXPECT_TRUE(button->isHover());  // the hover face with a raised border outside
    EXPECT_EQ(px(*button, 5, 0), sys(sc::Highlight3D));
    EXPECT_EQ(px(*button, 5, 21), sys(sc::ButtonShadow));
    release(button, {40, 40});
    EXPECT_EQ(clicks.size(), 1u);
    // Then the idle look and a last move at -1, -1, even with the pointer over the button.
    EXPECT_FALSE(button->isHover());
    EXPECT_FALSE(button->hasCapture());
    EXPECT_EQ(moves.back(), std::make_pair(-1.0f, -1.0f));
    EXPECT_EQ(px(*button, 5, 0), sys(sc::ButtonFace));
    hoverTo(button, {10, 10});
    EXPECT_TRUE(button->isHover());
    EXPECT_EQ(px(*button, 5, 0), sys(sc::Highlight3D));  // thin raised on hover
    EXPECT_EQ(px(*button, 21, 5), sys(sc::ButtonShadow));
}

TEST_F(GridButtonTest, TheFirstRowAndColumnCountAsOutside) {
    for (QPoint p : {QPoint(0, 10), QPoint(10, 0), QPoint(22, 10), QPoint(10, 22)}) {
        hoverTo(button, {10, 10});
        ASSERT_TRUE(button->isInside());
        hoverTo(button, p);
        EXPECT_FALSE(button->isInside()) << p.x() << "," << p.y();
        EXPECT_FALSE(button->isHover());
    }
}

TEST_F(GridButtonTest, PicturesByState) {
    // Without Picture nothing is drawn, whatever the other pictures.
    auto* plain = new OVIGridButton(&form, site);
    plain->setGeometry(40, 10, 22, 22);
    plain->SetFlatPicture(forms::StdPicture::bitmap(solid(9, 9, qRgb(255, 0, 0))));
    plain->SetDownPicture(forms::StdPicture::bitmap(solid(9, 9, qRgb(255, 0, 0))));
    for (int x = 1; x < 21; ++x) EXPECT_EQ(px(*plain, x, 11), sys(sc::ButtonFace));
    // FlatPicture idle, Picture hovered. A blue flat picture whose corner is grey.
    QImage flat = solid(9, 9, qRgb(0, 0, 255));
    flat.setPixel(0, 0, qRgb(192, 192, 192));
    button->SetFlatPicture(forms::StdPicture::bitmap(flat));
    EXPECT_EQ(px(*button, 10, 10), qRgb(0, 0, 255));
    hoverTo(button, {10, 10});
    EXPECT_EQ(px(*button, 10, 10), qRgb(0, 0, 0));
}

TEST_F(GridButtonTest, DisabledShowsThePictureEmbossedWithoutHoverOrClick) {
    button->SetEnabled(false);
    // Centred at 6 (W 22, pw 9): the shadow at the picture, the highlight one pixel right and down.
    EXPECT_EQ(px(*button, 7, 7), sys(sc::ButtonShadow));
    EXPECT_EQ(px(*button, 14, 14), sys(sc::ButtonShadow));
    EXPECT_EQ(px(*button, 6, 6), sys(sc::ButtonFace));  // the corner colour is transparent
    hoverTo(button, {10, 10});
    EXPECT_FALSE(button->isHover());
    press(button, {10, 10});
    release(button, {10, 10});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(GridButtonTest, CentredPictureFollowsTheEvenNeighbourRule) {
    // W = 22, pw = 9: x = 6 idle, 8 pressed.
    EXPECT_EQ(px(*button, 6, 11), qRgb(0, 0, 0));
    EXPECT_NE(px(*button, 5, 11), qRgb(0, 0, 0));
    EXPECT_NE(px(*button, 15, 11), qRgb(0, 0, 0));
    press(button, {10, 10});
    EXPECT_EQ(px(*button, 8, 11), qRgb(0, 0, 0));
    EXPECT_NE(px(*button, 7, 11), qRgb(0, 0, 0));
    EXPECT_EQ(px(*button, 16, 11), qRgb(0, 0, 0));
}

TEST_F(GridButtonTest, BordersOfEachStyleOnPixels) {
    struct Case {
        int16_t style;
        bool pressed;
        std::vector<std::tuple<int, int, OleColor>> pixels;
    };
    const std::vector<Case> cases = {
        // Style 1 hover: thick raised.
        {1,
         false,
         {{5, 0, sc::Highlight3D},
          {0, 5, sc::Highlight3D},
          {20, 5, sc::ButtonShadow},
          {5, 20, sc::ButtonShadow},
          {21, 5, sc::DarkShadow3D},
          {5, 21, sc::DarkShadow3D}}},
        // Style 1 pressed inside: thick sunken.
        {1,
         true,
         {{5, 0, sc::DarkShadow3D},
          {0, 5, sc::DarkShadow3D},
          {5, 1, sc::ButtonShadow},
          {1, 5, sc::ButtonShadow},
          {21, 5, sc::Highlight3D},
          {5, 21, sc::Highlight3D}}},
        // Style 0 pressed inside: thin sunken.
        {0,
         true,
         {{5, 0, sc::ButtonShadow}, {0, 5, sc::ButtonShadow}, {21, 5, sc::Highlight3D}, {5, 21, sc::Highlight3D}}},
    };
    for (const auto& c : cases) {
        auto* b = make(c.style);
        if (c.pressed) press(b, {10, 10});
        else hoverTo(b, {10, 10});
        for (const auto& [x, y, colour] : c.pixels)
            EXPECT_EQ(px(*b, x, y), sys(colour))
                << "style " << c.style << " pressed " << c.pressed << " at " << x << "," << y;
        if (c.pressed) release(b, {10, 10});
        delete b;
    }
    // Style 5: always thick raised. Style 2: the etched line in the middle. Style 3: two grip bars.
    auto* push = make(5);
    EXPECT_EQ(px(*push, 21, 5), sys(sc::DarkShadow3D));
    EXPECT_EQ(px(*push, 20, 5), sys(sc::ButtonShadow));
    auto* sep = make(2);
    EXPECT_EQ(px(*sep, 10, 5), sys(sc::ButtonShadow));
    EXPECT_EQ(px(*sep, 11, 5), sys(sc::Highlight3D));
    EXPECT_EQ(px(*sep, 6, 11), sys(sc::ButtonFace));  // no picture
    auto* grip = make(3);
    EXPECT_EQ(px(*grip, 7, 5), sys(sc::Highlight3D));
    EXPECT_EQ(px(*grip, 8, 5), sys(sc::ButtonFace));
    EXPECT_EQ(px(*grip, 9, 5), sys(sc::ButtonShadow));
    EXPECT_EQ(px(*grip, 11, 5), sys(sc::Highlight3D));
}

TEST_F(GridButtonTest, ToggleButtonsLatchAndGroup) {
    auto* a = make(4);
    a->SetButtonGroup("g");
    auto* b = make(4);
    b->SetButtonGroup("g");
    auto* c = make(4);
    c->SetButtonGroup("g");
    // Each click flips Value; latching one releases the others.
    press(a, {10, 10});
    release(a, {10, 10});
    EXPECT_TRUE(a->Value());
    press(b, {10, 10});
    release(b, {10, 10});
    EXPECT_TRUE(b->Value());
    EXPECT_FALSE(a->Value());
    // Latched idle look: thin sunken border on a checkered face.
    hoverTo(b, {40, 40});
    EXPECT_EQ(px(*b, 5, 0), sys(sc::ButtonShadow));
    EXPECT_NE(px(*b, 2, 1), px(*b, 3, 1));
    // A default without a second default cannot be released.
    a->SetButtonGroupDefault(true);
    press(b, {10, 10});
    release(b, {10, 10});
    EXPECT_TRUE(a->Value());  // releasing the last latched one latches the default
    press(a, {10, 10});
    release(a, {10, 10});
    EXPECT_TRUE(a->Value());
    // With a second default, releasing the default latches that.
    c->SetButtonGroupDefault2(true);
    press(a, {10, 10});
    release(a, {10, 10});
    EXPECT_FALSE(a->Value());
    EXPECT_TRUE(c->Value());
    // Value on another style is stored without a repaint of the look.
    button->SetValue(true);
    EXPECT_TRUE(button->Value());
    EXPECT_EQ(px(*button, 2, 1), sys(sc::ButtonFace));
}

TEST_F(GridButtonTest, PropertiesPersistInTheirOrderAndBackColourFollowsTheContainer) {
    forms::PropertyBag bag;
    button->WriteProperties(bag);
    EXPECT_EQ(bag.keys(), (std::vector<std::string>{"Picture"}));  // every other value is its default
    button->SetStyle(4);
    button->SetValue(true);
    button->SetButtonGroup("g");
    button->SetBackStyle(0);
    bag.clear();
    button->WriteProperties(bag);
    EXPECT_EQ(bag.keys(), (std::vector<std::string>{"Picture", "Style", "Value", "ButtonGroup", "BackStyle"}));
    EXPECT_EQ(site->changes().back(), "BackStyle");

    // BackColor equal to the container's is not stored, and reads as button face elsewhere.
    auto redSite = std::make_shared<forms::ControlSite>();
    redSite->ambient().BackColor = automation::rgb(200, 0, 0);
    OVIGridButton onRed(&form, redSite);
    EXPECT_EQ(onRed.BackColor(), automation::rgb(200, 0, 0));
    forms::PropertyBag saved;
    onRed.WriteProperties(saved);
    EXPECT_FALSE(saved.contains("BackColor"));
    auto blueSite = std::make_shared<forms::ControlSite>();
    blueSite->ambient().BackColor = automation::rgb(0, 0, 200);
    OVIGridButton onBlue(&form, blueSite);
    onBlue.ReadProperties(saved);
    EXPECT_EQ(onBlue.BackColor(), sc::ButtonFace);
    EXPECT_EQ(onBlue.fillColor(), sc::ButtonFace);
}

TEST_F(GridButtonTest, TooltipsOnlyInARunningGridAndMadeAgainAfterAllButtonsEnded) {
    // A button on another parent gets no tooltip.
    EXPECT_FALSE(button->hooked());
    auto showTip = [](OVIGridButton* b) {
        QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(b, &e);
        QLabel* tip = ButtonToolTips::toolTipWindow();
        return tip && tip->isVisible() ? tip->text().toStdString() : std::string();
    };
    const int before = ButtonToolTips::buttonCount();
    {
        auto grid = std::make_shared<OVIGrid>();
        EXPECT_TRUE(grid->btnGrid(0)->hooked());
        EXPECT_EQ(ButtonToolTips::buttonCount(), before + 3);
        grid->SetAddBtnTooltip("Add a row");
        EXPECT_EQ(showTip(grid->btnGrid(0)), "Add a row");
        grid->btnGrid(0)->SetEnabled(false);
        EXPECT_EQ(showTip(grid->btnGrid(0)), "");  // none while disabled
    }
    // A grid in design mode hooks nothing.
    auto design = std::make_shared<forms::ControlSite>();
    design->ambient().UserMode = false;
    {
        auto grid = std::make_shared<OVIGrid>(design);
        EXPECT_FALSE(grid->btnGrid(0)->hooked());
    }
    if (before == 0) {
        EXPECT_EQ(ButtonToolTips::toolTipWindow(), nullptr);
    }
    auto again = std::make_shared<OVIGrid>();
    again->SetDeleteBtnTooltip("Delete the row");
    EXPECT_EQ(showTip(again->btnGrid(1)), "Delete the row");
}

}  // namespace
}  // namespace OVIGrid
