#pragma once
// The installed lookup lists (every drop-down choice, each entry a display name and a data
// value) and the display text of every unit id.
#include <cstdint>
#include <string>
#include <vector>

#include "model/core/mod_XML.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Node.h"

namespace kv3dom {

// The list ids of eDefinitions.
enum eDefinitions : int32_t {
    sBaseTypes = 1,
    sAxialRestraintTextures,
    sAggTypes,
    sAggShapes,
    sCementTypes,
    sStrengthTypes,
    sCuringMethods,
    sAnalysisLevels,
    sShoulderTypes,
    sJointSealants,
    sLTDevices,
    sDowelTypes,
    sTrafficGrowthFunctions,
    sTrafficGrowthPlotTypes,
    sTieBarSizesEnglish,
    sTieBarSizesMetric,
    sDowelSizesEnglish,
    sDowelSizesMetric,
    sCRCPLongBarSizesEnglish,
    sCRCPLongBarSizesMetric,
    sBCOSurfacePreps,
    sBCOBondingAgents,
    sHours,
    sSkipSawcuttingIntervals,
    sEAEnvData,
    sComparisonEAJPCP,
    sComparisonEABCOJPCP,
    sComparisonEABCOCRCP,
    sProjectTypes,
    sComparisonEACRCP,
    sLongTermPlots,
    sLongTermPlots2,
    FlyAsh,
    Admixtures,
    CRCPTimePeriods,
};

class clsDefinitions : public platform::automation::Dispatch {
public:
    clsDefinitions();

    // The name of the first entry of list ai_ID whose data value is ai_Data; "" for none. A
    // list id outside the table or a list the file did not define raises Subscript out of range.
    std::string GetNameByData(int32_t ai_ID, int32_t ai_Data) const;
    // A copy of list ai_ID (raises as above).
    tDefinition GetDefinition(int32_t ai_ID) const;
    int32_t iNumUnits() const noexcept { return iNumUnits_; }
    // The text at Index (a unit id minus 1); "" at iNumUnits; outside 0..iNumUnits raises.
    std::string sUnitText(int32_t Index) const;
    int32_t iNumDefinitions() const noexcept { return iNumDefinitions_; }
    // Sizes the table to 0..value, discarding every list, for a value above 0; else ignored.
    void setINumDefinitions(int32_t value);

    // For the loader: one Definition element stored as list iID (not numeric: list 0); an id
    // outside the table raises. The Units element's children become the unit texts.
    void DefineDefinition(const platform::xml::Node& node);
    void DefineUnits(const platform::xml::Node& node);

    const platform::automation::MemberTable& memberTable() const override;

private:
    const tDefinition& definedList(int32_t id) const;

    std::vector<tDefinition> definitions_;
    std::vector<bool> defined_;
    int32_t iNumDefinitions_ = 0;
    std::vector<std::string> unitTexts_;
    int32_t iNumUnits_ = 0;
};

// The loader's steps for a loaded definitions document: iNumDefinitions from the count of
// clsDefinitions/Definition elements, each element in document order, then clsDefinitions/Units.
// True when the document has a Units element. Raises what DefineDefinition raises.
bool LoadDefinitionsDocument(clsDefinitions& definitions, const platform::xml::Node& document);

}  // namespace kv3dom
