/*
 * Gives model tests a fixture, a bare property table class and small builders for property XML.
 * SetUp resets the shared state before it fills in the log, zlib, unit library and data folder, so
 * a derived fixture has to call it before it touches the model. Tests then act on the model and
 * read what was logged through events(), which copies from the same log that clearEvents()
 * empties.
 */
#pragma once
// A fresh shared state for each test: an event log of its own, the built unit library, the
// test's own private folder as the local data folder; and reading back the events logged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/core/PropertyTableObject.h"
#include "model/core/SharedState.h"
#include "platform/xml/XmlObjects.h"
#include "testsupport/TestSupport.h"

namespace kv3dom::testing {

struct LoggedEvent {
    std::string source;
    std::string description;
    int32_t type = 0;
    int32_t number = 0;
};

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::xml::registerXmlClasses();
        resetSharedState();
        SharedState& s = sharedState();
        s.eventLog = std::make_shared<ovevent::clsEventLog>();
        s.zlib = std::make_shared<ovutillib::clsOVzlib>();
        s.unitLibrary.setPath(ORF_UNITCV_PATH);
        dir_ = ovtest::freshTestFolder();
        s.setLocalAppDataPath(dir_.string());
    }
    void TearDown() override {
        // The state that points at the folder is reset before the folder is deleted.
        resetSharedState();
        std::error_code ec;
        // This overload reports a failure through ec instead of throwing, so a file that cannot be
        // deleted does not fail the test here.
        std::filesystem::remove_all(dir_, ec);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string p = path(name);
        ovtest::writeFile(p, bytes);
        return p;
    }
    static std::string read(const std::string& p) { return ovtest::readFile(p); }
    // Lists one level only, and directory_iterator promises no order, so compare the names sorted
    // or by membership.
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        return names;
    }

    // Copies the entries out by value, so the result stays usable after clearEvents().
    static std::vector<LoggedEvent> events() {
        std::vector<LoggedEvent> out;
        const auto& col = sharedState().eventLog->colEvents();
        // The collection counts from 1, so the last index is Count() itself.
        for (int32_t i = 1; i <= col->Count(); ++i) {
            const auto e = col->Item(i);
            out.push_back({e->sSource(), e->sDescription(), e->iType(), e->iNumber()});
        }
        return out;
    }
    static void clearEvents() { sharedState().eventLog->colEvents()->Clear(); }

    std::filesystem::path dir_;
};

// A data class with nothing but the common members.
class clsTestData : public PropertyTableObject {
public:
    const platform::automation::MemberTable& memberTable() const override {
        // One table serves all instances; it is built on the first call.
        static const platform::automation::MemberTable table("clsTestData", {
                                                                                propertyMembers::iNumProperties,
                                                                                propertyMembers::GetPropValue,
                                                                                propertyMembers::SetPropValue,
                                                                                propertyMembers::GetPropUDT,
                                                                                propertyMembers::GetArrayUDT,
                                                                                propertyMembers::SetUnit,
                                                                                propertyMembers::bAllowEventsGet,
                                                                                propertyMembers::bAllowEventsLet,
                                                                            });
        return table;
    }
};

// Property elements as text.
inline std::string prop(int id, const std::string& children) {
    // The children go in as they are, so markup characters in them must already be escaped. For
    // example, prop(2, child("vValue", "10")) gives a Property with iID 2, the name p2 and one
    // vValue element holding 10.
    return "<Property iID=\"" + std::to_string(id) + "\" sName=\"p" + std::to_string(id) + "\">" + children +
           "</Property>";
}
inline std::string child(const std::string& name, const std::string& text) {
    return "<" + name + ">" + text + "</" + name + ">";
}

}  // namespace kv3dom::testing
