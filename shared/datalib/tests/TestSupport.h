#pragma once
// What the data library's tests share: the parser and database classes registered in this
// process (the test's own registry hives are empty), the test's temporary folder, the events
// of a log, and a recording application manager log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/Component.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/database/AdoObjects.h"
#include "platform/xml/XmlObjects.h"
#include "shared/eventlog/clsEventLog.h"
#include "testsupport/TestSupport.h"

namespace datalib_test {

namespace fs = std::filesystem;
using namespace platform::automation;

inline void registerDatabaseClasses() {
    registerClass("ADODB.Connection", &createObject<platform::database::AdoConnection>);
    registerClass("ADODB.Recordset", &createObject<platform::database::AdoRecordset>);
    registerClass("JRO.JetEngine", &createObject<platform::database::AdoJetEngine>);
}

inline void unregisterAll() {
    for (std::string_view id : platform::xml::xmlClassProgIds()) unregisterClass(id);
    for (std::string_view id : {"ADODB.Connection", "ADODB.Recordset", "JRO.JetEngine"}) unregisterClass(id);
}

// The test binary's own temporary folder (created), and a fresh sub-folder per test.
inline fs::path testFolder() { return ovtest::freshTestFolder(); }

inline fs::path fixture(const std::string& name) { return ovtest::sourcePath("shared/datalib/tests/fixtures/" + name); }

inline std::string readText(const fs::path& path) { return ovtest::readFile(path); }

struct LoggedEvent {
    std::string source;
    std::string description;
    int32_t type = 0;
    int32_t number = 0;
};

inline std::vector<LoggedEvent> eventsOf(const ovevent::clsEventLog& log) {
    std::vector<LoggedEvent> events;
    for (int32_t i = 1; i <= log.colEvents()->Count(); ++i) {
        auto e = log.colEvents()->Item(i);
        events.push_back({e->sSource(), e->sDescription(), e->iType(), e->iNumber()});
    }
    return events;
}

inline std::vector<std::string> sourcesOf(const std::vector<LoggedEvent>& events) {
    std::vector<std::string> sources;
    for (const auto& e : events) sources.push_back(e.source);
    return sources;
}

// The application manager log as the library reaches it: EventLogAdd by name. Records each
// entry with the error object's number and description as it read them.
class RecordingAppManager : public Dispatch {
public:
    struct Entry {
        std::string source;
        std::string description;
        int32_t type = 0;
        int32_t number = 0;
        bool hasError = false;
        std::string errorDescription;
    };
    std::string EventLogAdd(Variant ao_ErrObject, std::optional<std::string> as_Source,
                            std::optional<std::string> as_Description, std::optional<int32_t> ai_Type,
                            std::optional<int32_t> ai_Number) {
        Entry entry;
        entry.source = as_Source.value_or("");
        entry.description = as_Description.value_or("");
        entry.type = ai_Type.value_or(-1);
        entry.number = ai_Number.value_or(0);
        if (ao_ErrObject.isObject() && ao_ErrObject.toObject()) {
            entry.hasError = true;
            entry.errorDescription = ao_ErrObject.toObject()->invoke("Description", CallKind::PropertyGet).toString();
        }
        entries.push_back(entry);
        return {};
    }
    const MemberTable& memberTable() const override {
        static const MemberTable table("clsOVAppManager", {
                                                              method<&RecordingAppManager::EventLogAdd>("EventLogAdd"),
                                                          });
        return table;
    }
    std::vector<Entry> entries;
};

// Parser and database classes registered in-process for each test, removed afterwards.
class DataLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::xml::registerXmlClasses();
        registerDatabaseClasses();
        log = std::make_shared<ovevent::clsEventLog>();
    }
    void TearDown() override { unregisterAll(); }

    std::shared_ptr<ovevent::clsEventLog> log;
};

}  // namespace datalib_test
