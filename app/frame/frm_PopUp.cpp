#include "app/frame/frm_PopUp.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <optional>

#include "app/frame/PopUpPages.h"
#include "app/frame/clsHTMLEvents.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "platform/automation/Format.h"
#include "platform/automation/Rounding.h"
#include "platform/browser/ResourcePages.h"
#include "platform/forms/Twips.h"
#include "platform/system/SystemPath.h"
#include "platform/system/YieldHook.h"
#include "shared/utility/CommandLineText.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/clsOVRegistry.h"

namespace kestravo3 {

namespace forms = platform::forms;
using platform::system::yieldEvents;

namespace {

constexpr QStyle::StandardPixmap kToolbarPictures[] = {QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogSaveButton,
                                                       QStyle::SP_FileDialogContentsView, QStyle::SP_ArrowRight};

// The registered local server of the spreadsheet program; nothing when a key or value is
// missing (ValueCount is looked at first, so that no read of a missing index asks the user).
std::optional<std::string> readFirstValue(ovutillib::clsOVRegistry& registry, const std::string& key) {
    registry.SetKey(key);
    if (registry.ValueCount() < 1) return std::nullopt;
    return registry.GetValue(platform::automation::Variant(int32_t{0}));
}

}  // namespace

// A window of its own, not a child of its owner: the owner is disabled while the pop-up shows
// (a run, a busy page, the report), and a child window would be disabled with it. It stays
// above the owner as the owner's transient window.
frm_PopUp::frm_PopUp(QWidget* owner)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      owner_(owner) {
    setObjectName(QStringLiteral("frm_PopUp"));
    setWindowTitle(QString::fromStdString(gsTitle));
    tbNavBar_ = new QToolBar(this);
    tbNavBar_->setObjectName(QStringLiteral("tbNavBar"));
    tbNavBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbNavBar_->setIconSize(QSize(16, 16));
    for (int i = 0; i < 4; ++i) {
        const PopUpToolbarButton& b = kPopUpToolbar[i];
        QAction* a = tbNavBar_->addAction(style()->standardIcon(kToolbarPictures[i]), QString::fromUtf8(b.caption));
        a->setObjectName(QString::fromUtf8(b.key));
        a->setToolTip(QString::fromUtf8(b.toolTip));
        const std::string key = b.key;
        QObject::connect(a, &QAction::triggered, this, [this, key] { tbNavBar_ButtonClick(key); });
        buttons_[i] = a;
    }
    tbNavBar_->hide();
    wbReport_ = createPopUpBrowser(this);
    wbReport_->onDocumentComplete = [this] { wbReport_DocumentComplete(); };
    wbReport_->onButtonClick = [this](const std::string& id) {
        if (mo_HTMLEvents_) mo_HTMLEvents_->WebButtonClick(id);
    };
    forms::resizeTwips(*this, 9288, 6444);
    placeBrowser();
    if (owner_) owner_->window()->installEventFilter(this);
}

frm_PopUp::~frm_PopUp() {
    // Form_Unload: the click receiver goes first.
    mo_HTMLEvents_.reset();
    if (gPopUp == this) gPopUp = nullptr;
}

void frm_PopUp::Form_Load() {
    RegisterPopUpPages(gsExeName);
    gPopUp = this;
    ShowResourcePage(102);
    mo_HTMLEvents_ = std::make_unique<clsHTMLEvents>();
    mo_HTMLEvents_->setParent(this);
}

QAction* frm_PopUp::toolbarButton(int index) const { return index >= 1 && index <= 4 ? buttons_[index - 1] : nullptr; }

void frm_PopUp::ShowResourcePage(int32_t iPage) {
    forgetShownProgress();
    wbReport_->Navigate(platform::browser::resourceAddress(platform::system::toSystemPath(gsPathApp), gsExeName, iPage),
                        GetHostInfo());
}

std::string frm_PopUp::reportPath() const {
    const std::string folder = gApplication ? gApplication->sLocalAppDataPath() : gsPathLocalAppData;
    return platform::system::toSystemPath(folder + "Report.html");
}

void frm_PopUp::ShowReport() {
    forgetShownProgress();
    mbReportPending_ = true;
    wbReport_->Navigate(reportPath(), GetHostInfo());
}

bool frm_PopUp::GetHostInfo() {
    if (mbReportPending_) {
        mbReportPending_ = false;
        return true;
    }
    return bScroll_;
}

void frm_PopUp::EnablePrintButtons(bool bEnabled) {
    for (QAction* a : buttons_) a->setEnabled(bEnabled);
}

void frm_PopUp::SetPopUpStatus(const std::string& sText) {
    if (!sText.empty()) sStatusText_ = sText;
    if (wbReport_->HasElement("statustext")) wbReport_->SetElementText("statustext", sStatusText_);
}

void frm_PopUp::SetPopUpProgress(float xFraction) {
    // The page changes only when the whole percent does (the analyses report every point, and
    // the run yields to the event loop on its own).
    const std::string text = platform::automation::FormatNumber(xFraction, "0 %", 7);
    const double width = platform::automation::RoundHalfEven(static_cast<double>(xFraction) * 100.0);
    const std::string widthText = std::to_string(static_cast<long long>(width)) + "px";
    if (text != sShownProgress_ && wbReport_->HasElement("progresstext")) {
        wbReport_->SetElementText("progresstext", text);
        sShownProgress_ = text;
    }
    if (widthText != sShownProgressWidth_ && wbReport_->HasElement("progressbox")) {
        wbReport_->SetElementStyle("progressbox", "width", widthText);
        sShownProgressWidth_ = widthText;
    }
}

void frm_PopUp::setBToolbar(bool value) {
    bToolbar_ = value;
    tbNavBar_->setVisible(value);
    if (value) {
        FindSpreadsheetProgram();
        buttons_[3]->setVisible(!msSpreadsheetProgram_.empty());
    }
    placeBrowser();
}

void frm_PopUp::placeBrowser() {
    QWidget* browser = wbReport_->widget();
    if (bToolbar_) {
        tbNavBar_->setGeometry(0, 0, width(), tbNavBar_->sizeHint().height());
        browser->move(0, tbNavBar_->height() + forms::twipsToPixels(60));
    } else {
        browser->move(0, 0);
    }
    SetControlSize(*browser, static_cast<float>(forms::pixelsToTwips(width())),
                   static_cast<float>(forms::pixelsToTwips(height() - browser->y())));
}

void frm_PopUp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBrowser();
}

void frm_PopUp::wbReport_DocumentComplete() {
    yieldEvents();
    // Only the program's own pages have buttons of ours; a report's elements stay unbound.
    if (wbReport_->LocationURL().rfind("res:", 0) == 0) wbReport_->BindButtons("CommandButton");
    SetPopUpStatus("");
}

void frm_PopUp::OnPageButtonClick(const std::string& id) {
    if (id == "cmdStop") {
        wbReport_->SetElementDisabled("cmdStop", true);
        SetPopUpStatus("Stopping Analysis...");
        yieldEvents();
        auto projects = gApplication ? gApplication->Projects() : nullptr;
        if (projects && projects->Count() > 0)
            if (auto project = projects->Item(platform::automation::Variant(int32_t{1}))) project->setBCanceled(true);
    } else if (id == "Credits") {
        OpenOrSay(platform::system::toSystemPath(gsPathApp + "Credits.html"));
    }
}

void frm_PopUp::FindSpreadsheetProgram() {
    try {
        auto registry = std::dynamic_pointer_cast<ovutillib::clsOVRegistry>(
            ovutillib::OVUtilCreateObject("projOVUtilityLibrary.clsOVRegistry"));
        if (!registry) return;
        registry->SetAutoCreate(false);
        registry->SetRoot(ovutillib::HkeyLocalMachine);
        const auto clsid = readFirstValue(*registry, "Software\\Classes\\Excel.Application\\CLSID");
        if (!clsid) return;
        if (clsid->empty()) {
            msSpreadsheetProgram_.clear();
            return;
        }
        const auto server = readFirstValue(*registry, "Software\\Classes\\CLSID\\" + *clsid + "\\LocalServer32");
        if (server) msSpreadsheetProgram_ = *server;
    } catch (...) {
        // A missing key ends the search; the program found before stays.
    }
}

void frm_PopUp::tbNavBar_ButtonClick(const std::string& key) {
    yieldEvents();
    const bool hasDocument = !wbReport_->LocationURL().empty();
    if (key == "PageSetup") {
        if (hasDocument) wbReport_->PageSetup();
    } else if (key == "Print") {
        if (hasDocument) wbReport_->Print();
    } else if (key == "PrintPreview") {
        if (hasDocument) wbReport_->PrintPreview();
    } else if (key == "PrintExport") {
        // The registered program with its own arguments, and the report as one more argument:
        // started directly, never through a shell.
        std::vector<std::string> parts = ovutillib::SplitCommandLine(msSpreadsheetProgram_);
        if (parts.empty()) return;
        QStringList arguments;
        for (std::size_t i = 1; i < parts.size(); ++i) arguments << QString::fromStdString(parts[i]);
        arguments << QString::fromStdString(reportPath());
        QProcess::startDetached(QString::fromStdString(parts.front()), arguments);
    }
}

void frm_PopUp::setSizeTwips(int width, int height) { forms::resizeTwips(*this, width, height); }

void frm_PopUp::setCaption(const QString& caption) { setWindowTitle(caption); }

void frm_PopUp::showModeless() {
    fitOnScreen();
    if (owner_ && owner_->window()->windowHandle()) {
        winId();  // the native window, so that it can be given its owner
        windowHandle()->setTransientParent(owner_->window()->windowHandle());
    }
    show();
    raise();
    // Shown active, so that the first click on the page is a click, not the window's activation.
    activateWindow();
    wbReport_->widget()->setFocus(Qt::ActiveWindowFocusReason);
}

bool frm_PopUp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && owner_ && watched == owner_->window() && isVisible() &&
        !owner_->window()->isEnabled()) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && owner_ && !owner_->window()->isEnabled()) activateWindow();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void frm_PopUp::fitOnScreen() {
    const QScreen* screen = owner_ && owner_->window()->screen() ? owner_->window()->screen()
                                                                 : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame the window manager adds (none known before the first show) is kept inside too.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize room = area.size() - frame;
    if (width() > room.width() || height() > room.height())
        resize(std::min(width(), room.width()), std::min(height(), room.height()));
    const QSize outer = size() + frame;
    if (!shownOnce_) {
        shownOnce_ = true;
        move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
        return;
    }
    // A later, larger page (the report after a progress page) stays on the screen.
    const QRect at = frameGeometry();
    move(std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width())),
         std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height())));
}

void frm_PopUp::hidePopUp() { hide(); }

void frm_PopUp::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (bBusy_) return;
    if (programUnload_) {
        event->accept();
        return;
    }
    // Closed by the user: hidden, the main window enabled again, the form kept.
    HidePopUp();
}

}  // namespace kestravo3
