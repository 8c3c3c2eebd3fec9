#pragma once
// The lookup lists and unit texts of the installed Definitions.xml, read once by the
// application and reached by the style sheets and charts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/xml/Node.h"

namespace ovvantodom {

enum eDefinitions : int32_t { StatusTypes = 1 };

// One lookup list: the entries' names and values, positions 0 to iNumber - 1.
struct tDefinition {
    static constexpr std::string_view kRecordName = "tDefinition";
    std::vector<std::string> sName;
    std::vector<int32_t> iData;
    int32_t iNumber = 0;
};

class clsDefinitions : public platform::automation::Dispatch {
public:
    // The name of the first entry of list ai_ID whose value is ai_Data; empty when none is.
    std::string GetNameByData(int32_t ai_ID, int32_t ai_Data) const;
    tDefinition GetDefinition(int32_t ai_ID) const;
    int32_t iNumUnits() const noexcept { return static_cast<int32_t>(unitTexts_.size()); }
    // The text of unit id Index (1 to iNumUnits).
    std::string sUnitText(int32_t Index) const;
    int32_t iNumDefinitions() const noexcept { return static_cast<int32_t>(definitions_.size()); }

    // Fills the lists from Definition elements (attribute iID 1 to their count; one child per
    // entry: its text the name, its attribute iData the value). An id outside that range raises
    // Subscript out of range.
    void ReadDefinitionNodes(const std::vector<platform::xml::Node>& nodes);
    // The unit texts from the children of the Units element, child k giving unit id k + 1.
    void ReadUnitNodes(const platform::xml::Node& units);

    const platform::automation::MemberTable& memberTable() const override;

private:
    const tDefinition& definition(int32_t ai_ID) const;
    platform::automation::Variant GetDefinitionValue(int32_t ai_ID) const;

    std::vector<tDefinition> definitions_;  // position id - 1
    std::vector<std::string> unitTexts_;    // position unit id - 1
};

}  // namespace ovvantodom
