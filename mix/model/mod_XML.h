#pragma once
// Small helpers on property nodes: typed values of child elements, writing a child's text, and
// sizing a node's ArrayElement children.
#include <cstdint>
#include <string>

#include "platform/automation/Variant.h"
#include "platform/xml/Node.h"

namespace ovvantodom {

class ApplicationServices;

// False when there is no node or no child selected by sName; else value = ConvertToType of the
// child's text by iType and True. Raises what the conversion raises.
bool GetNodeValue(const platform::xml::Node& node, const std::string& sName, int32_t iType,
                  platform::automation::Variant& value);
// Writes the text into the child sName when node and child exist; nothing otherwise.
void SetNodeText(const platform::xml::Node& node, const std::string& sName, const std::string& sText);
// ConvertToType of the child's text, or Empty when the node or the child is missing.
platform::automation::Variant GetChildValue(const platform::xml::Node& node, const std::string& sName, int32_t iType);

// Makes node hold exactly n ArrayElement children: new empty ones appended, surplus ones
// removed from the end; existing children keep their content. A failure logs
// "mod_XML.CreateXMLArrayElements".
void CreateXMLArrayElements(const ApplicationServices& app, const platform::xml::Node& node, int32_t n);

}  // namespace ovvantodom
