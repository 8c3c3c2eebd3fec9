#pragma once
// The events of a log: an ordered collection of shared event objects, indexed from 1 and keyed
// by unique text keys. Events added without a key of their own get "EVT" and the lowest free
// number. EventAdded tells sinks the key of each event added while bAllowEvents is True.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Events.h"
#include "platform/automation/KeyedCollection.h"
#include "shared/eventlog/EventKeys.h"
#include "shared/eventlog/Export.h"
#include "shared/eventlog/clsEvent.h"

namespace ovevent {

class OVEVENT_API colEvents : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;

    // Removes every event; True (a Boolean value) when the collection is empty afterwards.
    Variant Clear();
    // True when Item finds an event for the key or index.
    bool Exists(const Variant& sKey) const;
    // The event under a text key or at a 1-based index; none when there is none (never fails).
    std::shared_ptr<clsEvent> Item(const Variant& vntIndexKey) const;
    std::shared_ptr<clsEvent> Item(int32_t index) const;
    // Removes the event under the key or at the index; one that is not there is ignored.
    void Remove(const Variant& vntIndexKey);
    // Adds an event at the end: a new one, or the given object itself under its own key (a new
    // key when it has none, stored in its sKey). A key already in use raises error 457 and a
    // log whose every generated key is taken raises Overflow (6); nothing is added then.
    std::shared_ptr<clsEvent> Add(std::shared_ptr<clsEvent> ao_Event = nullptr);
    int32_t Count() const noexcept { return events_.Count(); }
    // A snapshot of the events in index order, for For Each (a Variant array of objects).
    Variant NewEnum() const;
    bool bAllowEvents() const noexcept { return bAllowEvents_; }
    void bAllowEvents(bool value) noexcept { bAllowEvents_ = value; }

    // Enumeration for C++ callers.
    auto begin() const { return events_.begin(); }
    auto end() const { return events_.end(); }

    // Raised with the new key by Add while bAllowEvents is True.
    platform::automation::Event<std::string> EventAdded;

    const platform::automation::MemberTable& memberTable() const override;

private:
    // The 1-based position for a number index; 0 when it is not one of the events.
    int32_t positionOf(const Variant& index) const;
    std::string nextKey() const;
    // Late-bound forms.
    Variant ItemValue(const Variant& vntIndexKey) const;
    std::shared_ptr<clsEvent> AddValue(std::optional<std::shared_ptr<clsEvent>> ao_Event);

    platform::automation::KeyedCollection<std::shared_ptr<clsEvent>> events_;
    EventKeys keys_;
    bool bAllowEvents_ = true;
};

}  // namespace ovevent
