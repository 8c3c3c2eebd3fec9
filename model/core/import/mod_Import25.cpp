// Version 2.5 project files ("k25"): 215 items, each measured value followed by its unit flag.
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

// The rows cover items 1 to 215 without gap or overlap, and fixed rows take no item. A unit flag
// mostly follows its value directly, as items 15 and 16 do, but the hourly temperature flag (124)
// comes before the 73 temperatures (126 to 198). The maturity lists start at 37, 57 and 77 and end
// before 97, which again needs kMaturityPoints to be 20. ApplyHourly stands last, after the hourly
// flag, the temperatures and both hourly unit flags. The two flyAsh rows end in 2 and then 3, the
// reverse of the 2.4 table.
constexpr import::Row kItems[] = {
    skip(1),
    read(2, Op::MaturityFlag, T::PCC),
    skip(3, 6),
    read(9, Op::Text, T::StrategyInfo, sEngineerName),
    fixed(Op::SetNow, T::EAEnvironment, dConstructionDate),
    read(10, Op::Text, T::ProjectInfo, sProjectName),
    skip(11, 3),
    read(14, Op::Text, T::StrategyInfo, sReliability),
    read(15, Op::Text, T::Geometry, sTransverseJointSpacing),
    unit(16, T::Geometry, sTransverseJointSpacing, 7, 2),
    read(17, Op::Text, T::Geometry, sLaneWidth),
    unit(18, T::Geometry, sLaneWidth, 7, 2),
    read(19, Op::Text, T::Geometry, sSlabThicknessNew),
    unit(20, T::Geometry, sSlabThicknessNew, 6, 1),
    fixed(Op::SetShort, T::PCC, iPCCStrengthType, strIndirectTensile),
    read(21, Op::Text, T::PCC, s28DayStrength),
    unit(22, T::PCC, s28DayStrength, 19, 16),
    fixed(Op::SetBool, T::PCC, bEstimate28DayModulus, 0),
    fixed(Op::SetBool, T::PCC, bUserDefined28DayModulus, 1),
    read(23, Op::Text, T::PCC, s28DayModulus),
    unit(24, T::PCC, s28DayModulus, 20, 16),
    read(25, Op::WholePlusOne, T::SlabSupport, iBaseType),
    read(26, Op::Restraint, T::SlabSupport),
    read(27, Op::Text, T::SlabSupport, sForce),
    unit(28, T::SlabSupport, sForce, 19, 16),
    read(29, Op::Text, T::SlabSupport, sMovement),
    unit(30, T::SlabSupport, sMovement, 6, 1),
    fixedText(Op::SetText, T::SlabSupport, sSlope, "3.5"),
    skip(31, 2),
    read(33, Op::WholePlusOne, T::Cement, iCementType),
    read(34, Op::StrengthGain, T::PCC),
    count(35, T::PCC, sNumMaturityPoints, import::kMaturityPoints),
    read(36, Op::DatumTemp, T::PCC, sDatumTemp),
    elements(37, Op::Elements, T::PCC, sMaturityAges, 0, import::kMaturityPoints),
    elements(57, Op::Elements, T::PCC, sMaturityValues, 0, import::kMaturityPoints),
    fixed(Op::MaturityUnit, T::PCC, sMaturityValues, 95, 94),
    elements(77, Op::Elements, T::PCC, sMaturityStrengths, 0, import::kMaturityPoints),
    fixed(Op::MaturityUnit, T::PCC, sMaturityStrengths, 19, 16),
    fixed(Op::SetBool, T::PCC, bPlotVersusMaturity, 1),
    fixed(Op::SetBool, T::PCC, bPlotVersusAge, 0),
    read(97, Op::CementFlags, T::Cement),
    elements(98, Op::ValueElements, T::Cement, sCompounds, 0, 4),
    fixedText(Op::SetTextElement, T::Cement, sCompounds, "0", 4),
    elements(102, Op::ValueElements, T::Cement, sCompounds, 5),
    read(103, Op::ValuePlusOne, T::PCC, iAggType),
    skip(104, 3),
    elements(107, Op::Elements, T::PCC, sConstituents, 0),
    {108, Op::MixUnit, T::PCC, sConstituents, 13, 11},
    elements(109, Op::Elements, T::PCC, sConstituents, 1),
    elements(110, Op::Elements, T::PCC, sConstituents, 2),
    elements(111, Op::Elements, T::PCC, sConstituents, 3),
    elements(112, Op::Elements, T::PCC, sConstituents, 6),
    flyAsh(113, sConstituents, 4, 2),
    flyAsh(114, sConstituents, 4, 3),
    elements(115, Op::Elements, T::PCC, sConstituents, 5),
    block(116, Op::AdmixtureFlags, T::PCC, 4),
    skip(120, 2),
    fixed(Op::SetLong, T::EAEnvironment, iSelectedVariable, 1),
    skip(122, 2),
    unit(124, T::EAEnvironment, sHourlyAvgTemp, 33, 35, true),
    read(125, Op::HourlyFlag, T::EAEnvironment),
    block(126, Op::HourlyTemps, T::EAEnvironment, 73),
    skip(199, 4),
    unit(203, T::EAEnvironment, sHourlyAvgWindSpeed, 26, 28, true),
    skip(204, 2),
    read(206, Op::ConstructionTime, T::EAEnvironment, iConstructionTime),
    read(207, Op::Text, T::EAConstruction, sInitialMixTemp),
    unit(208, T::EAConstruction, sInitialMixTemp, 33, 35),
    read(209, Op::Text, T::EAConstruction, sSupportTemp),
    unit(210, T::EAConstruction, sSupportTemp, 33, 35),
    read(211, Op::ValuePlusOne, T::EAConstruction, iCuringMethod),
    read(212, Op::Text, T::EAConstruction, sCuringApplied),
    read(213, Op::Text, T::EAConstruction, sCuringRemoved),
    read(214, Op::Sawing, T::EAConstruction),
    read(215, Op::SawcutTiming, T::EAConstruction),
    fixed(Op::ApplyHourly, T::EAEnvironment, sHourlyAvgTemp),
};

}  // namespace

// A view of the static table above, valid for the whole run and free of any copy. Since the import
// uses the same array, whoever walks these rows sees exactly the layout by which a 2.5 file is
// read.
std::span<const import::Row> KV25Rows() { return kItems; }

// Like its 2.4 counterpart, this only binds a layout to the shared import. The two tables can't be
// exchanged even where they fill the same fields: here item 102 goes straight into sCompounds
// element 5, while 2.4 has an extra item, 199, to pass over before item 200 fills that element.
bool ImportKV25File(Project& project, clsStrategy& strategy, const std::string& sFile) {
    // ImportItems does the whole work, and its result goes back to the caller untouched. The last
    // argument carries this routine's name, so it should change along with the function if that is
    // ever renamed.
    return import::ImportItems(project, strategy, sFile, kItems, "ImportKV25File - ");
}

}  // namespace kv3dom
