#pragma once
// XSLT 1.0 on libxslt: a template holds one compiled style sheet, a processor runs it on an
// input with string parameters and extension objects.
//
// Style sheets may read local documents (imports, includes, document()) but never anything
// from the network, and may not write files or create folders: a style sheet that tries is
// stopped and its transformation fails. Parameters always arrive as literal strings, never
// evaluated as XPath. The input is never changed by a transformation.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/xml/Document.h"
#include "platform/xml/Node.h"

namespace platform::xml {

// A value passed between a style sheet and an extension object: an XPath string, number,
// Boolean or node-set. Node-sets reach the object as copies of the nodes.
using XPathValue = std::variant<std::string, double, bool, NodeList>;

// An object whose members a style sheet calls as functions of the object's namespace
// (prefix:member(...)). Only members the object names in hasMember can be called.
class ExtensionObject {
public:
    virtual ~ExtensionObject() = default;
    virtual bool hasMember(const std::string& name) const = 0;
    // Throws to fail the transformation. A NodeList result gives the style sheet the text of
    // its first node.
    virtual XPathValue call(const std::string& name, const std::vector<XPathValue>& arguments) = 0;
};

namespace detail {
struct CompiledStylesheet;
}

class XslProcessor;

class XslTemplate : public std::enable_shared_from_this<XslTemplate> {
public:
    static std::shared_ptr<XslTemplate> create();

    // Compiles the style sheet of a document or element. Throws XmlError, naming what is
    // wrong, when it is not a valid style sheet; the template then keeps its previous one.
    void setStylesheet(const Node& stylesheet);
    Node stylesheet() const { return stylesheet_; }
    // Throws XmlError when no style sheet is set.
    std::shared_ptr<XslProcessor> createProcessor() const;

private:
    XslTemplate() = default;
    Node stylesheet_;
    std::shared_ptr<detail::CompiledStylesheet> compiled_;
};

class XslProcessor {
public:
    explicit XslProcessor(std::shared_ptr<detail::CompiledStylesheet> compiled);

    // A document or a node; a node other than a document is transformed as the root of a
    // document of its own.
    void setInput(const Node& input) { input_ = input; }
    Node input() const { return input_; }
    // The document that receives the result; without one the result is kept as text.
    void setOutput(std::shared_ptr<Document> output) { output_ = std::move(output); }
    std::shared_ptr<Document> output() const { return output_; }
    // The serialised result (UTF-8) of the last transform when no output document is set.
    const std::string& outputText() const noexcept { return outputText_; }

    // A top-level xsl:param of the style sheet, given as a literal string.
    void addParameter(const std::string& baseName, const std::string& value, const std::string& namespaceURI = {});
    void addObject(std::shared_ptr<ExtensionObject> object, const std::string& namespaceURI);

    // Runs the transformation; throws XmlError with the style sheet's messages when it fails.
    // Templates nest at most kMaxTemplateDepth deep; a run longer than the time limit, or one
    // that stop() ends, fails with a clear error.
    bool transform();

    static constexpr int kMaxTemplateDepth = 1000;
    static constexpr std::chrono::milliseconds kDefaultTimeLimit{60000};
    void setTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }
    std::chrono::milliseconds timeLimit() const { return timeLimit_; }
    // Ends the transformation that is running (from any thread); the next one runs again.
    void stop();

private:
    std::shared_ptr<detail::CompiledStylesheet> compiled_;
    Node input_;
    std::shared_ptr<Document> output_;
    std::string outputText_;
    std::vector<std::pair<std::string, std::string>> parameters_;
    std::map<std::string, std::shared_ptr<ExtensionObject>> objects_;
    std::chrono::milliseconds timeLimit_ = kDefaultTimeLimit;
    std::mutex runMutex_;
    std::condition_variable runChanged_;
    bool stopAsked_ = false;
    bool running_ = false;
};

}  // namespace platform::xml
