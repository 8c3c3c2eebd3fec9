/*
 * Stands in for an event log that lives in a client. Changes go out as requests through ask, and
 * the client's own events come in through the constructor and added, which fill the mirror that
 * the window lists. AddEvent does not touch the mirror, so an event shows up only once the client
 * has reported it. The connection is held weakly, so this object does not keep a client connected.
 */
#include "tools/appmanager/RemoteEventLog.h"

#include "shared/eventlog/EventLogLink.h"

namespace appdesk {

using namespace platform::automation;
namespace topics = ovevent::logtopics;

// The events arrive as one flat list, kEventValues values each; an incomplete group at the end is
// ignored.
RemoteEventLog::RemoteEventLog(const ObjectServer::ConnectionPtr& connection, const std::vector<Variant>& events)
    : connection_(connection) {
    for (std::size_t at = 0; at + ovevent::kEventValues <= events.size(); at += ovevent::kEventValues)
        if (auto event = ovevent::eventFromValues(events, at)) mirror_->Add(event);
}

void RemoteEventLog::added(const std::vector<Variant>& values) {
    auto event = ovevent::eventFromValues(values, 0);
    if (!event) throw ComError(errors::TypeMismatch, "clsEventLog", "Type mismatch");
    // An event with a known key replaces the old one, so the mirror holds each key once.
    if (mirror_->Exists(Variant(event->sKey()))) mirror_->Remove(Variant(event->sKey()));
    mirror_->Add(event);
    bClear_ = false;
}

// When the connection has gone, `then` never runs, so nothing essential may depend on it. An error
// answer, a missing value or one that is no Boolean reaches `then` as false.
void RemoteEventLog::ask(const char* topic, const std::vector<Variant>& values, std::function<void(bool)> then) {
    auto connection = connection_.lock();
    if (!connection) return;
    connection->request(topic, values, [then = std::move(then)](const Variant* value, const ComError*) {
        if (!then) return;
        bool result = false;
        try {
            result = value && value->toBoolean();
        } catch (const ComError&) {
        }
        then(result);
    });
}

void RemoteEventLog::AddEvent(const ErrInfo& err, const std::string& sSource, const std::string& sDescription,
                              int32_t iType, int32_t numberWhenZero) {
    // An absent error is sent as an empty one; the flag in front tells the client which of the two
    // it is. The order of the values is part of the protocol.
    const ovevent::ErrObject e = err.value_or(ovevent::ErrObject());
    ask(topics::AddEvent,
        {Variant(err.has_value()), Variant(e.Number), Variant(e.Source), Variant(e.Description), Variant(e.HelpFile),
         Variant(e.HelpContext), Variant(e.LastDllError), Variant(sSource), Variant(sDescription), Variant(iType),
         Variant(numberWhenZero)},
        nullptr);
    bClear_ = false;  // the event is on its way
}

// The local copy changes at once, so reading the marker needs no round trip.
void RemoteEventLog::bClear(bool value) {
    bClear_ = value;
    ask(topics::SetBClear, {Variant(value)}, nullptr);
}

void RemoteEventLog::ClearLogFile(std::function<void(bool)> then) {
    // Weak, because the answer may arrive after this log was dropped.
    std::weak_ptr<ovevent::colEvents> mirror = mirror_;
    ask(topics::ClearLogFile, {}, [mirror, then = std::move(then)](bool cleared) {
        if (auto events = mirror.lock(); events && cleared) events->Clear();  // as the client's log did
        if (then) then(cleared);
    });
}

void RemoteEventLog::SaveEvents(std::function<void(bool)> then) { ask(topics::SaveEvents, {}, std::move(then)); }

}  // namespace appdesk
