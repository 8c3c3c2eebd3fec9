/*
 * Hands a log's events to a manager in another process and answers the requests that come back.
 * linkEventLogs installs two handlers on the proxy, both working on one shared LinkState. Setting
 * the log sends its present events as one message, then followAdds subscribes to its collection so
 * that later adds follow one by one. Requests go through serve, which acts on the log set last.
 */
#include "shared/eventlog/EventLogLink.h"

#include <string>

#include "platform/automation/ComError.h"
#include "platform/automation/Events.h"
#include "shared/eventlog/clsEventLog.h"

namespace ovevent {

using namespace platform::automation;

namespace {

// What one proxy's link holds: the log handed over and its EventAdded subscription.
struct LinkState {
    // Weak, because the proxy's handlers own this state; a shared pointer back would keep both
    // alive for good.
    std::weak_ptr<RemoteObject> manager;
    std::shared_ptr<clsEventLog> log;
    std::shared_ptr<colEvents> events;  // the collection the subscription belongs to
    Event<std::string>::Connection added;
};

// One flat list with kEventValues values for each event and no count in front; an empty log gives
// an empty list.
std::vector<Variant> eventsOf(const clsEventLog& log) {
    std::vector<Variant> values;
    for (const auto& event : *log.colEvents()) appendEventValues(*event, values);
    return values;
}

// Sends each new event to the manager before the add returns; a manager that is gone or
// fails does not make the add fail.
void followAdds(const std::shared_ptr<LinkState>& state) {
    // Kept in the state so that keys are looked up in the collection that announced them, even if
    // the log is given another one.
    state->events = state->log->colEvents();
    // The state owns the collection, and the collection's handler would own the state if it
    // captured a shared pointer.
    std::weak_ptr<LinkState> weak = state;
    state->added = state->events->EventAdded.connect([weak](const std::string& key) {
        auto s = weak.lock();
        if (!s) return;
        auto manager = s->manager.lock();
        auto event = s->events->Item(Variant(key));
        if (!manager || !manager->connected() || !event) return;
        std::vector<Variant> values;
        appendEventValues(*event, values);
        try {
            manager->notify(logtopics::Added, values);
        } catch (const ComError&) {
        }
    });
}

Variant serve(LinkState& state, const std::string& topic, const std::vector<Variant>& values) {
    // Checked before the topic, so until a log is set every request raises 91.
    if (!state.log) throw ComError(91, "clsEventLog", "Object variable or With block variable not set");
    if (topic == logtopics::ClearLogFile) return Variant(state.log->ClearLogFile({}));
    if (topic == logtopics::SaveEvents) return Variant(state.log->SaveEvents(true, {}));
    if (topic == logtopics::SetBClear) {
        state.log->bClear(values.at(0).toBoolean());
        return {};
    }
    // The values are a flag, six error fields, source, description, type and a fallback number. A
    // list of another length ends in the error at the bottom.
    if (topic == logtopics::AddEvent && values.size() == 11) {
        std::optional<ErrObject> err;
        // When the flag is False no error object is passed on, and values 1 to 6 are not read.
        if (values[0].toBoolean()) {
            ErrObject e(values[1].toLong(), values[2].toString(), values[3].toString());
            e.HelpFile = values[4].toString();
            e.HelpContext = values[5].toLong();
            e.LastDllError = values[6].toLong();
            err = e;
        }
        auto event = state.log->AddEvent(err, values[7].toString(), values[8].toString(), values[9].toLong());
        const int32_t numberWhenZero = values[10].toLong();
        // The fallback fills in only for 0: with a fallback of 5, an event numbered 0 gets 5 and
        // one numbered 13 keeps 13.
        if (event && event->iNumber() == 0 && numberWhenZero != 0) event->iNumber(numberWhenZero);
        return Variant(event ? event->sKey() : std::string());
    }
    throw ComError(errors::MemberNotFound, "clsEventLog", "Object doesn't support this property or method");
}

}  // namespace

// The order here is the message format: eventFromValues reads the same positions, so both must
// change together with kEventValues. bSaved is not sent.
void appendEventValues(const clsEvent& event, std::vector<Variant>& out) {
    out.emplace_back(event.sKey());
    out.emplace_back(event.sDescription());
    out.emplace_back(event.sSource());
    out.push_back(Variant::fromDate(event.dDate()));
    out.emplace_back(event.iType());
    out.emplace_back(event.iNumber());
    out.emplace_back(event.iLastDLLError());
    out.emplace_back(event.iHelpContext());
    out.emplace_back(event.sHelpFile());
}

std::shared_ptr<clsEvent> eventFromValues(const std::vector<Variant>& values, std::size_t at) {
    // The first test keeps the unsigned subtraction from wrapping. With 18 values, 9 leaves nine
    // and passes, while 10 leaves eight and gives nothing.
    if (at > values.size() || values.size() - at < kEventValues) return nullptr;
    try {
        auto event = std::make_shared<clsEvent>();
        event->sKey(values[at].toString());
        event->sDescription(values[at + 1].toString());
        event->sSource(values[at + 2].toString());
        event->dDate(values[at + 3].toDate());
        event->iType(values[at + 4].toLong());
        event->iNumber(values[at + 5].toLong());
        event->iLastDLLError(values[at + 6].toLong());
        event->iHelpContext(values[at + 7].toLong());
        event->sHelpFile(values[at + 8].toString());
        return event;
    } catch (const ComError&) {
        return nullptr;
    }
}

void linkEventLogs(const std::shared_ptr<RemoteObject>& manager) {
    auto state = std::make_shared<LinkState>();
    state->manager = manager;
    manager->setRequestHandler(
        [state](const std::string& topic, const std::vector<Variant>& values) { return serve(*state, topic, values); });
    manager->setObjectArgumentHandler(
        [state](RemoteObject& proxy, std::string_view member, CallKind kind, std::span<Arg> args) -> Variant {
            auto log = args.size() == 1 ? std::dynamic_pointer_cast<clsEventLog>(args[0].value().toObject()) : nullptr;
            if (kind != CallKind::PropertySet || !log ||
                compare(Variant(std::string(member)), Variant("clsEventLog"), true) != Ordering::Equal)
                throw ComError(errors::TypeMismatch, proxy.className(), "Only values can cross to another process");
            // Sent before the state changes, so if this raises, the previous log and its
            // subscription stay in place.
            proxy.notify(logtopics::Set, eventsOf(*log));  // raises what the manager's set raises
            state->added.disconnect();
            state->log = log;
            followAdds(state);
            return {};
        });
}

}  // namespace ovevent
