#pragma once
// Creating parser objects through the object factory, loading XML by the kind of the data
// given, and logging XML failures to either log.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/xml/Document.h"
#include "platform/xml/Node.h"
#include "platform/xml/XmlObjects.h"
#include "shared/datalib/ErrObject.h"
#include "shared/datalib/LogLink.h"
#include "shared/datalib/Export.h"

namespace ovdatlib {

using DOMDocumentPtr = std::shared_ptr<platform::xml::DOMDocumentObject>;
using XSLTemplatePtr = std::shared_ptr<platform::xml::XSLTemplateObject>;

// A document from the first parser class of the chain that the factory creates (free-threaded
// documents, plain ones, or plain versioned ones falling back to unversioned free-threaded
// ones), with its four load options set. `document` is none and the result False when none can
// be created. Logs nothing.
OVDAT_API bool CreateXMLDOM(DOMDocumentPtr& document, bool ab_Async = false, bool ab_FreeThreaded = false,
                            bool ab_CrossThreadedCompatible = false, bool ab_ValidateOnParse = false,
                            bool ab_ResolveExternals = false, bool ab_PreserveWhiteSpace = false);
// A template from the first XSL template class the factory creates. Logs nothing.
OVDAT_API bool CreateXSLTemplate(XSLTemplatePtr& xslTemplate);

// Logs an XML failure to the shared event log, with the parse error of the node's document
// when it has one. Without a log nothing happens; nothing is ever raised.
OVDAT_API void LogXMLEventToEventLog(const EventLogPtr& eventLog, const ErrInfo& err, const platform::xml::Node& node,
                                     const std::string& sSource, const std::string& sDescription,
                                     int32_t iType) noexcept;
// The same for the application manager log (keeps sDescription after a parse error and passes
// the parse error code as the entry's number).
OVDAT_API void LogXMLEventToAppManager(const std::shared_ptr<platform::automation::Dispatch>& appManager,
                                       const ErrInfo& err, const platform::xml::Node& node, const std::string& sSource,
                                       const std::string& sDescription, int32_t iType) noexcept;

namespace xmldata {

// Where XML data come from: another object's xml text, XML text itself (anything holding a
// "<"), or a file path.
enum class SourceKind { Object, Text, File };

struct Source {
    SourceKind kind = SourceKind::Text;
    std::string text;  // the XML text, or the path as given
};

// Classifies the data; an object's xml is read by member name. Raises for values that have no
// text (Null, arrays).
OVDAT_API Source classify(const platform::automation::Variant& vData);

// Loads the source into the document: text through loadXML, a file through Load. Only local
// files are read (the suite's "\" separators are honoured); any URL other than a local file:
// URL fails as a parse error. Returns the parser's flag.
OVDAT_API bool load(platform::xml::Document& document, const Source& source);

// The parse error's reason; a reason that ends with CR LF loses it and gets a "Line: " and a
// "Column: " line instead.
std::string parseErrorDescription(const platform::xml::ParseError& error);

}  // namespace xmldata

}  // namespace ovdatlib
