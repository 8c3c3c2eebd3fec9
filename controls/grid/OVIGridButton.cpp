/*
 * Draws a push button, toggle, separator or grip bar into an off-screen image and turns mouse
 * input into MouseMove and Click events. Property setters, mouse handlers and size changes redraw
 * through clear() and the class's own repaint(), which change only image_; paintEvent later copies
 * that image to the window. The flags mbDown, mbInside, mbHover and mbUp carry the pointer state
 * from mouse handling into painting. Toggles (Style 4) that share a group name and a parent widget
 * keep each other in step through updateGroup.
 */
#include "controls/grid/OVIGridButton.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "controls/grid/frmAbout.h"
#include "controls/grid/ToolkitBoundary.h"
#include "controls/grid/modToolTip.h"
#include "platform/automation/Rounding.h"
#include "platform/forms/OleColors.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VirtualKeys.h"

namespace OVIGrid {

namespace forms = platform::forms;
namespace automation = platform::automation;
namespace sc = automation::sysColor;
using automation::Variant;

namespace {

// Rounds to the nearest integer, not to the nearest even number; only exact halves go to the even
// neighbour, so 2.5 gives 2, 3.5 gives 4 and 3.2 gives 3.
int nearestEven(double v) { return static_cast<int>(automation::RoundHalfEven(v)); }

Variant pictureVariant(const forms::PicturePtr& p) { return Variant(std::shared_ptr<automation::Dispatch>(p)); }
// A Variant that holds a null object, the default value for the picture properties in the bag.
Variant nothing() { return Variant(std::shared_ptr<automation::Dispatch>()); }

}  // namespace

// Without a site the button makes a plain one of its own, so site_ is never null and the ambient
// properties can be read without a check.
OVIGridButton::OVIGridButton(QWidget* parent, forms::SitePtr site)
    : QWidget(parent), site_(site ? std::move(site) : std::make_shared<forms::ControlSite>()) {
    // Hover needs moves while no mouse button is held, and Qt sends those only with tracking on.
    setMouseTracking(true);
    // image_ covers the whole widget, so Qt need not erase the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    mbInside = false;
    picture_ = forms::StdPicture::empty();
    downPicture_ = forms::StdPicture::empty();
    flatPicture_ = forms::StdPicture::empty();
    disabledPicture_ = forms::StdPicture::empty();
    backColor_ = site_->ambient().BackColor;
    updateFillColor();
    ensureImage();
}

// Undoes only what was done: the count drops only if initToolTip raised it, and the mouse is
// released only if this widget really holds the grab, since mbCaptured can be set without one.
OVIGridButton::~OVIGridButton() {
    if (counted_) ButtonToolTips::countOut();
    ButtonToolTips::unhookWindow(*this);
    if (mbCaptured && mouseGrabber() == this) releaseMouse();
}

// Sizes and places are converted from Qt's pixels, while all drawing works in pixels of image_; a
// 20-pixel button at 96 dpi reports 300.
int32_t OVIGridButton::Width() const { return forms::geometryTwips(*this).width; }
int32_t OVIGridButton::Height() const { return forms::geometryTwips(*this).height; }
int32_t OVIGridButton::Left() const { return forms::geometryTwips(*this).left; }
int32_t OVIGridButton::Top() const { return forms::geometryTwips(*this).top; }

// A negative width or height keeps the present size; left and top are taken as given, negative
// values included.
void OVIGridButton::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
    const auto g = forms::geometryTwips(*this);
    forms::setGeometryTwips(*this,
                            forms::TwipRect{left, top, width < 0 ? g.width : width, height < 0 ? g.height : height});
}

// --- properties --------------------------------------------------------------------------

void OVIGridButton::setPictureProperty(Picture& field, Picture p, bool repaintNow, const char* name) {
    // A null picture is replaced by the empty one, so painting can call through the picture fields
    // without a null check.
    field = p ? std::move(p) : forms::StdPicture::empty();
    if (repaintNow) {
        clear();
        repaint();
    }
    marked(name);
}

void OVIGridButton::SetPicture(Picture p) { setPictureProperty(picture_, std::move(p), enabled_, "Picture"); }
void OVIGridButton::SetDownPicture(Picture p) {
    setPictureProperty(downPicture_, std::move(p), enabled_, "DownPicture");
}
void OVIGridButton::SetFlatPicture(Picture p) {
    setPictureProperty(flatPicture_, std::move(p), enabled_, "FlatPicture");
}
// Redraws only while disabled, because paintPicture looks at this picture only then.
void OVIGridButton::SetDisabledPicture(Picture p) {
    setPictureProperty(disabledPicture_, std::move(p), !enabled_, "DisabledPicture");
}

void OVIGridButton::SetEnabled(bool v) {
    if (v != enabled_) {
        enabled_ = v;
        // The pointer counts as outside until the next mouse move, so the redraw below shows the
        // button up.
        mbInside = false;
        clear();
        repaint();
    }
    marked("Enabled");
}

void OVIGridButton::SetStyle(int16_t v) {
    if (v != style_) {
        style_ = v;
        clear();
        repaint();
    }
    marked("Style");
}

// A toggle's group settings: stored when they differ; a Style 4 button then updates its group
// (after the given reset) and repaints.
template <class T>
void OVIGridButton::setGroupProperty(T& field, const T& v, const char* name, void (OVIGridButton::*reset)()) {
    // The new value is stored before the group is touched. The reset and updateGroup call setters
    // on other members, which look back at this button and must find its new state, or the calls
    // between members would not settle.
    if (v != field) {
        field = v;
        if (style_ == 4) {
            if (reset) (this->*reset)();
            updateGroup();
            clear();
            repaint();
        }
    }
    marked(name);
}

void OVIGridButton::SetValue(bool v) { setGroupProperty(value_, v, "Value", nullptr); }
void OVIGridButton::SetButtonGroup(const std::string& v) { setGroupProperty(group_, v, "ButtonGroup", nullptr); }
void OVIGridButton::SetButtonGroupDefault(bool v) {
    setGroupProperty(groupDefault_, v, "ButtonGroupDefault", &OVIGridButton::resetGroupDefault1);
}
void OVIGridButton::SetButtonGroupDefault2(bool v) {
    setGroupProperty(groupDefault2_, v, "ButtonGroupDefault2", &OVIGridButton::resetGroupDefault2);
}

void OVIGridButton::SetBackStyle(int16_t v) {
    if (v != backStyle_) {
        backStyle_ = v;
        updateFillColor();
        clear();
        repaint();
    }
    marked("BackStyle");
}

void OVIGridButton::SetBackColor(OleColor v) {
    if (v != backColor_) {
        backColor_ = v;
        updateFillColor();
        clear();
        repaint();
    }
    marked("BackColor");
}

// mlFillColor is a cached choice between the button's own colour (BackStyle 1) and the
// container's. Call this after any change to backStyle_ or backColor_ and before repainting.
void OVIGridButton::updateFillColor() { mlFillColor = backStyle_ == 1 ? backColor_ : site_->ambient().BackColor; }

void OVIGridButton::ShowAboutBox() { frmAbout::showModal(this); }

// --- persistence -------------------------------------------------------------------------

void OVIGridButton::InitProperties() {
    picture_ = forms::StdPicture::empty();
    flatPicture_ = forms::StdPicture::empty();
    downPicture_ = forms::StdPicture::empty();
    disabledPicture_ = forms::StdPicture::empty();
    value_ = false;
    group_.clear();
    groupDefault_ = groupDefault2_ = false;
    enabled_ = true;
    style_ = 0;
    backStyle_ = 1;
    backColor_ = site_->ambient().BackColor;
    updateFillColor();
    repaint();
}

// Fields are assigned directly rather than through the setters, so loading neither marks
// properties as changed nor moves the pressed state within a group.
void OVIGridButton::ReadProperties(const forms::PropertyBag& bag) {
    // Each value that cannot be read is skipped.
    auto read = [&](auto&& step) {
        // Each value has its own try, so one unreadable entry keeps the field's earlier value and
        // the rest still load.
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    read([&] { picture_ = forms::pictureOf(bag.ReadProperty("Picture", nothing())); });
    read([&] { enabled_ = bag.ReadProperty("Enabled", Variant(true)).toBoolean(); });
    read([&] { style_ = bag.ReadProperty("Style", Variant(int16_t{0})).toInteger(); });
    read([&] { value_ = bag.ReadProperty("Value", Variant(false)).toBoolean(); });
    read([&] { group_ = bag.ReadProperty("ButtonGroup", Variant("")).toString(); });
    read([&] { groupDefault_ = bag.ReadProperty("ButtonGroupDefault", Variant(false)).toBoolean(); });
    read([&] { groupDefault2_ = bag.ReadProperty("ButtonGroupDefault2", Variant(false)).toBoolean(); });
    read([&] { backStyle_ = bag.ReadProperty("BackStyle", Variant(int16_t{1})).toInteger(); });
    read([&] { backColor_ = bag.ReadProperty("BackColor", Variant(sc::ButtonFace)).toLong(); });
    // Runs after both BackStyle and BackColor are read, since the fill colour depends on the two
    // together.
    updateFillColor();
    read([&] { downPicture_ = forms::pictureOf(bag.ReadProperty("DownPicture", nothing())); });
    read([&] { flatPicture_ = forms::pictureOf(bag.ReadProperty("FlatPicture", nothing())); });
    read([&] { disabledPicture_ = forms::pictureOf(bag.ReadProperty("DisabledPicture", nothing())); });
    // A picture missing from the bag arrives as null; this restores the empty picture before
    // repaint uses it.
    for (Picture* p : {&picture_, &downPicture_, &flatPicture_, &disabledPicture_})
        if (!*p) *p = forms::StdPicture::empty();
    initToolTip();
    clear();
    repaint();
}

void OVIGridButton::WriteProperties(forms::PropertyBag& bag) const {
    bag.WriteProperty("Picture", pictureVariant(picture_), nothing());
    bag.WriteProperty("Enabled", Variant(enabled_), Variant(true));
    bag.WriteProperty("Style", Variant(style_), Variant(int16_t{0}));
    bag.WriteProperty("Value", Variant(value_), Variant(false));
    bag.WriteProperty("ButtonGroup", Variant(group_), Variant(""));
    bag.WriteProperty("ButtonGroupDefault", Variant(groupDefault_), Variant(false));
    bag.WriteProperty("ButtonGroupDefault2", Variant(groupDefault2_), Variant(false));
    bag.WriteProperty("BackStyle", Variant(backStyle_), Variant(int16_t{1}));
    bag.WriteProperty("BackColor", Variant(backColor_), Variant(site_->ambient().BackColor));
    bag.WriteProperty("DownPicture", pictureVariant(downPicture_), nothing());
    bag.WriteProperty("FlatPicture", pictureVariant(flatPicture_), nothing());
    bag.WriteProperty("DisabledPicture", pictureVariant(disabledPicture_), nothing());
}

// --- tooltip -----------------------------------------------------------------------------

void OVIGridButton::initToolTip() {
    // ReadProperties may run more than once, but a button is counted once, to match the single
    // countOut in the destructor.
    if (!counted_) {
        ButtonToolTips::countIn();
        counted_ = true;
    }
    automation::Dispatch* parent = site_->parent;
    // Only buttons whose site parent is the grid control, in a running container (UserMode), get
    // the tooltip window and hook. Others stay counted but unhooked.
    if (!parent || parent->className() != "OVIGrid" || !site_->ambient().UserMode) return;
    ButtonToolTips::ensureToolTipWindow();
    ButtonToolTips::hookWindow(*this);
}

// Returns true whatever the text is, an empty one included.
bool OVIGridButton::answerToolTip(std::string& text) const {
    text = toolTipText_;
    return true;
}

// --- painting ----------------------------------------------------------------------------

void OVIGridButton::ensureImage() {
    // At least 1 x 1, because a QImage with a zero side is null and cannot be painted on.
    const QSize s(std::max(1, width()), std::max(1, height()));
    // A change of size discards the old drawing, so a full repaint has to follow, as resizeEvent
    // does.
    if (image_.size() != s) {
        image_ = QImage(s, QImage::Format_RGB32);
        image_.fill(forms::toQColor(sc::ButtonFace));
    }
}

// update() only queues a paint event, so several drawing steps in a row reach the screen together.
void OVIGridButton::present() { update(); }

void OVIGridButton::clear() {
    ensureImage();
    image_.fill(forms::toQColor(sc::ButtonFace));
    present();
}

// Both corners are inclusive, hence the + 1: fill(1, 1, 18, 18) on a 20 x 20 image leaves a
// one-pixel frame. Reversed corners draw nothing, which lets tiny buttons pass through the border
// code, and parts beyond the image are clipped.
void OVIGridButton::fill(int x1, int y1, int x2, int y2, OleColor colour) {
    if (x2 < x1 || y2 < y1) return;
    QPainter p(&image_);
    p.fillRect(QRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1), forms::toQColor(colour));
}

void OVIGridButton::hLine(int y, int x1, int x2, OleColor c) { fill(x1, y, x2, y, c); }
void OVIGridButton::vLine(int x, int y1, int y2, OleColor c) { fill(x, y1, x, y2, c); }

// r and b are the last column and row inside the box. The top and left lines stop one pixel short
// and the right and bottom lines run full length, so the latter own the shared corners: with w =
// 20 the top line covers 0 to 18 and the right line is column 19.
void OVIGridButton::drawButtonBorder(int x, int y, int w, int h, Border border, bool thick) {
    const int r = x + w - 1, b = y + h - 1;
    if (!thick) {
        const OleColor tl = border == Border::Raised ? sc::Highlight3D : sc::ButtonShadow;
        const OleColor br = border == Border::Raised ? sc::ButtonShadow : sc::Highlight3D;
        hLine(y, x, r - 1, tl);
        vLine(x, y, b - 1, tl);
        vLine(r, y, b, br);
        hLine(b, x, r, br);
    } else if (border == Border::Raised) {
        hLine(y, x, r - 1, sc::Highlight3D);
        vLine(x, y, b - 1, sc::Highlight3D);
        vLine(r - 1, y + 1, b - 1, sc::ButtonShadow);
        hLine(b - 1, x + 1, r - 1, sc::ButtonShadow);
        vLine(r, y, b, sc::DarkShadow3D);
        hLine(b, x, r, sc::DarkShadow3D);
    } else {
        hLine(y, x, r - 1, sc::DarkShadow3D);
        vLine(x, y, b - 1, sc::DarkShadow3D);
        hLine(y + 1, x + 1, r - 2, sc::ButtonShadow);
        vLine(x + 1, y + 1, b - 2, sc::ButtonShadow);
        vLine(r, y, b, sc::Highlight3D);
        hLine(b, x, r, sc::Highlight3D);
    }
    // moveHandling draws borders without a repaint after them, so the border has to ask for the
    // screen update itself.
    present();
}

// A shadow column beside a highlight column looks like an engraved groove.
void OVIGridButton::drawSeparator(int x) {
    const int H = image_.height();
    vLine(x, 0, H - 1, sc::ButtonShadow);
    vLine(x + 1, 0, H - 1, sc::Highlight3D);
}

// Three columns wide: light on the left, face in the middle, shadow on the right, which makes the
// bar look raised.
void OVIGridButton::drawGripBar(int x) {
    const int H = image_.height();
    vLine(x, 0, H - 2, sc::Highlight3D);
    vLine(x, H - 1, H - 1, sc::ButtonShadow);
    vLine(x + 1, 0, 0, sc::Highlight3D);
    vLine(x + 1, 1, H - 2, sc::ButtonFace);
    vLine(x + 1, H - 1, H - 1, sc::ButtonShadow);
    vLine(x + 2, 0, 0, sc::Highlight3D);
    vLine(x + 2, 1, H - 1, sc::ButtonShadow);
}

// Takes a width and height, unlike fill, which takes a last corner. From (1, 1) with W - 2 and H -
// 2 both cover the same area.
void OVIGridButton::fillPattern(int x, int y, int w, int h) {
    // One-pixel squares from the button's origin: button face where x + y is even.
    const QRgb face = forms::toQColor(sc::ButtonFace).rgb(), hi = forms::toQColor(sc::Highlight3D).rgb();
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (image_.valid(i, j)) image_.setPixel(i, j, (i + j) % 2 == 0 ? face : hi);
}

void OVIGridButton::paintFace() {
    const int W = image_.width(), H = image_.height();
    // Down only while the mouse button is held with the pointer inside. paintPicture reads mbUp
    // for its offset, so the face must be painted first.
    mbUp = !(mbDown && mbInside);
    // The outer pixels are left alone because the border there comes from moveHandling;
    // mousePressEvent repaints after that border is drawn and would otherwise wipe it. A pressed
    // thick button keeps two pixels free at the top and left for its sunken border.
    if (mbHover) {
        if ((style_ == 1 || style_ == 5) && !mbUp) fill(2, 2, W - 2, H - 2, sc::ButtonFace);
        else fill(1, 1, W - 2, H - 2, sc::ButtonFace);
    } else if (style_ == 4 && value_) {
        if (mbInside) fill(1, 1, W - 2, H - 2, sc::ButtonFace);
        else fillPattern(1, 1, W - 2, H - 2);
        drawButtonBorder(0, 0, W, H, Border::Sunken, false);
    } else if (style_ == 4) {
        fill(0, 0, W - 1, H - 1, mlFillColor);
    } else if (style_ == 5) {
        if (mbUp) fill(1, 1, W - 2, H - 2, sc::ButtonFace);
        else fill(2, 2, W - 1, H - 1, sc::ButtonFace);
        drawButtonBorder(0, 0, W, H, Border::Raised, true);
    } else {
        fill(0, 0, W - 1, H - 1, mlFillColor);
    }
}

void OVIGridButton::drawPicture(const Picture& pic, int d, bool disabledLook) {
    const int W = image_.width(), H = image_.height();
    // Picture sizes are in HIMETRIC and have to become pixels before centring. A 16-pixel picture
    // in a 20-pixel button starts at 2, or at 3 when d is 1 for the pressed look.
    const int pw = forms::hiMetricToPixels(pic->Width()), ph = forms::hiMetricToPixels(pic->Height());
    const int x = nearestEven(d + (W - pw) / 2.0), y = nearestEven(d + (H - ph) / 2.0);
    if (disabledLook) effects_.PaintDisabledCornerStdPic(image_, x, y, pw, ph, pic, 0, 0, 0);
    else effects_.PaintTransCornerStdPic(image_, x, y, pw, ph, pic, 0, 0, 0);
}

void OVIGridButton::paintPicture() {
    // The main picture is required: without it the down, flat and disabled pictures are not drawn
    // either.
    if (!forms::hasPicture(picture_)) return;
    if (enabled_) {
        const bool pressedLook = (style_ == 4 && value_) || mbDown;
        Picture pic = picture_;
        // The down picture comes first, then the flat one while the pointer is away, then the main
        // picture. mbDown counts here even when the pointer has been dragged off, while the
        // one-pixel shift follows mbUp.
        if (pressedLook && forms::hasPicture(downPicture_)) pic = downPicture_;
        else if (forms::hasPicture(flatPicture_) && !mbInside) pic = flatPicture_;
        drawPicture(pic, mbUp ? 0 : 1, false);
        return;
    }
    // A disabled button never looks pressed. Its own disabled picture is drawn as it is; otherwise
    // the main picture gets the disabled effect.
    mbUp = true;
    if (forms::hasPicture(disabledPicture_)) drawPicture(disabledPicture_, 0, false);
    else drawPicture(picture_, 0, true);
}

// Hides QWidget::repaint and draws into image_ only. Face and picture are separate steps, so a
// failure in one does not stop the other.
void OVIGridButton::repaint() {
    ensureImage();
    // Every step that fails is skipped.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    const int W = image_.width();
    // Styles 0, 1, 4 and 5 are buttons: 0 and 4 use thin borders, 1 and 5 thick ones, 4 is the
    // toggle and 5 stays raised. Style 2 is a separator and 3 a double grip bar. Another value
    // draws nothing new.
    switch (style_) {
    case 0:
    case 1:
    case 4:
    case 5:
        step([&] { paintFace(); });
        step([&] { paintPicture(); });
        break;
    case 2:
        step([&] {
            fill(0, 0, W - 1, image_.height() - 1, mlFillColor);
            // For W = 20 the groove takes columns 9 and 10, the middle of the button.
            drawSeparator(W / 2 - 1);
        });
        break;
    case 3:
        step([&] {
            fill(0, 0, W - 1, image_.height() - 1, mlFillColor);
            // For W = 20 the bars take columns 6 to 8 and 10 to 12, with one free column between
            // them.
            drawGripBar(W / 2 - 4);
            drawGripBar(W / 2);
        });
        break;
    default: break;
    }
    present();
}

void OVIGridButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void OVIGridButton::resizeEvent(QResizeEvent*) {
    ensureImage();
    clear();
    repaint();
}

void OVIGridButton::showEvent(QShowEvent*) { repaint(); }

// --- mouse -------------------------------------------------------------------------------

void OVIGridButton::moveHandling(int16_t button, int16_t shift, float x, float y) {
    if (style_ == 0 || style_ == 1 || style_ == 4 || style_ == 5) {
        const int W = image_.width(), H = image_.height();
        // The comparisons are strict, so column 0 and row 0 already count as outside.
        mbInside = x > 0 && y > 0 && x < W && y < H;
        const bool thick = style_ == 1 || style_ == 5;
        if (mbInside && enabled_) {
            // While the button is held, the repaint turns mbUp false, so further moves inside
            // redraw only the border. The border comes last because clear() wipes it.
            if (mbUp || !mbHover) {
                mbHover = true;
                clear();
                repaint();
            }
            if (style_ == 4 && value_) drawButtonBorder(0, 0, W, H, Border::Sunken, false);
            else drawButtonBorder(0, 0, W, H, mbDown ? Border::Sunken : Border::Raised, thick);
        } else if (mbDown && enabled_) {
            if (!mbUp || !mbHover) {
                mbHover = true;
                clear();
                repaint();
            }
            drawButtonBorder(0, 0, W, H, Border::Raised, thick);
        } else {
            if (mbHover) {
                mbHover = false;
                clear();
                repaint();
            }
            // Removes the hover border by painting over it in the fill colour. A pressed toggle
            // and Style 5 are left out because paintFace gives them a lasting border. The lines at
            // W and H lie just past the image and are clipped.
            if (!((style_ == 4 && value_) || style_ == 5)) {
                // The outlines of (0,0)-(W,H) and (1,1)-(W-1,H-1).
                hLine(0, 0, W, mlFillColor);
                vLine(0, 0, H, mlFillColor);
                hLine(H, 0, W, mlFillColor);
                vLine(W, 0, H, mlFillColor);
                hLine(1, 1, W - 1, mlFillColor);
                vLine(1, 1, H - 1, mlFillColor);
                hLine(H - 1, 1, W - 1, mlFillColor);
                vLine(W - 1, 1, H - 1, mlFillColor);
            }
        }
        // The grab keeps moves coming after the pointer leaves the widget; without it a hovering
        // button would not learn that it should go flat again.
        const bool want = enabled_ && (mbDown || (mbInside && !mbJustReleased));
        mbJustReleased = false;
        if (want && !mbCaptured) {
            // A real grab is skipped for a hidden widget and on the offscreen platform, but
            // mbCaptured is set either way. That is why releasing checks mouseGrabber() first.
            if (isVisible() && QGuiApplication::platformName() != "offscreen") grabMouse();
            mbCaptured = true;
        } else if (!want && mbCaptured) {
            if (mouseGrabber() == this) releaseMouse();
            mbCaptured = false;
        }
    }
    MouseMove.raise(button, shift, x, y);
}

void OVIGridButton::mousePressEvent(QMouseEvent* e) {
    // Set before moveHandling, which then draws the sunken border and takes the grab.
    mbDown = true;
    int16_t b = forms::mouseButtonOf(e->button()), s = forms::shiftStateOf(e->modifiers());
    // A sink on MouseMove may throw; the exception must not pass into Qt's event loop, and the
    // repaint below still has to run.
    try {
        moveHandling(b, s, static_cast<float>(e->position().x()), static_cast<float>(e->position().y()));
    } catch (const std::exception&) {
    }
    repaint();
}

void OVIGridButton::mouseMoveEvent(QMouseEvent* e) {
    try {
        moveHandling(forms::mouseButtonsOf(e->buttons()), forms::shiftStateOf(e->modifiers()),
                     static_cast<float>(e->position().x()), static_cast<float>(e->position().y()));
    } catch (const std::exception&) {
    }
}

void OVIGridButton::mouseReleaseEvent(QMouseEvent* e) {
    if (mbDown && enabled_) {
        if (style_ == 4) {
            // The toggle flips and its group settles before Click, so a handler that reads Value
            // sees the final state. A group default with no second default is pressed again here
            // at once.
            value_ = !value_;
            updateGroup();
        }
        atToolkitBoundary([this] { Click.raise(); });
    }
    mbDown = false;
    mbJustReleased = true;
    try {
        // The position (-1, -1) lies outside any button, so this call ends hover and releases the
        // grab even if the pointer is still over the button. The next real move brings hover back.
        moveHandling(forms::mouseButtonOf(e->button()), forms::shiftStateOf(e->modifiers()), -1.0f, -1.0f);
    } catch (const std::exception&) {
    }
    repaint();
}

// --- groups ------------------------------------------------------------------------------

std::vector<OVIGridButton*> OVIGridButton::groupMembers() const {
    std::vector<OVIGridButton*> out;
    if (group_.empty() || !parentWidget()) return out;
    for (QObject* child : parentWidget()->children()) {
        auto* b = dynamic_cast<OVIGridButton*>(child);
        if (b && b->ButtonGroup() == group_) out.push_back(b);
    }
    return out;
}

void OVIGridButton::updateGroup() {
    if (group_.empty()) return;
    const auto members = groupMembers();
    // A pressed button releases the others. Each release runs updateGroup on that member, which
    // finds this button pressed and returns, so the recursion ends.
    if (value_) {
        for (auto* b : members)
            if (b != this) b->SetValue(false);
        return;
    }
    OVIGridButton* def = nullptr;
    OVIGridButton* def2 = nullptr;
    for (auto* b : members) {
        // One pressed member is enough, so no default is needed.
        if (b->Value()) return;
        if (b->ButtonGroupDefault()) def = b;
        if (b->ButtonGroupDefault2() && !b->ButtonGroupDefault()) def2 = b;
    }
    if (!def) return;
    // With A as default, B as second default and C as neither, releasing C presses A, while
    // releasing A presses B. Without B, A presses itself again, so the group keeps a pressed
    // button.
    if (!def2 || !groupDefault_) def->SetValue(true);
    else def2->SetValue(true);
}

void OVIGridButton::resetGroupDefault1() { resetGroupDefault(false); }
void OVIGridButton::resetGroupDefault2() { resetGroupDefault(true); }

void OVIGridButton::resetGroupDefault(bool second) {
    if (group_.empty()) return;
    // Only a button that has just become the default clears the flag on the others. Their setters
    // come back here with the flag off and stop, which ends the recursion.
    if (second ? !groupDefault2_ : !groupDefault_) return;
    for (auto* b : groupMembers()) {
        if (b == this) continue;
        if (second) b->SetButtonGroupDefault2(false);
        else b->SetButtonGroupDefault(false);
    }
}

}  // namespace OVIGrid
