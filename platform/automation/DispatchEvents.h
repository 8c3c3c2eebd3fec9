#pragma once
// An event interface raised by dispatch id, for sources whose sinks bind late (a host's object
// whose members are named after the events) as well as for C++ handlers. The interface is a
// table of events (name and dispatch id, in interface order); raise hands every sink the
// arguments, which the source passes by reference, so a sink's change reaches the source.
//
// A Dispatch sink handles the events it has a method for, called by the event's name (a host
// names its handlers after the events); the others it does not handle. A sink advised during a
// raise is first called by the next raise (Events.h).
#include <memory>
#include <span>
#include <string_view>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Events.h"

namespace platform::automation {

struct EventInfo {
    std::string_view name;
    DispId id;
};

class DispatchEvents {
public:
    using Handler = std::function<void(DispId id, std::span<Arg> args)>;

    explicit DispatchEvents(std::span<const EventInfo> events) : events_(events) {}

    std::span<const EventInfo> events() const noexcept { return events_; }
    const EventInfo* find(DispId id) const;
    const EventInfo* find(std::string_view name) const;

    Cookie advise(Handler handler) { return sinks_.advise(std::move(handler)); }
    // A late-bound sink; the source keeps it alive until it is unadvised.
    Cookie advise(std::shared_ptr<Dispatch> sink);
    bool unadvise(Cookie cookie) { return sinks_.unadvise(cookie); }
    std::size_t sinkCount() const noexcept { return sinks_.sinkCount(); }

    // Raises the event to every sink; an id that is not in the table is a programming error
    // (std::logic_error).
    void raise(DispId id, std::span<Arg> args) const;
    void raise(DispId id, std::initializer_list<Arg> args) const;

private:
    std::span<const EventInfo> events_;
    Event<DispId, std::span<Arg>> sinks_;
};

}  // namespace platform::automation
