/*
 * Checks Event, a typed list of callbacks, through its public calls. Sinks go in with advise,
 * which gives back a cookie, or with connect, which gives back a connection object. raise then
 * calls them with its arguments, and unadvise or the end of the connection takes them out again.
 * The sinks leave their traces in local variables, so the calls made and their order can be
 * compared afterwards.
 */
#include <gtest/gtest.h>

#include "platform/automation/Events.h"
#include "platform/automation/Variant.h"

namespace platform::automation {
namespace {

using DataChange = Event<int32_t, const Variant&, const Variant&>;

TEST(Events, SinksAreCalledInOrderUntilUnadvised) {
    DataChange event;
    std::vector<std::string> calls;
    Cookie first = event.advise([&](int32_t id, const Variant& v, const Variant&) {
        calls.push_back("first " + std::to_string(id) + " " + v.toString());
    });
    Cookie second = event.advise(
        [&](int32_t id, const Variant&, const Variant&) { calls.push_back("second " + std::to_string(id)); });
    EXPECT_NE(first, second);
    event.raise(12, Variant(2.5), Variant());
    EXPECT_EQ(calls, (std::vector<std::string>{"first 12 2.5", "second 12"}));

    calls.clear();
    EXPECT_TRUE(event.unadvise(first));
    // A cookie works once: the second unadvise finds nothing to remove and answers false.
    EXPECT_FALSE(event.unadvise(first));
    event.raise(13, Variant("x"), Variant());
    EXPECT_EQ(calls, (std::vector<std::string>{"second 13"}));

    calls.clear();
    event.unadvise(second);
    event.raise(14, Variant(), Variant());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(event.sinkCount(), 0u);
}

TEST(Events, ChangesDuringARaiseTakeEffectAsTheyShould) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared before the first sink because that sink captures it by reference. It gets its real
    // cookie after that sink is added but before the raise reads it.
    Cookie victim = 0;
    event.advise([&] {
        calls.push_back("a");
        // Added during the raise: first called by the next raise.
        event.advise([&] { calls.push_back("late"); });
        // Removed during the raise: not called any more, even by this one.
        event.unadvise(victim);
    });
    victim = event.advise([&] { calls.push_back("victim"); });
    event.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    calls.clear();
    // The first sink runs again here. It adds a second "late", which has to wait for a further
    // raise, and unadvises a victim that is already gone. So one "late" is expected, not two.
    event.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "late"}));
}

TEST(Events, ConnectionsEndWithTheirOwnerAndArgumentsMayBeChanged) {
    Event<bool&> beforeClose;
    bool cancel = false;
    {
        auto connection = beforeClose.connect([](bool& c) { c = true; });
        beforeClose.raise(cancel);
        EXPECT_TRUE(cancel);
        EXPECT_TRUE(connection.connected());
    }
    // Cleared so that a sink still attached after the block would show itself by setting it again.
    cancel = false;
    beforeClose.raise(cancel);
    EXPECT_FALSE(cancel);

    // A connection that outlives its source ends harmlessly.
    DataChange::Connection survivor;
    {
        DataChange source;
        survivor = source.connect([](int32_t, const Variant&, const Variant&) {});
    }
    EXPECT_FALSE(survivor.connected());
    survivor.disconnect();
}

}  // namespace
}  // namespace platform::automation
