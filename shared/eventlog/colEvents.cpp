/*
 * Holds events in order and under unique keys by keeping two structures in step: events_ has the
 * objects and keys_ the generated numbers in use. Adding, removing and clearing change events_
 * first and keys_ after it, so an add that raises leaves the numbers as they were. Lookups take
 * text as a key and other values as a position through positionOf, and a miss gives none instead
 * of an error.
 */
#include "shared/eventlog/colEvents.h"

#include "platform/automation/ObjectErrors.h"

namespace ovevent {

using namespace platform::automation;

// Text gives 0 even when it reads as a number, because callers look it up as a key: "2" is a key,
// while 2 is the second event. With three events, 3 gives 3, while 0 and 4 give 0, as does a value
// whose conversion raises ComError.
int32_t colEvents::positionOf(const Variant& index) const {
    if (index.isObject() || index.isArray() || index.isNull() || index.isMissing() || index.isString()) return 0;
    try {
        const int32_t position = index.toLong();
        return position >= 1 && position <= Count() ? position : 0;
    } catch (const ComError&) {
        return 0;
    }
}

bool colEvents::Exists(const Variant& sKey) const {
    return sKey.isString() ? events_.Exists(sKey.text()) : positionOf(sKey) != 0;
}

std::shared_ptr<clsEvent> colEvents::Item(const Variant& vntIndexKey) const {
    if (vntIndexKey.isString())
        return events_.Exists(vntIndexKey.text()) ? events_.Item(std::string_view(vntIndexKey.text())) : nullptr;
    const int32_t position = positionOf(vntIndexKey);
    return position ? events_.Item(position) : nullptr;
}

std::shared_ptr<clsEvent> colEvents::Item(int32_t index) const {
    return index >= 1 && index <= Count() ? events_.Item(index) : nullptr;
}

Variant colEvents::ItemValue(const Variant& vntIndexKey) const {
    return Variant(std::static_pointer_cast<Dispatch>(Item(vntIndexKey)));
}

void colEvents::Remove(const Variant& vntIndexKey) {
    if (vntIndexKey.isString()) {
        const std::string& key = vntIndexKey.text();
        if (!events_.Exists(key)) return;
        events_.Remove(std::string_view(key));
        keys_.released(key);
        return;
    }
    const int32_t position = positionOf(vntIndexKey);
    if (!position) return;
    // Read before the removal, since afterwards this position belongs to the next event or to
    // none.
    const std::string key = events_.KeyAt(position);
    events_.Remove(position);
    keys_.released(key);
}

Variant colEvents::Clear() {
    events_.Clear();
    // With no number held any more, generated keys start again at EVT1.
    keys_.clear();
    return Variant(Count() == 0);
}

// Does not reserve the number; Add records it once the event is in. With EVT1, EVT2 and EVT4 in
// use the result is EVT3.
std::string colEvents::nextKey() const {
    const int32_t n = keys_.lowestFree();
    if (n > EventKeys::kMaxNumber)
        throw ComError(errors::Overflow, "colEvents.Add",
                       "The event log is full: every key from EVT1 to EVT32767 is in use");
    return EventKeys::keyOf(n);
}

std::shared_ptr<clsEvent> colEvents::Add(std::shared_ptr<clsEvent> ao_Event) {
    std::string key;
    if (!ao_Event) {
        key = nextKey();
        ao_Event = std::make_shared<clsEvent>();
        ao_Event->sKey(key);
    } else {
        key = ao_Event->sKey();
        if (key.empty()) {
            key = nextKey();
            ao_Event->sKey(key);
        }
    }
    events_.Add(ao_Event, key);  // a key in use raises 457 before anything changes
    keys_.taken(key);
    // Raised last, so that a sink can already find the event under its key.
    if (bAllowEvents_) EventAdded.raise(key);
    return ao_Event;
}

std::shared_ptr<clsEvent> colEvents::AddValue(std::optional<std::shared_ptr<clsEvent>> ao_Event) {
    return Add(ao_Event.value_or(nullptr));
}

Variant colEvents::NewEnum() const {
    std::vector<Variant> items;
    items.reserve(static_cast<std::size_t>(Count()));
    for (const auto& event : events_) items.emplace_back(std::static_pointer_cast<Dispatch>(event));
    // The array shares ownership of the events, so a loop that removes some of them still walks
    // the whole snapshot.
    return Variant(SafeArray::ofVariants(std::move(items), 1));
}

const MemberTable& colEvents::memberTable() const {
    using C = colEvents;
    static const MemberTable table(
        "colEvents", {
                         method<&C::Clear>("Clear"),
                         method<&C::Exists>("Exists"),
                         method<&C::ItemValue>("Item", dispids::Value),
                         method<&C::Remove>("Remove"),
                         method<&C::AddValue>("Add"),
                         getter<&C::Count>("Count"),
                         getter<&C::NewEnum>("NewEnum", dispids::NewEnum),
                         getter<static_cast<bool (C::*)() const noexcept>(&C::bAllowEvents)>("bAllowEvents"),
                         letter<static_cast<void (C::*)(bool) noexcept>(&C::bAllowEvents)>("bAllowEvents"),
                     });
    return table;
}

}  // namespace ovevent
