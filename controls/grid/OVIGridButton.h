#pragma once
// The grid's own picture button: it paints everything into an off-screen image of its client
// size, which reaches the screen in one copy. Styles: 0 flat (thin raised border on hover, thin
// sunken while pressed), 1 flat with a thick border, 2 etched separator, 3 gripper, 4 latching
// toggle with radio groups by ButtonGroup, 5 plain 3D push button. Pictures by state (normal,
// pressed, flat, disabled), drawn with their top-left pixel colour transparent; a disabled
// button without its own picture shows the normal one embossed. Coordinates are pixels.
//
// The container's settings (ambient back colour and run mode, property-changed marks) come from
// the button's site; ToolTipText, Visible, Width and Move are the container-provided properties
// the grid uses (Width and Move in twips).
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

#include "controls/grid/Export.h"
#include "controls/grid/PaintEffects.h"
#include "platform/automation/Events.h"
#include "platform/forms/ControlSite.h"
#include "platform/forms/PropertyBag.h"
#include "platform/forms/StdPicture.h"

namespace OVIGrid {

class ButtonToolTips;

class OVIGRID_API OVIGridButton : public QWidget {
public:
    using Picture = platform::forms::PicturePtr;

    OVIGridButton(QWidget* parent, platform::forms::SitePtr site);
    ~OVIGridButton() override;

    // Properties; each let or set marks the property changed under its own name.
    Picture GetPicture() const { return picture_; }
    void SetPicture(Picture New_Picture);
    Picture DownPicture() const { return downPicture_; }
    void SetDownPicture(Picture New_DownPicture);
    Picture FlatPicture() const { return flatPicture_; }
    void SetFlatPicture(Picture New_FlatPicture);
    Picture DisabledPicture() const { return disabledPicture_; }
    void SetDisabledPicture(Picture New_DisabledPicture);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool New_Enabled);
    int16_t Style() const { return style_; }
    void SetStyle(int16_t New_Style);
    bool Value() const { return value_; }
    void SetValue(bool New_Value);
    const std::string& ButtonGroup() const { return group_; }
    void SetButtonGroup(const std::string& New_ButtonGroup);
    bool ButtonGroupDefault() const { return groupDefault_; }
    void SetButtonGroupDefault(bool New_ButtonGroupDefault);
    bool ButtonGroupDefault2() const { return groupDefault2_; }
    void SetButtonGroupDefault2(bool New_ButtonGroupDefault2);
    int16_t BackStyle() const { return backStyle_; }
    void SetBackStyle(int16_t New_BackStyle);
    OleColor BackColor() const { return backColor_; }
    void SetBackColor(OleColor New_BackColor);

    // Shows the about box modally and ends it when it closes.
    void ShowAboutBox();

    // Container-provided properties.
    const std::string& ToolTipText() const { return toolTipText_; }
    void SetToolTipText(const std::string& text) { toolTipText_ = text; }
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }
    int32_t Width() const;   // twips
    int32_t Height() const;  // twips
    int32_t Left() const;
    int32_t Top() const;
    // Twips; a negative width or height keeps that size.
    void Move(int32_t left, int32_t top, int32_t width = -1, int32_t height = -1);

    // Events.
    platform::automation::Event<int16_t&, int16_t&, float&, float&> MouseMove;
    platform::automation::Event<> Click;

    // Persistence.
    void InitProperties();
    void ReadProperties(const platform::forms::PropertyBag& bag);
    void WriteProperties(platform::forms::PropertyBag& bag) const;

    // The off-screen image, the state and the flat face colour (tests look at them).
    const QImage& surface() const { return image_; }
    bool isHover() const { return mbHover; }
    bool isDown() const { return mbDown; }
    bool isInside() const { return mbInside; }
    bool hasCapture() const { return mbCaptured; }
    OleColor fillColor() const { return mlFillColor; }
    bool hooked() const { return hooked_; }
    platform::forms::ControlSite& site() const { return *site_; }

    // The tooltip text request of the shared tip window: the container's ToolTipText, or
    // nothing while the request cannot be answered.
    bool answerToolTip(std::string& text) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    friend class ButtonToolTips;
    enum class Border { Raised, Sunken };

    void marked(const char* name) { site_->PropertyChanged(name); }
    void clear();
    void repaint();
    void paintFace();
    void paintPicture();
    void drawButtonBorder(int x, int y, int w, int h, Border border, bool thick);
    void drawSeparator(int x);
    void drawGripBar(int x);
    void fillPattern(int x, int y, int w, int h);
    void fill(int x1, int y1, int x2, int y2, OleColor colour);
    void hLine(int y, int x1, int x2, OleColor colour);
    void vLine(int x, int y1, int y2, OleColor colour);
    void drawPicture(const Picture& pic, int d, bool disabledLook);
    void moveHandling(int16_t button, int16_t shift, float x, float y);
    void updateGroup();
    void resetGroupDefault(bool second);
    void resetGroupDefault1();
    void resetGroupDefault2();
    void setPictureProperty(Picture& field, Picture p, bool repaintNow, const char* name);
    template <class T>
    void setGroupProperty(T& field, const T& v, const char* name, void (OVIGridButton::*reset)());
    std::vector<OVIGridButton*> groupMembers() const;
    void updateFillColor();
    void initToolTip();
    void ensureImage();
    void present();  // the image to the screen

    platform::forms::SitePtr site_;
    PaintEffects effects_;
    QImage image_;

    Picture picture_, downPicture_, flatPicture_, disabledPicture_;
    bool enabled_ = true;
    int16_t style_ = 0;
    bool value_ = false;
    std::string group_;
    bool groupDefault_ = false;
    bool groupDefault2_ = false;
    int16_t backStyle_ = 1;
    OleColor backColor_ = 0;
    std::string toolTipText_;

    bool mbDown = false, mbInside = false, mbHover = false, mbUp = true, mbCaptured = false, mbJustReleased = false;
    OleColor mlFillColor = 0;
    bool counted_ = false;
    bool hooked_ = false;
};

}  // namespace OVIGrid
