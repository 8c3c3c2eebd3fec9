/*
 * Stores the user interface texts by numeric id and fills them from a language document.
 * LoadLanguageDocument sets the id and name first and then passes the text nodes to
 * DefineStringTable, which replaces the whole table. Reading is lenient above the table's end,
 * while writing outside it raises, so a missing caption shows as empty text but a misplaced one is
 * reported.
 */
#include "model/core/clsLanguage.h"

#include "model/core/ModelEvents.h"
#include "model/core/PropertyRecords.h"
#include "model/core/mod_XML.h"

namespace kv3dom {

using namespace platform::automation;
using platform::xml::Node;

namespace {

[[noreturn]] void subscriptOutOfRange() {
    throw ComError(errors::SubscriptOutOfRange, "clsLanguage", "Subscript out of range");
}

}  // namespace

std::string clsLanguage::sStringTable(int32_t Index) const {
    if (Index < 0) subscriptOutOfRange();
    // Both limits are tested because the vector can be one longer than iNumStrings_ after a load.
    if (Index >= iNumStrings_ || static_cast<std::size_t>(Index) >= strings_.size()) return {};
    return strings_[static_cast<std::size_t>(Index)];
}

void clsLanguage::setSStringTable(int32_t Index, std::string text) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= strings_.size()) subscriptOutOfRange();
    strings_[static_cast<std::size_t>(Index)] = std::move(text);
}

void clsLanguage::setINumStrings(int32_t value) {
    // Unlike the list count in clsDefinitions, a value of zero or less is an error here, not
    // ignored.
    if (value < 1) subscriptOutOfRange();
    iNumStrings_ = value;
    strings_.assign(static_cast<std::size_t>(value), std::string());
}

void clsLanguage::DefineStringTable(const platform::xml::NodeList& nodes) {
    try {
        const int32_t n = nodes.length();
        // An empty selection keeps the texts already loaded.
        if (n == 0) return;
        iNumStrings_ = n;
        // Three nodes give iNumStrings 3 and four positions; ids 0 to 2 hold the node texts in
        // document order, so the order in the document defines the ids.
        strings_.assign(static_cast<std::size_t>(n) + 1, std::string());
        for (int32_t k = 0; k < n; ++k) strings_[static_cast<std::size_t>(k)] = nodes.item(k).text();
    } catch (...) {
        // The error ends here, so LoadLanguageDocument still returns true after a failed fill.
        logEvent(currentError(), "DefineStringTable");
    }
}

const MemberTable& clsLanguage::memberTable() const {
    using C = clsLanguage;
    // Built once and shared by all instances; a property that can be read and written needs both a
    // getter and a letter entry under the same name.
    static const MemberTable table("clsLanguage", {
                                                      getter<&C::sStringTable>("sStringTable"),
                                                      letter<&C::setSStringTable>("sStringTable"),
                                                      getter<&C::iNumStrings>("iNumStrings"),
                                                      letter<&C::setINumStrings>("iNumStrings"),
                                                      getter<&C::sName>("sName"),
                                                      letter<&C::setSName>("sName"),
                                                      getter<&C::sCharset>("sCharset"),
                                                      letter<&C::setSCharset>("sCharset"),
                                                      getter<&C::iCodePage>("iCodePage"),
                                                      letter<&C::setICodePage>("iCodePage"),
                                                      getter<&C::iLanguageID>("iLanguageID"),
                                                      letter<&C::setILanguageID>("iLanguageID"),
                                                  });
    return table;
}

bool LoadLanguageDocument(clsLanguage& language, const Node& document) {
    const Node element = document.selectSingleNode("clsLanguage");
    if (!element) return false;
    const Variant id = GetNodeValue(element, "iLanguageID", DataTypeLong);
    // An empty value becomes 0, and the name below becomes "", so nothing from an earlier language
    // remains.
    language.setILanguageID(id.isEmpty() ? 0 : id.toLong());
    const Variant name = GetNodeValue(element, "sName", DataTypeString);
    language.setSName(name.isEmpty() ? std::string() : name.toString());
    // Done last: if a conversion above raises, the old texts are still whole. A document without
    // text nodes still counts as loaded.
    language.DefineStringTable(element.selectNodes("sStringTable/ArrayElement"));
    return true;
}

}  // namespace kv3dom
