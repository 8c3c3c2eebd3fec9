#pragma once
// libxml2's own serialisation of a node or document, which the layer's writer must match byte
// for byte (for its tests and the fuzz target).
#include <libxml/xmlsave.h>

#include <string>

namespace platform::xml::testing {

// The text of a node (xmlSaveTree, no declaration) or a document (xmlSaveDoc), in UTF-8.
inline std::string libxml2Text(xmlNodePtr node) {
    xmlBufferPtr buffer = xmlBufferCreate();
    const bool document = node->type == XML_DOCUMENT_NODE;
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", document ? 0 : XML_SAVE_NO_DECL);
    if (document) xmlSaveDoc(save, reinterpret_cast<xmlDocPtr>(node));
    else xmlSaveTree(save, node);
    xmlSaveClose(save);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return text;
}

}  // namespace platform::xml::testing
