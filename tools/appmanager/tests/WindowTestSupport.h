/*
 * Gives each window test a default application state, a test folder, an event log and a manager,
 * and takes them down again afterwards. SetUp builds these but leaves the manager unstarted, so a
 * test calls start() before it works with the window. Message boxes never appear: the hook records
 * each one in boxes and takes its reply from answers, which a test fills beforehand. Tests act
 * through window() and look at the outcome in the window's widgets, in log or in boxes.
 */
#pragma once
// What the window's tests share: one QApplication, a manager with its window and a local event
// log, recorded message boxes with chosen answers, the test's own folder, and files to check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <deque>
#include <filesystem>

#include "platform/xml/XmlObjects.h"
#include "testsupport/TestSupport.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/utility/MessageBoxHook.h"
#include "tools/appmanager/AppState.h"
#include "tools/appmanager/clsAppManager.h"
#include "tools/appmanager/colFiles.h"

namespace appdesk_test {

namespace fs = std::filesystem;

// Created on the first call and deliberately left undeleted, so all tests of the process share it.
// argc and argv are static because QApplication keeps referring to them for as long as it lives.
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "appdesk_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

inline std::string readText(const fs::path& path) { return ovtest::readFile(path); }

// An application manager file with an empty log and the given file items.
inline std::string appDeskFile(const std::string& items = {}) {
    return "<?xml version=\"1.0\"?>\n<Application Project=\"Kestravo II\"><clsEventLog><colEvents><clsEvent><dDate/>"
           "<iHelpContext/><iLastDLLError/><iNumber/><iType/><sDescription/><sHelpFile/><sSource/></clsEvent>"
           "</colEvents></clsEventLog><FileChecker><colFiles ObjectType=\"Collection\">" +
           items + "</colFiles></FileChecker></Application>\n";
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        appdesk::appState() = appdesk::AppState{};
        dir = ovtest::freshTestFolder();
        previousHook =
            ovutillib::setMessageBoxHook([this](const std::string& prompt, int32_t flags, const std::string& title) {
                // Recorded as prompt|flags|title, so a test can compare a whole box with one
                // string.
                boxes.push_back(prompt + "|" + std::to_string(flags) + "|" + title);
                // With no answer queued the box returns 1 at once, so an unexpected box can't
                // block the run but still shows up in boxes.
                if (answers.empty()) return 1;
                const int32_t a = answers.front();
                answers.pop_front();
                return a;
            });
        log = std::make_shared<ovevent::clsEventLog>();
        manager = std::make_shared<appdesk::clsAppManager>();
    }
    void TearDown() override {
        // The manager closes while the hook and the state are still in place, so a box shown on
        // closing is still recorded. The hook captures this fixture and must be put back before
        // the fixture goes.
        if (manager) manager->CloseApp();
        manager.reset();
        appdesk::appState() = appdesk::AppState{};
        ovutillib::setMessageBoxHook(previousHook);
        // Objects given to deleteLater are destroyed now; otherwise they would wait for an event
        // loop and reach into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The manager as a client binds it, with the local log and sProject set.
    void start(const std::string& project = "Kestravo II") {
        manager->sProject(project);
        manager->StartApp();
        // The wrapper passes on the fixture's own log, so events added to log directly and those
        // of the manager meet in one place.
        manager->clsEventLog(std::make_shared<appdesk::LocalEventLog>(log));
    }
    appdesk::frm_Main& window() { return *manager->window(); }
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (int i = 0; i < window().eventList()->count(); ++i)
            out.push_back(window().eventList()->item(i)->text().toStdString());
        return out;
    }
    fs::path write(const std::string& name, const std::string& text) {
        ovtest::writeFile(dir / name, text);
        return dir / name;
    }

    fs::path dir;
    std::vector<std::string> boxes;
    std::deque<int32_t> answers;
    ovutillib::MessageBoxHook previousHook;
    std::shared_ptr<ovevent::clsEventLog> log;
    std::shared_ptr<appdesk::clsAppManager> manager;
};

}  // namespace appdesk_test
