#pragma once
// A DOM document on libxml2, with the load, save and parse-error behaviour the suite expects
// of the platform's XML parser.
//
// Loading never reaches outside the given text or file: no network, no external entities, no
// external DTD. `resolveExternals` is kept as a property only; `async` is kept too, and every
// load completes before it returns.
//
// White space. With `preserveWhiteSpace` off (the default), loading drops every text node that
// holds white space only, except inside an element with xml:space="preserve" (nearest
// xml:space wins) and inside xsl:text; `text` then trims leading and trailing white space
// unless the node lies in xml:space="preserve". With `preserveWhiteSpace` on, every text node
// is kept and `text` is the raw concatenation.
//
// Saving writes UTF-8, through a temporary file in the target's folder that is then renamed.
// The declaration is written when the document had one (a loaded text or file that began
// with one): <?xml version="1.0" encoding="UTF-8"?>, whatever encoding the source declared.
// A document without one (built in memory, or a transform's output) is written without it.
// A transform's output with the HTML output method is saved as HTML.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/xml/Node.h"

namespace platform::xml {

// The parser's report of the last load. errorCode 0 means the load succeeded.
// `reason` ends with CR LF when it is not empty; `Line` and `linepos` count from 1.
struct ParseError {
    int32_t errorCode = 0;
    std::string reason;
    int32_t Line = 0;
    int32_t linepos = 0;
    int32_t filepos = 0;
    std::string url;
    std::string srcText;
};

class Document : public std::enable_shared_from_this<Document> {
public:
    static std::shared_ptr<Document> create();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    bool async() const noexcept { return async_; }
    void setAsync(bool value) noexcept { async_ = value; }
    bool validateOnParse() const noexcept { return validateOnParse_; }
    void setValidateOnParse(bool value) noexcept { validateOnParse_ = value; }
    bool resolveExternals() const noexcept { return resolveExternals_; }
    void setResolveExternals(bool value) noexcept { resolveExternals_ = value; }
    bool preserveWhiteSpace() const noexcept;
    void setPreserveWhiteSpace(bool value);

    // Loads a file (a local path or a file: URL; a backslash is not read as a folder separator, the
    // caller gives a native path). Other URLs are refused as a parse error.
    // On failure the document is empty and parseError says why.
    bool Load(const std::string& path);
    // Loads XML text (UTF-8; an encoding named in its declaration is ignored).
    bool loadXML(const std::string& text);
    const ParseError& parseError() const noexcept { return parseError_; }
    // Loads a copy of another document's tree, the tree that loadXML(source.xml()) would load,
    // without writing and parsing the text. Only for trees that copy exactly so: a root element;
    // elements and attributes without namespaces or prefixes (xml:space and the other xml:
    // attributes aside); text of XML characters, never two texts side by side; no DTD, entity
    // reference, CDATA section, comment or processing instruction. False, and this document
    // untouched, for any other tree (load its text then). The children of the elements of source
    // in `emptied` are left out of the copy.
    bool loadCopyOf(const Document& source, const std::vector<Node>& emptied = {});

    // Writes the document to a file (see above). Throws XmlError when it cannot be written.
    void save(const std::string& path) const;
    // Writes the same text to a scratch file of the process's own, which is read back at once and
    // removed: in place, not flushed to disk (nothing is replaced). Throws XmlError as save does.
    void saveScratch(const std::string& path) const;
    // The document as text: the declaration <?xml version="1.0"?> when it has one, then each
    // top-level node, each followed by a line feed.
    std::string xml() const;

    // The document node, and its root element (an empty handle when there is none).
    Node node() const;
    Node documentElement() const;

    Node createElement(const std::string& name);
    // Element, Attribute, Text, CDataSection or Comment; a namespace only for elements.
    // Text, CDATA and comment nodes start empty (the name does not apply to them).
    Node createNode(NodeType type, const std::string& name, const std::string& namespaceURI = {});
    Node createAttribute(const std::string& name);
    Node createTextNode(const std::string& text);
    // A deep copy, made for this document (outside its tree, as a clone is), of an element or
    // text of this or another document.
    Node importNode(const Node& node);

    NodeList selectNodes(const std::string& expression) const { return node().selectNodes(expression); }
    Node selectSingleNode(const std::string& expression) const { return node().selectSingleNode(expression); }
    std::string transformNode(const Node& stylesheet) const { return node().transformNode(stylesheet); }

    // For the layer itself: the current tree, and replacing it (transform output).
    const std::shared_ptr<detail::DocState>& state() const noexcept { return state_; }
    void adopt(std::shared_ptr<detail::DocState> state);

private:
    Document();
    bool parse(const std::string& bytes, const std::string& url, bool fromText);
    void reset();

    std::shared_ptr<detail::DocState> state_;
    ParseError parseError_;
    bool async_ = true;
    bool validateOnParse_ = true;
    bool resolveExternals_ = false;
};

}  // namespace platform::xml
