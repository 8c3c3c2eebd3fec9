#pragma once
// What clsOVXML and clsOVXML2 share: the six parser options, and loading data into a new
// document with each failure handed to the class's own log.
#include <functional>
#include <optional>
#include <string>

#include "platform/automation/Variant.h"
#include "platform/xml/Node.h"
#include "shared/datalib/ErrObject.h"
#include "shared/datalib/mod_XML.h"

namespace ovdatlib::ovxml {

struct DOMOptions {
    bool async = false;
    bool freeThreaded = false;
    bool crossThreadedCompatible = false;
    bool validateOnParse = false;
    bool resolveExternals = false;
    bool preserveWhiteSpace = false;
};

DOMOptions optionsOf(std::optional<bool> async, std::optional<bool> freeThreaded,
                     std::optional<bool> crossThreadedCompatible, std::optional<bool> validateOnParse,
                     std::optional<bool> resolveExternals, std::optional<bool> preserveWhiteSpace);

bool createDocument(DOMDocumentPtr& document, const DOMOptions& options);

// One failure for the class's log: error object (none for a false result), node, source,
// description, type.
using FailureLog = std::function<void(const ErrInfo&, const platform::xml::Node&, const std::string& source,
                                      const std::string& description, int32_t type)>;

// Creates a new document with the options (replacing `document`) and loads the data into it.
// With `mentionFile`, the path of a file load is kept in `lastFile` (cleared at the start) and
// named after "File: " in the messages of a false load and a trapped failure.
bool loadXmlData(DOMDocumentPtr& document, const platform::automation::Variant& vData, const DOMOptions& options,
                 const std::string& source, bool mentionFile, std::string& lastFile, const FailureLog& log);

// The held document as the node of a message (none without one).
platform::xml::Node nodeOf(const DOMDocumentPtr& document);

// Style sheets: the options a style sheet document is loaded with (free-threaded, and
// asynchronous for a "res://" address), and compiling a document's root element into a
// template (raises when the object is not a document or not a valid style sheet).
DOMOptions stylesheetOptions(const platform::automation::Variant& vData);
void setStylesheet(const XSLTemplatePtr& xslTemplate, const std::shared_ptr<platform::automation::Dispatch>& document);

}  // namespace ovdatlib::ovxml
