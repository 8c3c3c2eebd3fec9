/*
 * Gives each test a new event log and manager state, and catches message boxes so that none waits
 * for a user. Code under test works on state, which reaches the log through a LocalEventLog and
 * the manager through a plain pointer; the test then reads events() and boxes. The application
 * state is shared by the process, so it is reset both before and after each test.
 */
#pragma once
// What the manager's tests share: parser classes registered in this process, a manager's state
// with a local event log and a stand-in for its manager, recorded message boxes, the test's
// own temporary folder, and the logged events.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/ObjectFactory.h"
#include "platform/xml/XmlObjects.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/utility/MessageBoxHook.h"
#include "testsupport/TestSupport.h"
#include "tools/appmanager/AppState.h"

namespace appdesk_test {

namespace fs = std::filesystem;

struct LoggedEvent {
    std::string source;
    std::string description;
    int32_t type = 0;
    int32_t number = 0;
};

struct Box {
    std::string prompt;
    int32_t flags = 0;
    std::string title;
};

class TestManager : public appdesk::ManagerFields {
public:
    std::string sProject() const override { return project; }
    void sProject(std::string value) override { project = std::move(value); }
    std::string project;
};

class AppDeskTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::xml::registerXmlClasses();
        log = std::make_shared<ovevent::clsEventLog>();
        auto port = std::make_shared<appdesk::LocalEventLog>(log);
        appdesk::appState() = appdesk::AppState{};
        state = std::make_shared<appdesk::ManagerState>();
        state->eventLog = port;
        // This pointer does not own the manager. The fixture's manager member is declared before
        // state, so it is destroyed after it.
        state->manager = manager.get();
        // The hook captures this fixture, so TearDown must put the previous one back before the
        // fixture goes. Every box is recorded and answered with 1.
        previousHook =
            ovutillib::setMessageBoxHook([this](const std::string& prompt, int32_t flags, const std::string& title) {
                boxes.push_back({prompt, flags, title});
                return 1;
            });
    }
    void TearDown() override {
        ovutillib::setMessageBoxHook(previousHook);
        appdesk::appState() = appdesk::AppState{};
        for (std::string_view id : platform::xml::xmlClassProgIds()) platform::automation::unregisterClass(id);
    }

    std::vector<LoggedEvent> events() const {
        std::vector<LoggedEvent> out;
        // The collection counts from 1, so the last index is Count() itself, and an empty log
        // gives an empty list.
        for (int32_t i = 1; i <= log->colEvents()->Count(); ++i) {
            auto e = log->colEvents()->Item(i);
            out.push_back({e->sSource(), e->sDescription(), e->iType(), e->iNumber()});
        }
        return out;
    }
    std::vector<std::string> sources() const {
        std::vector<std::string> out;
        for (const auto& e : events()) out.push_back(e.source);
        return out;
    }

    fs::path folder() { return ovtest::freshTestFolder(); }
    fs::path writeFile(const std::string& name, const std::string& text) {
        const fs::path path = folder() / name;
        ovtest::writeFile(path, text);
        return path;
    }

    std::shared_ptr<ovevent::clsEventLog> log;
    std::shared_ptr<TestManager> manager = std::make_shared<TestManager>();
    std::shared_ptr<appdesk::ManagerState> state;
    std::vector<Box> boxes;
    ovutillib::MessageBoxHook previousHook;
};

}  // namespace appdesk_test
