#pragma once
// Table-driven stand-ins for the document model's objects that the bridge reaches by member
// name: the project, strategies, their input objects (properties by id as tProperty and tArray
// records) and result objects. Every call a member receives is written to one log shared by
// the objects of a test, so the order across objects can be checked.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/core/PropertyRecords.h"
#include "platform/automation/Dispatch.h"
#include "shared/eventlog/clsEventLog.h"

namespace bridge::testing {

using platform::automation::SafeArray;
using platform::automation::Variant;
using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
using kv3dom::tArray;
using kv3dom::tProperty;

struct Call {
    std::string object;
    std::string member;
    std::vector<Variant> args;
};
using CallLog = std::shared_ptr<std::vector<Call>>;

class FakeObject : public platform::automation::Dispatch {
public:
    FakeObject(std::string name, CallLog log) : name_(std::move(name)), log_(std::move(log)) {}

    const std::string& name() const noexcept { return name_; }
    const CallLog& log() const noexcept { return log_; }

    // A child reached by a property get of that name (clsPCC, clsAnalysisEvap ...); created
    // on first use, sharing the log.
    std::shared_ptr<FakeObject> child(const std::string& member);
    void setChild(const std::string& member, std::shared_ptr<FakeObject> object) {
        children_[member] = std::move(object);
    }

    // Properties by id. A scalar: its value (and unit when given). An array: its elements as
    // Singles, or as texts.
    tProperty& property(int32_t id);
    void set(int32_t id, Variant value, int32_t unit = 0);
    void setSingles(int32_t id, std::vector<float> values, int32_t unit = 0);
    void setTexts(int32_t id, std::vector<std::string> values, int32_t unit = 0);
    void setIntegers(int32_t id, std::vector<int16_t> values, int32_t unit = 0);
    // Members that raise an automation error when called.
    void fail(const std::string& member) { failing_.insert(member); }
    // The ESALs EstimateESALs gives; none makes it return false.
    std::optional<float> estimatedESALs;

    // Calls of one member on this object, in order.
    std::vector<Call> callsOf(const std::string& member) const;

    // The common members of the property scheme.
    Variant GetPropValue(Variant id, std::optional<Variant> index);
    void SetPropValue(Variant id, Variant value, std::optional<Variant> index);
    tProperty GetPropUDT(int32_t id);
    tArray GetArrayUDT(int32_t id);
    // Result-object members.
    void AddPoint(Variant id, Variant index, Variant value);
    void InitializeProperties(Variant winds, Variant points);
    void SetPropArray(Variant id, Variant values);
    void SetDataArray(Variant id, Variant values);
    void UpdateProgress(Variant progress);
    DispatchPtr clsAnalysisEACRCPData(int32_t index);
    // Traffic loading.
    bool EstimateESALs(float& esals);
    // Project members.
    bool GetbCanceled() {
        record("bCanceled", {});
        return canceled;
    }
    void LetbCanceled(bool value) {
        record("bCanceled=", {Variant(value)});
        canceled = value;
    }
    std::string sPath = "/projects/";
    bool canceled = false;
    std::string GetsPath() { return sPath; }
    // Collections (colStrategies): items by key.
    std::map<std::string, DispatchPtr> items;
    DispatchPtr Item(Variant key);
    // The project environment's stations (colWeatherStations).
    DispatchPtr weatherStations;
    DispatchPtr GetcolWeatherStations() { return weatherStations; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    void record(const std::string& member, std::vector<Variant> args);
    tArray& arrayProperty(int32_t id, int32_t dataType, int32_t unit, std::size_t count);
    DispatchPtr childOf(const char* member);

#define BRIDGE_FAKE_CHILD(member) \
    DispatchPtr member() { return childOf(#member); }
    BRIDGE_FAKE_CHILD(clsStrategyInfo)
    BRIDGE_FAKE_CHILD(clsSlabSupport)
    BRIDGE_FAKE_CHILD(clsGeometry)
    BRIDGE_FAKE_CHILD(clsEAConstruction)
    BRIDGE_FAKE_CHILD(clsLTDesign)
    BRIDGE_FAKE_CHILD(clsCement)
    BRIDGE_FAKE_CHILD(clsPCC)
    BRIDGE_FAKE_CHILD(clsEAEnvironment)
    BRIDGE_FAKE_CHILD(clsTrafficLoading)
    BRIDGE_FAKE_CHILD(clsSteel)
    BRIDGE_FAKE_CHILD(clsDevInputs)
    BRIDGE_FAKE_CHILD(clsAnalysisEAJPCP)
    BRIDGE_FAKE_CHILD(clsAnalysisEACRCP)
    BRIDGE_FAKE_CHILD(clsAnalysisLTJPCP)
    BRIDGE_FAKE_CHILD(clsAnalysisEvap)
    BRIDGE_FAKE_CHILD(colStrategies)
    BRIDGE_FAKE_CHILD(clsProjectEnv)
#undef BRIDGE_FAKE_CHILD

    std::string name_;
    CallLog log_;
    std::map<std::string, std::shared_ptr<FakeObject>> children_;
    std::set<std::string> failing_;
    std::map<int32_t, tProperty> properties_;
    std::map<int32_t, tArray> arrays_;
};

// A project with the shared log, holding strategies in its colStrategies by key.
std::shared_ptr<FakeObject> makeProject(const CallLog& log);
// A strategy of the type (property 3) with key sKey, added to the project's collection.
std::shared_ptr<FakeObject> addStrategy(const std::shared_ptr<FakeObject>& project, const std::string& key,
                                        int32_t type);

// The events of a log as (source, description) pairs, in order.
std::vector<std::pair<std::string, std::string>> eventsOf(const ovevent::clsEventLog& log);

}  // namespace bridge::testing
