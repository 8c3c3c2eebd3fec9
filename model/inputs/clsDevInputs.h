#pragma once
// The developer inputs: switches, methods and constants handed to the engine, scalar and array
// properties, and the category lists that group them for the developer inputs view.
#include <string_view>

#include "model/inputs/DevInputIds.h"
#include "model/inputs/InputObject.h"

namespace kv3dom {

// In a namespace of their own: the names are short and many.
namespace devInputs {
enum eKV3DevInputs : int32_t {
#define KV3_DEV_INPUT_ENUM(id, name) name = id,
    KV3_DEV_INPUTS(KV3_DEV_INPUT_ENUM)
#undef KV3_DEV_INPUT_ENUM
};
}  // namespace devInputs

// The name of a developer input id ("" for an id that is not used).
std::string_view DevInputName(int32_t id);
// The number of developer input ids (132).
int32_t DevInputCount();

class clsDevInputs : public InputObject {
public:
    // Scalars raise on a change; array elements are written without comparing and always raise.
    clsDevInputs();
    // Values are always loaded, whatever bLoadValues says.
    void LoadProperties(const std::optional<platform::xml::NodeList>& nodes, bool bLoadValues) override;
    const platform::automation::MemberTable& memberTable() const override;
};

}  // namespace kv3dom
