#pragma once
// The drop-down window of one unit selector: it shows the control's list (a child widget of the
// control) as a pop-up window below the control, watches the form that holds the control and
// hides the list when that form is activated or deactivated (WM_ACTIVATE, through window
// subclassing shared by every drop-down window of the process), and gives the list back to the
// control when it hides.
#include <QPointer>
#include <QWidget>

#include <cstdint>

#include "platform/automation/Events.h"
#include "shared/unitcontrol/Export.h"
#include "shared/utility/clsOVSubclass.h"

namespace OVUnitControl {

class OVUNITCONTROL_API clsDropDownWindow : public ovutillib::IOVSubclass {
public:
    // twipsPerPixel: the screen's, read when the window is made.
    explicit clsDropDownWindow(int twipsPerPixel);
    ~clsDropDownWindow() override;

    // Takes the list (a child of its container, the control); a former list is given back first.
    void Create(QWidget* list);
    // Shows the list at (x, y) twips from the container's top-left, watching the form.
    void Show(int32_t x, int32_t y, int32_t formHwnd);
    void Hide();
    void Destroy();
    bool IsShown() const { return shown_; }
    QWidget* DropDownObject() const { return list_.data(); }
    // Whether the point (twips, in the list's coordinates) lies in the list's client area.
    bool InRect(float x, float y) const;
    // Sizes the list in place, cut at the right and bottom edges of the work area.
    void Resize(int32_t lNewWidth, int32_t lNewHeight);

    ovutillib::EMsgResponse MsgResponse() const override { return ovutillib::emrPreprocess; }
    void SetMsgResponse(ovutillib::EMsgResponse) override {}
    int32_t WindowProc(int32_t hWnd, int32_t iMsg, int32_t wParam, int32_t lParam) override;

    // Raised when the list hid because the form changed its activation (or the pop-up closed).
    platform::automation::Event<> Hidden;

private:
    void unsubscribe();
    void giveBack();

    QPointer<QWidget> list_;
    QPointer<QWidget> container_;
    int32_t formHwnd_ = 0;
    bool subscribed_ = false;
    bool shown_ = false;
    int twipsPerPixelX_;
    int twipsPerPixelY_;
};

}  // namespace OVUnitControl
