/*
 * Holds the lookup lists and unit texts that LoadDefinitionsDocument reads from XML. The table is
 * sized first, then each list is stored under its own id and flagged as defined, and reads go
 * through definedList, which refuses ids never filled. Unit texts are a separate table, replaced
 * as a whole.
 */
#include "model/core/clsDefinitions.h"

namespace kv3dom {

using namespace platform::automation;
using platform::xml::Node;

namespace {

[[noreturn]] void subscriptOutOfRange() {
    throw ComError(errors::SubscriptOutOfRange, "clsDefinitions", "Subscript out of range");
}

}  // namespace

// One slot exists from the start, so id 0 can be stored before any sizing, and sUnitText(0) gives
// "" before units are loaded.
clsDefinitions::clsDefinitions() : definitions_(1), defined_(1, false), unitTexts_(1) {}

const tDefinition& clsDefinitions::definedList(int32_t id) const {
    // The range tests must come first, since they guard the index into defined_.
    if (id < 0 || id > iNumDefinitions_ || !defined_[static_cast<std::size_t>(id)]) subscriptOutOfRange();
    return definitions_[static_cast<std::size_t>(id)];
}

std::string clsDefinitions::GetNameByData(int32_t ai_ID, int32_t ai_Data) const {
    const tDefinition& d = definedList(ai_ID);
    // iData and sName are parallel: the position of the matching value picks the name.
    for (std::size_t i = 0; i < d.iData.size(); ++i)
        if (d.iData[i] == ai_Data) return d.sName[i];
    return {};
}

tDefinition clsDefinitions::GetDefinition(int32_t ai_ID) const { return definedList(ai_ID); }

std::string clsDefinitions::sUnitText(int32_t Index) const {
    if (Index < 0 || static_cast<std::size_t>(Index) >= unitTexts_.size()) subscriptOutOfRange();
    return unitTexts_[static_cast<std::size_t>(Index)];
}

void clsDefinitions::setINumDefinitions(int32_t value) {
    if (value <= 0) return;
    iNumDefinitions_ = value;
    // One slot more than the count lets ids index directly: 35 gives positions 0 to 35.
    definitions_.assign(static_cast<std::size_t>(value) + 1, tDefinition{});
    defined_.assign(static_cast<std::size_t>(value) + 1, false);
}

void clsDefinitions::DefineDefinition(const Node& node) {
    const Variant id(node.getAttribute("iID").value_or(""));
    const int32_t index = IsNumeric(id) && !id.text().empty() ? id.toLong() : 0;
    if (index < 0 || index > iNumDefinitions_) subscriptOutOfRange();
    // Cleared first so a repeated id replaces the earlier list instead of adding to it.
    definitions_[static_cast<std::size_t>(index)] = tDefinition{};
    DefineDefinitionDetails(node, definitions_[static_cast<std::size_t>(index)]);
    // Set only after the details were read, so a new list whose reading raises stays undefined.
    defined_[static_cast<std::size_t>(index)] = true;
}

void clsDefinitions::DefineUnits(const Node& node) {
    // Collected aside so that a Units element without child elements leaves the current texts
    // alone. Three children give iNumUnits 3 and four positions, 0 to 2 with texts and 3 empty.
    std::vector<std::string> texts;
    for (Node c = node.firstChild(); c; c = c.nextSibling())
        if (c.nodeType() == platform::xml::NodeType::Element) texts.push_back(c.text());
    if (texts.empty()) return;
    iNumUnits_ = static_cast<int32_t>(texts.size());
    texts.emplace_back();  // the top position stays ""
    unitTexts_ = std::move(texts);
}

const MemberTable& clsDefinitions::memberTable() const {
    using C = clsDefinitions;
    static const MemberTable table("clsDefinitions", {
                                                         method<&C::GetNameByData>("GetNameByData"),
                                                         method<&C::GetDefinition>("GetDefinition"),
                                                         getter<&C::iNumUnits>("iNumUnits"),
                                                         getter<&C::sUnitText>("sUnitText"),
                                                         getter<&C::iNumDefinitions>("iNumDefinitions"),
                                                         letter<&C::setINumDefinitions>("iNumDefinitions"),
                                                     });
    return table;
}

bool LoadDefinitionsDocument(clsDefinitions& definitions, const Node& document) {
    const auto lists = document.selectNodes("clsDefinitions/Definition");
    // Must precede the loop, because sizing discards every list. The count is also the highest id
    // accepted: with 35 elements, an iID of 36 raises.
    definitions.setINumDefinitions(lists.length());
    for (const Node list : lists) definitions.DefineDefinition(list);
    const Node units = document.selectSingleNode("clsDefinitions/Units");
    // The lists loaded above stay in place even when the result is false.
    if (!units) return false;
    definitions.DefineUnits(units);
    return true;
}

}  // namespace kv3dom
