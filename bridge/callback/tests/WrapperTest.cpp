// The callback object: its member table, plot arrays and the forwarding of rows, summaries,
// evaporation tables and events to the strategy's result objects and the event log.
#include <gtest/gtest.h>

#include <cstring>

#include "bridge/callback/Wrapper.h"
#include "bridge/testing/FakeObjects.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "platform/automation/ComponentRegistration.h"
#include "platform/automation/Handles.h"

namespace KV3CalcWrapper {
namespace {

using bridge::testing::Call;
using bridge::testing::CallLog;
using bridge::testing::FakeObject;
using platform::automation::Arg;
using platform::automation::CallKind;
using platform::automation::ComError;

// The first argument of each call, which is the property id in the calls compared here. A call
// without arguments makes at(0) throw, so filter by member before using it.
std::vector<int32_t> ids(const std::vector<Call>& calls) {
    std::vector<int32_t> out;
    for (const Call& c : calls) out.push_back(c.args.at(0).toLong());
    return out;
}

// Wires a wrapper to a fake project, a fake strategy and a real event log. The member initialisers
// run before the constructor body, in declaration order: calls must stay ahead of project, which
// is built from it, and strategy is filled in the body because it needs the finished project.
class CallbackTest : public ::testing::Test {
protected:
    CallbackTest() {
        strategy = bridge::testing::addStrategy(project, "S1", 3);
        wrapper->Project(project);
        wrapper->Strategy(strategy);
        wrapper->clsEventLog(log);
    }
    // The events of the log as (source, description) pairs.
    std::vector<std::pair<std::string, std::string>> events() const { return bridge::testing::eventsOf(*log); }

    // The fakes record into this one shared list, so clearing it in the middle of a test also
    // empties what callsOf returns for the result objects.
    CallLog calls = std::make_shared<std::vector<Call>>();
    std::shared_ptr<FakeObject> project = bridge::testing::makeProject(calls);
    std::shared_ptr<FakeObject> strategy;
    std::shared_ptr<ovevent::clsEventLog> log = std::make_shared<ovevent::clsEventLog>();
    std::shared_ptr<Wrapper> wrapper = std::make_shared<Wrapper>();
};

// The engine calls by id, so a changed id breaks it even when the name stays the same. The
// comparison is by position, so a reordered member table fails too.
TEST_F(CallbackTest, MembersKeepTheirDispatchIdsInSlotOrder) {
    struct Expected {
        const char* name;
        int32_t id;
        CallKind kind;
    };
    // The get and let forms of a property share one id, as bCanceled does with 0x68030000, and
    // only the call kind tells them apart.
    const Expected table[] = {
        {"Project", 0x68030003, CallKind::PropertySet},
        {"Strategy", 0x68030002, CallKind::PropertySet},
        {"AddEventTech", 0x60030005, CallKind::Method},
        {"clsEventLog", 0x68030001, CallKind::PropertySet},
        {"bCanceled", 0x68030000, CallKind::PropertyGet},
        {"bCanceled", 0x68030000, CallKind::PropertyLet},
        {"AddPointsEAJPCP", 0x60030006, CallKind::Method},
        {"AddPointsEABCOJPCP", 0x60030007, CallKind::Method},
        {"AddPointsEABCOCRCP", 0x60030008, CallKind::Method},
        {"AddPointsEAEvapor", 0x60030009, CallKind::Method},
        {"AddPointsLTJPCP", 0x6003000A, CallKind::Method},
        {"SetSummaryEACRCP", 0x6003000B, CallKind::Method},
        {"SetDataArrayEACRCP", 0x6003000C, CallKind::Method},
        {"UpdateProgress", 0x6003000D, CallKind::Method},
        {"LTJCPBaseCase", 0x6803000E, CallKind::PropertyLet},
        {"ArrayPointers", 0x60030010, CallKind::Method},
        {"AddPointCompressiveStrength", 0x60030012, CallKind::Method},
        {"Version", 0x68030013, CallKind::PropertyGet},
        {"Version", 0x68030013, CallKind::PropertyLet},
    };
    const auto members = wrapper->memberTable().members();
    // Stops the test on a different count, since the loop indexes the expected table by the
    // position in members.
    ASSERT_EQ(members.size(), std::size(table));
    for (std::size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(members[i].name, table[i].name);
        EXPECT_EQ(members[i].id, table[i].id);
        EXPECT_EQ(members[i].kind, table[i].kind);
    }
}

TEST(CallbackComponent, TheLibraryListsItsClassUnderItsProgID) {
    const auto classes = platform::automation::componentClasses(KV3CALCWRAPPER_LIBRARY);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].progId, "projKV3CalcWrapper.Wrapper");
    // The cast gives null if the registered factory creates another type.
    EXPECT_NE(std::dynamic_pointer_cast<Wrapper>(classes[0].create()), nullptr);
}

TEST_F(CallbackTest, ArrayPointersAreTypedHandlesThatLiveWithTheObject) {
    using platform::automation::resolveHandle;
    const SafeArray first = wrapper->ArrayPointers();
    const SafeArray second = wrapper->ArrayPointers();
    ASSERT_EQ(first.lowerBound(), 0);
    ASSERT_EQ(first.upperBound(), 3);
    // The handles are compared, not only the bounds: a second call must return the same four
    // values and not register the arrays again.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(first.get({i}).toLong(), second.get({i}).toLong());
    const int32_t ea = first.get({0}).toLong();
    const int32_t lt = first.get({3}).toLong();
    EXPECT_EQ(resolveHandle<orfkv3::eajpcp_plot_array>(ea).get(), &wrapper->EAJPCPPlotArray());
    EXPECT_EQ(resolveHandle<orfkv3::eabco_plot_array>(first.get({1}).toLong()).get(), &wrapper->EABCOPlotArray());
    EXPECT_EQ(resolveHandle<orfkv3::eacrcp_plot_array>(first.get({2}).toLong()).get(), &wrapper->EACRCPPlotArray());
    EXPECT_EQ(resolveHandle<orfkv3::ltjpcp_plot_array>(lt).get(), &wrapper->LTJPCPPlotArray());
    // A handle gives only the array of its own type.
    EXPECT_EQ(resolveHandle<orfkv3::ltjpcp_plot_array>(ea), nullptr);
    EXPECT_EQ(resolveHandle<orfkv3::eabco_plot_array>(ea), nullptr);
    // The fixture holds the last reference, so this destroys the wrapper. Its handles must then
    // resolve to null and not to freed arrays.
    wrapper.reset();
    EXPECT_EQ(resolveHandle<orfkv3::eajpcp_plot_array>(ea), nullptr);
    EXPECT_EQ(resolveHandle<orfkv3::ltjpcp_plot_array>(lt), nullptr);
}

TEST_F(CallbackTest, LongTermRowsGoToTheBaseCaseOrTheComparisonSeries) {
    auto& lt = wrapper->LTJPCPPlotArray();
    // Column c holds 10 * c, so a forwarded value tells which column it came from.
    for (std::size_t c = 1; c <= 9; ++c) lt.at(c, 1) = {0, 0.0f, 10.0f * static_cast<float>(c), 0};
    const auto results = strategy->child("clsAnalysisLTJPCP");

    // Called by dispatch id through the object's handle, as the engine calls it.
    platform::automation::ScopedHandle handle(std::static_pointer_cast<platform::automation::Dispatch>(wrapper));
    wrapper->LTJCPBaseCase(true);
    Arg args[] = {Arg(int32_t{1})};
    // Zero is the success code. The remaining calls of this test go to the member directly and
    // must act the same way.
    ASSERT_EQ(platform::automation::invokeByHandle(handle.get(), 0x6003000A, CallKind::Method, args, nullptr), 0);
    wrapper->LTJCPBaseCase(false);
    wrapper->AddPointsLTJPCP(1);

    const auto points = results->callsOf("AddPoint");
    // The first six ids are the base case, sent while the flag was true, and the last six the
    // comparison.
    EXPECT_EQ(ids(points), (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21}));
    // Columns 2, 8 and 9 are filled above but not forwarded. Both runs read the same columns,
    // hence i % 6: point 7 (id 17) is checked against columns[1], column 3, which is 30.
    const float columns[] = {1, 3, 4, 5, 6, 7};
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].args[1].toLong(), 0);
        EXPECT_FLOAT_EQ(points[i].args[2].toSingle(), 10.0f * columns[i % 6]);
    }
    EXPECT_TRUE(events().empty());

    // Row 202 lies outside the array. The failure comes before the first AddPoint, so the count
    // stays at 12, and the caller sees a normal return with one event.
    wrapper->AddPointsLTJPCP(202);
    EXPECT_EQ(results->callsOf("AddPoint").size(), 12u);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].first, "AddPointsLTJPCP");
    EXPECT_NE(events()[0].second.find("Subscript out of range"), std::string::npos);
}

TEST_F(CallbackTest, EarlyAgeRowsSendTheDowelSeriesOnlyWithDowels) {
    auto& ea = wrapper->EAJPCPPlotArray();
    // Row 5 carries index 4, which is what AddPoint must receive, and column c holds the value c.
    for (std::size_t c = 1; c <= 7; ++c) ea.at(c, 5) = {4, 4.0f, static_cast<float>(c), 0};
    const auto results = strategy->child("clsAnalysisEAJPCP");
    wrapper->AddPointsEAJPCP(5, 0);
    EXPECT_EQ(ids(results->callsOf("AddPoint")), (std::vector<int32_t>{2, 3, 4, 5}));
    calls->clear();
    wrapper->AddPointsEAJPCP(5, 1);
    const auto points = results->callsOf("AddPoint");
    // Columns 5, 6 and 7 go to ids 12, 8 and 14. The order is not ascending, and the loop below
    // relies on it: the call at position i must carry the value i + 1.
    EXPECT_EQ(ids(points), (std::vector<int32_t>{2, 3, 4, 5, 12, 8, 14}));
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].args[1].toLong(), 4);
        EXPECT_FLOAT_EQ(points[i].args[2].toSingle(), static_cast<float>(i + 1));
    }
}

TEST_F(CallbackTest, BondedOverlayRowsEndInTheTrapBecauseTheStrategyHasNoSuchResults) {
    // Both calls return normally; each failure becomes one event whose source is the member that
    // was called.
    wrapper->AddPointsEABCOJPCP(1);
    wrapper->AddPointsEABCOCRCP(1);
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[0].first, "AddPointsEABCOJPCP");
    EXPECT_EQ(events()[1].first, "AddPointsEABCOCRCP");
}

// Adds the fake evaporation object, reached through the early-age results. Its property 4 answers
// with the ids 101 to 107, so the tests can see that the wrapper reads the component ids from the
// object and does not assume them.
class EvaporationTest : public CallbackTest {
protected:
    EvaporationTest() { evap->setIntegers(4, {101, 102, 103, 104, 105, 106, 107}); }
    // Sends points 1 to `points`. At point p the hour is p, component j is p + 0.1 * j and the
    // actual rate is 100 + p, so a value shows both its point and its series. With more than one
    // point the call list must hold no earlier table, or the check inside the loop fails.
    void sendTable(int32_t winds, int32_t points) {
        for (int32_t p = 1; p <= points; ++p) {
            const float f = static_cast<float>(p);
            wrapper->AddPointsEAEvapor(winds, points, p, f, f + 0.1f, f + 0.2f, f + 0.3f, f + 0.4f, f + 0.5f, f + 0.6f,
                                       f + 0.7f, 100.0f + f);
            // Nothing may reach the evaporation object before the last point.
            if (p < points) {
                EXPECT_TRUE(evapCalls().empty()) << "point " << p;
            }
        }
    }
    std::vector<Call> evapCalls() const {
        std::vector<Call> out;
        // The list is shared by the fakes, so it is filtered by object name. GetPropValue is left
        // out because it only reads, which keeps the positions used in the tests to the calls that
        // write.
        for (const Call& c : *calls)
            if (c.object == evap->name() && c.member != "GetPropValue") out.push_back(c);
        return out;
    }
    std::shared_ptr<FakeObject> evap = strategy->child("clsAnalysisEAJPCP")->child("clsAnalysisEvap");
};

TEST_F(EvaporationTest, TheTableGoesOverAtItsLastPoint) {
    sendTable(7, 10);
    const auto sent = evapCalls();
    // One InitializeProperties and ten arrays: wind speeds, hours, seven components and the actual
    // rate, in this order.
    ASSERT_EQ(sent.size(), 11u);
    EXPECT_EQ(sent[0].member, "InitializeProperties");
    EXPECT_EQ(sent[0].args[0].toLong(), 7);
    EXPECT_EQ(sent[0].args[1].toLong(), 10);
    const SafeArray& winds = sent[1].args[1].array();
    EXPECT_EQ(sent[1].args[0].toLong(), 2);
    ASSERT_EQ(winds.upperBound(), 6);
    // The wind speeds come from the wrapper, since the engine passes none; the seventh is 30.
    EXPECT_FLOAT_EQ(winds.data<float>()[6], 30.0f);
    EXPECT_EQ(sent[2].args[0].toLong(), 1);
    EXPECT_FLOAT_EQ(sent[2].args[1].array().data<float>()[9], 10.0f);
    for (int32_t j = 0; j < 7; ++j) {
        const Call& c = sent[3 + static_cast<std::size_t>(j)];
        EXPECT_EQ(c.args[0].toLong(), 101 + j);
        ASSERT_EQ(c.args[1].array().upperBound(), 9);
        // Index 2 is point 3, so component j + 1 holds 3 + 0.1 * (j + 1); for j = 6 that is 3.7.
        EXPECT_FLOAT_EQ(c.args[1].array().data<float>()[2], 3.0f + 0.1f * static_cast<float>(j + 1));
    }
    EXPECT_EQ(sent[10].args[0].toLong(), 3);
    EXPECT_FLOAT_EQ(sent[10].args[1].array().data<float>()[0], 101.0f);
    EXPECT_TRUE(events().empty());
}

TEST_F(EvaporationTest, FewerWindComponentsSendAsManySpeedsAndSeriesMoreAreRefused) {
    sendTable(3, 4);
    auto sent = evapCalls();
    // With three winds: one initialisation, the speeds, the hours, three components and the actual
    // rate make 7.
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[1].args[1].array().upperBound(), 2);
    EXPECT_FLOAT_EQ(sent[1].args[1].array().data<float>()[2], 10.0f);
    // Positions 3 to 5 are the components, so the last of them uses the third id, 103.
    EXPECT_EQ(sent[5].args[0].toLong(), 103);
    EXPECT_TRUE(events().empty());

    calls->clear();
    // Eight winds exceed the seven component columns. Point 1 of 1 would complete a table, so the
    // empty call list shows that the refusal comes before any transfer.
    wrapper->AddPointsEAEvapor(8, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(evapCalls().empty());
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].first, "Wrapper.AddPointsEAEvapor");
}

TEST_F(EvaporationTest, APointOutsideTheTableIsLoggedAndNotBuffered) {
    sendTable(7, 2);
    calls->clear();
    // 723 is one past the 722 points the buffers hold. It is also the last point of its table, so
    // it must neither be stored nor start a transfer.
    wrapper->AddPointsEAEvapor(7, 723, 723, 99, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(events().size(), 1u);
    // The buffers keep their content after a transfer, so this single call for point 2 of 2
    // completes a table whose first point is left from sendTable.
    wrapper->AddPointsEAEvapor(7, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 5);
    // The second point of the table is the new one; the first is still the buffered one.
    const auto sent = evapCalls();
    ASSERT_FALSE(sent.empty());
    EXPECT_FLOAT_EQ(sent[2].args[1].array().data<float>()[0], 1.0f);
    // The last array sent is the actual rate; its second entry is the 5 passed just above, not the
    // 102 sent earlier.
    EXPECT_FLOAT_EQ(sent.back().args[1].array().data<float>()[1], 5.0f);
}

TEST_F(EvaporationTest, ALongTermStrategyHasNoEvaporationResults) {
    // Property 3 of the strategy selects the result object: 5 is reported as LT_JPCP, which has no
    // evaporation results, and 9 as an undefined type. In both cases the message is the event's
    // source, the first of the pair.
    strategy->set(3, Variant(int16_t{5}));
    sendTable(7, 1);
    EXPECT_TRUE(evapCalls().empty());
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].first, "evaporation analysis is not available in LT_JPCP");
    strategy->set(3, Variant(int16_t{9}));
    sendTable(7, 1);
    EXPECT_EQ(events().back().first, "CalcWrapper.AddPointsEAEvapor: un-defined strategy type");
}

TEST_F(CallbackTest, CrcpSeriesGoOverWholeOrNotAtAll) {
    auto& crcp = wrapper->EACRCPPlotArray();
    for (std::size_t p = 1; p <= 600; ++p) {
        crcp.at(1, p) = {static_cast<int32_t>(p), static_cast<float>(p), 2.0f * static_cast<float>(p), 0};
        // The second field of row 2 stays 0, so a series wrongly taken from it would show.
        crcp.at(2, p) = {static_cast<int32_t>(p), 0.0f, 3.0f * static_cast<float>(p), 0};
    }
    const auto day = strategy->child("clsAnalysisEACRCP")->child("clsAnalysisEACRCPData3");
    wrapper->SetDataArrayEACRCP(3, 600);
    const auto sent = day->callsOf("SetDataArray");
    ASSERT_EQ(ids(sent), (std::vector<int32_t>{1, 2, 3}));
    for (const Call& c : sent) EXPECT_EQ(c.args[1].array().upperBound(), 599);
    // Series 1 and 2 are the two float fields of row 1, and series 3 is the last float field of
    // row 2: at point 600 they hold 600, 2 * 600 = 1200 and 3 * 600 = 1800.
    EXPECT_FLOAT_EQ(sent[0].args[1].array().data<float>()[599], 600.0f);
    EXPECT_FLOAT_EQ(sent[1].args[1].array().data<float>()[599], 1200.0f);
    EXPECT_FLOAT_EQ(sent[2].args[1].array().data<float>()[599], 1800.0f);

    calls->clear();
    // One point too many is refused before any call is recorded, so no shortened or partial series
    // goes over.
    wrapper->SetDataArrayEACRCP(3, 601);
    EXPECT_TRUE(calls->empty());
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].first, "SetDataArrayEACRCP");
}

TEST_F(CallbackTest, CrcpSummaryAndProgressReachTheirObjects) {
    wrapper->SetSummaryEACRCP(4, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f);
    const auto set = strategy->child("clsAnalysisEACRCP")->child("clsAnalysisEACRCPData4")->callsOf("SetPropValue");
    // The last argument is sent first, to id 8; the other four follow to ids 4 to 7 in argument
    // order.
    EXPECT_EQ(ids(set), (std::vector<int32_t>{8, 4, 5, 6, 7}));
    EXPECT_FLOAT_EQ(set[0].args[1].toSingle(), 5.0f);
    EXPECT_FLOAT_EQ(set[1].args[1].toSingle(), 1.0f);
    wrapper->UpdateProgress(42);
    const auto progress = strategy->child("clsAnalysisEACRCP")->callsOf("UpdateProgress");
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].args[0].toLong(), 42);
}

TEST_F(CallbackTest, EngineEventsArriveTrimmedWithTheirNumber) {
    auto record = std::make_shared<orfkv3::event_log_record>();
    // The text fields are blank-padded and have no terminator. The fill also overwrites the
    // numeric fields with blanks, so number and type must be set after it.
    std::memset(record.get(), ' ', sizeof *record);
    std::memcpy(record->message, "  the slab is too thin", 22);
    std::memcpy(record->source, "check_inputs/orf_kv3", 20);
    record->number = 3;
    record->type = 16;
    platform::automation::ScopedHandle handle(record);
    EXPECT_TRUE(wrapper->AddEventTech(handle.get()));
    ASSERT_EQ(log->colEvents()->Count(), 1);
    const auto e = log->colEvents()->Item(1);
    EXPECT_EQ(e->sSource(), "check_inputs/orf_kv3");
    EXPECT_EQ(e->sDescription(), "the slab is too thin");
    EXPECT_EQ(e->iNumber(), 3);
    EXPECT_EQ(e->iType(), 16);

    // An address that is no event record: false and the member's own event.
    EXPECT_FALSE(wrapper->AddEventTech(999));
    EXPECT_EQ(events().back().first, "AddEventTech");

    wrapper->clsEventLog(nullptr);
    // Without a log the result is false and nothing is recorded: the count stays at 2, the
    // engine's event and the trapped one.
    EXPECT_FALSE(wrapper->AddEventTech(handle.get()));
    EXPECT_EQ(log->colEvents()->Count(), 2);
}

TEST_F(CallbackTest, CompressiveStrengthPointsAreDroppedSilently) {
    wrapper->AddPointCompressiveStrength(3, 1500.0f);
    EXPECT_TRUE(calls->empty());
    EXPECT_TRUE(events().empty());
}

TEST_F(CallbackTest, CancelQueryReadsTheProjectAndRaisesWithoutOne) {
    project->canceled = true;
    EXPECT_TRUE(wrapper->bCanceled());
    wrapper->bCanceled(false);
    EXPECT_FALSE(project->canceled);
    wrapper->Project(nullptr);
    // This property is not trapped: the error reaches a direct caller, tryInvoke turns it into a
    // negative code, and no event is logged although a log is set.
    EXPECT_THROW(wrapper->bCanceled(), ComError);
    Variant result;
    EXPECT_LT(wrapper->tryInvoke(0x68030000, CallKind::PropertyGet, {}, &result), 0);
    EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace KV3CalcWrapper
