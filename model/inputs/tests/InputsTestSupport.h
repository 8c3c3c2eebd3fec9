/*
 * Builds real strategies around fake children, so that the calls a strategy makes can be counted.
 * InputsTest registers a factory for each faked slot; a strategy made afterwards gets its child
 * from that factory, and the child writes into a FakeCalls record that the test reads through
 * calls. The fakes must therefore be registered before addStrategy is used. Property tables come
 * from small XML texts put together by textProp, longProp and boolProp and read by load.
 */
#pragma once
// Strategies for the input tests: the installed definitions, a current project that counts its
// changes, and fakes of the classes whose parts are not in the model yet (the analysis
// results and the traffic loading) that record what the strategy asks of them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_XML.h"
#include "model/inputs/InputObject.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/colStrategies.h"
#include "platform/xml/Document.h"

namespace kv3dom::testing {

// One DataChange as raised.
struct Raised {
    int32_t id;
    platform::automation::Variant data;
    platform::automation::Variant indexes;
};

// Records the calls the strategy makes on a slot whose real class lands later.
struct FakeCalls {
    int initData = 0;
    int estimateTraffic = 0;
    std::vector<std::pair<int32_t, platform::automation::Variant>> written;  // SetPropValue
};

// Keeps a real property table, so units and values can be loaded and read as usual, but replaces
// the actions with counters. Late-bound callers find a method through the member table, so a new
// method has to be entered there as well as declared.
class FakeChild : public InputObject {
public:
    explicit FakeChild(std::string name, std::shared_ptr<FakeCalls> calls)
        : InputObject({}),
          calls_(std::move(calls)),
          table_(std::move(name),
                 {propertyMembers::iNumProperties, propertyMembers::GetPropValue,
                  platform::automation::method<&FakeChild::SetPropValue>("SetPropValue"), propertyMembers::GetPropUDT,
                  propertyMembers::bAllowEventsGet, propertyMembers::bAllowEventsLet, propertyMembers::SetUnit,
                  platform::automation::method<&FakeChild::InitData>("InitData"),
                  platform::automation::method<&FakeChild::EstimateTraffic>("EstimateTraffic")}) {}
    // The CRCP results store a written value on every call.
    void SetPropValue(int32_t id, const Variant& v, std::optional<int32_t> = std::nullopt) override {
        calls_->written.emplace_back(id, v);
        if (id >= 0 && id <= iNumProperties()) propertyAt(id).vValue = v;
    }
    void InitData() { ++calls_->initData; }
    bool EstimateTraffic() {
        ++calls_->estimateTraffic;
        return true;
    }
    const platform::automation::MemberTable& memberTable() const override { return table_; }

private:
    std::shared_ptr<FakeCalls> calls_;
    // One table per object, because its name depends on the slot being faked. FakeProject has a
    // fixed name and shares a static table.
    platform::automation::MemberTable table_;
};

// The current project: counts the lets of bChanged.
class FakeProject : public platform::automation::Dispatch {
public:
    int changes = 0;
    bool bRunning() const { return false; }
    // Counts each assignment whatever its value, so setting False adds one too.
    void setChanged(bool) { ++changes; }
    const platform::automation::MemberTable& memberTable() const override {
        using namespace platform::automation;
        static const MemberTable table(
            "Project", {getter<&FakeProject::bRunning>("bRunning"), letter<&FakeProject::setChanged>("bChanged")});
        return table;
    }
};

// A quantity property given as text in a unit (metric and US defaults when given).
inline std::string textProp(int id, const std::string& value, int unit = 0, int metric = 0, int uscs = 0) {
    std::string c = child("iDataType", "8") + child("vValue", value);
    if (unit) {
        c += child("bHasUnits", "True") + child("iUnit", std::to_string(unit));
        if (metric)
            c += child("iDefaultUnitMetric", std::to_string(metric)) + child("iDefaultUnitUSCS", std::to_string(uscs));
    }
    return prop(id, c);
}
inline std::string longProp(int id, const std::string& value, int unit = 0) {
    std::string c = child("iDataType", "3") + child("vValue", value);
    if (unit) c += child("bHasUnits", "True") + child("iUnit", std::to_string(unit));
    return prop(id, c);
}
inline std::string boolProp(int id, const std::string& value) {
    return prop(id, child("iDataType", "11") + child("vValue", value));
}

class InputsTest : public ModelTest {
protected:
    // The order matters: the definitions, the language and the current project are in the shared
    // state, and the fakes are registered, before any strategy exists. A failed ASSERT leaves
    // SetUp early; GoogleTest then skips the test body but still runs TearDown, which copes with
    // strategies being null.
    void SetUp() override {
        ModelTest::SetUp();
        auto definitions = std::make_shared<clsDefinitions>();
        auto x = std::make_shared<ovdatlib::clsOVXML>();
        ASSERT_TRUE(OpenXMLCompressed2(*x, std::string(KV3_PROGRAM_FOLDER) + "/definitions.xml"));
        ASSERT_TRUE(
            LoadDefinitionsDocument(*definitions, x->XMLDOMDocument()->document()->documentElement().parentNode()));
        sharedState().definitions = definitions;
        auto language = std::make_shared<clsLanguage>();
        auto l = std::make_shared<ovdatlib::clsOVXML>();
        ASSERT_TRUE(OpenXMLCompressed2(*l, std::string(KV3_PROGRAM_FOLDER) + "/Languages/English.xml"));
        ASSERT_TRUE(LoadLanguageDocument(*language, l->XMLDOMDocument()->document()->documentElement().parentNode()));
        sharedState().language = language;
        project = std::make_shared<FakeProject>();
        sharedState().currentProject = project;
        fake(StrategyChild::AnalysisEACRCP);
        fake(StrategyChild::AnalysisLTJPCP);
        fake(StrategyChild::TrafficLoading);
        strategies = colStrategies::create();
        strategies->setBAllowEvents(true);
    }
    // The strategies go first, while the classes and the shared state they were made with are
    // still in place. The registered factories outlive the fixture object, so they are reset here
    // to keep the fakes out of later tests.
    void TearDown() override {
        strategies.reset();
        resetStrategyChildClasses();
        ModelTest::TearDown();
    }
    // The fake of a slot; every strategy made from now on records into calls[slot].
    void fake(StrategyChild which) {
        auto recorded = std::make_shared<FakeCalls>();
        calls[which] = recorded;
        registerStrategyChild(which,
                              {[which, recorded] {
                                   return std::static_pointer_cast<platform::automation::Dispatch>(
                                       std::make_shared<FakeChild>(std::string(strategyChildName(which)), recorded));
                               },
                               [](platform::automation::Dispatch& o, const std::shared_ptr<clsStrategy>& p) {
                                   // A cast to a reference throws std::bad_cast if the slot holds
                                   // something other than an InputObject, where a pointer cast
                                   // would give null.
                                   dynamic_cast<InputObject&>(o).SetParent(p);
                               },
                               {}});
    }
    // The properties are wrapped in a root element because XML allows just one. Malformed text
    // ends this helper with a failure and leaves the object as it was, but the caller continues.
    static void load(platform::automation::Dispatch& object, const std::string& properties, bool values = true) {
        auto doc = platform::xml::Document::create();
        ASSERT_TRUE(doc->loadXML("<C>" + properties + "</C>"));
        dynamic_cast<PropertyTableObject&>(object).LoadProperties(doc->documentElement().selectNodes("Property"),
                                                                  values);
    }
    // A strategy of a type with its own table loaded, events on.
    std::shared_ptr<clsStrategy> addStrategy(int type, const std::string& key = {}) {
        auto s = strategies->Add(key);
        EXPECT_TRUE(s);
        // Events are off while the table is filled, so the loading is not relayed to the project
        // as a change.
        s->setBAllowEvents(false);
        load(*s, textProp(1, "New Strategy") + longProp(2, "1") + longProp(3, std::to_string(type)));
        s->setBAllowEvents(true);
        return s;
    }
    std::shared_ptr<FakeProject> project;
    std::shared_ptr<colStrategies> strategies;
    // Holds only the slots passed to fake; at() throws std::out_of_range for the others.
    std::map<StrategyChild, std::shared_ptr<FakeCalls>> calls;
};

}  // namespace kv3dom::testing
