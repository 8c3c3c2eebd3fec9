/*
 * Builds the id and name table of the developer inputs from the KV3_DEV_INPUTS list and answers
 * lookups on it.
 */
#include "model/inputs/clsDevInputs.h"

#include <array>
#include <utility>

namespace kv3dom {

using namespace platform::automation;

namespace {

// The header makes its enum from the same list, so an input added there gets its id and its name
// together.
constexpr std::pair<int32_t, std::string_view> kDevInputs[] = {
#define KV3_DEV_INPUT_ROW(id, name) {id, #name},
    KV3_DEV_INPUTS(KV3_DEV_INPUT_ROW)
#undef KV3_DEV_INPUT_ROW
};

}  // namespace

std::string_view DevInputName(int32_t id) {
    // A linear search, in which the first row with the id wins.
    for (const auto& [i, name] : kDevInputs)
        if (i == id) return name;
    return {};
}

int32_t DevInputCount() { return static_cast<int32_t>(std::size(kDevInputs)); }

clsDevInputs::clsDevInputs() : InputObject({.hasArrays = true, .elementAlwaysRaises = true}) {}

void clsDevInputs::LoadProperties(const std::optional<platform::xml::NodeList>& nodes, bool) {
    InputObject::LoadProperties(nodes, true);
}

const MemberTable& clsDevInputs::memberTable() const {
    static const MemberTable table = arrayInputMembers("clsDevInputs", {});
    return table;
}

}  // namespace kv3dom
