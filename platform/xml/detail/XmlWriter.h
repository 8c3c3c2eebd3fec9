#pragma once
// The layer's own writer of XML text (internal to the layer): the bytes libxml2's serialiser
// (xmlSaveTree, xmlSaveDoc, UTF-8, no formatting) writes, for trees of elements, their
// attributes and texts, laid out straight into one string. Anything else (comments, processing
// instructions, CDATA, entity references, namespaces but xml:, document types, HTML documents,
// unescaped texts, text that is not UTF-8 or holds characters XML cannot) is left to libxml2:
// the writer then says so and leaves the string as it found it.
#include <libxml/tree.h>

#include <string>

namespace platform::xml::detail {

// Appends a node (an element with its subtree, or a text) as xmlSaveTree writes it; false, with
// `out` unchanged, when the subtree holds anything the writer leaves to libxml2.
bool appendNodeXml(std::string& out, const xmlNode* node);

// Appends a document as xmlSaveDoc writes it when saving in `encoding`: the declaration, then
// each top-level node and a line feed; false, with `out` unchanged, as above.
bool appendDocumentXml(std::string& out, const xmlDoc* doc, const char* encoding);

}  // namespace platform::xml::detail
