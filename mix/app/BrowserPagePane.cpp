/*
 * Puts an embedded browser widget behind the page pane interface of the program's windows.
 * createPagePane uses the factory if one is set and otherwise builds the browser pane, whose
 * constructor fixes the key, menu and scroll bar rules by role and forwards the widget's signals
 * to callbacks. Later calls mostly pass straight to the widget; a few choose the script setting,
 * map command ids or inspect pixels.
 */
#include "mix/app/BrowserPagePane.h"

#include <QImage>

#include "platform/browser/BrowserPane.h"

namespace ovvanto1 {

namespace {
// A static inside the function is built on first use, so it exists even if another static
// initialiser sets a factory.
PaneFactory& paneFactory() {
    static PaneFactory factory;
    return factory;
}
}  // namespace

void setPaneFactory(PaneFactory factory) { paneFactory() = std::move(factory); }

std::unique_ptr<IPagePane> createPagePane(PaneRole role, QWidget* parent) {
    if (paneFactory()) return paneFactory()(role, parent);
    return std::make_unique<BrowserPagePane>(role, parent);
}

BrowserPagePane::BrowserPagePane(PaneRole role, QWidget* parent)
    : role_(role), pane_(new platform::browser::BrowserPane(parent)) {
    using platform::browser::BrowserPane;
    using platform::browser::HostPolicy;
    pane_->setScriptingEnabled(true);
    HostPolicy policy;
    if (role_ == PaneRole::Main) {
        policy.contextMenu = HostPolicy::ContextMenu::EditableOnly;
        policy.keyHandler = [this](int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
            // Looked up at each key, so the window may set the callback after construction; until
            // then keys count as not handled.
            if (!onTranslateAccelerator) return false;
            const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
            // A held key repeats: the command it started runs once.
            if (autoRepeat) return key == 'N' || key == 'O' || key == 'P' || key == 'S' || key == 'F';
            // Only first presses get here. With Ctrl+P held, the first event runs the callback and
            // its repeats return true above without it; a repeated 'A' returns false.
            return onTranslateAccelerator(key, ctrl);
        };
    } else {
        policy.contextMenu = HostPolicy::ContextMenu::None;
        policy.scrollBars = false;
        policy.takeAllKeys = true;
    }
    pane_->setHostPolicy(std::move(policy));
    // The callbacks are tested at each signal because a window may leave them empty. The
    // connections end with pane_, their context object, but the lambdas use this object, so it
    // must live as long as the widget can still emit.
    QObject::connect(pane_, &BrowserPane::documentComplete, pane_, [this](bool) {
        if (onDocumentComplete) onDocumentComplete();
    });
    QObject::connect(pane_, &BrowserPane::painted, pane_, [this] {
        if (onPainted) onPainted();
    });
    QObject::connect(pane_, &BrowserPane::buttonClicked, pane_, [this](const QString& name) {
        if (onButtonClick) onButtonClick(name.toStdString());
    });
    QObject::connect(pane_, &BrowserPane::inputChanged, pane_, [this](const QString& name, const QString& value) {
        if (onInputChange) onInputChange(name.toStdString(), value.toStdString());
    });
    QObject::connect(pane_, &BrowserPane::focusGained, pane_, [this] {
        if (onFocusChange) onFocusChange(true);
    });
    QObject::connect(pane_, &BrowserPane::focusLost, pane_, [this] {
        if (onFocusChange) onFocusChange(false);
    });
}

BrowserPagePane::~BrowserPagePane() = default;

QWidget* BrowserPagePane::widget() { return pane_; }

void BrowserPagePane::Navigate(const std::string& address) {
    // The program's own pages run their scripts (the busy bar); rendered pages do not.
    pane_->setScriptingEnabled(address.rfind("res:", 0) == 0);
    pane_->navigate(address);
}

std::string BrowserPagePane::LocationURL() const { return pane_->locationURL(); }

// The execution option is ignored, and an id not listed does nothing.
void BrowserPagePane::ExecWB(int32_t cmdId, int32_t) {
    switch (cmdId) {
    case olecmd::OLECMDID_CUT: pane_->cut(); break;
    case olecmd::OLECMDID_COPY: pane_->copy(); break;
    case olecmd::OLECMDID_PASTE: pane_->paste(); break;
    case olecmd::OLECMDID_PAGESETUP: pane_->pageSetup(); break;
    case olecmd::OLECMDID_PRINT: pane_->print(); break;
    case olecmd::OLECMDID_PRINTPREVIEW: pane_->printPreview(); break;
    default: break;
    }
}

// Answers from a fixed list without asking the page: 1 | 2 = 3 for a listed command, otherwise 0.
// The list matches the cases of ExecWB, so a new command belongs in both.
int32_t BrowserPagePane::QueryStatusWB(int32_t cmdId) const {
    switch (cmdId) {
    case olecmd::OLECMDID_CUT:
    case olecmd::OLECMDID_COPY:
    case olecmd::OLECMDID_PASTE:
    case olecmd::OLECMDID_PAGESETUP:
    case olecmd::OLECMDID_PRINT:
    case olecmd::OLECMDID_PRINTPREVIEW: return olecmd::OLECMDF_SUPPORTED | olecmd::OLECMDF_ENABLED;
    default: return 0;
    }
}

std::vector<PageInput> BrowserPagePane::TextInputs() const {
    std::vector<PageInput> out;
    for (const auto& input : pane_->textInputs()) out.push_back({input.name, input.value});
    return out;
}

bool BrowserPagePane::HasElement(const std::string& id) const { return pane_->hasElement(id); }

void BrowserPagePane::SetElementStyle(const std::string& id, const std::string& property, const std::string& value) {
    pane_->setElementStyle(id, property, value);
}

void BrowserPagePane::SetElementText(const std::string& id, const std::string& text) {
    pane_->setElementText(id, text);
}

void BrowserPagePane::BindButtons(const std::string& lookupName) { pane_->bindButtons(lookupName); }

void BrowserPagePane::ReloadFirstImage() { pane_->reloadFirstImage(); }

void BrowserPagePane::ReportNextPaint() { pane_->reportNextPaint(); }

// Takes the top left pixel of a snapshot as the blank colour and looks for a different one. Only
// every second column and row is sampled (0, 2, 4 and so on), so a dot on odd coordinates alone
// goes unseen. A widget without a picture counts as showing nothing.
bool BrowserPagePane::ShowsContent() const {
    const QImage image = pane_->grab().toImage();
    if (image.isNull()) return false;
    const QRgb blank = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != blank) return true;
    return false;
}

}  // namespace ovvanto1
