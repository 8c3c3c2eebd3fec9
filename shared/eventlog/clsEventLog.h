#pragma once
// The shared event log of a running program: its events (colEvents), the marker bClear, the
// index of the first new event, and the log file (appdesk.xml) the events are loaded from and
// saved to. Adding an event never saves by itself except through AddEvent2.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/xml/Node.h"
#include "shared/eventlog/ErrObject.h"
#include "shared/eventlog/Export.h"
#include "shared/eventlog/clsEvent.h"
#include "shared/eventlog/colEvents.h"

namespace ovevent {

class OVEVENT_API clsEventLog : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;

    clsEventLog();

    // Removes every saved event from the log file (its template stays) and then from this log.
    // False, with a failure event, when the file exists but cannot be read or written or has no
    // colEvents element; False without one when the file does not exist.
    bool ClearLogFile(const std::string& as_File = {});
    // Loads events and appends them to this log: from the file at as_File (or the XML text
    // as_File when it holds "<"), or, when as_File is empty, from vData (another log, a
    // collection or an XML document). Sets iNewEventIndex to Count + 1.
    bool LoadEvents(const std::string& as_File = {}, const Variant& vData = Variant());
    // The same from an XML node: its child element colEvents holds the events.
    bool LoadEvents(const platform::xml::Node& node);
    // Writes the events (with bAppend only those not yet saved) after those in the log file;
    // sFile, when given, becomes the log's file first. Writes only while bChanged is True.
    bool SaveEvents(bool bAppend, const std::string& sFile = {});

    // Adds one event and returns it: the error's fields when one is given, then sSource and
    // sDescription when not empty, the current local time, type 48 for -1.
    std::shared_ptr<clsEvent> AddEvent(const std::optional<ErrObject>& ao_ErrObject = std::nullopt,
                                       const std::string& sSource = {}, const std::string& sDescription = {},
                                       int32_t iType = -1);
    // AddEvent, then SaveEvents(True) so that the event reaches the file at once.
    std::shared_ptr<clsEvent> AddEvent2(const std::optional<ErrObject>& ao_ErrObject = std::nullopt,
                                        const std::string& sSource = {}, const std::string& sDescription = {},
                                        int32_t iType = -1);

    bool bClear() const noexcept { return bClear_; }
    void bClear(bool value);
    const std::string& sFile() const noexcept { return sFile_; }
    void sFile(std::string value) { sFile_ = std::move(value); }
    int32_t iMaxNumEvents() const noexcept { return iMaxNumEvents_; }
    void iMaxNumEvents(int32_t value) noexcept { iMaxNumEvents_ = value; }
    int32_t iNewEventIndex() const noexcept { return iNewEventIndex_; }
    void iNewEventIndex(int32_t value) noexcept { iNewEventIndex_ = value; }
    const std::shared_ptr<ovevent::colEvents>& colEvents() const noexcept { return colEvents_; }
    void colEvents(std::shared_ptr<ovevent::colEvents> value) { colEvents_ = std::move(value); }
    bool bChanged() const noexcept { return bChanged_; }
    void bChanged(bool value) noexcept { bChanged_ = value; }

    // A fault of the log file's event template, reported once: true (and remembered) when it
    // was not the last fault reported; a successful save forgets it.
    bool noteSaveFault(const std::string& fault);
    void forgetSaveFault() { reportedSaveFault_.clear(); }

    const platform::automation::MemberTable& memberTable() const override;

private:
    bool logFailure(const char* source) noexcept;
    // Late-bound forms.
    bool ClearLogFileValue(std::optional<std::string> as_File);
    bool LoadEventsValue(std::optional<std::string> as_File, std::optional<Variant> vData);
    bool SaveEventsValue(bool bAppend, std::optional<std::string> sFile);
    std::shared_ptr<clsEvent> AddEventValue(std::optional<Variant> ao_ErrObject, std::optional<std::string> sSource,
                                            std::optional<std::string> sDescription, std::optional<int32_t> iType);
    std::shared_ptr<clsEvent> AddEvent2Value(std::optional<Variant> ao_ErrObject, std::optional<std::string> sSource,
                                             std::optional<std::string> sDescription, std::optional<int32_t> iType);

    bool loadFromData(const Variant& vData);
    // The collection; raises 91 when a caller set it to none.
    ovevent::colEvents& events() const;

    bool bClear_ = true;
    std::string sFile_;
    int32_t iMaxNumEvents_ = 0;
    int32_t iNewEventIndex_ = 0;
    bool bChanged_ = false;
    std::shared_ptr<ovevent::colEvents> colEvents_;
    std::string reportedSaveFault_;
};

}  // namespace ovevent
