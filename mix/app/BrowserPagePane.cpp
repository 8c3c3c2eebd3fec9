#include "mix/app/BrowserPagePane.h"

#include "platform/browser/BrowserPane.h"

namespace ovvanto1 {

namespace {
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
    pane_->setScriptingEnabled(true);
    QObject::connect(pane_, &platform::browser::BrowserPane::documentComplete, pane_, [this](bool) {
        if (onDocumentComplete) onDocumentComplete();
    });
    QObject::connect(pane_, &platform::browser::BrowserPane::focusGained, pane_, [this] {
        if (onFocusChange) onFocusChange(true);
    });
    QObject::connect(pane_, &platform::browser::BrowserPane::focusLost, pane_, [this] {
        if (onFocusChange) onFocusChange(false);
    });
}

BrowserPagePane::~BrowserPagePane() = default;

QWidget* BrowserPagePane::widget() { return pane_; }

void BrowserPagePane::Navigate(const std::string& address) { pane_->navigate(address); }

std::string BrowserPagePane::LocationURL() const { return pane_->locationURL(); }

void BrowserPagePane::ExecWB(int32_t cmdId, int32_t) {
    switch (cmdId) {
    case olecmd::OLECMDID_COPY: pane_->copy(); break;
    case olecmd::OLECMDID_PRINT: pane_->print(); break;
    default: break;
    }
}

int32_t BrowserPagePane::QueryStatusWB(int32_t cmdId) const {
    switch (cmdId) {
    case olecmd::OLECMDID_COPY:
    case olecmd::OLECMDID_PRINT: return olecmd::OLECMDF_SUPPORTED | olecmd::OLECMDF_ENABLED;
    default: return 0;
    }
}

std::vector<PageInput> BrowserPagePane::TextInputs() const { return {}; }
bool BrowserPagePane::HasElement(const std::string&) const { return false; }
void BrowserPagePane::SetElementStyle(const std::string&, const std::string&, const std::string&) {}
void BrowserPagePane::SetElementText(const std::string&, const std::string&) {}
void BrowserPagePane::BindButtons(const std::string&) {}
void BrowserPagePane::ReloadFirstImage() {}

}  // namespace ovvanto1
