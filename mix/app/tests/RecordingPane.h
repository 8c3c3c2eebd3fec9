#pragma once
// A page pane that records what the window asks of it, and holds the page it pretends to show.
#include <QWidget>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mix/app/PagePane.h"

namespace ovvanto1::testing {

class RecordingPane : public IPagePane {
public:
    explicit RecordingPane(QWidget* parent) : widget_(new QWidget(parent)) {}
    QWidget* widget() override { return widget_; }
    void Navigate(const std::string& address) override {
        navigations.push_back(address);
        location = address;
        if (!keepInputs) inputs.clear();
        elements.clear();
        boundLookups.clear();
        if (completeOnNavigate) complete(inputs, elements);
    }
    std::string LocationURL() const override { return location; }
    void ExecWB(int32_t cmdId, int32_t execOption) override { commands.emplace_back(cmdId, execOption); }
    int32_t QueryStatusWB(int32_t) const override { return status; }
    std::vector<PageInput> TextInputs() const override { return inputs; }
    bool HasElement(const std::string& id) const override { return elements.count(id) > 0; }
    void SetElementStyle(const std::string& id, const std::string& property, const std::string& value) override {
        styles.push_back(id + "." + property + "=" + value);
    }
    void SetElementText(const std::string& id, const std::string& text) override { texts[id] = text; }
    void BindButtons(const std::string& lookupName) override { boundLookups.push_back(lookupName); }
    void ReloadFirstImage() override { ++imageReloads; }
    bool ShowsContent() const override { return true; }
    void ReportNextPaint() override {
        if (onPainted) onPainted();
    }

    // The page finished loading, with these inputs and element ids.
    void complete(std::vector<PageInput> pageInputs = {}, std::set<std::string> ids = {}) {
        inputs = std::move(pageInputs);
        elements = std::move(ids);
        if (onDocumentComplete) onDocumentComplete();
    }

    QWidget* widget_;
    std::vector<std::string> navigations;
    std::string location;
    std::vector<std::pair<int32_t, int32_t>> commands;
    int32_t status = 3;
    std::vector<PageInput> inputs;
    std::set<std::string> elements;
    std::vector<std::string> styles;
    std::map<std::string, std::string> texts;
    std::vector<std::string> boundLookups;
    int imageReloads = 0;
    bool keepInputs = false;          // the page's inputs stay across navigations
    bool completeOnNavigate = false;  // every page reports itself complete as soon as it is asked for
};

}  // namespace ovvanto1::testing
