/*
 * Puts the pop-up window's browser interface on top of a BrowserPane and lets a replaceable
 * factory decide which implementation a window gets. Calls pass straight to the pane, except
 * Navigate, which first sets scroll bars and scripting. Page events come back through the two
 * callbacks of the interface.
 */
#include "app/frame/PopUpBrowser.h"

#include "platform/browser/BrowserPane.h"

namespace kestravo3 {

IPopUpBrowser::~IPopUpBrowser() = default;

namespace {

using platform::browser::BrowserPane;
using platform::browser::HostPolicy;

// The embedded browser: no context menu, the keys left to the page, scroll bars as asked.
class EmbeddedPopUpBrowser : public IPopUpBrowser {
public:
    explicit EmbeddedPopUpBrowser(QWidget* parent) : pane_(new BrowserPane(parent)) {
        pane_->setObjectName(QStringLiteral("wbReport"));
        policy_.contextMenu = HostPolicy::ContextMenu::None;
        pane_->setHostPolicy(policy_);
        // The callbacks are looked up when the signal arrives, so they may be set after
        // construction or left empty. The handlers use this object, which therefore has to live as
        // long as the pane can signal.
        QObject::connect(pane_, &BrowserPane::documentComplete, pane_, [this](bool) {
            if (onDocumentComplete) onDocumentComplete();
        });
        QObject::connect(pane_, &BrowserPane::elementClicked, pane_, [this](const QString&, const QString& id) {
            if (onButtonClick) onButtonClick(id.toStdString());
        });
    }

    QWidget* widget() override { return pane_; }
    // Policy and scripting are set before the load starts and anew for each address, so nothing
    // carries over from the previous page. The test is for a prefix: "res:" at the start turns
    // scripts on, while the same text further inside an address does not.
    void Navigate(const std::string& address, bool scrollBars) override {
        policy_.scrollBars = scrollBars;
        pane_->setHostPolicy(policy_);
        pane_->setScriptingEnabled(address.rfind("res:", 0) == 0);
        pane_->navigate(address);
    }
    std::string LocationURL() const override { return pane_->locationURL(); }
    bool HasElement(const std::string& id) const override { return pane_->hasElement(id); }
    void SetElementText(const std::string& id, const std::string& text) override { pane_->setElementText(id, text); }
    void SetElementStyle(const std::string& id, const std::string& property, const std::string& value) override {
        pane_->setElementStyle(id, property, value);
    }
    void SetElementDisabled(const std::string& id, bool disabled) override { pane_->setElementDisabled(id, disabled); }
    void BindButtons(const std::string& name) override { pane_->bindButtons(name); }
    void PageSetup() override { pane_->pageSetup(); }
    void Print() override { pane_->print(); }
    void PrintPreview() override { pane_->printPreview(); }

private:
    BrowserPane* pane_;  // a child of the window
    // Kept between navigations so that changing the scroll bars sends the context menu setting
    // along unchanged.
    HostPolicy policy_;
};

// A local static is built on first use, so the factory can be set or read even during static
// initialization.
PopUpBrowserFactory& factory() {
    static PopUpBrowserFactory f;
    return f;
}

}  // namespace

void setPopUpBrowserFactory(PopUpBrowserFactory f) { factory() = std::move(f); }

std::unique_ptr<IPopUpBrowser> createPopUpBrowser(QWidget* parent) {
    if (factory()) return factory()(parent);
    return std::make_unique<EmbeddedPopUpBrowser>(parent);
}

}  // namespace kestravo3
