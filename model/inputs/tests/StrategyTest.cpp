/*
 * Checks the strategy collection and single strategies: keys, events, removal, validation, unit
 * switching and access by name. A change to a child input travels from the child to its strategy,
 * where a relay table decides whether it marks the strategy modified, marks the project changed,
 * invalidates dependent long-term strategies or re-estimates their traffic. The first fixture
 * records the collection's own events, and the second adds a long-term strategy that names an
 * early-age one by key. Project changes and calls on the fake children are running counts, so a
 * test compares them with what came before or sets them back first.
 */
#include <gtest/gtest.h>

#include "InputsTestSupport.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsSlabSupport.h"
#include "model/inputs/clsSteel.h"
#include "model/inputs/clsStrategyInfo.h"
#include "platform/automation/OleDate.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::boolProp;
using testing::child;
using testing::InputsTest;
using testing::longProp;
using testing::prop;
using testing::Raised;
using testing::textProp;
using SC = StrategyChild;

// Records what the collection raises, in order. This list is separate from the event log read
// through events(), and clearEvents does not empty it.
class Strategies : public InputsTest {
protected:
    void SetUp() override {
        InputsTest::SetUp();
        connection = strategies->DataChange.connect([this](int32_t id, const Variant& d, const Variant& i) {
            collectionEvents.push_back({id, d, i});
        });
    }
    std::vector<Raised> collectionEvents;
    // Kept as a member so that the subscription made in SetUp is still held while the test body
    // runs.
    PropertyTableObject::DataChangeEvent::Connection connection;
};

TEST_F(Strategies, AddTakesTheSmallestFreeKeyAndRefusesADuplicateSilently) {
    ASSERT_TRUE(strategies->Add(std::string("KV3ST1")));
    ASSERT_TRUE(strategies->Add(std::string("KV3ST3")));
    // Keys 1 and 3 are taken, so the gap at 2 is filled before the numbering goes on to 4.
    auto added = strategies->Add();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->sKey(), "KV3ST2");
    EXPECT_EQ(added->ParentCollection(), strategies);
    EXPECT_EQ(collectionEvents.size(), 3u);
    EXPECT_EQ(collectionEvents.back().id, EventColAdd);
    EXPECT_EQ(collectionEvents.back().data.toString(), "KV3ST2");

    clearEvents();
    // A duplicate key gives a null result. The collection's event count stays at the three
    // successful adds, and the log, emptied just before, stays empty too.
    EXPECT_FALSE(strategies->Add(std::string("KV3ST3")));
    EXPECT_EQ(strategies->Count(), 3);
    EXPECT_EQ(collectionEvents.size(), 3u);
    EXPECT_TRUE(events().empty());
}

TEST_F(Strategies, RemoveRaisesWhatTheCallerPassedAndUnlinksTheChildren) {
    auto first = strategies->Add();
    auto second = strategies->Add();
    // Positions count from 1. The event carries the Long that was passed, not the key of the
    // strategy it resolved to, so a listener cannot count on receiving a key.
    strategies->Remove(Variant(int32_t{1}));
    ASSERT_EQ(collectionEvents.back().id, EventColRemove);
    EXPECT_EQ(collectionEvents.back().data.type(), VarType::Long);
    EXPECT_EQ(collectionEvents.back().data.toLong(), 1);
    EXPECT_FALSE(first->ParentCollection());
    EXPECT_FALSE(first->geometry()->Parent());
    EXPECT_FALSE(first->strategyInfo()->Parent());
    EXPECT_FALSE(std::dynamic_pointer_cast<InputObject>(first->analysisEACRCP())->Parent());
    EXPECT_EQ(second->geometry()->Parent(), second);

    // Keys are matched without regard to case, and the event repeats the caller's spelling. After
    // this the collection is empty, so both the old key and position 1 raise an error.
    strategies->Remove(Variant("kv3st2"));
    EXPECT_EQ(collectionEvents.back().data.toString(), "kv3st2");
    EXPECT_EQ(strategies->Count(), 0);
    EXPECT_THROW(strategies->Remove(Variant("KV3ST2")), ComError);
    EXPECT_THROW(strategies->Item(Variant(int32_t{1})), ComError);
}

TEST_F(Strategies, EventsOffRaiseNothingAndClearRemovesEveryStrategy) {
    strategies->Add();
    strategies->setBAllowEvents(false);
    // With the collection's events off, this add and the removal below go unrecorded, so the count
    // stays at the one event of the first add.
    auto s = strategies->Add();
    EXPECT_TRUE(s->bAllowEvents());  // a new strategy's own flag
    strategies->Remove(Variant(int32_t{2}));
    EXPECT_EQ(collectionEvents.size(), 1u);
    strategies->setBAllowEvents(true);
    strategies->Add();
    strategies->Clear();
    EXPECT_EQ(strategies->Count(), 0);
    // One event from the first add, one from the add after events came back on, and two from
    // Clear, which removes position 2 and then position 1. Going from the end keeps the remaining
    // positions valid.
    ASSERT_EQ(collectionEvents.size(), 4u);
    EXPECT_EQ(collectionEvents[2].data.toLong(), 2);  // last first
    EXPECT_EQ(collectionEvents[3].data.toLong(), 1);
}

TEST_F(Strategies, OwnPropertiesRaiseOnlyOnAChange) {
    auto s = addStrategy(EA_JPCP);
    std::vector<Raised> raised;
    auto c = s->DataChange.connect([&](int32_t id, const Variant& d, const Variant& i) {
        raised.push_back({id, d, i});
    });
    s->SetPropValue(iStatus, Variant(int32_t{StatusModified}));
    EXPECT_EQ(project->changes, 1);
    // The same status in a narrower integer type is not a change: the comparison goes by value, so
    // neither an event nor a project change follows.
    s->SetPropValue(iStatus, Variant(int16_t{StatusModified}));
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(project->changes, 1);
    s->SetPropValue(sTitle, Variant("new strategy"));
    ASSERT_EQ(raised.size(), 2u);
    // For a property that is not an array the index argument arrives as an object Variant, not as
    // a number.
    EXPECT_TRUE(raised[1].indexes.isObject());
    EXPECT_EQ(project->changes, 2);
    // Switching events off silences the event and the project mark, but the new value is still
    // stored.
    s->setBAllowEvents(false);
    s->SetPropValue(sTitle, Variant("Other"));
    EXPECT_EQ(raised.size(), 2u);
    EXPECT_EQ(project->changes, 2);
    EXPECT_EQ(s->GetPropValue(sTitle).toString(), "Other");
    EXPECT_THROW(s->SetPropValue(9, Variant(1)), ComError);
}

TEST_F(Strategies, TheRelayTable) {
    struct Row {
        SC child;
        int32_t id;
        StrategyRelay relay;
    };
    // The flags stand in the order status, project, invalidate, estimateTraffic. Geometry property
    // 2, the slab thickness, is the one row that sets the fourth.
    const StrategyRelay all{true, true, true, false};
    const StrategyRelay noInvalidate{true, true, false, false};
    const StrategyRelay none{};
    const Row rows[] = {
        {SC::Cement, 1, all},
        {SC::DevInputs, 1, all},
        {SC::PCC, 1, all},
        {SC::SlabSupport, 1, all},
        {SC::Geometry, 1, all},
        {SC::Geometry, 2, {true, true, true, true}},
        {SC::EAConstruction, 19, all},
        {SC::EAConstruction, 20, {false, true, true, false}},
        {SC::EAEnvironment, 4, all},
        {SC::EAEnvironment, 5, {false, false, true, false}},
        {SC::StrategyInfo, 1, all},
        {SC::StrategyInfo, 2, {false, false, true, false}},
        {SC::LTDesign, 1, noInvalidate},
        {SC::Steel, 1, noInvalidate},
        {SC::TrafficLoading, 1, noInvalidate},
        {SC::AnalysisEAJPCP, 1, none},
        {SC::AnalysisLTJPCP, 1, none},
        {SC::AnalysisEACRCP, 1, none},
    };
    for (const Row& r : rows) {
        const StrategyRelay got = strategyRelay(r.child, r.id);
        SCOPED_TRACE(std::string(strategyChildName(r.child)) + " id " + std::to_string(r.id));
        EXPECT_EQ(got.status, r.relay.status);
        EXPECT_EQ(got.project, r.relay.project);
        EXPECT_EQ(got.invalidate, r.relay.invalidate);
        EXPECT_EQ(got.estimateTraffic, r.relay.estimateTraffic);
    }
}

// The long-term strategy names KV3ST1 in its strategy information, so "early" can reach it and
// "other" cannot. The keys depend on the order of the three adds below; reordering them would
// break the link.
class LongTerm : public Strategies {
protected:
    void SetUp() override {
        Strategies::SetUp();
        early = addStrategy(EA_JPCP);     // KV3ST1
        other = addStrategy(EA_JPCP);     // KV3ST2
        longTerm = addStrategy(LT_JPCP);  // KV3ST3
        load(*early->strategyInfo(), textProp(1, "A") + prop(2, child("iDataType", "7")));
        load(*early->geometry(), textProp(1, "12", 2) + textProp(2, "10", 1));
        load(*longTerm->strategyInfo(), textProp(9, "KV3ST1") + textProp(10, ""));
        // Starts as analyzed so that a later fall to modified can be seen. Setting it counts as a
        // project change, which is why the counter is zeroed afterwards.
        longTerm->SetPropValue(iStatus, Variant(int32_t{StatusAnalyzed}));
        project->changes = 0;
    }
    // The fakes' call counts are kept by kind of child, not by strategy, and they add up over a
    // test.
    int initData() const { return calls.at(SC::AnalysisLTJPCP)->initData; }
    int estimates() const { return calls.at(SC::TrafficLoading)->estimateTraffic; }
    std::shared_ptr<clsStrategy> early, other, longTerm;
};

TEST_F(LongTerm, ANewSlabThicknessAlsoEstimatesTheTrafficAnyOtherInputOnlyInvalidates) {
    early->geometry()->SetPropValue(sLaneWidth, Variant("13"));
    EXPECT_EQ(early->GetPropValue(iStatus).toLong(), StatusModified);
    EXPECT_EQ(longTerm->GetPropValue(iStatus).toLong(), StatusModified);
    EXPECT_EQ(initData(), 1);
    EXPECT_EQ(estimates(), 0);

    // Set back to analyzed, since otherwise the status left by the first change would satisfy the
    // next check.
    longTerm->SetPropValue(iStatus, Variant(int32_t{StatusAnalyzed}));
    early->geometry()->SetPropValue(sSlabThicknessNew, Variant("11"));
    EXPECT_EQ(longTerm->GetPropValue(iStatus).toLong(), StatusModified);
    EXPECT_EQ(initData(), 2);
    EXPECT_EQ(estimates(), 1);

    // A strategy no long-term strategy names reaches none.
    load(*other->geometry(), textProp(1, "12", 2));
    other->geometry()->SetPropValue(sLaneWidth, Variant("14"));
    EXPECT_EQ(initData(), 2);
}

TEST_F(LongTerm, AnAnalysisDateInvalidatesButChangesNeitherStatusNorProject) {
    early->SetPropValue(iStatus, Variant(int32_t{StatusAnalyzed}));
    project->changes = 0;
    // The relay for this property invalidates and does nothing else. The long-term strategy then
    // goes from analyzed to modified, and that change of its own gives the single project mark.
    early->strategyInfo()->SetPropValue(dAnalysisDate, Variant::fromDate(46000));
    EXPECT_EQ(early->GetPropValue(iStatus).toLong(), StatusAnalyzed);
    EXPECT_EQ(initData(), 1);
    // The long-term strategy's own status change marks the project; the early one's does not.
    EXPECT_EQ(longTerm->GetPropValue(iStatus).toLong(), StatusModified);
    EXPECT_EQ(project->changes, 1);
}

TEST_F(LongTerm, WithEventsOffStatusAndProjectStay) {
    // Switching off the strategy's events also silences its children, so the geometry keeps the
    // new value but nothing is relayed upward.
    early->setBAllowEvents(false);
    early->geometry()->SetPropValue(sLaneWidth, Variant("13"));
    EXPECT_EQ(early->geometry()->GetPropValue(sLaneWidth).toString(), "13");
    EXPECT_EQ(early->GetPropValue(iStatus).toLong(), StatusNew);
    EXPECT_EQ(project->changes, 0);
    EXPECT_EQ(initData(), 0);
}

TEST_F(Strategies, ValidateSetsValidatedOrInvalidAndReturnsTrue) {
    auto s = addStrategy(EA_JPCP);
    const std::string ranged = child("iDataType", "4") + child("bHasRange", "True") + child("vMin", "0") +
                               child("vMax", "10") + child("iStringID", "1");
    load(*s->geometry(), prop(1, ranged + child("vValue", "5")));
    // True means that the validation ran, not that the inputs passed. The outcome is in the status
    // and the list of findings.
    EXPECT_TRUE(s->Validate());
    EXPECT_EQ(s->GetPropValue(iStatus).toLong(), StatusValidated);
    // Stamped with the date and the time it ran.
    EXPECT_NEAR(s->validation()->dValidationDate().toDate(), Now(), 2.0 / 86400);
    EXPECT_TRUE(s->validation()->bValidated());

    // Setting a value does not enforce the range: 11 is stored although the maximum is 10, and it
    // is Validate that reports it.
    s->geometry()->SetPropValue(1, Variant(11.0f));
    EXPECT_TRUE(s->Validate());
    EXPECT_EQ(s->GetPropValue(iStatus).toLong(), StatusInvalid);
    EXPECT_EQ(s->validation()->iNumItems(), 1);
    EXPECT_EQ(s->validation()->Item(0).sSection, "Geometry");
}

TEST_F(Strategies, SetUnitSystemLeavesTheTenInputObjectsWithEventsOn) {
    auto s = addStrategy(EA_JPCP);
    // The text 12 in unit 2 becomes 3.6576 in unit 7, a factor of 0.3048, and the property's unit
    // changes along with its value.
    load(*s->geometry(), textProp(1, "12", 2, 7, 2));
    s->setBAllowEvents(false);
    EXPECT_TRUE(s->SetUnitSystem(true));
    EXPECT_EQ(s->geometry()->GetPropUDT(1).iUnit, 7);
    EXPECT_NEAR(Val(s->geometry()->GetPropValue(1).toString()), 3.6576, 1e-4);
    for (SC which : {SC::Cement, SC::EAConstruction, SC::EAEnvironment, SC::Geometry, SC::LTDesign, SC::PCC,
                     SC::SlabSupport, SC::Steel, SC::StrategyInfo, SC::TrafficLoading})
        EXPECT_TRUE(s->child(which)->invoke("bAllowEvents", CallKind::PropertyGet).toBoolean())
            << strategyChildName(which);
    // The switch turns events back on for the ten objects it converts, even though the strategy's
    // were off. DevInputs is not among them and keeps the flag it was given.
    EXPECT_FALSE(s->child(SC::DevInputs)->invoke("bAllowEvents", CallKind::PropertyGet).toBoolean());
    EXPECT_EQ(s->GetPropValue(iStatus).toLong(), StatusNew);  // the switched objects raised nothing
}

TEST_F(Strategies, MembersByName) {
    auto s = addStrategy(EA_CRCP);
    Variant geometry = s->invoke("clsGeometry", CallKind::PropertyGet);
    EXPECT_EQ(geometry.toObject(), s->geometry());
    EXPECT_EQ(s->invoke("GetPropValue", CallKind::Method, {Arg(int32_t{3})}).toLong(), EA_CRCP);
    EXPECT_THROW(s->invoke("clsAnalysisEABCOJPCP", CallKind::PropertyGet), ComError);
    EXPECT_EQ(strategies->invoke(dispids::Value, CallKind::PropertyGet, {Arg(int32_t{1})}).toObject(), s);
    // LoadProperties is a C++ method that is not offered by name, so a call through automation
    // raises an error. SetParent is refused in the same way.
    EXPECT_THROW(s->invoke("LoadProperties", CallKind::Method), ComError);
    EXPECT_THROW(s->strategyInfo()->invoke("SetParent", CallKind::Method, {Arg(Variant(std::shared_ptr<Dispatch>()))}),
                 ComError);
    const Variant all = strategies->invoke(dispids::NewEnum, CallKind::PropertyGet);
    EXPECT_EQ(all.array().count(), 1u);
}

}  // namespace
}  // namespace kv3dom
