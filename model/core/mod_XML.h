#pragma once
// The document model's XML container functions and node helpers: writing and reading XML
// documents in the compressed container, typed values of child elements, lookup lists from
// Definition elements, and sizing a Property element's ArrayElement children.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/Variant.h"
#include "platform/xml/Node.h"
#include "shared/datalib/clsOVXML.h"
#include "shared/datalib/clsXMLFunctions.h"

namespace kv3dom {

// One lookup list: the entries' texts and data values, indexed 0 to iNumber - 1.
struct tDefinition {
    static constexpr std::string_view kRecordName = "tDefinition";
    std::vector<std::string> sName;
    std::vector<int32_t> iData;
    int32_t iNumber = 0;
};

// Writes x's document to sFile as a container. The previous sFile is replaced only once the
// new container is complete, so a failed save leaves it whole. False when zlib fails (no
// event) or on a logged failure ("mo_XML.SaveXMLCompressed").
bool SaveXMLCompressed(ovdatlib::clsXMLFunctions& x, const std::string& sFile);
// The same for a document the caller is done with: once its text is taken, its tree is freed on
// a worker thread while the container is packed, written and flushed (the free takes about as
// long), and that thread is joined before this returns.
bool SaveXMLCompressedReleasing(std::shared_ptr<ovdatlib::clsXMLFunctions> x, const std::string& sFile);
// Reads the container sFile into x (LoadXMLData) or, for the second form, into an XML document
// object with all six parser options false (OVLoadXMLData). The load's result; False without an
// event for a stream zlib refuses; a missing, short, damaged or oversized container is a logged
// failure ("mo_XML.OpenXMLCompressed", "mo_XML.OpenXMLCompressed2").
bool OpenXMLCompressed(ovdatlib::clsXMLFunctions& x, const std::string& sFile);
bool OpenXMLCompressed2(ovdatlib::clsOVXML& x, const std::string& sFile);

// The temporary file a container passes through: the process's private staging folder in the
// local data folder, the container's file name and "1". Raises 75 when the folder cannot be made.
std::string containerTempFile(const std::string& sFile);

// The text of the child sChild of node, converted to iDataType (ConvertToDataType); Empty when
// there is no such child. Selected through x, or through the template's XML object when x is
// none. Raises what the conversion raises.
platform::automation::Variant GetChildValue(const platform::xml::Node& node, const std::string& sChild,
                                            int32_t iDataType, ovdatlib::clsXMLFunctions* x = nullptr);
// The same, selected by the node itself; Empty for no node.
platform::automation::Variant GetNodeValue(const platform::xml::Node& node, const std::string& sChild,
                                           int32_t iDataType);

// Fills a lookup list from the children of a Definition element: each child's text and its
// iData attribute (leading number, halves to even). A child without iData is a logged failure
// ("DefineDefinitionDetails"); the entries after it stay empty.
void DefineDefinitionDetails(const platform::xml::Node& node, tDefinition& d);

// Whether the node has an element among its children.
bool HasElementChild(const platform::xml::Node& node);

// Makes node hold n ArrayElement children: new empty ones appended, surplus ones removed from
// the end.
void CreateXMLArrayElements(const platform::xml::Node& node, int32_t n);

}  // namespace kv3dom
