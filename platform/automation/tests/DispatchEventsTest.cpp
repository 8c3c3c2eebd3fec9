// Events raised by dispatch id to late-bound sinks and C++ handlers, arguments by reference.
#include <gtest/gtest.h>

#include "platform/automation/DispatchEvents.h"

namespace automation = platform::automation;
using automation::Arg;
using automation::Variant;

namespace {

// The id 15 belongs to AfterEdit here, while HostSink gives its own BeforeEdit the same number, so
// matching by id instead of by name would call the wrong handler.
constexpr automation::EventInfo kEvents[] = {{"BeforeEdit", 14}, {"AfterEdit", 15}, {"Updated", 26}};

// A host's sink: handlers named after the events; its own ids play no part.
class HostSink : public automation::Dispatch {
public:
    void BeforeEdit(int32_t row, int32_t col, bool& cancel) {
        calls.push_back("BeforeEdit " + std::to_string(row) + "," + std::to_string(col));
        // This sets the bool the binding holds for the call; the thunk copies it into the argument
        // once the handler returns, if that was passed by reference.
        cancel = true;
    }
    void Updated() { calls.push_back("Updated"); }
    std::vector<std::string> calls;
    const automation::MemberTable& memberTable() const override {
        static const automation::MemberTable table("HostSink",
                                                   {
                                                       automation::method<&HostSink::BeforeEdit>("BeforeEdit", 15),
                                                       automation::method<&HostSink::Updated>("Updated", 1),
                                                   });
        return table;
    }
};

TEST(DispatchEvents, SinksGetArgumentsByReferenceByName) {
    automation::DispatchEvents events(kEvents);
    auto sink = std::make_shared<HostSink>();
    events.advise(sink);
    std::vector<automation::DispId> seen;
    // The handler gets the id of each raised event, including one for which the sink has no
    // member.
    events.advise([&](automation::DispId id, std::span<Arg>) { seen.push_back(id); });

    Variant row(int32_t{3}), col(int32_t{2}), cancel(false);
    events.raise(14, {automation::byRef(row), automation::byRef(col), automation::byRef(cancel)});
    EXPECT_TRUE(cancel.toBoolean());  // the sink's change reaches the source
    events.raise(26, {});
    // HostSink has no AfterEdit, so its calls stay at two entries although its table uses 15,
    // while the C++ handler still records the event.
    events.raise(15, {Variant(int32_t{1}), Variant(int32_t{1}), Variant("x")});  // no member: not handled
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"BeforeEdit 3,2", "Updated"}));
    EXPECT_EQ(seen, (std::vector<automation::DispId>{14, 26, 15}));
    // An id absent from kEvents is an error of the raising code, not an unhandled event.
    EXPECT_THROW(events.raise(99, {}), std::logic_error);
    EXPECT_EQ(events.find("afteredit")->id, 15);
}

}  // namespace
