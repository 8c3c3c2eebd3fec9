#pragma once
// The pop-up window's browser (wbReport): what frm_PopUp asks of it, on the embedded browser
// pane. The program's own pages run their scripts; any other document (the report, made from
// project texts) shows with scripting off. Tests of windows that never look at the pages
// install a quiet stand-in through setPopUpBrowserFactory.
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace kestravo3 {

class IPopUpBrowser {
public:
    virtual ~IPopUpBrowser();

    virtual QWidget* widget() = 0;
    // Shows an address: res: pages with their scripts, anything else without; with or without
    // scroll bars.
    virtual void Navigate(const std::string& address, bool scrollBars) = 0;
    // The address of the document shown or loading; empty before the first navigation.
    virtual std::string LocationURL() const = 0;
    // The shown document's elements by id (as the page reported itself once loaded).
    virtual bool HasElement(const std::string& id) const = 0;
    virtual void SetElementText(const std::string& id, const std::string& text) = 0;
    virtual void SetElementStyle(const std::string& id, const std::string& property, const std::string& value) = 0;
    virtual void SetElementDisabled(const std::string& id, bool disabled) = 0;
    // Every element whose id or name is the name reports its clicks to onButtonClick (the id).
    virtual void BindButtons(const std::string& name) = 0;
    virtual void PageSetup() = 0;
    virtual void Print() = 0;
    virtual void PrintPreview() = 0;

    std::function<void()> onDocumentComplete;
    std::function<void(const std::string& id)> onButtonClick;
};

using PopUpBrowserFactory = std::function<std::unique_ptr<IPopUpBrowser>(QWidget* parent)>;
// An empty factory restores the embedded browser.
void setPopUpBrowserFactory(PopUpBrowserFactory factory);
std::unique_ptr<IPopUpBrowser> createPopUpBrowser(QWidget* parent);

}  // namespace kestravo3
