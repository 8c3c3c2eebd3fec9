/*
 * Raises events by dispatch id and passes each one on to late-bound sinks by name, so such a sink
 * needs no knowledge of the ids.
 */
#include "platform/automation/DispatchEvents.h"

#include <stdexcept>
#include <vector>

#include "platform/system/AsciiText.h"

namespace platform::automation {

const EventInfo* DispatchEvents::find(DispId id) const {
    for (const auto& e : events_)
        if (e.id == id) return &e;
    return nullptr;
}

const EventInfo* DispatchEvents::find(std::string_view name) const {
    for (const auto& e : events_)
        if (platform::system::equalsNoCase(e.name, name)) return &e;
    return nullptr;
}

Cookie DispatchEvents::advise(std::shared_ptr<Dispatch> sink) {
    if (!sink) return 0;
    return sinks_.advise([this, sink](DispId id, std::span<Arg> args) {
        const EventInfo* info = find(id);
        // Looked up first, because invoking an event the sink has no method for would raise error
        // 438 into the source.
        if (info && sink->memberTable().findByName(info->name, CallKind::Method))
            sink->invoke(info->name, CallKind::Method, args);
    });
}

void DispatchEvents::raise(DispId id, std::span<Arg> args) const {
    if (!find(id)) throw std::logic_error("event id not in the interface");
    sinks_.raise(id, args);
}

void DispatchEvents::raise(DispId id, std::initializer_list<Arg> args) const {
    // The list's elements are const; the copied by-reference arguments still point to the caller's
    // Variants.
    std::vector<Arg> copy(args);
    raise(id, std::span<Arg>(copy));
}

}  // namespace platform::automation
