#pragma once
// A table-driven fake strategy with every input the fill steps read, a marshaller that runs
// the real fill steps on it with the stand-in engine, and views of the records the engine got,
// field by field through the engine's records table.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "bridge/marshaller/Wrapper.h"
#include "bridge/marshaller/tests/FakeEngine.h"
#include "bridge/testing/FakeObjects.h"
#include "bridge/testing/StrategyInputsTable.h"
#include "engine/frame/records/RecordTable.h"

namespace KV3WrapperZEHA::testing {

using bridge::testing::Call;
using bridge::testing::CallLog;
using bridge::testing::FakeObject;
using FakePtr = std::shared_ptr<FakeObject>;

// The stand-in engine of the loaded library.
fake_engine::Engine& fakeEngine();

// A record (or an element of a record array, or a nested record) inside bytes the engine got.
class RecordView {
public:
    RecordView(const std::vector<unsigned char>& bytes, std::string_view record, std::size_t base = 0)
        : bytes_(&bytes), record_(record), base_(base) {}

    int32_t i(std::string_view field, std::size_t element = 0) const { return get<int32_t>(field, element); }
    float r(std::string_view field, std::size_t element = 0) const { return get<float>(field, element); }
    // The element'th record of an array argument.
    RecordView at(std::size_t element) const {
        return RecordView(*bytes_, record_, base_ + element * orfkv3::records::record_size(record_));
    }
    // A nested record field (its index'th element).
    RecordView nested(std::string_view field, std::size_t index = 0) const;
    // True when every byte from offset on to the record's end is zero.
    bool zeroFrom(std::size_t offset) const;

private:
    template <class T>
    T get(std::string_view field, std::size_t element) const;
    const orfkv3::records::FieldSpec& spec(std::string_view field) const;

    const std::vector<unsigned char>* bytes_;
    std::string_view record_;
    std::size_t base_;
};

// Argument numbers (0-based) of the records in the engine call.
enum Argument : std::size_t {
    ArgEA = 0,
    ArgLT = 1,
    ArgGeneral = 2,
    ArgHorizontal = 3,
    ArgGeolayer = 4,
    ArgSupport = 5,
    ArgMatGeneral = 6,
    ArgEnvironment = 7,
    ArgMonthly = 8,
    ArgBond = 9,
    ArgConstruction = 10,
    ArgTrafficParameters = 11,
    ArgEsal = 14,
    ArgTraffic = 15,
    ArgMaster = 16,
    ArgLayers = 17,
    ArgAggregate = 18,
    ArgCement = 19,
    ArgPCC = 20,
    ArgSBSG = 21,
    ArgHourly = 22,
    ArgHourlyUnits = 23,
    ArgThresholds = 24,
};

class StrategyFixture : public ::testing::Test {
protected:
    StrategyFixture();
    ~StrategyFixture() override;

    // Fills a strategy with every input the fill steps read.
    static void populate(const FakePtr& strategy);
    FakePtr earlyAge(const std::string& key, int32_t type);
    // A long-term strategy with its base case and comparison.
    FakePtr longTerm();

    // Runs the strategy on a fresh marshaller; the status.
    int32_t run(const FakePtr& strategy, bool releaseBuild = false);
    // A record of the last engine run (run n when given).
    RecordView record(Argument argument, std::string_view name, std::size_t run = 0) const;
    std::vector<std::pair<std::string, std::string>> events() const { return bridge::testing::eventsOf(*log); }
    bool hasEvent(const std::string& source) const;

    CallLog calls = std::make_shared<std::vector<Call>>();
    FakePtr project = bridge::testing::makeProject(calls);
    std::shared_ptr<ovevent::clsEventLog> log = std::make_shared<ovevent::clsEventLog>();
    std::shared_ptr<Wrapper> wrapper;
    std::shared_ptr<bridge::testing::FakeWSCache> weatherCache;
};

}  // namespace KV3WrapperZEHA::testing
