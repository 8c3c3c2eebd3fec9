/*
 * Places child forms in the main window's client area, routes the focus between them and the
 * frame, and shows the pop-up over a disabled main window. ShowChildForm records the form in
 * gCurrentForm, and RefitShownForm acts only on that form. Events are processed between several
 * steps, so other handlers can run in the middle of these routines.
 */
#include "app/frame/services/MainWindowHost.h"
#include "app/frame/services/PopUpWindow.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"

#include <QWidget>

#include "platform/forms/Twips.h"
#include "platform/system/YieldHook.h"

namespace kestravo3 {

IMainWindowHost::~IMainWindowHost() = default;
IPopUpWindow::~IPopUpWindow() = default;

// Plain pointers that this code tests before use and never deletes.
IMainWindowHost* gMainWindow = nullptr;
IPopUpWindow* gPopUp = nullptr;
IGUIForm* gCurrentForm = nullptr;

void ShowFormNoFocus(QWidget& form) {
    // Has to be set before show(), when Qt reads it; it stays set for later shows.
    form.setAttribute(Qt::WA_ShowWithoutActivating, true);
    form.show();
}

namespace {
// The client area's scroll ranges for the form shown, from its minimum size.
void fitScrollRanges(IGUIForm& form) {
    QWidget* window = form.formWindow();
    if (!gMainWindow || !window) return;
    const auto size = platform::forms::geometryTwips(*window);
    // Passes the minimum size first and the form's current size after it, so the form must already
    // be sized.
    gMainWindow->setScrollRanges(static_cast<int>(form.xMinHeight() - 12), static_cast<int>(form.xMinWidth()),
                                 size.height, size.width);
    platform::system::yieldEvents();
    gMainWindow->SetScrollbars();
}
}  // namespace

void ShowChildForm(IGUIForm& form) {
    QWidget* window = form.formWindow();
    // Forms are compared by type name, not by object. A second form of the same class isn't placed
    // or shown here; it only sets the title, becomes gCurrentForm and refits the scroll ranges.
    const bool sameClass = gCurrentForm && gCurrentForm->formTypeName() == form.formTypeName();
    if (!sameClass && window) {
        if (gCurrentForm && gCurrentForm != &form && gCurrentForm->formWindow()) {
            gCurrentForm->formWindow()->setVisible(false);
            platform::system::yieldEvents();
        }
        // Qt hides a widget when its parent changes, so this comes before the form is shown.
        if (gMainWindow && window->parentWidget() != gMainWindow->clientArea())
            window->setParent(gMainWindow->clientArea());
        platform::forms::moveTwips(*window, 0, 0);
        if (gMainWindow)
            SetFormSize(*window, static_cast<float>(gMainWindow->clientScaleWidth()),
                        static_cast<float>(gMainWindow->clientScaleHeight()));
        ShowFormNoFocus(*window);
    }
    form.SetLocationTitle();
    gCurrentForm = &form;
    fitScrollRanges(form);
    platform::system::yieldEvents();
}

void RefitShownForm(IGUIForm& form) {
    QWidget* window = form.formWindow();
    if (!gMainWindow || gCurrentForm != &form || !window || !window->isVisible()) return;
    platform::forms::moveTwips(*window, 0, 0);
    SetFormSize(*window, static_cast<float>(gMainWindow->clientScaleWidth()),
                static_cast<float>(gMainWindow->clientScaleHeight()));
    fitScrollRanges(form);
}

void SetLocationLabel(const std::string& title) {
    if (gMainWindow) gMainWindow->setLocationCaption(QString::fromStdString(" " + title));
}

void HandleFormTab(bool& bExternalTab, int16_t focusKey) {
    if (bExternalTab) {
        // Cleared before the Tab is sent, so focus handlers run by that key press already find it
        // false.
        bExternalTab = false;
        SendTabKey();
        return;
    }
    if (!gMainWindow) return;
    switch (focusKey) {
    case FocusKeyTab:
        if (gMainWindow->strategyListVisible()) gMainWindow->focusStrategyList();
        else gMainWindow->focusContentsTree();
        break;
    case FocusKeyShiftTab:
        if (gMainWindow->validationTreeVisible()) gMainWindow->focusValidationTree();
        else gMainWindow->focusContentsTree();
        break;
    default: break;  // mouse, Alt or nothing
    }
}

void ShowPopUp(const std::string& caption, bool bToolbar, float width, float height) {
    if (!gPopUp) return;
    gPopUp->setToolbarVisible(bToolbar);
    // The caller's pixels become twips: at 15 twips per pixel, a width of 400 gives 6000.
    gPopUp->setSizeTwips(static_cast<int>(width * static_cast<float>(giTwipsPerPixelX)),
                         static_cast<int>(height * static_cast<float>(giTwipsPerPixelY)));
    gPopUp->setCaption(QString::fromStdString(caption));
    gPopUp->showModeless();
    if (gMainWindow) gMainWindow->setMainWindowEnabled(false);
}

void HidePopUp() {
    // Enabled before the pop-up hides, because a disabled window can't take the activation back.
    // It is enabled even when there is no pop-up.
    if (gMainWindow) gMainWindow->setMainWindowEnabled(true);
    if (gPopUp) gPopUp->hidePopUp();
}

}  // namespace kestravo3
