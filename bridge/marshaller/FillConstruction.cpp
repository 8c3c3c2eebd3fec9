// The construction record (placement, curing, insulation, saw-cutting, opening, initial
// smoothness), the early-life CRCP wheel load of the traffic parameters, and the bonded-overlay
// bond record, which no analysis here uses.
#include "bridge/marshaller/EngineUnits.h"
#include "bridge/marshaller/FillSteps.h"
#include "bridge/marshaller/StrategyInputs.h"

namespace KV3WrapperZEHA {

using namespace units;

namespace {

// clsEAConstruction
constexpr int32_t kInitialMixTemp = 2;
constexpr int32_t kSupportTemp = 3;
constexpr int32_t kCuringMethod = 4;
constexpr int32_t kCuringApplied = 5;
constexpr int32_t kCuringRemoved = 6;
constexpr int32_t kGreenSawcutting = 7;
constexpr int32_t kUserDefinedSawing = 8;
constexpr int32_t kSkipSawcutting = 9;
constexpr int32_t kUserDefinedSawingAge = 10;
constexpr int32_t kSkipSawcuttingJoints = 11;
constexpr int32_t kSkipTiming = 12;
constexpr int32_t kEnableTraffic = 13;
// A field number means something only together with its class: 14 is this field in
// clsEAConstruction but the saw-cut depth in clsLTDesign. Pass each constant with an object of the
// class it is listed under.
constexpr int32_t kDaysBeforeWheelLoad = 14;
constexpr int32_t kWheelLoad = 15;
constexpr int32_t kWheelRadius = 16;
constexpr int32_t kNoSawing = 17;
// clsLTDesign
constexpr int32_t kTransverseSawcutDepth = 14;
// clsStrategyInfo
constexpr int32_t kInitialIRI = 18;
// clsDevInputs
constexpr int32_t kOpenTrafficHour = 36;
constexpr int32_t kInsulationLayer1Thick = 37;
constexpr int32_t kInsulationLayer1ThermConduct = 38;
constexpr int32_t kInsulationLayer2Thick = 39;
constexpr int32_t kInsulationLayer2ThermConduct = 40;
constexpr int32_t kInsulationLayerProperties = 117;

constexpr int32_t kConstructionLayerType = 4;
constexpr int32_t kUserInput = 1;
constexpr int32_t kNoSawingAgeHours = 999;
constexpr float kDefaultSawcutDepth = 25.0f;
constexpr float kInitialPSI = 5.0f;
constexpr int32_t kTrafficOn = 1;
// Off is 2, not 0, so a flag left at zero is neither on nor off; the same holds for kNoSkipSawing.
constexpr int32_t kTrafficOff = 2;
constexpr int32_t kSawGreen = 1;
constexpr int32_t kSawUserDefined = 2;
constexpr int32_t kSawNone = 3;
constexpr int32_t kSkipSawing = 1;
constexpr int32_t kNoSkipSawing = 2;

// The saw-cutting fields of instance [1] from the construction inputs, then the fixed [2].
void sawCutting(const DispatchPtr& cons, orfkv3::construction& r) {
    // Tested in order: the last selected one wins.
    if (boolValue(cons, kGreenSawcutting)) r.i_optsawcutflg[0] = kSawGreen;
    if (boolValue(cons, kUserDefinedSawing)) r.i_optsawcutflg[0] = kSawUserDefined;
    // With both user-defined sawing and no sawing selected, the flag ends at 3 and the age at 999
    // hours. With none of the three selected, the flag keeps the value it had on entry.
    if (boolValue(cons, kNoSawing)) r.i_optsawcutflg[0] = kSawNone;
    // The age follows the flag as finally settled, not the single inputs, so it matches the
    // winning choice. For green sawing no age is written here.
    if (r.i_optsawcutflg[0] == kSawUserDefined) r.x_sawage[0] = singleValue(cons, kUserDefinedSawingAge);
    if (r.i_optsawcutflg[0] == kSawNone) r.x_sawage[0] = static_cast<float>(kNoSawingAgeHours);
    r.i_skipsawflg[0] = boolValue(cons, kSkipSawcutting) ? kSkipSawing : kNoSkipSawing;
    r.x_skiptiming[0] = singleValue(cons, kSkipTiming);
    r.i_skipjoints[0] = longValue(cons, kSkipSawcuttingJoints);
    r.i_optsawcutflg[1] = kSawGreen;
    r.x_sawage[1] = 0.0f;
    r.i_skipsawflg[1] = kNoSkipSawing;
    r.x_skiptiming[1] = 0.0f;
    r.i_skipjoints[1] = 0;
    // Only the second depth is set here; the first depends on whether the run is long-term, and
    // InputConstruction sets it.
    r.x_sawdepth[1] = kDefaultSawcutDepth;
}

}  // namespace

// Fills the construction record from the strategy's construction and developer inputs, then the
// wheel load part of the traffic parameters. The crcp and longTerm flags of the context select the
// branches, so they must be set before the call. The long-term strategy is read only when longTerm
// is set.
void InputConstruction(MarshalContext& c) {
    EngineInputs& in = c.inputs();
    orfkv3::construction& r = in.construction;
    const DispatchPtr cons = inputObject(c.strategy, "clsEAConstruction");

    r.i_cnstrlyrtype = kConstructionLayerType;
    r.i_mixtempflg = kUserInput;
    r.x_mixtemp = valueIn(c, cons, kInitialMixTemp, UnitDegreesF);
    r.i_supptempflg = kUserInput;
    r.x_supptemp = valueIn(c, cons, kSupportTemp, UnitDegreesF);
    // One unit field serves both the mix and the support temperature, so the two must be requested
    // in the same unit.
    r.i_cnstrtempunit = UnitDegreesF;
    r.i_curetype = longValue(cons, kCuringMethod);
    r.x_cureon = valueIn(c, cons, kCuringApplied, UnitHours);
    r.x_cureoff = valueIn(c, cons, kCuringRemoved, UnitHours);

    // Continuously reinforced pavement has no sawn transverse joints; in such a run this step
    // leaves the saw-cut choice, age and skip fields as they are.
    if (!c.crcp) sawCutting(cons, r);

    if (c.longTerm) {
        r.x_sawdepth[0] = singleValue(inputObject(c.longTermStrategy, "clsLTDesign"), kTransverseSawcutDepth);
        r.x_iri0 = valueIn(c, inputObject(c.longTermStrategy, "clsStrategyInfo"), kInitialIRI, UnitInchesPerMile);
        r.i_iri0unit = UnitInchesPerMile;
    } else {
        r.x_sawdepth[0] = kDefaultSawcutDepth;
        r.x_iri0 = 0.0f;
        r.i_iri0unit = UnitInchesPerMile;
        // The initial PSI is written on this branch only; a long-term run gets its initial
        // smoothness as an IRI in inches per mile instead.
        r.x_psi0 = kInitialPSI;
    }

    const DispatchPtr dev = inputObject(c.strategy, "clsDevInputs");
    r.i_openhours = longValue(dev, kOpenTrafficHour);
    r.i_insulyrpropflg = longValue(dev, kInsulationLayerProperties);
    const int32_t thick[2] = {kInsulationLayer1Thick, kInsulationLayer2Thick};
    const int32_t conduct[2] = {kInsulationLayer1ThermConduct, kInsulationLayer2ThermConduct};
    for (std::size_t k = 0; k < 2; ++k) {
        orfkv3::insulation_layers& layer = r.t_insullyr[k];
        // Thickness and conductivity are read without a unit request, while the record states
        // millimeters and kJ/(h·m·°C). The inputs must therefore already be in these units;
        // changing an id here alone would mislabel the number.
        layer.x_insulthick = singleValue(dev, thick[k]);
        layer.i_insulthickunit = UnitMillimeters;
        layer.x_insulcond = singleValue(dev, conduct[k]);
        layer.i_insulcondunit = UnitKJPerHrMDegC;
    }

    orfkv3::traffic_parameters& t = in.traffic_parameters;
    if (c.crcp) {
        // The flag alone carries the on or off choice: the days, load and radius below are copied
        // even when traffic is disabled.
        t.i_crcptrafflg = boolValue(cons, kEnableTraffic) ? kTrafficOn : kTrafficOff;
        t.x_daysbfload = singleValue(cons, kDaysBeforeWheelLoad);
        t.x_wheelload = valueIn(c, cons, kWheelLoad, UnitPoundsForce);
        t.i_wheelloadunit = UnitPoundsForce;
        t.x_wheelradius = valueIn(c, cons, kWheelRadius, UnitInches);
    } else {
        // Other runs get explicit off and zero values, so no wheel load from an earlier fill of
        // the same inputs stays behind.
        t.i_crcptrafflg = kTrafficOff;
        t.x_daysbfload = 0.0f;
        t.x_wheelload = 0.0f;
        t.i_wheelloadunit = UnitPoundsForce;
        t.x_wheelradius = 0.0f;
    }
    t.i_wheelradunit = UnitInches;

    ZeroBytes(&in.bco_bond, sizeof in.bco_bond);
}

}  // namespace KV3WrapperZEHA
