// XPath 1.0 selections of the DOM layer.
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>

#include "platform/xml/Node.h"
#include "platform/xml/XPathLiteral.h"
#include "platform/xml/XmlError.h"
#include "platform/xml/detail/DocState.h"
#include "platform/xml/detail/Library.h"

namespace platform::xml {

using namespace detail;

namespace {

struct ObjectDeleter {
    void operator()(xmlXPathObjectPtr p) const { xmlXPathFreeObject(p); }
};

std::vector<Node> evaluate(const Node& context, const std::string& expression, bool firstOnly) {
    if (!context) throw XmlError("Object required: the context node is nothing", errors::InvalidArgument);
    ErrorCapture capture;
    DocState& state = *context.state();
    xmlXPathContextPtr xpath = state.xpathContext(context.raw());
    xmlXPathCompExprPtr compiled = state.compiledXPath(expression);
    std::unique_ptr<xmlXPathObject, ObjectDeleter> result(compiled ? xmlXPathCompiledEval(compiled, xpath) : nullptr);
    if (!result) {
        std::string why = capture.hasError() ? capture.firstMessage() : "the expression could not be evaluated";
        throw XmlError("Invalid XPath expression \"" + expression + "\": " + why, errors::Fail);
    }
    if (result->type != XPATH_NODESET)
        throw XmlError("The XPath expression \"" + expression + "\" does not select nodes", errors::Fail);
    std::vector<Node> nodes;
    if (xmlNodeSetPtr set = result->nodesetval) {
        for (int i = 0; i < set->nodeNr; ++i) {
            xmlNodePtr node = set->nodeTab[i];
            // Namespace nodes are temporary copies in libxml2; they are not DOM nodes here.
            if (!node || node->type == XML_NAMESPACE_DECL) continue;
            nodes.emplace_back(context.state(), node);
            if (firstOnly) break;
        }
    }
    return nodes;
}

}  // namespace

NodeList Node::selectNodes(const std::string& expression) const { return NodeList(evaluate(*this, expression, false)); }

Node Node::selectSingleNode(const std::string& expression) const {
    auto nodes = evaluate(*this, expression, true);
    return nodes.empty() ? Node() : nodes.front();
}

std::string xpathLiteral(std::string_view text) {
    if (text.find('\'') == std::string_view::npos) return "'" + std::string(text) + "'";
    if (text.find('"') == std::string_view::npos) return "\"" + std::string(text) + "\"";
    // Both quote characters: join pieces quoted with ' and the ' characters quoted with ".
    std::string result = "concat(";
    std::string piece;
    bool first = true;
    auto flush = [&] {
        if (piece.empty()) return;
        if (!first) result += ", ";
        result += "'" + piece + "'";
        piece.clear();
        first = false;
    };
    for (char c : text) {
        if (c == '\'') {
            flush();
            if (!first) result += ", ";
            result += "\"'\"";
            first = false;
        } else {
            piece += c;
        }
    }
    flush();
    // concat() needs two arguments at least.
    if (result.find(", ") == std::string::npos) result += ", ''";
    return result + ")";
}

}  // namespace platform::xml
