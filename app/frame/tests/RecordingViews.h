/*
 * Turns each recorded call on a view into one string appended to a single list, so a test can
 * clear the list, act, then check what was asked and in what order. The strategy and project
 * variants append to that same inherited list, which keeps one sequence across all their
 * interfaces.
 */
#pragma once
// Views that record what the main window asks of them, with the view interfaces beyond the
// protocol: the forms a view has loaded, a strategy view's results flag and remembered node, the
// project view's map.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/frame/IGUIView.h"
#include "model/inputs/clsStrategy.h"
#include "model/results/clsComparison.h"

namespace kestravo3::testing {

class RecordingView : public IGUIView, public IViewForms {
public:
    void NodeSelect(const std::string& sKey) override { calls.push_back("NodeSelect " + sKey); }
    void InitTreeView(QTreeWidget*) override { calls.push_back("InitTreeView"); }
    void LoadForms() override { calls.push_back("LoadForms"); }
    void ShowCurrentNode() override {
        // Recorded before the throw, so a failed showing still counts as an attempt.
        calls.push_back("ShowCurrentNode");
        if (failShowing) throw std::runtime_error("view failed");
    }
    void SetFormClasses(const std::shared_ptr<kv3dom::clsStrategy>& strategy, const std::shared_ptr<kv3dom::Project>&,
                        const std::shared_ptr<kv3dom::clsComparison>& comparison) override {
        // A null strategy or comparison becomes "-": key K without a comparison gives
        // "SetFormClasses K -".
        calls.push_back("SetFormClasses " + (strategy ? strategy->sKey() : std::string("-")) + " " +
                        (comparison ? comparison->sKey() : std::string("-")));
    }
    void ButtonPress(const std::string& sKey) override { calls.push_back("ButtonPress " + sKey); }
    platform::automation::Variant GetPropValue(const std::string&) override { return {}; }
    std::vector<IGUIForm*> loadedForms() const override { return forms; }

    // Matches whole strings, so arguments must be included: "NodeSelect" alone does not count
    // "NodeSelect K".
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    std::vector<std::string> calls;
    // Filled by the test, not by LoadForms; the pointers are not owned.
    std::vector<IGUIForm*> forms;
    bool failShowing = false;
};

class RecordingStrategyView : public RecordingView, public IStrategyView {
public:
    bool bHasAnalysis() const override { return bHasAnalysis_; }
    void setBHasAnalysis(bool bValue) override {
        bHasAnalysis_ = bValue;
        // Logged on every set, even when the value stays the same.
        calls.push_back(bValue ? "bHasAnalysis True" : "bHasAnalysis False");
    }
    std::string sCurrentNode() const override { return currentNode; }
    // Set by the test; NodeSelect leaves it unchanged.
    std::string currentNode;

private:
    bool bHasAnalysis_ = false;
};

class RecordingProjectView : public RecordingView, public IProjectView {
public:
    void InitMap() override { calls.push_back("InitMap"); }
};

}  // namespace kestravo3::testing
