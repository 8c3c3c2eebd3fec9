#pragma once
// A stand-in for the pop-up's browser engine, for the walks and benchmarks of the real program.
#include <QTimer>
#include <QWidget>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/frame/PopUpBrowser.h"

namespace kestravo3::testing {

// The pop-up's browser of these tests: every page is loaded at the next turn of the event loop
// with every element the host asks for; the texts written into each element are kept in order.
class CompletingBrowser : public IPopUpBrowser {
public:
    explicit CompletingBrowser(QWidget* parent) : widget_(new QWidget(parent)) {}
    QWidget* widget() override { return widget_; }
    void Navigate(const std::string& address, bool) override {
        addresses.push_back(address);
        location_ = address;
        loaded_ = false;
        QTimer::singleShot(0, widget_, [this] {
            loaded_ = true;
            if (onDocumentComplete) onDocumentComplete();
        });
    }
    std::string LocationURL() const override { return location_; }
    bool HasElement(const std::string&) const override { return loaded_; }
    void SetElementText(const std::string& id, const std::string& text) override {
        texts[id].push_back({location_, text});
    }
    void SetElementStyle(const std::string&, const std::string&, const std::string&) override {}
    void SetElementDisabled(const std::string&, bool) override {}
    void BindButtons(const std::string&) override {}
    void PageSetup() override {}
    void Print() override {}
    void PrintPreview() override {}

    std::vector<std::string> addresses;
    // element id -> (page shown, text) in the order written
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> texts;

private:
    QWidget* widget_;
    std::string location_;
    bool loaded_ = false;
};

}  // namespace kestravo3::testing
