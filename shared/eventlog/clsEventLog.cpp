/*
 * Keeps a collection of events in memory, adds to it from errors and texts, and moves it to and
 * from XML. AddEvent marks the log as changed, and SaveEvents does nothing without that mark.
 * Loading and clearing turn their own failures into events of the same log and answer False. The
 * late-bound forms at the end replace missing arguments by defaults and call the C++ methods.
 */
#include "shared/eventlog/clsEventLog.h"

#include "platform/automation/OleDate.h"
#include "platform/system/SystemPath.h"
#include "platform/xml/XmlObjects.h"
#include "shared/eventlog/mod_Utility.h"

namespace ovevent {

using namespace platform::automation;
using platform::xml::Node;

namespace {

constexpr int32_t kObjectNotSet = 91;

// Why a loaded document has no event part, for the failure event.
std::string whyNoEventPart(const platform::xml::Document& document, const std::string& as_File, bool fromText) {
    // Text given in place of a file name is not repeated in the message, as it may be a whole
    // document.
    const std::string what = fromText ? std::string("The event log text") : "The event log file " + as_File;
    const auto& error = document.parseError();
    // Code 0 means that parsing found no fault, so the document is readable and just lacks the
    // element.
    if (error.errorCode == 0) return what + " has no colEvents element";
    std::string reason = error.reason;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    if (error.Line <= 0) return what + " could not be read: " + reason;
    return what + " could not be read: " + reason + " (line " + std::to_string(error.Line) + ", column " +
           std::to_string(error.linepos) + ")";
}

}  // namespace

clsEventLog::clsEventLog() : colEvents_(std::make_shared<ovevent::colEvents>()) {}

// The methods reach the collection through here, so a log without one raises 91 instead of
// following a null pointer.
ovevent::colEvents& clsEventLog::events() const {
    if (!colEvents_) throw ComError(kObjectNotSet, "clsEventLog", "The event log has no events collection");
    return *colEvents_;
}

// Only a real change has an effect. Going to True notes where the next event will stand: with 5
// events the index becomes 6. The count is read first, so if there is no collection bClear_ stays
// False.
void clsEventLog::bClear(bool value) {
    if (value == bClear_) return;
    if (value) iNewEventIndex_ = events().Count() + 1;
    bClear_ = value;
}

// Inside a handler: logs the failure being handled under source and gives False; a failure of
// the logging itself is swallowed, so a failing load or clear never raises.
bool clsEventLog::logFailure(const char* source) noexcept {
    // currentErrObject rethrows the exception in flight, so this must be called from a catch
    // block; elsewhere the rethrow would end the program.
    try {
        AddEvent(currentErrObject(), source);
    } catch (...) {
    }
    return false;
}

// True when the fault differs from the one noted last, so a repeated fault is reported once. The
// faults A, A, B, A give True, False, True, True.
bool clsEventLog::noteSaveFault(const std::string& fault) {
    if (fault == reportedSaveFault_) return false;
    reportedSaveFault_ = fault;
    return true;
}

std::shared_ptr<clsEvent> clsEventLog::AddEvent(const std::optional<ErrObject>& ao_ErrObject,
                                                const std::string& sSource, const std::string& sDescription,
                                                int32_t iType) {
    auto event = std::make_shared<clsEvent>();
    if (ao_ErrObject) {
        event->iHelpContext(ao_ErrObject->HelpContext);
        event->sDescription(ao_ErrObject->Description);
        event->sHelpFile(ao_ErrObject->HelpFile);
        event->iNumber(ao_ErrObject->Number);
        event->iLastDLLError(ao_ErrObject->LastDllError);
        event->sSource(ao_ErrObject->Source);
    }
    event->dDate(Now());
    // Texts from the caller win over those of the error object; an empty one leaves the error's
    // own text in place.
    if (!sDescription.empty()) event->sDescription(sDescription);
    if (!sSource.empty()) event->sSource(sSource);
    // -1 stands for no type given and becomes a warning, 48. Any other number is stored as it is.
    event->iType(iType == -1 ? EventWarning : iType);
    // The fields are filled in before this, because listeners to EventAdded, such as the link to a
    // manager, read the event during the add. If the add raises, the marks below stay as they
    // were.
    events().Add(event);
    bClear(false);
    bChanged_ = true;
    return event;
}

std::shared_ptr<clsEvent> clsEventLog::AddEvent2(const std::optional<ErrObject>& ao_ErrObject,
                                                 const std::string& sSource, const std::string& sDescription,
                                                 int32_t iType) {
    auto event = AddEvent(ao_ErrObject, sSource, sDescription, iType);
    // The result of the save is dropped: the caller gets the event whether or not it reached the
    // file.
    SaveEvents(true);
    return event;
}

bool clsEventLog::SaveEvents(bool bAppend, const std::string& sFile) {
    // The name is remembered even when there is nothing to save, and later calls with an empty
    // name use it.
    if (!sFile.empty()) sFile_ = sFile;
    // False here means that nothing has changed, so False alone does not tell a caller that
    // writing failed.
    if (!bChanged_) return false;
    try {
        return SaveXML(bAppend, sFile_, events(), this);
    } catch (const ComError&) {
        return false;  // no collection to save
    }
}

// A non-empty as_File decides alone; vData is looked at only when it is empty.
bool clsEventLog::LoadEvents(const std::string& as_File, const Variant& vData) {
    try {
        bool result = false;
        if (!as_File.empty()) {
            if (const auto documentObject = CreateDocument()) {
                const auto& document = documentObject->document();
                // Loading must finish before the call returns, as the search for colEvents follows
                // at once.
                document->setAsync(false);
                // Windows file names cannot contain this character, so one anywhere marks the
                // argument as XML text and not a path.
                const bool fromText = as_File.find('<') != std::string::npos;
                if (fromText) document->loadXML(as_File);
                else document->Load(platform::system::toSystemPath(as_File));
                // The load's result is not tested here: a document that failed to load has no such
                // element, and whyNoEventPart then takes the reason from the parse error. The
                // search covers any depth, while the forms that take a node or document look at
                // direct children only.
                const Node eventPart = document->selectSingleNode("//colEvents");
                result = LoadEventsFromXML(eventPart, events(), this,
                                           eventPart ? std::string() : whyNoEventPart(*document, as_File, fromText));
            }
        } else {
            result = loadFromData(vData);
        }
        // Loaded events count as old: with 10 in the collection the index becomes 11. This also
        // runs when the result is False, but not after an exception.
        iNewEventIndex_ = events().Count() + 1;
        return result;
    } catch (...) {
        return logFailure("LoadEvents");
    }
}

bool clsEventLog::LoadEvents(const Node& node) {
    try {
        // An empty node gives False without an exception, so nothing is logged for it.
        const bool result = node && LoadEventsFromXML(node.selectSingleNode("colEvents"), events(), nullptr);
        iNewEventIndex_ = events().Count() + 1;
        return result;
    } catch (...) {
        return logFailure("LoadEvents");
    }
}

// Chooses by the object's class name. An unknown class or a value that is no object gives False,
// whereas a known name on an object of another C++ type raises, which LoadEvents logs.
bool clsEventLog::loadFromData(const Variant& vData) {
    if (!vData.isObject()) return false;
    const auto object = vData.toObject();
    if (!object) return false;
    const std::string type = object->className();
    if (type == "clsEventLog") {
        // Another log: its collection, read by name so that any log object will do.
        const auto source = std::dynamic_pointer_cast<ovevent::colEvents>(
            object->invoke("colEvents", CallKind::PropertyGet).toObject());
        if (!source) throw ComError(kObjectNotSet, "clsEventLog", "The event log has no events collection");
        return LoadEventsFromCollection(*source, events(), nullptr);
    }
    if (type == "colEvents") {
        const auto source = std::dynamic_pointer_cast<ovevent::colEvents>(object);
        if (!source) throw ComError(errors::TypeMismatch, "colEvents", "Type mismatch");
        return LoadEventsFromCollection(*source, events(), nullptr);
    }
    if (type == "DOMDocument") {
        const auto document = std::dynamic_pointer_cast<platform::xml::DOMDocumentObject>(object);
        if (!document) throw ComError(errors::TypeMismatch, "DOMDocument", "Type mismatch");
        // Searched from the document itself without descending, so colEvents has to be the root
        // element.
        return LoadEventsFromXML(document->document()->selectSingleNode("colEvents"), events(), nullptr);
    }
    return false;
}

bool clsEventLog::ClearLogFile(const std::string& as_File) {
    if (!as_File.empty()) sFile_ = as_File;
    // A missing file is an ordinary False and adds no event, unlike the failures below.
    if (!FileExists(sFile_)) return false;
    try {
        const auto documentObject = CreateDocument();
        if (!documentObject) throw ComError(errors::CannotCreateObject, {}, "No XML document object can be created");
        const auto& document = documentObject->document();
        document->setAsync(false);
        const std::string path = platform::system::toSystemPath(sFile_);
        // A file that does not load is never written back, and the events in memory stay.
        if (!document->Load(path))
            throw ComError(document->parseError().errorCode, {}, whyNoEventPart(*document, sFile_, false));
        // With the children T, A and B, the loop below removes B, then A, and keeps T. An element
        // without children is left as it is.
        Node eventPart = document->selectSingleNode("//colEvents");
        if (!eventPart) throw ComError(kObjectNotSet, {}, whyNoEventPart(*document, sFile_, false));
        // Everything after the template goes.
        const Node eventTemplate = eventPart.firstChild();
        while (eventTemplate && eventPart.lastChild() != eventTemplate) eventPart.removeChild(eventPart.lastChild());
        // The file is written before memory is cleared, so if the save raises, the events are
        // still there.
        document->save(path);
        events().Clear();
        return true;
    } catch (...) {
        return logFailure("ClearLogFile");
    }
}

// ---------------------------------------------------------------------------------------
// Late-bound forms.

bool clsEventLog::ClearLogFileValue(std::optional<std::string> as_File) { return ClearLogFile(as_File.value_or("")); }

// A missing vData becomes an Empty value, which loadFromData answers with False.
bool clsEventLog::LoadEventsValue(std::optional<std::string> as_File, std::optional<Variant> vData) {
    return LoadEvents(as_File.value_or(""), vData.value_or(Variant()));
}

bool clsEventLog::SaveEventsValue(bool bAppend, std::optional<std::string> sFile) {
    return SaveEvents(bAppend, sFile.value_or(""));
}

std::shared_ptr<clsEvent> clsEventLog::AddEventValue(std::optional<Variant> ao_ErrObject,
                                                     std::optional<std::string> sSource,
                                                     std::optional<std::string> sDescription,
                                                     std::optional<int32_t> iType) {
    // The error object is converted first, so a value that is no object raises Type mismatch
    // before an event exists.
    return AddEvent(errObjectFrom(ao_ErrObject.value_or(Variant())), sSource.value_or(""), sDescription.value_or(""),
                    iType.value_or(-1));
}

std::shared_ptr<clsEvent> clsEventLog::AddEvent2Value(std::optional<Variant> ao_ErrObject,
                                                      std::optional<std::string> sSource,
                                                      std::optional<std::string> sDescription,
                                                      std::optional<int32_t> iType) {
    return AddEvent2(errObjectFrom(ao_ErrObject.value_or(Variant())), sSource.value_or(""), sDescription.value_or(""),
                     iType.value_or(-1));
}

const MemberTable& clsEventLog::memberTable() const {
    using C = clsEventLog;
    // The casts choose between the overloaded accessors. colEvents has a setter because an object
    // is assigned to it; the other writable properties take values and have a letter.
    static const MemberTable table(
        "clsEventLog",
        {
            method<&C::ClearLogFileValue>("ClearLogFile"),
            method<&C::LoadEventsValue>("LoadEvents"),
            method<&C::SaveEventsValue>("SaveEvents"),
            method<&C::AddEventValue>("AddEvent"),
            getter<static_cast<bool (C::*)() const noexcept>(&C::bClear)>("bClear"),
            letter<static_cast<void (C::*)(bool)>(&C::bClear)>("bClear"),
            getter<static_cast<const std::string& (C::*)() const noexcept>(&C::sFile)>("sFile"),
            letter<static_cast<void (C::*)(std::string)>(&C::sFile)>("sFile"),
            getter<static_cast<int32_t (C::*)() const noexcept>(&C::iMaxNumEvents)>("iMaxNumEvents"),
            letter<static_cast<void (C::*)(int32_t) noexcept>(&C::iMaxNumEvents)>("iMaxNumEvents"),
            getter<static_cast<int32_t (C::*)() const noexcept>(&C::iNewEventIndex)>("iNewEventIndex"),
            letter<static_cast<void (C::*)(int32_t) noexcept>(&C::iNewEventIndex)>("iNewEventIndex"),
            getter<static_cast<const std::shared_ptr<ovevent::colEvents>& (C::*)() const noexcept>(&C::colEvents)>(
                "colEvents"),
            setter<static_cast<void (C::*)(std::shared_ptr<ovevent::colEvents>)>(&C::colEvents)>("colEvents"),
            getter<static_cast<bool (C::*)() const noexcept>(&C::bChanged)>("bChanged"),
            letter<static_cast<void (C::*)(bool) noexcept>(&C::bChanged)>("bChanged"),
            method<&C::AddEvent2Value>("AddEvent2"),
        });
    return table;
}

}  // namespace ovevent
