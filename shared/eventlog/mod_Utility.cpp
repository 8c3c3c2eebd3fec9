/*
 * Moves events between a collection and an XML log file or another collection. Saving clones the
 * file's own template element for each event, fills the clone and appends it; loading walks the
 * elements after that template and builds events from the same fields. Errors inside travel as
 * exceptions up to the routine that saves or loads, which returns False and can add a failure
 * event to the log. The bSaved mark, set after a save or an XML load, keeps an append save from
 * writing an event again.
 */
#include "shared/eventlog/mod_Utility.h"

#include "platform/automation/ObjectFactory.h"
#include "platform/automation/OleDate.h"
#include "platform/automation/Rounding.h"
#include "platform/system/DirectoryListing.h"
#include "platform/system/FileAttributes.h"
#include "platform/system/RegionalSettings.h"
#include "platform/system/SystemPath.h"
#include "shared/eventlog/ErrObject.h"
#include "shared/eventlog/clsEventLog.h"

namespace ovevent {

using namespace platform::automation;
using platform::xml::Node;
namespace sys = platform::system;

namespace {

// The platform's number for a reference to an element that is not there.
constexpr int32_t kObjectNotSet = 91;

// A fault of the file's structure (the event part or its template), as an error to report.
struct StructureFault {
    ErrObject error;
};

// The separate type lets SaveXML tell a fault of the file's layout, which it reports once, from
// other errors, which it reports each time.
[[noreturn]] void raiseStructureFault(const std::string& description) {
    throw StructureFault{ErrObject(kObjectNotSet, {}, description)};
}

// The first child element of that name.
Node childElement(const Node& parent, std::string_view name) {
    for (Node child = parent.firstChild(); child; child = child.nextSibling())
        if (child.nodeType() == platform::xml::NodeType::Element && child.nodeName() == name) return child;
    return {};
}

Node requiredField(const Node& event, std::string_view name) {
    Node field = childElement(event, name);
    if (!field) throw ComError(kObjectNotSet, {}, "An event of the log file has no " + std::string(name) + " element");
    return field;
}

std::string fieldText(const clsEvent& event, std::string_view name) {
    if (name == "dDate") return DateToText(event.dDate());
    if (name == "iHelpContext") return LongToText(event.iHelpContext());
    if (name == "iLastDLLError") return LongToText(event.iLastDLLError());
    if (name == "iNumber") return LongToText(event.iNumber());
    if (name == "iType") return LongToText(event.iType());
    // The XML layer stores texts as the file can hold them, so one odd message never makes
    // the file unreadable.
    if (name == "sDescription") return event.sDescription();
    if (name == "sHelpFile") return event.sHelpFile();
    // Reached for sSource and for a name without a branch above, so a field added to
    // kEventFieldElements needs its own branch or it is written with the source text.
    return event.sSource();
}

// The template, checked to hold every field element before anything is written.
Node checkedTemplate(const Node& eventPart, const std::string& path) {
    if (!eventPart) raiseStructureFault("The event log file has no colEvents element: " + path);
    Node eventTemplate = eventPart.firstChild();
    if (!eventTemplate)
        raiseStructureFault("The colEvents element of the event log file has no event template: " + path);
    for (std::string_view name : kEventFieldElements)
        if (!childElement(eventTemplate, name))
            raiseStructureFault("The event template of the event log file has no " + std::string(name) +
                                " element: " + path);
    return eventTemplate;
}

// Adds a failure event to the log, if one is given; the routines here never raise, so a log
// that cannot take the event (a full one) is left as it is.
void reportFailure(clsEventLog* log, const ErrObject& error, const std::string& source) {
    if (!log) return;
    try {
        // AddEvent rather than AddEvent2, which would save at once and could fail and report
        // again.
        log->AddEvent(error, source);
    } catch (...) {
    }
}

}  // namespace

std::string DateToText(double date) { return DateText(date); }

double DateFromText(std::string_view text) {
    const auto parsed = sys::RegionalSettings::parseDateTime(text);
    if (!parsed) return 0.0;
    try {
        return FromCivil(parsed->value);
    } catch (const ComError&) {
        return 0.0;  // a year outside the platform's range reads like any other unreadable text
    }
}

std::string LongToText(int32_t value) { return std::to_string(value); }

int32_t LongFromText(std::string_view text) {
    double value = 0.0;
    if (!ParseNumericText(text, value)) return 0;
    // Ties go to the even number, so "2.5" gives 2 and "3.5" gives 4. A number beyond 32 bits
    // raises here, which ends a load at that event.
    return RoundHalfEvenToLong(value);
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    try {
        for (const auto& entry : sys::listFolder(path, sys::ListingKind::FilesOnly)) {
            const int32_t hiddenOrFolder =
                sys::attributes::Hidden | sys::attributes::System | sys::attributes::Directory;
            if (entry.attributes != -1 && (entry.attributes & hiddenOrFolder) == 0) return true;
        }
    } catch (...) {
    }
    return false;
}

std::shared_ptr<Dispatch> OVCreateObject(std::string_view progId) { return tryCreateObject(progId); }

std::shared_ptr<platform::xml::DOMDocumentObject> CreateDocument() {
    return platform::automation::firstCreatedAs<platform::xml::DOMDocumentObject>(kDocumentProgIds);
}

bool SaveXML(bool bAppend, const std::string& sFile, colEvents& events, clsEventLog* log) {
    if (!FileExists(sFile)) return false;
    const std::string path = sys::toSystemPath(sFile);
    try {
        const auto documentObject = CreateDocument();
        if (!documentObject) return false;
        const auto& document = documentObject->document();
        // Loading must finish before the tree is searched below.
        document->setAsync(false);
        // A file that does not load is never written back.
        if (!document->Load(path)) return false;

        const Node eventPart = document->selectSingleNode("//colEvents");
        // The template is checked at the first event to be written, so a save with nothing to add
        // does not depend on it.
        bool templateChecked = false;
        Node eventTemplate;
        for (const auto& event : events) {
            if (bAppend && event->bSaved()) continue;
            if (!templateChecked) {
                eventTemplate = checkedTemplate(eventPart, sFile);
                templateChecked = true;
            }
            // The deep copy brings the field elements along and leaves the template in place as
            // the first child for the next event and the next save.
            Node copy = eventTemplate.cloneNode(true);
            for (std::string_view name : kEventFieldElements) childElement(copy, name).setText(fieldText(*event, name));
            Node(eventPart).appendChild(copy);
        }
        document->save(path);
        // Marked after the file is written: if save raises, the new events stay unsaved and the
        // next append save takes them. With three events of which two are saved, bAppend writes
        // the third and then marks all three.
        for (const auto& event : events) event->bSaved(true);
        if (log) log->forgetSaveFault();
        return true;
    } catch (const StructureFault& fault) {
        // The same fault would come back at each save, so it is reported when noteSaveFault finds
        // it differs from the last one. The event is added after the loop over events has been
        // left, because log may own that collection.
        if (log && log->noteSaveFault(fault.error.Description)) reportFailure(log, fault.error, "SaveXML");
        return false;
    } catch (...) {
        reportFailure(log, currentErrObject(), "SaveXML");
        return false;
    }
}

bool LoadEventsFromXML(const Node& element, colEvents& target, clsEventLog* log, const std::string& whyMissing) {
    try {
        if (!element)
            throw ComError(kObjectNotSet, {},
                           whyMissing.empty() ? "There is no colEvents element to load events from" : whyMissing);
        target.bAllowEvents(false);
        const Node eventTemplate = element.firstChild();
        // Starts at the second child, since the first is the template. An element with the
        // template and two events loads two; one with the template alone loads none and still
        // returns True.
        for (Node child = eventTemplate ? eventTemplate.nextSibling() : Node(); child; child = child.nextSibling()) {
            // The eight fields include no key, so each event gets the lowest free one in target.
            const auto event = target.Add();
            event->dDate(DateFromText(requiredField(child, "dDate").text()));
            event->iHelpContext(LongFromText(requiredField(child, "iHelpContext").text()));
            event->iLastDLLError(LongFromText(requiredField(child, "iLastDLLError").text()));
            event->iNumber(LongFromText(requiredField(child, "iNumber").text()));
            event->iType(LongFromText(requiredField(child, "iType").text()));
            event->sDescription(requiredField(child, "sDescription").text());
            event->sHelpFile(requiredField(child, "sHelpFile").text());
            event->sSource(requiredField(child, "sSource").text());
            event->bSaved(true);
        }
        target.bAllowEvents(true);
        return true;
    } catch (...) {
        // Switched on before reporting, so that a failure event going into this same collection
        // can be announced.
        target.bAllowEvents(true);
        reportFailure(log, currentErrObject(), "LoadEventsFromXML");
        return false;
    }
}

bool LoadEventsFromCollection(colEvents& source, colEvents& target, clsEventLog* log) {
    try {
        target.bAllowEvents(false);
        const int32_t count = source.Count();
        // The objects are shared, so they keep their keys and their bSaved state. If source holds
        // EVT1 to EVT3 and target already has EVT2, EVT1 is added and stays, EVT2 raises 457 and
        // EVT3 is not reached.
        for (int32_t i = 1; i <= count; ++i) target.Add(source.Item(i));
        target.bAllowEvents(true);
        return true;
    } catch (...) {
        target.bAllowEvents(true);
        reportFailure(log, currentErrObject(), "LoadEventsFromCollection");
        return false;
    }
}

}  // namespace ovevent
