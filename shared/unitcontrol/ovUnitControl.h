#pragma once
// The unit selector: a small flat drop-down box that shows the unit of one input value and lets
// the user pick another unit from a list. The box shows the current unit's text and a drop
// arrow; a 3D border shows while the pointer is over the box or the box has the focus, a flat
// frame otherwise, so that it always reads as a drop-down; a click opens the list below the
// box, with the shown unit in bold and a "Convert Value" check box under the entries. Picking an
// entry with another text raises Change with the entry's datum (the unit id). The control
// converts nothing itself: bConvert only reports the check box to the container. Texts too long
// for their room end in an ellipsis, with the whole text as the tooltip.
//
// The control's places and sizes are designed in twips and laid out in pixels at the screen's
// twips per pixel (read when the control is made); rows grow where the font needs more room
// than designed, and the box is always one pixel taller than the bottom of its current-unit text.
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "platform/forms/ControlObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Events.h"
#include "platform/forms/ControlArray.h"
#include "shared/unitcontrol/Export.h"

class QCheckBox;
class QPainter;

namespace ovutillib {
class clsOVTrackMouse;
}

namespace OVUnitControl {

class clsDropDownWindow;
class UnitControlView;
class UnitListView;
class ArrowLabel;

// A label of a unit text: a text longer than the label's room ends in an ellipsis instead of
// being cut; text() stays the whole text.
class OVUNITCONTROL_API UnitLabel : public QLabel {
public:
    using QLabel::QLabel;
    QString displayedText() const;
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The screen's twips per pixel that controls made from now on lay out with (15 unless set).
OVUNITCONTROL_API void setScreenTwipsPerPixel(int twipsPerPixel);
OVUNITCONTROL_API int screenTwipsPerPixel();

// The control's saved properties, by name.
using PropertyBag = std::map<std::string, platform::automation::Variant>;

class OVUNITCONTROL_API ovUnitControl : public platform::automation::Dispatch, public platform::forms::ControlObject {
public:
    ovUnitControl();
    ~ovUnitControl() override;
    ovUnitControl(const ovUnitControl&) = delete;
    ovUnitControl& operator=(const ovUnitControl&) = delete;

    // The control's window, for the container to place (setParent, geometry in twips).
    QWidget* widget() const override;

    std::string sUnitList(int16_t Index) const;
    void SetsUnitList(int16_t Index, const std::string& value);
    int32_t iUnitListData(int16_t Index) const;
    void SetiUnitListData(int16_t Index, int32_t value);
    void AddUnit(int32_t iIndex, const std::string& sUnitText, int32_t iUnitListData);
    int32_t iNumUnits() const { return numUnits_; }
    void SetiNumUnits(int32_t value);
    int32_t UCHwnd() const;
    void DrawShadowBox(float X, float Y, float cx, float cy, bool Pressed, bool DKShadow);
    void DrawShadowBoxP(float X, float Y, float cx, float cy, bool Pressed, bool DKShadow);
    bool bConvert() const { return convert_; }
    void SetbConvert(bool value) { convert_ = value; }
    void SetCurrentUnit(int32_t iUnitData);
    bool Enabled() const;
    void SetEnabled(bool value);
    void Clear();

    platform::automation::Event<int32_t> Change;

    // Reading and saving the control's properties ("Enabled", default True). Reading also
    // hands the list to the drop-down window and hooks the mouse tracker to the control.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    bool propertiesChanged() const { return propertiesChanged_; }

    // The state and parts (tests look at them and click them).
    bool isHot() const { return hot_; }
    bool isPressed() const { return pressed_; }
    bool hasCapture() const { return captured_; }
    bool isListShown() const;
    int32_t currentIndex() const { return current_; }
    QLabel* currentUnitLabel() const;
    QWidget* arrowLabel() const;
    QWidget* list() const;
    QLabel* entryLabel(int index) const;
    QCheckBox* convertCheckBox() const;
    // The tooltip of entry index: its whole text when the entry shows it elided, else empty.
    QString entryToolTip(int index) const;
    int twipsPerPixel() const { return tpp_; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    friend class UnitControlView;
    friend class UnitListView;

    struct Box {
        float x, y, cx, cy;
        bool pressed, dkShadow;
    };

    // Control events.
    void onTrackerEnter();
    void onControlMouseMove(QPoint p);
    void onControlPress(Qt::MouseButton button, QPoint p);
    void onKey(int key);
    void onFocusIn();
    void onFocusOut();
    void onControlResize();
    void paintControl(QWidget& target);
    // List events (list coordinates).
    void onListMouseMove(QPoint p);
    void onListPress(Qt::MouseButton button, QPoint p, QPoint global);
    void onListRelease(Qt::MouseButton button, QPoint p);
    void onListResize();
    void onFontChange();
    void paintList(QWidget& target);
    void onListClosedBySystem();

    void arrowAction();
    void openList(bool fromArrow);
    void hideList();
    void pick(int index);
    void highlight(int n);
    void setNormalColours(int index);
    void setHighlightColours(int index);
    void showUnit(int index);
    void stepUnit(int index);
    void setShownText(const QString& text, int index);
    void markShownEntry();
    void updateToolTip();
    void layoutRows();
    void sizeList();
    void takeCapture();
    void releaseCapture();
    void listTakesCapture();
    void listReleasesCapture();
    void repaint();
    int entryCount() const;
    int entryAt(QPoint listPoint) const;
    bool inArrowColumn(QPoint listPoint) const;
    int px(int twips) const;
    void layoutDesigned();
    void resendPress(QPoint global, Qt::MouseButton button);
    // Sends a press now to the widget under the pointer (not the box's own).
    void passPressOn(QPoint global, Qt::MouseButton button);
    void drawBox(QPainter& painter, const QWidget& target, const Box& b);
    void drawFlatBox(QPainter& painter, const QWidget& target, const QRect& r);
    void checkIndex(int32_t index) const;

    int tpp_;
    QPointer<UnitControlView> view_;
    QPointer<UnitLabel> lblCurrentUnit_;
    QPointer<ArrowLabel> label1_;
    QPointer<UnitListView> picUnitList_;
    std::unique_ptr<platform::forms::ControlArray<QLabel>> lblUnitList_;
    QPointer<QCheckBox> chkConvertValue_;
    std::shared_ptr<clsDropDownWindow> ddWindow_;
    std::shared_ptr<ovutillib::clsOVTrackMouse> trackMouse_;
    platform::automation::Cookie enterCookie_ = 0;

    std::vector<std::string> unitList_;
    std::vector<int32_t> unitListData_;
    int32_t numUnits_ = 0;
    int32_t current_ = 0;
    int32_t shownIndex_ = -1;  // the entry whose text the box shows (marked in the list)
    bool hot_ = false;
    bool pressed_ = false;
    bool captured_ = false;
    bool listCaptured_ = false;
    int pressedEntry_ = -1;
    bool convert_ = false;
    bool propertiesChanged_ = false;
    // Boxes asked for outside painting, drawn at the next paint.
    std::vector<Box> pendingBoxes_;
    std::vector<Box> pendingListBoxes_;
    QPainter* controlPainter_ = nullptr;
    QPainter* listPainter_ = nullptr;
};

}  // namespace OVUnitControl
