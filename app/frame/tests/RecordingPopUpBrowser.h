#pragma once
// A stand-in for the pop-up's browser in tests that look at the window around it: it records
// the addresses shown and keeps the elements the host writes, and a test completes a page
// when it wants to.
#include <QWidget>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/frame/PopUpBrowser.h"

namespace kestravo3::testing {

class RecordingPopUpBrowser : public IPopUpBrowser {
public:
    explicit RecordingPopUpBrowser(QWidget* parent) : widget_(new QWidget(parent)) {}

    QWidget* widget() override { return widget_; }
    void Navigate(const std::string& address, bool scrollBars) override {
        addresses.push_back(address);
        scroll.push_back(scrollBars);
        location = address;
        ids.clear();
    }
    std::string LocationURL() const override { return location; }
    bool HasElement(const std::string& id) const override { return ids.count(id) > 0; }
    void SetElementText(const std::string& id, const std::string& text) override {
        if (ids.count(id)) texts[id] = text;
    }
    void SetElementStyle(const std::string& id, const std::string& property, const std::string& value) override {
        if (ids.count(id)) styles[id + "." + property] = value;
    }
    void SetElementDisabled(const std::string& id, bool disabled) override {
        if (ids.count(id)) this->disabled[id] = disabled;
    }
    void BindButtons(const std::string& name) override { bound.push_back(name); }
    void PageSetup() override { commands.push_back("PageSetup"); }
    void Print() override { commands.push_back("Print"); }
    void PrintPreview() override { commands.push_back("PrintPreview"); }

    // The shown page has loaded with these element ids.
    void complete(std::set<std::string> elementIds) {
        ids = std::move(elementIds);
        if (onDocumentComplete) onDocumentComplete();
    }

    std::vector<std::string> addresses;
    std::vector<bool> scroll;
    std::string location;
    std::set<std::string> ids;
    std::map<std::string, std::string> texts, styles;
    std::map<std::string, bool> disabled;
    std::vector<std::string> bound, commands;

private:
    QWidget* widget_;
};

}  // namespace kestravo3::testing
