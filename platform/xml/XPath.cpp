// XPath 1.0 selections of the DOM layer.
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstring>
#include <memory>
#include <string_view>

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

bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Whether the expression is a relative path of plain names only ("vValue", "Project/colStrategies"):
// ASCII names without a prefix, axis, predicate or white space.
bool isPlainChildPath(std::string_view expression) {
    bool stepStart = true;
    for (const char c : expression) {
        if (c == '/') {
            if (stepStart) return false;
            stepStart = true;
        } else if (stepStart) {
            if (!isNameStart(c)) return false;
            stepStart = false;
        } else if (!isNameChar(c)) {
            return false;
        }
    }
    return !stepStart;
}

// The elements a plain child path selects from `parent`, in document order, each handed to
// found: at each step the element children of that name without a namespace, as XPath's child
// axis and name test select them. Children of distinct parents taken in order keep document
// order, so the walk needs no sorting. Stops, and is true, once found returns true.
template <class Found>
bool walkChildPath(xmlNodePtr parent, std::string_view path, Found& found) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    for (xmlNodePtr child = parent->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || child->ns != nullptr) continue;
        const char* childName = reinterpret_cast<const char*>(child->name);
        if (std::strncmp(childName, name.data(), name.size()) != 0 || childName[name.size()] != '\0') continue;
        if (slash == std::string_view::npos ? found(child) : walkChildPath(child, path.substr(slash + 1), found))
            return true;
    }
    return false;
}

// Whether the context is a node a plain child path is walked from (an element or document) and
// the expression such a path; XPath evaluates the others.
bool walksAsChildPath(const Node& context, const std::string& expression) {
    const xmlNodePtr node = context.raw();
    return (node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE) && isPlainChildPath(expression);
}

std::vector<Node> evaluate(const Node& context, const std::string& expression, bool firstOnly) {
    if (!context) throw XmlError("Object required: the context node is nothing", errors::InvalidArgument);
    if (walksAsChildPath(context, expression)) {
        std::vector<Node> nodes;
        auto found = [&](xmlNodePtr n) {
            nodes.emplace_back(context.state(), n);
            return firstOnly;
        };
        walkChildPath(context.raw(), expression, found);
        return nodes;
    }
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
    // The first of a plain child path is found without a list.
    if (node_ && walksAsChildPath(*this, expression)) {
        xmlNodePtr first = nullptr;
        auto found = [&](xmlNodePtr n) {
            first = n;
            return true;
        };
        walkChildPath(node_, expression, found);
        return first ? Node(state_, first) : Node();
    }
    auto nodes = evaluate(*this, expression, true);
    return nodes.empty() ? Node() : nodes.front();
}

double xpathNumber(const std::string& text) { return xmlXPathStringEvalNumber(BAD_CAST text.c_str()); }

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
