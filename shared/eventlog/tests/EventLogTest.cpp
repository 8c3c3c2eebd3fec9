// The event log's objects: keys, adding events, EventAdded, bClear and the late-bound members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/ComponentRegistration.h"
#include "platform/automation/OleDate.h"
#include "shared/eventlog/clsEventLog.h"

namespace ovevent {
namespace {

using platform::automation::Arg;
using platform::automation::CallKind;
using platform::automation::ComError;
using platform::automation::Variant;

// Checks the event collection by itself first, then the log that owns one, and last the same
// objects called by name as an outside caller would. Keys run through it all: the collection hands
// them out, finds events by them and passes them to the EventAdded sinks. The log adds the
// defaults of an event, the marks bClear and bChanged, and the index where new events begin. No
// test here gives the log a file, so saves appear just as calls that fail.
std::vector<std::string> keysOf(const colEvents& events) {
    std::vector<std::string> keys;
    for (const auto& event : events) keys.push_back(event->sKey());
    return keys;
}

TEST(colEvents, GeneratedKeysTakeTheLowestFreeNumberAndGoLast) {
    colEvents events;
    EXPECT_EQ(events.Add()->sKey(), "EVT1");
    events.Add();
    events.Add();
    events.Remove(Variant("EVT2"));
    // The freed number 2 is used again, but the event goes to the end, so the order of the keys is
    // not the order of their numbers.
    EXPECT_EQ(events.Add()->sKey(), "EVT2");
    EXPECT_EQ(keysOf(events), (std::vector<std::string>{"EVT1", "EVT3", "EVT2"}));
    // Removing by index frees that event's number too.
    events.Remove(Variant(int32_t{1}));
    EXPECT_EQ(events.Add()->sKey(), "EVT1");
    EXPECT_EQ(keysOf(events), (std::vector<std::string>{"EVT3", "EVT2", "EVT1"}));
}

TEST(colEvents, GivenEventsKeepTheirKeyOrGetTheNextOne) {
    colEvents events;
    auto own = std::make_shared<clsEvent>();
    own->sKey("EVT1");
    // Compares pointers. The collection shares the caller's object, and that is why the generated
    // key of the next event can be read from the object passed in.
    EXPECT_EQ(events.Add(own), own);  // the object itself, not a copy
    auto unkeyed = std::make_shared<clsEvent>();
    events.Add(unkeyed);
    EXPECT_EQ(unkeyed->sKey(), "EVT2");
    auto custom = std::make_shared<clsEvent>();
    custom->sKey("Startup");
    events.Add(custom);
    EXPECT_EQ(events.Item(Variant("startup")), custom);  // keys compare without case
    // The key "Startup" takes up no number, so the next generated key is EVT3 although it is the
    // fourth event.
    EXPECT_EQ(events.Add()->sKey(), "EVT3");
}

TEST(colEvents, DuplicateKeyFailsAndChangesNothing) {
    colEvents events;
    std::vector<std::string> raised;
    auto sink = events.EventAdded.connect([&](const std::string& key) { raised.push_back(key); });
    events.Add();
    auto twin = std::make_shared<clsEvent>();
    // Differs from EVT1 in letter case alone, which is enough to clash because keys compare
    // without case.
    twin->sKey("evt1");
    try {
        events.Add(twin);
        FAIL() << "a key in use must raise";
    } catch (const ComError& e) {
        // 457 is the Automation error for a key that is already in use. The sink must not hear of
        // the refused event, so its list still holds just the first key.
        EXPECT_EQ(e.number(), 457);
    }
    EXPECT_EQ(events.Count(), 1);
    EXPECT_EQ(raised, (std::vector<std::string>{"EVT1"}));
}

TEST(colEvents, EventAddedFollowsbAllowEvents) {
    colEvents events;
    std::vector<std::string> raised;
    auto sink = events.EventAdded.connect([&](const std::string& key) { raised.push_back(key); });
    events.bAllowEvents(false);
    events.Add();
    EXPECT_TRUE(raised.empty());
    events.bAllowEvents(true);
    events.Add();
    events.Add();
    // EVT1 is absent: an event added while notices are off is not announced later, though it does
    // use up its key.
    EXPECT_EQ(raised, (std::vector<std::string>{"EVT2", "EVT3"}));
}

TEST(colEvents, MissingKeysAndIndexesNeverFail) {
    colEvents events;
    events.Add();
    // The only event is at position 1, so 0 and 2 are just outside the range on either side. The
    // list goes on with a negative number, Empty, Null, an empty key and a number far beyond 32
    // bits. Each means "not there": Item gives a null pointer and Remove does nothing.
    for (const Variant& index : {Variant("EVT99"), Variant(int32_t{0}), Variant(int32_t{2}), Variant(-1.0), Variant(),
                                 Variant::null(), Variant(""), Variant(1e12)}) {
        EXPECT_EQ(events.Item(index), nullptr) << index.toString();
        EXPECT_FALSE(events.Exists(index));
        EXPECT_NO_THROW(events.Remove(index));
    }
    EXPECT_EQ(events.Count(), 1);
    EXPECT_TRUE(events.Exists(Variant(int32_t{1})));
    EXPECT_TRUE(events.Exists(Variant(1.4)));  // a number index rounds, as positions do
    EXPECT_EQ(events.Item(Variant("EVT1")), events.Item(1));
}

TEST(colEvents, ClearEmptiesAndStartsKeysAgain) {
    colEvents events;
    events.Add();
    events.Add();
    // The result is a Variant holding a Boolean, so the type is checked before the value; a number
    // 1 would also convert to True.
    const Variant cleared = events.Clear();
    EXPECT_EQ(cleared.type(), platform::automation::VarType::Boolean);
    EXPECT_TRUE(cleared.toBoolean());
    EXPECT_EQ(events.Count(), 0);
    EXPECT_EQ(events.Add()->sKey(), "EVT1");
}

TEST(colEvents, AFullLogRefusesTheNextGeneratedKey) {
    colEvents events;
    events.bAllowEvents(false);
    // Generated numbers stop at 32767, the largest signed 16-bit value, so this loop uses up every
    // one of them. Notices are turned off first, as no sink is needed here.
    for (int i = 0; i < 32767; ++i) events.Add();
    EXPECT_EQ(events.Item(32767)->sKey(), "EVT32767");
    try {
        events.Add();
        FAIL() << "a full log must raise";
    } catch (const ComError& e) {
        // 6 is the overflow error. The refused event must not stay in the collection, as the
        // unchanged count shows.
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(events.Count(), 32767);
    // The limit lies in the numbers and not in the count of past adds: freeing one number makes
    // room for one more event.
    events.Remove(Variant("EVT100"));
    EXPECT_EQ(events.Add()->sKey(), "EVT100");
}

TEST(clsEventLog, ANewLogIsClearAndUnchanged) {
    clsEventLog log;
    EXPECT_TRUE(log.bClear());
    EXPECT_FALSE(log.bChanged());
    EXPECT_EQ(log.iNewEventIndex(), 0);
    EXPECT_EQ(log.iMaxNumEvents(), 0);
    EXPECT_EQ(log.sFile(), "");
    ASSERT_NE(log.colEvents(), nullptr);
    EXPECT_EQ(log.colEvents()->Count(), 0);
}

TEST(clsEventLog, AddEventTakesTheErrorThenTheGivenTexts) {
    clsEventLog log;
    ErrObject error(53, "Project.OpenFile", "File not found");
    error.HelpFile = "help.chm";
    error.HelpContext = 1234;
    error.LastDllError = 2;
    const double before = platform::automation::Now();
    // The empty source falls back to the error's, while the given description wins over the
    // error's. The remaining fields are taken from the error object.
    auto event = log.AddEvent(error, "", "Could not open the project");
    EXPECT_EQ(event->sDescription(), "Could not open the project");
    EXPECT_EQ(event->sSource(), "Project.OpenFile");
    EXPECT_EQ(event->iNumber(), 53);
    EXPECT_EQ(event->sHelpFile(), "help.chm");
    EXPECT_EQ(event->iHelpContext(), 1234);
    EXPECT_EQ(event->iLastDLLError(), 2);
    EXPECT_EQ(event->iType(), EventWarning);
    // Dates count in days, so 1.0 / 86400 is one second of slack between the two readings of the
    // clock.
    EXPECT_GE(event->dDate(), before - 1.0 / 86400);
    EXPECT_FALSE(event->bSaved());
    EXPECT_EQ(event->sKey(), "EVT1");

    // Without an error object the fields it would have filled stay zero or empty, and the type is
    // still the warning default of 48.
    auto plain = log.AddEvent(std::nullopt, "Application.Init");
    EXPECT_EQ(plain->sSource(), "Application.Init");
    EXPECT_EQ(plain->sDescription(), "");
    EXPECT_EQ(plain->iNumber(), 0);
    EXPECT_EQ(plain->sHelpFile(), "");
    EXPECT_EQ(plain->iType(), 48);
}

TEST(clsEventLog, EventTypesAreStoredAsGivenExceptMinusOne) {
    const struct {
        // -1 stands for "not given" and becomes 48. No other value is checked or mapped, so -2 and
        // 12345 are kept as they are.
        int32_t given, stored;
    } cases[] = {{-1, 48}, {0, 0}, {16, 16}, {48, 48}, {64, 64}, {-2, -2}, {12345, 12345}};
    clsEventLog log;
    for (const auto& c : cases) EXPECT_EQ(log.AddEvent(std::nullopt, "s", "d", c.given)->iType(), c.stored) << c.given;
}

TEST(clsEventLog, bClearMarksTheNewEvents) {
    clsEventLog log;
    log.bClear(true);  // already True: nothing changes
    EXPECT_EQ(log.iNewEventIndex(), 0);
    log.AddEvent(std::nullopt, "a");
    log.AddEvent(std::nullopt, "b");
    EXPECT_FALSE(log.bClear());
    EXPECT_TRUE(log.bChanged());
    EXPECT_EQ(log.iNewEventIndex(), 0);  // adding does not move it
    // The step from False to True is what moves the index: two events are there, so new ones begin
    // at 2 + 1 = 3. Setting True again, or setting False, leaves it alone.
    log.bClear(true);
    EXPECT_EQ(log.iNewEventIndex(), 3);
    log.bClear(true);
    EXPECT_EQ(log.iNewEventIndex(), 3);
    log.AddEvent(std::nullopt, "c");
    EXPECT_FALSE(log.bClear());
    log.bClear(false);  // already False
    EXPECT_EQ(log.iNewEventIndex(), 3);
}

TEST(clsEventLog, EventAddedIsRaisedForEachAddEventInOrder) {
    clsEventLog log;
    std::vector<std::string> raised;
    // The sink looks the event up by its key while the add is still running, so the event must be
    // stored before the notice goes out.
    auto sink = log.colEvents()->EventAdded.connect([&](const std::string& key) {
        // The event is in the collection when the sink hears of it.
        raised.push_back(key + ":" + log.colEvents()->Item(Variant(key))->sSource());
    });
    log.AddEvent(std::nullopt, "first");
    log.AddEvent2(std::nullopt, "second");  // no file: the save fails quietly
    log.AddEvent(std::nullopt, "third");
    EXPECT_EQ(raised, (std::vector<std::string>{"EVT1:first", "EVT2:second", "EVT3:third"}));
}

TEST(clsEventLog, ReplacedCollectionIsTheOneUsed) {
    clsEventLog log;
    auto shared = std::make_shared<colEvents>();
    // Swaps in a collection the test also holds, so the count read through the test's own pointer
    // shows where the event went.
    log.colEvents(shared);
    log.AddEvent(std::nullopt, "x");
    EXPECT_EQ(shared->Count(), 1);
    log.colEvents(nullptr);
    // With no collection an add raises an error, while the save below reports the same state with
    // False.
    EXPECT_THROW(log.AddEvent(std::nullopt, "y"), ComError);
    EXPECT_FALSE(log.SaveEvents(true));
}

// The library as the object factory finds it: by its registered class, members by name.
TEST(clsEventLog, LateBoundMembersOfTheRegisteredClass) {
    // Looks the library up by its registration, as a caller without the headers would, and expects
    // one creatable class in it. Collections and events are reached through the log.
    const auto classes = platform::automation::componentClasses(OVEVENT_LIBRARY);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].progId, "projOVEventLog.clsEventLog");
    const auto log = classes[0].create();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->className(), "clsEventLog");

    // Late-bound callers pass objects, so the plain error is wrapped in one. The empty second
    // argument again means that the source comes from the error.
    auto error = std::make_shared<ErrObjectDispatch>(ErrObject(5, "Strategy.Validate", "Invalid procedure call"));
    Variant event = log->invoke(
        "AddEvent", CallKind::Method,
        {Arg(Variant(std::static_pointer_cast<platform::automation::Dispatch>(error))), Arg(""), Arg("Out of range")});
    const auto eventObject = event.toObject();
    EXPECT_EQ(eventObject->invoke("sSource", CallKind::PropertyGet).toString(), "Strategy.Validate");
    EXPECT_EQ(eventObject->invoke("sDescription", CallKind::PropertyGet).toString(), "Out of range");
    EXPECT_EQ(eventObject->invoke("iNumber", CallKind::PropertyGet).toLong(), 5);
    EXPECT_EQ(eventObject->invoke("iType", CallKind::PropertyGet).toLong(), 48);
    // The type matters to a late-bound caller: as a plain Double the date would be shown as a
    // number of days.
    EXPECT_EQ(eventObject->invoke("dDate", CallKind::PropertyGet).type(), platform::automation::VarType::Date);

    log->invoke("AddEvent", CallKind::Method, {});  // every argument is optional
    const auto events = log->invoke("colEvents", CallKind::PropertyGet).toObject();
    EXPECT_EQ(events->invoke("Count", CallKind::PropertyGet).toLong(), 2);
    // Item is the default member and never fails.
    EXPECT_EQ(events->invoke(platform::automation::dispids::Value, CallKind::Method, {Arg("EVT2")}).toObject(),
              events->invoke("Item", CallKind::Method, {Arg(int32_t{2})}).toObject());
    EXPECT_EQ(events->invoke("Item", CallKind::Method, {Arg("EVT99")}).toObject(), nullptr);
    // Enumeration hands back an array with one entry for each event.
    const Variant all = events->invoke(platform::automation::dispids::NewEnum, CallKind::PropertyGet);
    ASSERT_TRUE(all.isArray());
    EXPECT_EQ(all.array().count(), 2u);

    log->invoke("bClear", CallKind::PropertyLet, {Arg(true)});
    EXPECT_EQ(log->invoke("iNewEventIndex", CallKind::PropertyGet).toLong(), 3);
    // The first argument must be an error object or be left out; a number there raises an error
    // and is not quietly ignored.
    EXPECT_THROW(log->invoke("AddEvent", CallKind::Method, {Arg(int32_t{3})}), ComError);  // not an error object
}

}  // namespace
}  // namespace ovevent
