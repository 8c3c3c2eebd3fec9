// Version 2.4 project files ("kvo"): 226 items, the unit flags in a block near the end.
#include "model/core/clsProjectInfo.h"
#include "model/core/import/ImportOlderFiles.h"
#include "model/inputs/clsCement.h"
#include "model/inputs/clsEAConstruction.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsPCC.h"
#include "model/inputs/clsSlabSupport.h"
#include "model/inputs/clsStrategyInfo.h"

namespace kv3dom {

namespace {

using namespace import::rows;
using import::Op;
using T = import::Target;

// The rows stand in file order and account for each item from 1 to 226 once: a skip covers items
// that fill nothing, and the fixed rows take no item number. The maturity lists start at 60, 80
// and 100 and the next item is 120, so the layout holds only while kMaturityPoints is 20. Values
// come first and most unit flags much later: the mix temperature is item 3, its flag item 201.
// Items 195 to 198 fill sCompounds 0 to 3, element 4 is set to "0", item 199 is passed over and
// item 200 fills element 5.
constexpr import::Row kItems[] = {
    read(1, Op::ValuePlusOne, T::EAConstruction, iCuringMethod),
    read(2, Op::ConstructionTime, T::EAEnvironment, iConstructionTime),
    read(3, Op::Text, T::EAConstruction, sInitialMixTemp),
    read(4, Op::Text, T::EAConstruction, sCuringApplied),
    read(5, Op::Text, T::EAConstruction, sCuringRemoved),
    read(6, Op::Sawing, T::EAConstruction),
    read(7, Op::Text, T::EAConstruction, sSupportTemp),
    skip(8, 5),
    read(13, Op::WholePlusOne, T::SlabSupport, iBaseType),
    read(14, Op::Restraint, T::SlabSupport),
    read(15, Op::Text, T::SlabSupport, sForce),
    read(16, Op::Text, T::SlabSupport, sMovement),
    fixedText(Op::SetText, T::SlabSupport, sSlope, "3.5"),
    read(17, Op::Text, T::Geometry, sTransverseJointSpacing),
    read(18, Op::Text, T::StrategyInfo, sReliability),
    fixed(Op::SetShort, T::PCC, iPCCStrengthType, strIndirectTensile),
    fixed(Op::SetBool, T::PCC, bEstimate28DayModulus, 0),
    fixed(Op::SetBool, T::PCC, bUserDefined28DayModulus, 1),
    read(19, Op::Text, T::PCC, s28DayStrength),
    read(20, Op::Text, T::PCC, s28DayModulus),
    read(21, Op::Text, T::Geometry, sSlabThicknessNew),
    skip(22, 9),
    read(31, Op::WholePlusOne, T::Cement, iCementType),
    read(32, Op::ValuePlusOne, T::PCC, iAggType),
    skip(33, 5),
    elements(38, Op::Elements, T::PCC, sConstituents, 3),
    elements(39, Op::Elements, T::PCC, sConstituents, 6),
    flyAsh(40, sConstituents, 4, 3),
    flyAsh(41, sConstituents, 4, 2),
    elements(42, Op::Elements, T::PCC, sConstituents, 5),
    elements(43, Op::Elements, T::PCC, sConstituents, 2),
    elements(44, Op::Elements, T::PCC, sConstituents, 0),
    elements(45, Op::Elements, T::PCC, sConstituents, 1),
    fixed(Op::SetShort, T::PCC, iAdmixtures, 1),
    read(46, Op::MaturityFlag, T::PCC),
    skip(47, 6),
    read(53, Op::Text, T::StrategyInfo, sEngineerName),
    fixed(Op::SetNow, T::EAEnvironment, dConstructionDate),
    read(54, Op::Text, T::ProjectInfo, sProjectName),
    skip(55, 2),
    read(57, Op::StrengthGain, T::PCC),
    count(58, T::PCC, sNumMaturityPoints, import::kMaturityPoints),
    read(59, Op::DatumTemp, T::PCC, sDatumTemp),
    elements(60, Op::Elements, T::PCC, sMaturityAges, 0, import::kMaturityPoints),
    elements(80, Op::Elements, T::PCC, sMaturityValues, 0, import::kMaturityPoints),
    fixed(Op::MaturityUnit, T::PCC, sMaturityValues, 95, 94),
    elements(100, Op::Elements, T::PCC, sMaturityStrengths, 0, import::kMaturityPoints),
    fixed(Op::MaturityUnit, T::PCC, sMaturityStrengths, 19, 16),
    fixed(Op::SetBool, T::PCC, bPlotVersusMaturity, 1),
    fixed(Op::SetBool, T::PCC, bPlotVersusAge, 0),
    read(120, Op::HourlyFlag, T::EAEnvironment),
    block(121, Op::HourlyTemps, T::EAEnvironment, 73),
    read(194, Op::CementFlags, T::Cement),
    elements(195, Op::ValueElements, T::Cement, sCompounds, 0, 4),
    fixedText(Op::SetTextElement, T::Cement, sCompounds, "0", 4),
    skip(199),
    elements(200, Op::ValueElements, T::Cement, sCompounds, 5),
    unit(201, T::EAConstruction, sInitialMixTemp, 33, 35),
    unit(202, T::EAConstruction, sSupportTemp, 33, 35),
    skip(203, 2),
    unit(205, T::SlabSupport, sForce, 19, 16),
    unit(206, T::SlabSupport, sMovement, 6, 1),
    unit(207, T::Geometry, sTransverseJointSpacing, 7, 2),
    unit(208, T::PCC, s28DayStrength, 19, 16),
    unit(209, T::PCC, s28DayModulus, 20, 16),
    unit(210, T::Geometry, sSlabThicknessNew, 6, 1),
    skip(211, 3),
    fixed(Op::SetLong, T::EAEnvironment, iSelectedVariable, 1),
    unit(214, T::EAEnvironment, sHourlyAvgTemp, 33, 35, true),
    skip(215),
    unit(216, T::EAEnvironment, sHourlyAvgWindSpeed, 26, 28, true),
    skip(217, 2),
    fixed(Op::ApplyHourly, T::EAEnvironment, sHourlyAvgTemp),
    block(219, Op::ConstituentUnits, T::PCC, 8),
};

}  // namespace

// Hands out the table as a view without copying it. The array has static storage, so the span
// stays valid for the whole run, and it shows the same rows that ImportKV24File passes on. The
// name kItems is local to this file, so the 2.5 importer can use it for a different table.
std::span<const import::Row> KV24Rows() { return kItems; }

// Does no parsing of its own: the 2.4 layout lies wholly in the row table, and the shared
// ImportItems gets the project, the strategy and the path unchanged. Its result is returned as it
// is, so a change in what an item means belongs in the rows and not here.
bool ImportKV24File(Project& project, clsStrategy& strategy, const std::string& sFile) {
    // The table and the text with this routine's name are all that sets this call apart from the
    // 2.5 importer. Keep the two together, since a table passed from the other version would give
    // nearly every item another meaning: item 3 is the mix temperature here and is skipped there.
    return import::ImportItems(project, strategy, sFile, kItems, "ImportKV24File - ");
}

}  // namespace kv3dom
