/*
 * Small helpers between the program's code and the widgets: they turn twips, pointer numbers and
 * window handles into Qt calls. Those that touch the main window or the pop-up go through the
 * global QPointers and do nothing to a window that does not exist. ShowPopUp and HidePopUp belong
 * together, as the first disables the main window and the second enables it again.
 */
#include "mix/app/mod_Utililty.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>


#include "mix/app/frm_Main.h"
#include "mix/app/frm_PopUp.h"
#include "mix/app/mod_Globals.h"
#include "mix/model/mod_Utility.h"
#include "platform/automation/Rounding.h"
#include "platform/forms/MousePointer.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WindowHandles.h"

namespace ovvanto1 {

namespace forms = platform::forms;

namespace {
constexpr int32_t kShellOk = 42;
constexpr int32_t kShellFileNotFound = 2;

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int roundTwips(float twips) { return static_cast<int>(platform::automation::RoundHalfEvenToLong(twips)); }
}  // namespace

int32_t ShellOpen(const std::string& sFile) {
    const QString text = QString::fromStdString(sFile);
    QUrl url(text);
    // A one-letter scheme is taken for a drive letter, as in C:/a.txt, and the text is opened as a
    // local file; so is text with no scheme, made absolute against the current folder.
    if (url.scheme().isEmpty() || url.scheme().size() == 1)
        url = QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
    return QDesktopServices::openUrl(url) ? kShellOk : kShellFileNotFound;
}

// A size of zero or less means leave that side alone: 300 by 0 changes the width and keeps the
// height. Sizes are compared after rounding, so a control that already fits is not resized.
void SetControlSize(QWidget& oControl, float xWidth, float xHeight) {
    const forms::TwipRect now = forms::geometryTwips(oControl);
    const int width = roundTwips(xWidth);
    const int height = roundTwips(xHeight);
    if (xWidth > 0 && width != now.width) {
        if (xHeight > 0 && height != now.height) forms::resizeTwips(oControl, width, height);
        else forms::resizeTwips(oControl, width, now.height);
    } else if (xHeight > 0 && height != now.height) {
        forms::resizeTwips(oControl, now.width, height);
    }
}

void SetStatusText(const std::string& sText, bool bArmTimer) {
    if (go_frmMain) go_frmMain->SetStatus(sText, bArmTimer);
}

int32_t ArrayCount(const platform::automation::Variant& vArray) { return ovvantodom::ArrayCount(vArray); }

void SetMousePointer(int16_t iPointer, QWidget* oForm) {
    // Pointer numbers other than the hourglass all restore the default.
    const bool busy = iPointer == static_cast<int16_t>(forms::MousePointer::Hourglass);
    if (!oForm) {
        forms::setScreenMousePointer(busy ? forms::MousePointer::Hourglass : forms::MousePointer::Default);
        return;
    }
    if (busy) oForm->setCursor(Qt::WaitCursor);
    else oForm->unsetCursor();
}

void SetClassCursor(int32_t hWnd, int32_t iCursor) {
    QWidget* window = forms::windowFromHandle(hWnd);
    // An unknown handle is ignored.
    if (!window) return;
    if (iCursor == IDC_WAIT) window->setCursor(Qt::WaitCursor);
    else window->setCursor(Qt::ArrowCursor);
}

void ShowPopUp(const std::string& sCaption, float xWidth, float xHeight) {
    if (!go_frmPopUp) return;
    // A width of 400 gives 4800 twips, or 320 pixels at 15 twips to the pixel.
    forms::resizeTwips(*go_frmPopUp, roundTwips(xWidth * 12), roundTwips(xHeight * 12));
    go_frmPopUp->setWindowTitle(QString::fromStdString(sCaption));
    go_frmPopUp->ShowOver(go_frmMain);
    if (go_frmMain) go_frmMain->setEnabled(false);
}

void HidePopUp() {
    // Enabled before the pop-up goes, so that the main window can take the focus when the pop-up
    // gives it up.
    if (go_frmMain) go_frmMain->setEnabled(true);
    if (go_frmPopUp) go_frmPopUp->hide();
}

}  // namespace ovvanto1
