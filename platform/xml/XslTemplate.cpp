/*
 * Compiles style sheets with libxslt and runs them over private copies of the input. A template
 * shares its compiled sheet with the processors it creates, so a later setStylesheet() leaves
 * existing processors on the sheet they began with. The transformation runs on the calling thread
 * while a second thread waits for the time limit or stop(); runMutex_ guards the flags the two
 * share. Extension functions are resolved by lookupExtension and run by callExtension, whose first
 * failure becomes the error thrown after the run. The result goes to the output document if one is
 * set, otherwise to outputText_.
 */
#include "platform/xml/XslTemplate.h"

#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <string>
#include <thread>

#include "platform/xml/XmlError.h"
#include "platform/xml/detail/DocState.h"
#include "platform/xml/detail/Library.h"
#include "platform/xml/detail/Tree.h"

namespace platform::xml {

namespace detail {
// Owns the libxslt style sheet, and with it the document it was compiled from. It is held by
// shared_ptr and cannot be copied, since two owners would free the same sheet twice.
struct CompiledStylesheet {
    explicit CompiledStylesheet(xsltStylesheetPtr s) : style(s) {}
    ~CompiledStylesheet() { xsltFreeStylesheet(style); }
    CompiledStylesheet(const CompiledStylesheet&) = delete;
    CompiledStylesheet& operator=(const CompiledStylesheet&) = delete;
    xsltStylesheetPtr style;
};
}  // namespace detail

using namespace detail;

namespace {

bool isDocumentNode(const xmlNode* node) {
    return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE;
}

// A private copy of a document, or of a subtree as the root of a new document, so that
// neither compiling nor transforming ever touches the caller's tree.
xmlDocPtr copyAsDocument(const Node& node) {
    xmlNodePtr raw = node.raw();
    xmlDocPtr source = node.state()->doc;
    xmlDocPtr copy;
    // The root element stands for its whole document, so comments and processing instructions
    // beside it are copied too. Any other element becomes the root of a new document.
    if (isDocumentNode(raw) || raw == xmlDocGetRootElement(source)) {
        copy = xmlCopyDoc(source, 1);
    } else {
        if (raw->type != XML_ELEMENT_NODE) throw XmlError("Only a document or an element can be transformed");
        copy = xmlNewDoc(BAD_CAST "1.0");
        if (copy) {
            xmlNodePtr root = xmlDocCopyNode(raw, copy, 1);
            if (!root) {
                xmlFreeDoc(copy);
                throw std::bad_alloc();
            }
            xmlDocSetRootElement(copy, root);
        }
    }
    if (!copy) throw std::bad_alloc();
    // The URL is what relative references such as xsl:import resolve against, so a subtree's new
    // document needs its source's. It is duplicated because each document frees its own.
    if (!copy->URL && source->URL) copy->URL = xmlStrdup(source->URL);
    return copy;
}

std::string messagesOf(const ErrorCapture& capture, const char* fallback) {
    return capture.allMessages().empty() ? std::string(fallback) : capture.allMessages();
}

// --- extension objects -------------------------------------------------------------------

struct CallContext {
    // Borrowed from the processor, whose map must stay unchanged while the run lasts.
    const std::map<std::string, std::shared_ptr<ExtensionObject>>* objects;
    // Empty as long as no extension call has failed; transform() treats any text here as a failed
    // run.
    std::string failure;
};

// Objects are found by namespace URI alone, so a function called without a namespace finds none.
ExtensionObject* objectFor(const CallContext& context, const xmlChar* uri) {
    if (!uri) return nullptr;
    auto it = context.objects->find(reinterpret_cast<const char*>(uri));
    return it == context.objects->end() ? nullptr : it->second.get();
}

// Converts an argument for an extension object. Nodes are copied into a scratch document, which is
// created at the first node-set and shared by all arguments of the call, so the object never holds
// nodes of the running transformation.
XPathValue fromXPath(xmlXPathObjectPtr value, std::shared_ptr<DocState>& scratch) {
    switch (value->type) {
    case XPATH_NUMBER: return value->floatval;
    case XPATH_BOOLEAN: return value->boolval != 0;
    case XPATH_NODESET:
    case XPATH_XSLT_TREE: {
        std::vector<Node> nodes;
        if (!scratch) scratch = DocState::createEmpty();
        if (xmlNodeSetPtr set = value->nodesetval) {
            for (int i = 0; i < set->nodeNr; ++i) {
                xmlNodePtr node = set->nodeTab[i];
                if (!node || node->type == XML_NAMESPACE_DECL) continue;
                // A document node is passed on as its root element; a document without one adds
                // nothing to the list.
                if (isDocumentNode(node)) node = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(node));
                if (!node) continue;
                xmlNodePtr copy;
                // An attribute is rebuilt in the scratch document from its qualified name and
                // text, while other nodes are copied with their subtree.
                if (node->type == XML_ATTRIBUTE_NODE) {
                    xmlChar* text = xmlNodeGetContent(node);
                    copy = reinterpret_cast<xmlNodePtr>(newAttribute(*scratch, qualifiedName(node), toString(text)));
                    xmlFree(text);
                } else {
                    copy = xmlDocCopyNode(node, scratch->doc, 1);
                    if (!copy) throw std::bad_alloc();
                    scratch->park(copy);
                }
                // Each Node carries the scratch state, so the copies outlive the call if the
                // object keeps them.
                nodes.emplace_back(scratch, copy);
            }
        }
        return NodeList(std::move(nodes));
    }
    default: {
        xmlChar* text = xmlXPathCastToString(value);
        std::string result = toString(text);
        xmlFree(text);
        return result;
    }
    }
}

// A returned node list reaches the style sheet as a string: the text of its first node, or an
// empty string for an empty list.
xmlXPathObjectPtr toXPath(const XPathValue& value) {
    if (auto* text = std::get_if<std::string>(&value)) return xmlXPathNewString(BAD_CAST text->c_str());
    if (auto* number = std::get_if<double>(&value)) return xmlXPathNewFloat(*number);
    if (auto* flag = std::get_if<bool>(&value)) return xmlXPathNewBoolean(*flag ? 1 : 0);
    const NodeList& nodes = std::get<NodeList>(value);
    return xmlXPathNewString(BAD_CAST(nodes.length() > 0 ? nodes.item(0).text() : std::string()).c_str());
}

void callExtension(xmlXPathParserContextPtr parser, int count) {
    // A compiled expression keeps the function it found first, so the object is looked up
    // again on every call.
    auto* context = static_cast<CallContext*>(parser->context->funcLookupData);
    xsltTransformContextPtr transform = xsltXPathGetTransformContext(parser);
    if (!context) {
        xmlXPathSetError(parser, XPATH_UNKNOWN_FUNC_ERROR);
        if (transform) transform->state = XSLT_STATE_STOPPED;
        return;
    }
    const std::string name = toString(parser->context->function);
    ExtensionObject* object = objectFor(*context, parser->context->functionURI);
    // An object without this member is treated like no object, but the error waits until the
    // arguments are off the stack.
    if (object && !object->hasMember(name)) object = nullptr;
    std::vector<XPathValue> arguments(static_cast<size_t>(count > 0 ? count : 0));
    std::shared_ptr<DocState> scratch;
    try {
        // The last argument lies on top of the stack, so filling runs backwards: with three
        // arguments the first value popped goes to index 2.
        for (int i = count - 1; i >= 0; --i) {
            xmlXPathObjectPtr value = valuePop(parser);
            if (!value) throw XmlError("missing argument");
            XPathValue converted;
            try {
                converted = fromXPath(value, scratch);
            } catch (...) {
                // A popped value belongs to this function, so it is freed on the failing path as
                // well as after conversion.
                xmlXPathFreeObject(value);
                throw;
            }
            xmlXPathFreeObject(value);
            arguments[static_cast<size_t>(i)] = std::move(converted);
        }
        if (!object) throw XmlError("no extension object offers it");
        valuePush(parser, toXPath(object->call(name, arguments)));
    } catch (const std::exception& error) {
        // Exceptions must not pass through libxslt's C frames, so the failure is noted here and
        // thrown by transform(). Only the first is kept, as later ones may just follow from it.
        if (context->failure.empty()) context->failure = "The extension function " + name + " failed: " + error.what();
        if (transform) transform->state = XSLT_STATE_STOPPED;
        // The evaluator expects a result on the stack from every function, even when the run is
        // about to stop.
        valuePush(parser, xmlXPathNewCString(""));
    }
}

// Returning null lets libxml2 go on to its registered functions, so names the objects do not offer
// are still looked up there.
xmlXPathFunction lookupExtension(void* data, const xmlChar* name, const xmlChar* uri) {
    auto* context = static_cast<CallContext*>(data);
    ExtensionObject* object = objectFor(*context, uri);
    if (!object || !name || !object->hasMember(reinterpret_cast<const char*>(name))) return nullptr;
    return callExtension;
}

// --- serialising the result --------------------------------------------------------------

// The result as UTF-8 text; the output encoding named by the style sheet gives way to UTF-8,
// which is what the text is.
std::string resultText(xmlDocPtr result, xsltStylesheetPtr style) {
    xmlChar* declared = style->encoding;
    // Set on the main sheet, this takes precedence over an encoding named by an imported one. The
    // declared pointer must be put back before anything can throw, because freeing the sheet frees
    // its encoding and this one is a literal.
    style->encoding = BAD_CAST "UTF-8";
    xmlChar* buffer = nullptr;
    int length = 0;
    const int status = xsltSaveResultToString(&buffer, &length, result, style);
    style->encoding = declared;
    if (status != 0) {
        xmlFree(buffer);
        throw XmlError("The result of the transformation could not be written");
    }
    // An empty result may leave the buffer null, which gives an empty text.
    std::string text = buffer ? std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length)) : "";
    xmlFree(buffer);
    return text;
}

}  // namespace

std::shared_ptr<XslTemplate> XslTemplate::create() {
    ensureInitialized();
    return std::shared_ptr<XslTemplate>(new XslTemplate());
}

// Compiles a copy of the given sheet, so later changes to the caller's tree have no effect until
// it is set again. On failure the template keeps the sheet it had.
void XslTemplate::setStylesheet(const Node& stylesheet) {
    if (!stylesheet) throw XmlError("Object required: the style sheet is nothing", errors::InvalidArgument);
    xmlDocPtr copy = copyAsDocument(stylesheet);
    ErrorCapture capture;
    xsltStylesheetPtr style = xsltParseStylesheetDoc(copy);
    if (!style || style->errors > 0) {
        // Once compiled, the sheet owns the copy and frees it; when libxslt returns no sheet, the
        // copy is still ours to free.
        if (style) xsltFreeStylesheet(style);
        else xmlFreeDoc(copy);
        throw XmlError("The style sheet is not valid: " + messagesOf(capture, "it could not be compiled"));
    }
    compiled_ = std::make_shared<CompiledStylesheet>(style);
    stylesheet_ = stylesheet;
}

std::shared_ptr<XslProcessor> XslTemplate::createProcessor() const {
    if (!compiled_) throw XmlError("The template has no style sheet");
    return std::make_shared<XslProcessor>(compiled_);
}

XslProcessor::XslProcessor(std::shared_ptr<CompiledStylesheet> compiled) : compiled_(std::move(compiled)) {}

void XslProcessor::addParameter(const std::string& baseName, const std::string& value,
                                const std::string& namespaceURI) {
    if (baseName.empty() || xmlValidateNCName(BAD_CAST baseName.c_str(), 0) != 0)
        throw XmlError("The parameter name \"" + baseName + "\" is not valid", errors::InvalidArgument);
    // libxslt's notation for a qualified name: "id" in namespace "urn:a" becomes "{urn:a}id".
    // Setting the same key again replaces the value.
    const std::string key = namespaceURI.empty() ? baseName : "{" + namespaceURI + "}" + baseName;
    for (auto& parameter : parameters_) {
        if (parameter.first == key) {
            parameter.second = value;
            return;
        }
    }
    parameters_.emplace_back(key, value);
}

void XslProcessor::addObject(std::shared_ptr<ExtensionObject> object, const std::string& namespaceURI) {
    if (namespaceURI.empty()) throw XmlError("An extension object needs a namespace", errors::InvalidArgument);
    // One object per namespace: a second one replaces the first, and a null object removes the
    // entry.
    if (object) objects_[namespaceURI] = std::move(object);
    else objects_.erase(namespaceURI);
}

bool XslProcessor::transform() {
    if (!input_) throw XmlError("The processor has no input");
    xsltStylesheetPtr style = compiled_->style;
    xmlDocPtr input = copyAsDocument(input_);
    ErrorCapture capture;
    CallContext calls{&objects_, {}};

    xsltTransformContextPtr context = xsltNewTransformContext(style, input);
    if (!context) {
        xmlFreeDoc(input);
        throw std::bad_alloc();
    }
    xsltSetCtxtSecurityPrefs(xsltGetDefaultSecurityPrefs(), context);
    context->maxTemplateDepth = kMaxTemplateDepth;
    // The context keeps the address of calls, a local of this function, so it must be freed before
    // the function returns.
    xmlXPathRegisterFuncLookup(context->xpathCtxt, lookupExtension, &calls);

    // Name and value pointers alternate and a null ends the list. They point into parameters_,
    // which must not change during the run.
    std::vector<const char*> parameters;
    for (const auto& parameter : parameters_) {
        parameters.push_back(parameter.first.c_str());
        parameters.push_back(parameter.second.c_str());
    }
    parameters.push_back(nullptr);
    xmlDocPtr result = nullptr;
    // A watch ends the run at the time limit or when stop() asks: libxslt stops at its next
    // step once the context's state says so.
    enum class Ended { No, TimeLimit, Stopped } ended = Ended::No;
    {
        std::lock_guard lock(runMutex_);
        // Clears a request left from an earlier run, so a processor can be used again after
        // stop().
        stopAsked_ = false;
        running_ = true;
    }
    std::thread watch([&] {
        std::unique_lock lock(runMutex_);
        // The wait is true when a stop was asked or the run is over, and false at the time limit.
        // The check of running_ comes first, so a run that has already finished is not marked as
        // ended early.
        const bool asked = runChanged_.wait_for(lock, timeLimit_, [&] { return stopAsked_ || !running_; });
        if (!running_) return;
        ended = asked ? Ended::Stopped : Ended::TimeLimit;
        __atomic_store_n(reinterpret_cast<int*>(&context->state), static_cast<int>(XSLT_STATE_STOPPED),
                         __ATOMIC_SEQ_CST);
    });
    // Quoting passes the values as plain strings, not as XPath expressions. If it fails, nothing
    // is run and the null result counts as a failure.
    if (xsltQuoteUserParams(context, parameters.data()) == 0)
        result = xsltApplyStylesheetUser(style, input, nullptr, nullptr, nullptr, context);
    {
        std::lock_guard lock(runMutex_);
        running_ = false;
    }
    runChanged_.notify_all();
    // The watch writes to ended and to the context, so it must have finished before either is read
    // or the context is freed.
    watch.join();
    // A stopped run can still return a partial document, so a result alone does not mean success.
    const bool failed = !result || context->state != XSLT_STATE_OK || !calls.failure.empty() || ended != Ended::No;
    xsltFreeTransformContext(context);
    xmlFreeDoc(input);

    if (failed) {
        if (result) xmlFreeDoc(result);
        // The time limit or a stop is named first, then the extension failure, and libxslt's own
        // messages only when neither applies.
        std::string why = ended == Ended::TimeLimit
                              ? "it ran longer than its time limit of " + std::to_string(timeLimit_.count()) + " ms"
                          : ended == Ended::Stopped ? "it was stopped"
                          : calls.failure.empty()   ? messagesOf(capture, "the style sheet could not be applied")
                                                    : calls.failure;
        throw XmlError("The transformation failed: " + why);
    }
    if (output_) {
        // The state takes over the result document, which is therefore not freed on this path.
        auto state = std::make_shared<DocState>(result);
        state->hasDeclaration = false;
        output_->adopt(std::move(state));
        // Drops the text of an earlier run, so outputText_ does not show a result that went to the
        // document.
        outputText_.clear();
    } else {
        try {
            outputText_ = resultText(result, style);
        } catch (...) {
            xmlFreeDoc(result);
            throw;
        }
        xmlFreeDoc(result);
    }
    return true;
}

// Only asks and does not wait: transform() ends on its own thread by throwing. Without a run in
// progress the request is dropped and does not affect the next one.
void XslProcessor::stop() {
    {
        std::lock_guard lock(runMutex_);
        if (!running_) return;
        stopAsked_ = true;
    }
    runChanged_.notify_all();
}

// Compiles the style sheet anew on each call; to apply one sheet to many nodes, keep a template
// and create processors from it. No output is set, so the result arrives as text.
std::string Node::transformNode(const Node& stylesheet) const {
    if (!node_) throw XmlError("Object required: the node is nothing", errors::InvalidArgument);
    auto templ = XslTemplate::create();
    templ->setStylesheet(stylesheet);
    auto processor = templ->createProcessor();
    processor->setInput(*this);
    processor->transform();
    return processor->outputText();
}

}  // namespace platform::xml
