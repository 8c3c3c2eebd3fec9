/*
 * Loads XML into a newly created parser document and prepares style sheets. loadXmlData creates
 * the document, classifies the data, then loads it, and turns each failure into one call of the
 * given log and a false result. The style sheet functions only choose options and compile, and
 * setStylesheet raises to its caller instead of logging.
 */
#include "shared/datalib/OVXMLLoad.h"

#include <cctype>

#include "platform/automation/ComError.h"

namespace ovdatlib::ovxml {

namespace xml = platform::xml;

DOMOptions optionsOf(std::optional<bool> async, std::optional<bool> freeThreaded,
                     std::optional<bool> crossThreadedCompatible, std::optional<bool> validateOnParse,
                     std::optional<bool> resolveExternals, std::optional<bool> preserveWhiteSpace) {
    // The order must follow the members of DOMOptions: all six are bool, so a swapped pair would
    // still compile.
    return {async.value_or(false),           freeThreaded.value_or(false),     crossThreadedCompatible.value_or(false),
            validateOnParse.value_or(false), resolveExternals.value_or(false), preserveWhiteSpace.value_or(false)};
}

bool createDocument(DOMDocumentPtr& document, const DOMOptions& o) {
    return CreateXMLDOM(document, o.async, o.freeThreaded, o.crossThreadedCompatible, o.validateOnParse,
                        o.resolveExternals, o.preserveWhiteSpace);
}

xml::Node nodeOf(const DOMDocumentPtr& document) { return document ? document->document()->node() : xml::Node(); }

bool loadXmlData(DOMDocumentPtr& document, const platform::automation::Variant& vData, const DOMOptions& options,
                 const std::string& source, bool mentionFile, std::string& lastFile, const FailureLog& log) {
    if (mentionFile) lastFile.clear();
    // Reads lastFile when called, not here, because the path is stored only after the data is
    // classified.
    const auto fileLine = [&] { return lastFile.empty() ? std::string() : "\r\nFile: " + lastFile; };
    try {
        if (!createDocument(document, options)) {
            log(std::nullopt, {}, source, "Could not create XML Document.", -1);
            return false;
        }
        const xmldata::Source data = xmldata::classify(vData);
        // Stored before the load, so that both a false load and an exception can name the file.
        if (mentionFile && data.kind == xmldata::SourceKind::File) lastFile = data.text;
        if (xmldata::load(*document->document(), data)) return true;
        log(std::nullopt, nodeOf(document), source, "Could not load XML Document." + fileLine(), -1);
    } catch (...) {
        // Here the file line is added to the source and the description stays empty, while a false
        // load adds it to the description.
        log(currentError(), nodeOf(document), source + fileLine(), {}, -1);
    }
    return false;
}

DOMOptions stylesheetOptions(const platform::automation::Variant& vData) {
    DOMOptions options;
    options.freeThreaded = true;
    if (vData.isString()) {
        static constexpr std::string_view kRes = "res://";
        const std::string& text = vData.text();
        bool res = text.size() >= kRes.size();
        for (std::size_t i = 0; res && i < kRes.size(); ++i)
            res = std::tolower(static_cast<unsigned char>(text[i])) == kRes[i];
        options.async = res;
    }
    return options;
}

void setStylesheet(const XSLTemplatePtr& xslTemplate, const std::shared_ptr<platform::automation::Dispatch>& document) {
    // A null document also fails this cast, so it raises Type mismatch, even when the template is
    // missing too.
    const auto dom = std::dynamic_pointer_cast<xml::DOMDocumentObject>(document);
    if (!dom) throw platform::automation::ComError(platform::automation::errors::TypeMismatch, "", "Type mismatch");
    if (!xslTemplate) throw platform::automation::ComError(91, "", "Object variable or With block variable not set");
    xslTemplate->xslTemplate()->setStylesheet(dom->document()->documentElement());
}

}  // namespace ovdatlib::ovxml
