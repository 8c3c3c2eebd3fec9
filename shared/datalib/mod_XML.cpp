/*
 * Creates the XML documents and XSL templates for the data library, sorts load input into object,
 * text or file, and writes XML failures to either kind of log. Creation tries a list of class
 * names in order and keeps the first that works. Loading takes two steps: classify reduces a
 * Variant to a kind and a text, and load then picks the parser call by that kind. Both loggers
 * prefer the parse error of the node's document and fall back to the plain error description.
 */
#include "shared/datalib/mod_XML.h"

#include <array>
#include <string_view>

#include "platform/automation/ObjectFactory.h"
#include "platform/system/SystemPath.h"
#include "shared/datalib/LogLink.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace ovdatlib {

using namespace platform::automation;
namespace xml = platform::xml;

namespace {

constexpr std::string_view kCrLf = "\r\n";

// The parser classes tried, in order, for each choice of threading.
constexpr std::array<std::string_view, 4> kFreeThreadedDocuments = {
    "MSXML2.FreeThreadedDOMDocument.4.0", "MSXML2.FreeThreadedDOMDocument.3.0", "MSXML2.FreeThreadedDOMDocument",
    "MSXML.FreeThreadedDOMDocument"};
constexpr std::array<std::string_view, 4> kPlainDocuments = {"MSXML2.DOMDocument.4.0", "MSXML2.DOMDocument.3.0",
                                                             "MSXML2.DOMDocument", "MSXML.DOMDocument"};
// Versioned plain documents come first here, and the free-threaded classes serve only when neither
// can be created.
constexpr std::array<std::string_view, 4> kCrossThreadedDocuments = {"MSXML2.DOMDocument.4.0", "MSXML2.DOMDocument.3.0",
                                                                     "MSXML2.FreeThreadedDOMDocument",
                                                                     "MSXML.FreeThreadedDOMDocument"};
constexpr std::array<std::string_view, 3> kTemplates = {"MSXML2.XSLTemplate.4.0", "MSXML2.XSLTemplate.3.0",
                                                        "MSXML2.XSLTemplate"};

bool endsWithCrLf(const std::string& text) {
    // The size test must come first: for a text of one character, size() - 2 would wrap around to
    // a huge offset and substr would throw.
    return text.size() >= 2 && std::string_view(text).substr(text.size() - 2) == kCrLf;
}

// The document whose parse error describes a failure at the node: the node's own document.
std::shared_ptr<xml::Document> documentOf(const xml::Node& node) {
    // An empty node leads to no document, which makes the loggers use the plain error description.
    if (!node) return nullptr;
    return node.document();
}

}  // namespace

// Free threading wins when both threading flags are set. The caller's handle is overwritten in any
// case, so a false result leaves it empty.
bool CreateXMLDOM(DOMDocumentPtr& document, bool ab_Async, bool ab_FreeThreaded, bool ab_CrossThreadedCompatible,
                  bool ab_ValidateOnParse, bool ab_ResolveExternals, bool ab_PreserveWhiteSpace) {
    if (ab_FreeThreaded) document = firstCreatedAs<xml::DOMDocumentObject>(kFreeThreadedDocuments);
    else if (ab_CrossThreadedCompatible) document = firstCreatedAs<xml::DOMDocumentObject>(kCrossThreadedDocuments);
    else document = firstCreatedAs<xml::DOMDocumentObject>(kPlainDocuments);
    if (!document) return false;
    // Set before the document is handed out, because these options govern how a later load parses.
    document->setParserOptions({ab_Async, ab_ValidateOnParse, ab_ResolveExternals, ab_PreserveWhiteSpace});
    return true;
}

bool CreateXSLTemplate(XSLTemplatePtr& xslTemplate) {
    xslTemplate = firstCreatedAs<xml::XSLTemplateObject>(kTemplates);
    return static_cast<bool>(xslTemplate);
}

void LogXMLEventToEventLog(const EventLogPtr& eventLog, const ErrInfo& err, const xml::Node& node,
                           const std::string& sSource, const std::string& sDescription, int32_t iType) noexcept {
    if (!eventLog) return;
    try {
        // This handle keeps the document alive while parseError below refers into it.
        const auto document = documentOf(node);
        if (document && document->parseError().errorCode != 0) {
            const xml::ParseError& parseError = document->parseError();
            // With a parse error, the parser's text is logged in place of sDescription.
            auto event = eventLog->AddEvent(err, sSource, xmldata::parseErrorDescription(parseError), iType);
            if (event && event->iNumber() == 0) event->iNumber(parseError.errorCode);
        } else {
            eventLog->AddEvent(err, sSource, errDescription(err) + std::string(kCrLf) + sDescription, 48);
        }
    } catch (...) {
        // Logging never fails visibly.
    }
}

// Differs from the event log form in two ways: sDescription is added after the parser's text, or
// stands alone when the parser gives no reason, and the error code is passed as an argument
// instead of being set on the event afterwards.
void LogXMLEventToAppManager(const std::shared_ptr<Dispatch>& appManager, const ErrInfo& err, const xml::Node& node,
                             const std::string& sSource, const std::string& sDescription, int32_t iType) noexcept {
    if (!appManager) return;
    try {
        const auto document = documentOf(node);
        if (document && document->parseError().errorCode != 0) {
            const xml::ParseError& parseError = document->parseError();
            std::string description;
            if (parseError.reason.empty()) {
                description = sDescription;
            } else {
                description = xmldata::parseErrorDescription(parseError);
                if (!sDescription.empty()) description += std::string(kCrLf) + sDescription;
            }
            loglink::eventLogAdd(appManager, err, sSource, description, iType, parseError.errorCode);
        } else {
            loglink::eventLogAdd(appManager, err, sSource, errDescription(err) + std::string(kCrLf) + sDescription, 48,
                                 0);
        }
    } catch (...) {
        // Logging never fails visibly.
    }
}

namespace xmldata {

// A null object raises error 91 rather than counting as empty input. For the rest, a "<" anywhere
// decides: "<a/>" is text, while "data\a.xml" is a file.
Source classify(const Variant& vData) {
    if (vData.isObject()) {
        auto object = vData.toObject();
        if (!object) throw ComError(91, "", "Object variable or With block variable not set");
        if (auto document = std::dynamic_pointer_cast<xml::DOMDocumentObject>(object))
            return {SourceKind::Object, document->xml()};
        // Other objects are asked for their "xml" property by name, so any object offering one can
        // be a source.
        return {SourceKind::Object, object->invoke("xml", CallKind::PropertyGet).toString()};
    }
    std::string text = vData.toString();
    if (text.find('<') != std::string::npos) return {SourceKind::Text, std::move(text)};
    return {SourceKind::File, std::move(text)};
}

bool load(xml::Document& document, const Source& source) {
    // Only a file name is converted to a system path; an object already arrives as its XML text
    // and is parsed like text.
    if (source.kind == SourceKind::File) return document.Load(platform::system::toSystemPath(source.text));
    return document.loadXML(source.text);
}

std::string parseErrorDescription(const xml::ParseError& error) {
    std::string description = error.reason;
    if (!description.empty() && endsWithCrLf(description)) {
        description.resize(description.size() - 2);
        description += std::string(kCrLf) + "Line: " + std::to_string(error.Line);
        description += std::string(kCrLf) + "Column: " + std::to_string(error.linepos);
    }
    return description;
}

}  // namespace xmldata

}  // namespace ovdatlib
