// The engine's hand-over of a run's event to the host.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/frame/entry/KV3EventLog.h"
#include "numeric/errhandler/FixedText.h"

namespace orfkv3 {
namespace {

TEST(Kv3HandOver, ChecksReferencesAndCallsTheHostForErrorsAndWarnings) {
    general gen{};
    std::vector<int32_t> calls;
    // Records just the handles, so the vector shows how often and for which host the event was
    // handed over.
    const AddEventTechFn host = [&](int32_t h, event_log_record*) { calls.push_back(h); };
    event_log_record ev{};
    set_fixed(ev.message, "m");
    set_fixed(ev.source, "orf_kv3");
    ev.number = 3;

    EXPECT_EQ(set_kv3_event_log(ev, &gen, host), 3);  // host handle 0
    EXPECT_EQ(trimmed(ev.message), "possible invalid pointer: t_gen.iptr_hostwrapper");
    // The failed check overwrites the event's number, 3 becoming 103, while the return value is
    // still 3.
    EXPECT_EQ(ev.number, 103);
    EXPECT_EQ(set_kv3_event_log(ev, nullptr, host), 3);
    EXPECT_EQ(ev.number, 102);
    EXPECT_TRUE(calls.empty());

    gen.iptr_hostwrapper = 1000;
    // Source and number are set again because the event is changed in place by the calls above.
    set_fixed(ev.source, "orf_kv3");
    ev.number = 3;
    EXPECT_EQ(set_kv3_event_log(ev, &gen, host), 3);
    EXPECT_EQ(trimmed(ev.source), "orf_kv3in orfkv3.dll");
    set_fixed(ev.source, "warn");
    ev.number = 5;
    EXPECT_EQ(set_kv3_event_log(ev, &gen, host), 5);
    // Number 5 reaches the host too, but its source gets no suffix.
    EXPECT_EQ(trimmed(ev.source), "warn");
    ev.number = 1;
    EXPECT_EQ(set_kv3_event_log(ev, &gen, host), 1);
    ev.number = 2;
    EXPECT_EQ(set_kv3_event_log(ev, &gen, host), 2);
    // Of the four calls with a valid handle, numbers 3 and 5 reach the host; 1 and 2 are just
    // returned.
    EXPECT_EQ(calls, (std::vector<int32_t>{1000, 1000}));
}

}  // namespace
}  // namespace orfkv3
