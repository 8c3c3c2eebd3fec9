/*
 * Holds lookup lists and unit texts filled from XML nodes, and answers queries by 1-based id. The
 * two Read methods fill the vectors; until they run both are empty, so a lookup by id raises error
 * 9. List lookups share the range check in definition(), and the member table publishes the
 * reading side by name but leaves the fill methods out.
 */
#include "mix/model/clsDefinitions.h"

#include "platform/automation/Rounding.h"

namespace ovvantodom {

using namespace platform::automation;
using platform::xml::Node;

namespace {

[[noreturn]] void subscriptOutOfRange() { throw ComError(9, "clsDefinitions", "Subscript out of range"); }

}  // namespace

// Turns a 1-based id into a vector position: with 3 lists, id 3 reads position 2, while 0 and 4
// raise error 9. The reference holds only until ReadDefinitionNodes refills the vector.
const tDefinition& clsDefinitions::definition(int32_t ai_ID) const {
    if (ai_ID < 1 || ai_ID > iNumDefinitions()) subscriptOutOfRange();
    return definitions_[static_cast<std::size_t>(ai_ID - 1)];
}

std::string clsDefinitions::GetNameByData(int32_t ai_ID, int32_t ai_Data) const {
    const tDefinition& d = definition(ai_ID);
    // iNumber bounds both vectors, which ReadDefinitionNodes fills in step.
    for (int32_t k = 0; k < d.iNumber; ++k)
        if (d.iData[static_cast<std::size_t>(k)] == ai_Data) return d.sName[static_cast<std::size_t>(k)];
    return {};
}

tDefinition clsDefinitions::GetDefinition(int32_t ai_ID) const { return definition(ai_ID); }

Variant clsDefinitions::GetDefinitionValue(int32_t ai_ID) const { return Variant::record(GetDefinition(ai_ID)); }

std::string clsDefinitions::sUnitText(int32_t Index) const {
    if (Index < 1 || Index > iNumUnits()) subscriptOutOfRange();
    return unitTexts_[static_cast<std::size_t>(Index - 1)];
}

void clsDefinitions::ReadDefinitionNodes(const std::vector<Node>& nodes) {
    const auto count = static_cast<int32_t>(nodes.size());
    // Without nodes the earlier lists stay as they are.
    if (count <= 0) return;
    // Sized first because ids may come in any order; a skipped id keeps an empty list.
    definitions_.assign(nodes.size(), tDefinition{});
    for (const Node& node : nodes) {
        const int32_t id = RoundHalfEvenToLong(Val(node.getAttribute("iID").value_or("")));
        if (id < 1 || id > count) subscriptOutOfRange();
        tDefinition& d = definitions_[static_cast<std::size_t>(id - 1)];
        // If two nodes carry the same id, the later one replaces the earlier instead of adding to
        // it.
        d = tDefinition{};
        for (Node child = node.firstChild(); child; child = child.nextSibling()) {
            d.sName.push_back(child.text());
            d.iData.push_back(RoundHalfEvenToLong(Val(child.getAttribute("iData").value_or(""))));
        }
        d.iNumber = static_cast<int32_t>(d.sName.size());
    }
}

void clsDefinitions::ReadUnitNodes(const Node& units) {
    // A missing or childless element keeps the earlier texts.
    if (!units || !units.hasChildNodes()) return;
    unitTexts_.clear();
    for (Node child = units.firstChild(); child; child = child.nextSibling()) unitTexts_.push_back(child.text());
}

const MemberTable& clsDefinitions::memberTable() const {
    static const MemberTable table("clsDefinitions", {
                                                         method<&clsDefinitions::GetNameByData>("GetNameByData"),
                                                         method<&clsDefinitions::GetDefinitionValue>("GetDefinition"),
                                                         getter<&clsDefinitions::iNumUnits>("iNumUnits"),
                                                         getter<&clsDefinitions::sUnitText>("sUnitText"),
                                                         getter<&clsDefinitions::iNumDefinitions>("iNumDefinitions"),
                                                     });
    return table;
}

}  // namespace ovvantodom
