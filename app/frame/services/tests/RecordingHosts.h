/*
 * Takes the place of the two windows that program code reaches through the globals gMainWindow and
 * gPopUp, so that such code can run without the real forms. ScopedHosts holds one double of each,
 * points the globals at them and clears them at its end. Queries answer from members, which a test
 * sets directly or, for the nodes, which the add and remove calls keep up to date. Each double has
 * its own `calls`, so the order of calls is known within one window but not between the two.
 */
#pragma once
// Recording doubles of the main window and the pop-up, for tests of the hosting routines and of
// child forms: each call is appended to `calls` as a short text ("focus strategies",
// "enabled 0" ...), and the visible flags and node keys are plain members a test sets.
#include <QWidget>

#include <set>
#include <string>
#include <vector>

#include "app/frame/services/MainWindowHost.h"
#include "app/frame/services/PopUpWindow.h"
#include "app/frame/services/mod_Main.h"

namespace kestravo3::testing {

class RecordingMainWindow : public IMainWindowHost {
public:
    // One widget serves as both main window and client area. As a QWidget it needs the application
    // to exist before this object, or a ScopedHosts, is made.
    RecordingMainWindow() { client.resize(600, 400); }
    QWidget* mainWindow() override { return &client; }
    QWidget* clientArea() override { return &client; }
    // The factor is fixed at 15 for each pixel, so the 600 by 400 client gives 9000 by 6000 on any
    // screen, and the result follows a resize of `client`.
    int clientScaleWidth() const override { return client.width() * 15; }
    int clientScaleHeight() const override { return client.height() * 15; }
    // Keeps the latest caption only and adds nothing to `calls`.
    void setLocationCaption(const QString& caption) override { location = caption; }
    void setScrollRanges(int vMax, int hMax, int vPage, int hPage) override {
        calls.push_back("ranges " + std::to_string(vMax) + " " + std::to_string(hMax) + " " + std::to_string(vPage) +
                        " " + std::to_string(hPage));
    }
    void SetScrollbars() override { calls.push_back("SetScrollbars"); }
    bool strategyListVisible() const override { return strategiesShown; }
    void focusStrategyList() override { calls.push_back("focus strategies"); }
    bool validationTreeVisible() const override { return validationShown; }
    void focusValidationTree() override { calls.push_back("focus validation"); }
    void focusContentsTree() override { calls.push_back("focus contents"); }
    int contentsNodeCount() const override { return static_cast<int>(nodes.size()); }
    bool contentsNodeExists(const std::string& key) const override { return nodes.count(key) > 0; }
    void addContentsNode(const std::string& key, const std::string& text, const std::string& image) override {
        // The keys form a set: adding one twice is recorded twice but counted once.
        nodes.insert(key);
        calls.push_back("add node " + key + " " + text + " " + image);
    }
    void removeContentsNode(const std::string& key) override {
        // Removing an unknown key changes nothing, yet is still recorded.
        nodes.erase(key);
        calls.push_back("remove node " + key);
    }
    void setMainWindowEnabled(bool enabled) override {
        calls.push_back(std::string("enabled ") + (enabled ? "1" : "0"));
    }
    void EnableComparisonTools(bool d, bool c, bool r) override {
        // The three flags are written without spaces: true, false, true gives "comparison tools
        // 101".
        calls.push_back(std::string("comparison tools ") + (d ? "1" : "0") + (c ? "1" : "0") + (r ? "1" : "0"));
    }
    bool strategyStopEnabled() const override { return running; }

    QWidget client;
    QString location;
    bool strategiesShown = true;
    bool validationShown = true;
    bool running = false;
    std::set<std::string> nodes;
    std::vector<std::string> calls;
};

class RecordingPopUp : public IPopUpWindow {
public:
    void ShowResourcePage(int32_t page) override { calls.push_back("page " + std::to_string(page)); }
    void SetPopUpStatus(const std::string& text) override { calls.push_back("status " + text); }
    // std::to_string writes six decimals, so 0.5 is recorded as "progress 0.500000".
    void SetPopUpProgress(float fraction) override { calls.push_back("progress " + std::to_string(fraction)); }
    void EnablePrintButtons(bool enabled) override { calls.push_back(std::string("print ") + (enabled ? "1" : "0")); }
    void setBBusy(bool busy) override { calls.push_back(std::string("busy ") + (busy ? "1" : "0")); }
    void setToolbarVisible(bool visible) override { calls.push_back(std::string("toolbar ") + (visible ? "1" : "0")); }
    void setSizeTwips(int w, int h) override { calls.push_back("size " + std::to_string(w) + " " + std::to_string(h)); }
    void setCaption(const QString& caption) override { calls.push_back("caption " + caption.toStdString()); }
    void showModeless() override { calls.push_back("show"); }
    void hidePopUp() override { calls.push_back("hide"); }
    std::vector<std::string> calls;
};

// Installs the doubles as the program's main window and pop-up for the object's lifetime.
class ScopedHosts {
public:
    ScopedHosts() {
        gMainWindow = &main;
        gPopUp = &popUp;
    }
    ~ScopedHosts() {
        // The globals are set to null, not back to earlier values, so the lifetimes of two such
        // objects must not overlap.
        gMainWindow = nullptr;
        gPopUp = nullptr;
        // Not set by the constructor, but code run meanwhile may have set it; cleared so that no
        // later test meets a form that is gone.
        gCurrentForm = nullptr;
    }
    // The destructor of a copy would clear the globals while the first object is still in use.
    ScopedHosts(const ScopedHosts&) = delete;
    ScopedHosts& operator=(const ScopedHosts&) = delete;
    RecordingMainWindow main;
    RecordingPopUp popUp;
};

}  // namespace kestravo3::testing
