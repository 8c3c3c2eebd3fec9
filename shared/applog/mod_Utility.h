#pragma once
// Node routines of the mix-side log on its XML document. The attribute routines answer
// 1 (done or found), 2 (failure inside the routine) or 3 (node or attribute missing) and never
// raise.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/xml/Node.h"
#include "platform/xml/XmlObjects.h"
#include "shared/applog/Export.h"

namespace OVAppManager {

inline constexpr int32_t kXmlDone = 1;
inline constexpr int32_t kXmlFailure = 2;
inline constexpr int32_t kXmlMissing = 3;

// The XML document classes tried, in order.
inline constexpr std::string_view kDocumentProgIds[] = {"MSXML2.DOMDocument.4.0", "MSXML2.DOMDocument.3.0",
                                                        "MSXML2.DOMDocument", "MSXML.DOMDocument"};

OVAPPMANAGER_API int32_t GetAttributeText(const platform::xml::Node& node, const std::string& name, std::string& text);
// With ab_Create, a missing attribute is made through the node's document.
OVAPPMANAGER_API int32_t SetAttributeText(const platform::xml::Node& node, const std::string& name,
                                          const std::string& text, bool ab_Create);
OVAPPMANAGER_API int32_t RemoveAttribute(const platform::xml::Node& node, const std::string& name);
// Sets the text of the first child element of that name; nothing when the node or the child is
// missing. Failures of the document reach the caller.
OVAPPMANAGER_API void SetChildText(const platform::xml::Node& node, const std::string& childName,
                                   const std::string& text);
// A new XML document object (the first of kDocumentProgIds that the object factory creates)
// with the four load options set; none when no class can be created.
OVAPPMANAGER_API std::shared_ptr<platform::xml::DOMDocumentObject> CreateXMLDOM(bool async, bool validateOnParse,
                                                                                bool resolveExternals,
                                                                                bool preserveWhiteSpace);

}  // namespace OVAppManager
