/*
 * Pins down when an input object raises DataChange, what the event carries and where it falls
 * among the other steps of a change. watch collects the events of one or more objects into one
 * list, and the tests compare that list with the stored values and with the counters of the fakes.
 * Objects are loaded before they are watched. The order that emerges is to store the value, raise
 * the event and then run follow-up steps such as the traffic estimate, with no rollback if a later
 * step fails.
 */
#include <gtest/gtest.h>

#include "InputsTestSupport.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsSlabSupport.h"
#include "model/inputs/clsSteel.h"
#include "model/inputs/clsStrategyInfo.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::child;
using testing::InputsTest;
using testing::longProp;
using testing::prop;
using testing::Raised;
using testing::textProp;
using SC = StrategyChild;

class InputObjects : public InputsTest {
protected:
    // Several objects can be watched at once. Their events land in the same list in the order
    // raised, without the sender, so a test tells them apart by property id.
    void watch(PropertyTableObject& object) {
        connections.push_back(object.DataChange.connect([this](int32_t id, const Variant& d, const Variant& i) {
            raised.push_back({id, d, i});
        }));
    }
    std::vector<Raised> raised;
    // Declared after raised and so destroyed before it: the handlers write into that list.
    std::vector<PropertyTableObject::DataChangeEvent::Connection> connections;
};

TEST_F(InputObjects, AChangeRaisesWithTheIndexAnEqualValueNothing) {
    auto s = addStrategy(EA_JPCP);
    auto& geometry = *s->geometry();
    load(geometry, textProp(1, "12", 2) + longProp(10, "5"));
    watch(geometry);
    geometry.SetPropValue(10, Variant(5.0f));  // Long 5 against Single 5
    geometry.SetPropValue(1, Variant("12"));
    EXPECT_TRUE(raised.empty());
    // Texts are compared as texts: "12.0" is a change from "12" although the number is the same,
    // while the Long and the Single 5 above count as equal.
    geometry.SetPropValue(1, Variant("12.0"));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].indexes.type(), VarType::Long);
    // Without an index the event carries -1; with one, as in the next change, it carries the index
    // given.
    EXPECT_EQ(raised[0].indexes.toLong(), -1);
    geometry.SetPropValue(10, Variant(int32_t{6}), 3);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[1].indexes.toLong(), 3);
    EXPECT_EQ(geometry.GetPropValue(10, 3).toLong(), 6);  // no arrays: the index is ignored
}

TEST_F(InputObjects, TheSteelsEventsCarryNothing) {
    auto s = addStrategy(EA_CRCP);
    load(*s->steel(), textProp(4, "24", 1));
    watch(*s->steel());
    s->steel()->SetPropValue(4, Variant("36"));
    ASSERT_EQ(raised.size(), 1u);
    // The steel sends an object Variant with a null pointer where the geometry sends a Long, so a
    // handler has to check the type before it reads an index.
    EXPECT_TRUE(raised[0].indexes.isObject());
    EXPECT_FALSE(raised[0].indexes.toObject());
}

TEST_F(InputObjects, SetUnitWithoutConversionRaisesOnlyForTheStrategyInformation) {
    auto s = addStrategy(EA_JPCP);
    load(*s->strategyInfo(), textProp(11, "0.12", 1));
    load(*s->geometry(), textProp(1, "12", 2));
    watch(*s->strategyInfo());
    watch(*s->geometry());
    s->strategyInfo()->SetUnit(11, 5, false);
    s->geometry()->SetUnit(1, 7, false);
    // Both objects changed their unit but one event arrived, and id 11 shows that it came from the
    // strategy information.
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].id, 11);
    EXPECT_EQ(raised[0].data.toString(), "0.12");
    EXPECT_EQ(s->geometry()->GetPropUDT(1).iUnit, 7);
    EXPECT_EQ(s->geometry()->GetPropValue(1).toString(), "12");

    // Converting: the event carries the converted text, and the unit is recorded after it.
    int32_t unitSeen = 0;
    auto c = s->geometry()->DataChange.connect(
        [&](int32_t, const Variant&, const Variant&) { unitSeen = s->geometry()->GetPropUDT(1).iUnit; });
    s->geometry()->SetUnit(1, 2, true);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[1].data.toString(), "39.37008");
    // A handler that looks up iUnit during the event still finds 7, although the data is already
    // in the new unit: 12 m has become 39.37008 feet.
    EXPECT_EQ(unitSeen, 7);
    EXPECT_EQ(s->geometry()->GetPropUDT(1).iUnit, 2);
}

TEST_F(InputObjects, AMissingClassNodeLeavesAnEmptyTableThatFailsOnEveryId) {
    auto s = addStrategy(EA_JPCP);
    s->geometry()->LoadProperties(std::nullopt, true);
    EXPECT_EQ(s->geometry()->iNumProperties(), 0);
    EXPECT_THROW(s->geometry()->GetPropValue(1), ComError);
    EXPECT_THROW(s->geometry()->SetPropValue(1, Variant("1")), ComError);
    // Both accesses must throw before anything is reported to the project. The zero also shows
    // that making and loading a strategy does not count as a change.
    EXPECT_EQ(project->changes, 0);
}

TEST_F(InputObjects, AMinimumPSIChangeRaisesFirstThenEstimatesTheTraffic) {
    auto s = addStrategy(LT_JPCP);
    load(*s->strategyInfo(), textProp(3, "90") + textProp(9, "") + textProp(10, "") + textProp(17, "2.5"));
    // Starts at -1 so that a handler that never ran cannot be mistaken for one that saw 0
    // estimates.
    int estimatesAtEvent = -1;
    auto c = s->strategyInfo()->DataChange.connect([&](int32_t, const Variant&, const Variant&) {
        estimatesAtEvent = calls.at(SC::TrafficLoading)->estimateTraffic;
    });
    s->strategyInfo()->SetPropValue(sMinPSI, Variant("2.0"));
    EXPECT_EQ(estimatesAtEvent, 0);
    EXPECT_EQ(calls.at(SC::TrafficLoading)->estimateTraffic, 1);
    // Neither an equal minimum PSI nor a new reliability asks for an estimate, so the count stays
    // at 1. The key base below does and takes it to 2.
    s->strategyInfo()->SetPropValue(sMinPSI, Variant("2.0"));
    s->strategyInfo()->SetPropValue(sReliability, Variant("95"));
    EXPECT_EQ(calls.at(SC::TrafficLoading)->estimateTraffic, 1);
    s->strategyInfo()->SetPropValue(sEAStrategyKeyBase, Variant("KV3ST9"));
    EXPECT_EQ(calls.at(SC::TrafficLoading)->estimateTraffic, 2);
}

TEST_F(InputObjects, AValueStoredBeforeAFailingStepStays) {
    auto s = addStrategy(LT_JPCP);
    load(*s->strategyInfo(), textProp(17, "2.5"));
    // Without a parent the step after storing cannot reach the strategy and throws. The new value
    // is in the table by then and is not taken back.
    s->strategyInfo()->SetParent(nullptr);
    EXPECT_THROW(s->strategyInfo()->SetPropValue(sMinPSI, Variant("3")), ComError);
    EXPECT_EQ(s->strategyInfo()->GetPropValue(sMinPSI).toString(), "3");
}

}  // namespace
}  // namespace kv3dom
