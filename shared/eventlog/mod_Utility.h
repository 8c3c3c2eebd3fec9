#pragma once
// The routines behind the log file members of clsEventLog (exported for the tests and tools): writing events into appdesk.xml,
// reading them from an XML element or another collection, and the text forms of the file.
//
// The event part of a file is its first colEvents element. Its first child is the template
// (a clsEvent element with the eight field elements); every later child is one saved event.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/automation/Dispatch.h"
#include "platform/xml/Node.h"
#include "platform/xml/XmlObjects.h"
#include "shared/eventlog/Export.h"
#include "shared/eventlog/colEvents.h"

namespace ovevent {

class clsEventLog;

// The field elements of an event, in the order they are written.
inline constexpr std::string_view kEventFieldElements[] = {"dDate", "iHelpContext", "iLastDLLError", "iNumber",
                                                           "iType", "sDescription", "sHelpFile",     "sSource"};

// The XML document classes tried, in order.
inline constexpr std::string_view kDocumentProgIds[] = {"MSXML2.DOMDocument.4.0", "MSXML2.DOMDocument.3.0",
                                                        "MSXML.DOMDocument"};

// Writes the events (with bAppend, those not yet saved) as copies of the template after the
// events already in the file, and marks every event saved. The file must exist; it is replaced
// whole or not at all. Failures add one event to log (source "SaveXML"); a fault of the
// template is reported once, not again on every later save.
OVEVENT_API bool SaveXML(bool bAppend, const std::string& sFile, colEvents& events, clsEventLog* log);

// Appends the events of a colEvents element to target, without EventAdded, each marked saved.
// A missing element fails at once; a missing field element or a number outside 32 bits stops
// at that event. Failures add one event to log (source "LoadEventsFromXML") when one is given;
// whyMissing is its description when the element is missing.
OVEVENT_API bool LoadEventsFromXML(const platform::xml::Node& element, colEvents& target, clsEventLog* log,
                                   const std::string& whyMissing = {});

// Adds the source's event objects themselves to target under their keys, without EventAdded;
// a key already in target stops the copy.
OVEVENT_API bool LoadEventsFromCollection(colEvents& source, colEvents& target, clsEventLog* log);

// True when the path is not empty and a folder listing finds an ordinary file for it (hidden
// files and folders count as absent; wildcards act as patterns).
OVEVENT_API bool FileExists(const std::string& path);

// A new object of the ProgID, or none (no event either way).
OVEVENT_API std::shared_ptr<platform::automation::Dispatch> OVCreateObject(std::string_view progId);
// The first XML document object of kDocumentProgIds that can be created, or none.
OVEVENT_API std::shared_ptr<platform::xml::DOMDocumentObject> CreateDocument();

// Text forms of the file.
OVEVENT_API std::string DateToText(double date);         // the en-US general date form
OVEVENT_API double DateFromText(std::string_view text);  // general date or ISO 8601; 0 for anything else
OVEVENT_API std::string LongToText(int32_t value);
// Numeric text to the nearest 32-bit integer, ties to even; 0 for other text; Overflow (6)
// beyond 32 bits.
OVEVENT_API int32_t LongFromText(std::string_view text);

}  // namespace ovevent
