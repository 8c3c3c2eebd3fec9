#pragma once
// The first XML document object that the object factory can create from a list of ProgIDs.
// A ProgID that cannot be created, or that yields some other kind of object, is skipped
// silently. Header-only, so that both logs share it without linking each other.
#include <memory>
#include <span>
#include <string_view>

#include "platform/automation/ObjectFactory.h"
#include "platform/xml/XmlObjects.h"

namespace ovevent {

inline std::shared_ptr<platform::xml::DOMDocumentObject> firstDocumentObject(std::span<const std::string_view> progIds) {
    for (const std::string_view progId : progIds)
        if (auto document = std::dynamic_pointer_cast<platform::xml::DOMDocumentObject>(
                platform::automation::tryCreateObject(progId)))
            return document;
    return nullptr;
}

}  // namespace ovevent
