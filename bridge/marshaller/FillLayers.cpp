// The slab support, the geometry, the layer table and layer records with their bars, and the
// thermal properties of each layer.
#include "bridge/marshaller/EngineUnits.h"
#include "bridge/marshaller/FillSteps.h"
#include "bridge/marshaller/StrategyInputs.h"

namespace KV3WrapperZEHA {

using namespace units;

namespace {

// clsSlabSupport
constexpr int32_t kBaseType = 1;
constexpr int32_t kUseKValue = 2;
constexpr int32_t kUseSubgradeModulus = 3;
constexpr int32_t kKValue = 4;
constexpr int32_t kSubgradeModulus = 5;
constexpr int32_t kDefaultRestraint = 6;
constexpr int32_t kLinearRestraint = 7;
constexpr int32_t kNonLinearRestraint = 8;
constexpr int32_t kForce = 10;
constexpr int32_t kMovement = 11;
constexpr int32_t kSlope = 12;
constexpr int32_t kSubbaseThickness = 13;
constexpr int32_t kSubbaseModulus = 14;
// clsGeometry
constexpr int32_t kLaneWidth = 1;
constexpr int32_t kSlabThicknessNew = 2;
constexpr int32_t kTransverseJointSpacing = 3;
constexpr int32_t kEADowelSize = 10;
constexpr int32_t kPoisson = 11;
constexpr int32_t kEADowelModulus = 12;
constexpr int32_t kEAEffectiveModulus = 13;
// clsLTDesign
constexpr int32_t kLTDevice = 5;
constexpr int32_t kDowelSize = 9;
constexpr int32_t kDowelSpacing = 10;
constexpr int32_t kTieBarModulus = 13;
// clsSteel
constexpr int32_t kLongBarSpacing = 1;
constexpr int32_t kLongBarSize = 2;
constexpr int32_t kNumLongBarMats = 3;
constexpr int32_t kSteelGrade = 6;
constexpr int32_t kSteelModulus = 7;
constexpr int32_t kSteelCTE = 8;
// clsAnalysisEAJPCP
constexpr int32_t kSetTemperatures = 6;
constexpr int32_t kSetTime = 7;
// clsDevInputs
constexpr int32_t kSubgradeThick = 33;
constexpr int32_t kEdgeDrainFlag = 109;
constexpr int32_t kDowelSupportModulus = 110;
constexpr int32_t kCRCPBondSlipStiffness = 119;
constexpr int32_t kCRCPInversePullOutCoeff = 120;

constexpr int32_t kStiffnessKValue = 1;
constexpr int32_t kStiffnessSubgradeModulus = 2;
constexpr float kLimeTreatedModulus = 100000.0f;
// In inches. It replaces the entered thickness for base types 6 and 7, both in InputSlabSupport
// and through forcedThickness in the layer table, so the two places must agree on the types.
constexpr float kForcedBaseThickness = 20.0f;
constexpr float kShoulderWidth = 6.0f;
constexpr int32_t kShoulderType = 3;
constexpr float kBedrockDepth = 20.0f;
constexpr float kEADowelSpacing = 12.0f;
constexpr float kTieBarDiameter = 0.75f;
constexpr float kTieBarSteelModulus = 29000000.0f;
constexpr float kBarSteelGrade = 60.0f;
constexpr float kBarSteelCTE = 5.0f;
constexpr int32_t kSteelMaterial = 1;
constexpr int32_t kDeviceDowels = 2;
constexpr int32_t kDeviceTieBars = 3;
// This value makes longTermBars fill both bar records, since it is tested together with the dowel
// value and with the tie bar value.
constexpr int32_t kDeviceBoth = 4;

// The diameter in inches of a bar size index.
float barDiameter(int32_t sizeIndex) { return static_cast<float>(sizeIndex + 3) / 8.0f; }

// The layer kinds whose thermal properties the developer inputs give.
enum class ThermalKind { NewConcrete, AsphaltConcrete, AsphaltStabilised, CementStabilised, GranularSubbase, Subgrade };

// Master-table type and material, thermal kind and forced thickness of a base type.
struct BaseLayer {
    int32_t baseType;
    int32_t layerType;
    int32_t material;
    ThermalKind thermal;
    // When true, the thickness entered by the user is read but then replaced by
    // kForcedBaseThickness.
    bool forcedThickness;
};
// One row for each base type from 1 to 8. Types that share a row's contents, such as 1 and 2, are
// still listed separately because the search compares the type number exactly.
constexpr BaseLayer kBaseLayers[] = {
    {1, 1, 1, ThermalKind::AsphaltConcrete, false},   {2, 1, 1, ThermalKind::AsphaltConcrete, false},
    {3, 3, 2, ThermalKind::AsphaltStabilised, false}, {4, 3, 2, ThermalKind::AsphaltStabilised, false},
    {5, 6, 3, ThermalKind::CementStabilised, false},  {6, 6, 3, ThermalKind::CementStabilised, true},
    {7, 9, 2, ThermalKind::Subgrade, true},           {8, 8, 1, ThermalKind::GranularSubbase, false},
};
// Returns null for a base type outside the table. The caller then leaves the type and material of
// the master entry as they are and reads no thermal properties for the base.
const BaseLayer* baseLayer(int32_t baseType) {
    for (const BaseLayer& b : kBaseLayers)
        if (b.baseType == baseType) return &b;
    return nullptr;
}

// Developer inputs of the thermal properties of the layers other than the new concrete.
struct ThermalInputs {
    ThermalKind kind;
    const char* source;
    // Property numbers in clsDevInputs, in pairs of a flag and the value that belongs to it, for
    // weight, heat and conductivity.
    int32_t weightFlag, weight, heatFlag, heat, conductFlag, conduct;
};
// The rows use consecutive blocks of six properties, from 59 to 88. NewConcrete has no row,
// because ThermPropEAPCCInput reads its larger set of properties.
constexpr ThermalInputs kThermalInputs[] = {
    {ThermalKind::AsphaltConcrete, "ThermPropHMAInput", 59, 60, 61, 62, 63, 64},
    {ThermalKind::AsphaltStabilised, "ThermPropAsphaltSTBInput", 65, 66, 67, 68, 69, 70},
    {ThermalKind::CementStabilised, "ThermPropCementSTBInput", 71, 72, 73, 74, 75, 76},
    {ThermalKind::GranularSubbase, "ThermPropGranSBInput", 77, 78, 79, 80, 81, 82},
    {ThermalKind::Subgrade, "ThermPropSGInput", 83, 84, 85, 86, 87, 88},
};

// Takes 1-based numbers and checks them before subtracting one, so group 2, layer 1 is
// layer_group[1].t_geolyr[0]. The returned reference points into the engine inputs, so writing to
// it changes the record itself.
orfkv3::geometric_layers& layerAt(MarshalContext& c, int32_t group, int32_t layer) {
    checkIndex(group, 1, 3, "layer group");
    checkIndex(layer, 1, 5, "layer");
    return c.inputs().layer_group[group - 1].t_geolyr[layer - 1];
}

void ThermPropEAPCCInput(MarshalContext& c, int32_t group, int32_t layer) {
    // The reads run inside the context's trap under this step's own name, so an error raised here
    // can be told apart from one in the geometry around it.
    c.trap("ThermPropEAPCCInput", kEventTypeDefault, LogWith::AddEvent, [&] {
        orfkv3::thermal_properties& t = layerAt(c, group, layer).t_therm;
        const DispatchPtr dev = inputObject(c.strategy, "clsDevInputs");
        // The concrete's weight flag is fixed at 1, while the other layers read theirs from the
        // developer inputs.
        t.i_spcweightflg = 1;
        t.x_spcweight = singleValue(dev, 41);
        t.i_spcweightunit = UnitKGPerCUM;
        t.i_spcheat_flg = longValue(dev, 42);
        t.x_spcheat = singleValue(dev, 43);
        t.i_spcheatunit = UnitJoulPerKgDegC;
        t.i_thrmcndut_flg = longValue(dev, 44);
        t.x_thrmcndtini = singleValue(dev, 45);
        t.i_thrmcndtunit = UnitWattPerMDegC;
        // Property 46 is indexed: entries 0 and 1 are the two adjustment values of the
        // conductivity.
        t.x_thrmcndtadj[0] = singleValue(dev, 46, 0);
        t.x_thrmcndtadj[1] = singleValue(dev, 46, 1);
        t.i_absorpcnst_flg = longValue(dev, 47);
        t.x_absorpcnst = singleValue(dev, 48);
        t.i_emiscnst_flg = longValue(dev, 49);
        t.x_emiscnst = singleValue(dev, 50);
        t.i_convcoef_flg = longValue(dev, 51);
        // The property numbers do not run on here: the coefficient is 89 although its flag is 51,
        // and the evaporation inputs lie at 124 to 128. Keep them as given when reordering these
        // lines.
        t.x_convcoef = singleValue(dev, 89);
        t.i_irradflg = longValue(dev, 52);
        t.i_evapcoolflg = longValue(dev, 128);
        t.i_evapmethod = longValue(dev, 124);
        t.x_evapcuring = singleValue(dev, 125);
        t.x_evapnum = singleValue(dev, 126);
        t.x_evapexp = singleValue(dev, 127);
    });
}

// Finds the row of the given kind and reads the properties it names. A kind without a row, such as
// NewConcrete, changes nothing.
void ThermPropLayerInput(MarshalContext& c, ThermalKind kind, int32_t group, int32_t layer) {
    for (const ThermalInputs& in : kThermalInputs) {
        if (in.kind != kind) continue;
        // The row supplies the source name, so the event tells which kind of layer failed. These
        // layers are trapped as warnings, whereas the new concrete uses the default event type.
        c.trap(in.source, kEventTypeWarning, LogWith::AddEvent, [&] {
            orfkv3::thermal_properties& t = layerAt(c, group, layer).t_therm;
            const DispatchPtr dev = inputObject(c.strategy, "clsDevInputs");
            t.i_spcweightflg = longValue(dev, in.weightFlag);
            t.x_spcweight = singleValue(dev, in.weight);
            t.i_spcweightunit = UnitKGPerCUM;
            t.i_spcheat_flg = longValue(dev, in.heatFlag);
            t.x_spcheat = singleValue(dev, in.heat);
            t.i_spcheatunit = UnitJoulPerKgDegC;
            t.i_thrmcndut_flg = longValue(dev, in.conductFlag);
            t.x_thrmcndtini = singleValue(dev, in.conduct);
            t.i_thrmcndtunit = UnitWattPerMDegC;
        });
    }
}

// The master entry must have its type and material before this is called, because the values are
// copied and a later change to the table does not reach the layer.
void copyMaster(orfkv3::geometric_layers& layer, const orfkv3::master_layertable& master) {
    layer.i_lyrtype = master.i_lyrtype;
    layer.i_matlidx = master.i_matlidx;
}

// A long-term run's load-transfer bars from the long-term design.
void longTermBars(MarshalContext& c, orfkv3::geometric_layers& slab) {
    const DispatchPtr design = inputObject(c.longTermStrategy, "clsLTDesign");
    // The device number decides which records are written: 2 fills the dowel in slot 0, 3 the tie
    // bar in slot 1, and 4 fills both. With another number neither slot is touched.
    slab.i_loadtransfer = longValue(design, kLTDevice);
    if (slab.i_loadtransfer == kDeviceDowels || slab.i_loadtransfer == kDeviceBoth) {
        orfkv3::steelbar& dowel = slab.t_loadtransfer[0];
        dowel.i_barmaterial = kSteelMaterial;
        // The stored size is an index and not a diameter: index 5 gives (5 + 3) / 8 = 1 inch, and
        // index 9 gives 1.5 inches.
        dowel.x_bardiameter = barDiameter(longValue(design, kDowelSize));
        dowel.i_bardiameterunit = UnitInches;
        dowel.i_barlengthunit = UnitInches;
        dowel.x_barspacing = valueIn(c, design, kDowelSpacing, UnitInches);
        dowel.i_barspacingunit = UnitInches;
        dowel.x_steelgrade = kBarSteelGrade;
        dowel.i_steelgradeunit = UnitKSI;
        dowel.x_steelmodulus = valueIn(c, design, kTieBarModulus, UnitPSI);
        dowel.i_steelmodulusunit = UnitPSI;
        dowel.x_steelcte = kBarSteelCTE;
        dowel.i_steelcteunit = UnitMicrostrainsPerF;
    }
    if (slab.i_loadtransfer == kDeviceTieBars || slab.i_loadtransfer == kDeviceBoth) {
        orfkv3::steelbar& tie = slab.t_loadtransfer[1];
        // Diameter, grade, modulus and expansion of the tie bars are fixed constants here; the
        // design supplies the spacing.
        tie.x_bardiameter = kTieBarDiameter;
        tie.i_bardiameterunit = UnitInches;
        tie.x_barspacing = valueIn(c, design, kDowelSpacing, UnitInches);
        tie.i_barspacingunit = UnitInches;
        tie.x_steelgrade = kBarSteelGrade;
        tie.i_steelgradeunit = UnitKSI;
        tie.x_steelmodulus = kTieBarSteelModulus;
        tie.i_steelmodulusunit = UnitPSI;
        tie.x_steelcte = kBarSteelCTE;
        tie.i_steelcteunit = UnitMicrostrainsPerF;
    }
}

}  // namespace

void InputSlabSupport(MarshalContext& c) {
    EngineInputs& in = c.inputs();
    orfkv3::slab_support& s = in.slab_support;
    orfkv3::subbase_subgrade& subgrade = in.subbase_subgrade[1];
    const DispatchPtr support = inputObject(c.strategy, "clsSlabSupport");
    s.i_layertype = longValue(support, kBaseType);
    // The k-value wins when both choices are set, because the modulus is looked at in the else
    // branch. With neither set the input is rejected.
    if (boolValue(support, kUseKValue)) {
        s.i_stiffnesstype = kStiffnessKValue;
        s.x_kvalue = valueIn(c, support, kKValue, UnitSpcWtPsiPerInch);
        s.i_kvalueunit = UnitSpcWtPsiPerInch;
    } else if (boolValue(support, kUseSubgradeModulus)) {
        s.i_stiffnesstype = kStiffnessSubgradeModulus;
        subgrade.x_sbsgmod = valueIn(c, support, kSubgradeModulus, UnitPSI);
        // The unit field of this record is a float, unlike the integer unit fields elsewhere,
        // hence the cast.
        subgrade.x_sbsgmodunit = static_cast<float>(UnitPSI);
    } else {
        badInput("invalid Subbase characterization input");
    }
    s.x_sbmodulus = valueIn(c, support, kSubbaseModulus, UnitPSI);
    s.i_sbmodulusunit = UnitPSI;
    s.x_sbthick = valueIn(c, support, kSubbaseThickness, UnitInches);
    s.i_sbthickunit = UnitInches;
    // These overrides must follow the reads above, which would otherwise put the entered values
    // back. Type 6 gets a fixed modulus and thickness.
    if (s.i_layertype == 6) {
        s.x_sbmodulus = kLimeTreatedModulus;
        s.x_sbthick = kForcedBaseThickness;
    } else if (s.i_layertype == 7) {
        // Type 7 takes its modulus from the subgrade record, so this has to come after the
        // stiffness choice that can write that record.
        s.x_sbmodulus = subgrade.x_sbsgmod;
        s.x_sbthick = kForcedBaseThickness;
    }
    // The three tests are independent and a later one overwrites an earlier one: with default and
    // non-linear both set, the flag ends as 3. With none set it keeps its former value.
    if (boolValue(support, kDefaultRestraint)) s.i_axrstrnflg = 1;
    if (boolValue(support, kLinearRestraint)) s.i_axrstrnflg = 2;
    if (boolValue(support, kNonLinearRestraint)) s.i_axrstrnflg = 3;
    s.x_axrstrnfrc = valueIn(c, support, kForce, UnitPSI);
    s.i_axrstrnfrcunit = UnitPSI;
    s.x_axrstrnmov = valueIn(c, support, kMovement, UnitInches);
    s.i_axrstrnmovunit = UnitInches;
    s.x_axrstrnslope = singleValue(support, kSlope);
}

// Fills the slab first and then the two layers beneath it. InputAnalysisInfoEA should have settled
// c.dowels before, and InputTraffic later reads the slab thickness written here.
void InputGeometryAndLayers(MarshalContext& c) {
    EngineInputs& in = c.inputs();
    const DispatchPtr geometry = inputObject(c.strategy, "clsGeometry");
    const DispatchPtr support = inputObject(c.strategy, "clsSlabSupport");
    const DispatchPtr dev = inputObject(c.strategy, "clsDevInputs");

    orfkv3::horizontal_geometry& h = in.horizontal_geometry;
    h.x_lanewidth = valueIn(c, geometry, kLaneWidth, UnitFeet);
    h.i_lanewidthunit = UnitFeet;
    h.i_shouldertype = kShoulderType;
    h.x_shoulderwidth = kShoulderWidth;
    h.i_shoulderwidthunit = UnitFeet;
    h.i_edgedrainflg = longValue(dev, kEdgeDrainFlag);

    // These totals must match the groups filled below: one layer in group 1 and two in group 2
    // make three.
    in.geolayer_general.i_numlayergrps = 2;
    in.geolayer_general.i_totalnumlayers = 3;
    in.geolayer_general.x_bedrockdepth = kBedrockDepth;
    in.geolayer_general.i_bedrockdepthunit = UnitFeet;

    // Group 1: the new concrete slab.
    in.layer_group[0].i_grptype = 2;
    in.layer_group[0].i_numlayers = 1;
    // The braces fill the members by position, so this line and the one for the subgrade depend on
    // the member order of master_layertable.
    in.master_layertable[0] = {1, 1, 4, 1};
    orfkv3::geometric_layers& slab = in.layer_group[0].t_geolyr[0];
    copyMaster(slab, in.master_layertable[0]);
    slab.i_topflg = 1;
    // The slab is marked 1 for an early-age run and 2 for a long-term one; the base and the
    // subgrade are given 2 in both cases.
    slab.i_eaflg = c.longTerm ? 2 : 1;
    slab.x_thickness = valueIn(c, geometry, kSlabThicknessNew, UnitInches);
    slab.i_thicknessunit = UnitInches;
    slab.i_jcptype = 1;
    // Index 0 holds the spacing across the lane, which is the lane width, and index 1 the distance
    // between transverse joints.
    slab.x_jointspace[0] = valueIn(c, geometry, kLaneWidth, UnitFeet);
    slab.x_jointspace[1] = valueIn(c, geometry, kTransverseJointSpacing, UnitFeet);
    slab.i_jointspaceunit[0] = UnitFeet;
    slab.i_jointspaceunit[1] = UnitFeet;

    // Early-age dowels use a fixed spacing. In a long-term run that has dowels, longTermBars later
    // overwrites diameter, spacing and modulus, while the Poisson ratio set here stays.
    if (c.dowels) {
        orfkv3::steelbar& dowel = slab.t_loadtransfer[0];
        dowel.x_bardiameter = barDiameter(longValue(geometry, kEADowelSize));
        dowel.i_bardiameterunit = UnitInches;
        dowel.x_barspacing = kEADowelSpacing;
        dowel.i_barspacingunit = UnitInches;
        dowel.x_steelmodulus = valueIn(c, geometry, kEADowelModulus, UnitPSI);
        dowel.i_steelmodulusunit = UnitPSI;
        dowel.x_steelpoisson = singleValue(geometry, kPoisson);
        slab.x_dowelsupport = valueIn(c, geometry, kEAEffectiveModulus, UnitSpcWtPsiPerInch);
        slab.i_dowelsupportunit = UnitSpcWtPsiPerInch;
    }

    // This block must stay after the early-age dowels, because its values are meant to replace
    // theirs where both write the same field.
    if (c.longTerm) {
        const DispatchPtr results = inputObject(c.strategy, "clsAnalysisEAJPCP");
        // The ten set temperatures and the ten set times come from the early-age analysis object,
        // so its results have to be present before a long-term run is filled.
        for (int32_t i = 0; i < 10; ++i) slab.x_settemp[i] = singleValue(results, kSetTemperatures, i);
        slab.i_settmp3psunit = UnitDegreesC;
        for (int32_t i = 0; i < 10; ++i) slab.x_settime[i] = singleValue(results, kSetTime, i);
        longTermBars(c, slab);
        h.i_edgedrainflg = longValue(dev, kEdgeDrainFlag);
        // Replaces the support value that the early-age dowel block may have taken from the
        // geometry; the long-term run uses the developer input.
        slab.x_dowelsupport = valueIn(c, dev, kDowelSupportModulus, UnitSpcWtPsiPerInch);
        slab.i_dowelsupportunit = UnitSpcWtPsiPerInch;
    }

    if (c.crcp) {
        const DispatchPtr steel = inputObject(c.strategy, "clsSteel");
        orfkv3::steelbar& bar = slab.t_reinforce;
        bar.x_bardiameter = barDiameter(longValue(steel, kLongBarSize));
        bar.i_bardiameterunit = UnitInches;
        bar.x_barspacing = valueIn(c, steel, kLongBarSpacing, UnitInches);
        bar.i_barspacingunit = UnitInches;
        bar.i_numbarmats = longValue(steel, kNumLongBarMats);
        bar.x_steelgrade = singleValue(steel, kSteelGrade);
        bar.i_steelgradeunit = UnitKSI;
        // The reinforcement's modulus is given in ksi, whereas the dowels and tie bars use psi.
        // Value and unit field have to change together.
        bar.x_steelmodulus = valueIn(c, steel, kSteelModulus, UnitKSI);
        bar.i_steelmodulusunit = UnitKSI;
        bar.x_steelcte = valueIn(c, steel, kSteelCTE, UnitMicrostrainsPerF);
        bar.i_steelcteunit = UnitMicrostrainsPerF;
        // The bond stiffness and the pull-out coefficient are read without conversion, so the
        // stored numbers must already be in the units written beside them.
        slab.x_bondstiff = singleValue(dev, kCRCPBondSlipStiffness);
        slab.i_bondstiffunit = UnitSpcWtPsiPerInch;
        slab.x_pulloffinv = singleValue(dev, kCRCPInversePullOutCoeff);
        slab.i_pulloffinvunit = UnitPSI;
    }

    ThermPropEAPCCInput(c, 1, 1);

    // Group 2: the base layer over the subgrade.
    in.layer_group[1].i_grptype = 1;
    in.layer_group[1].i_numlayers = 2;
    in.master_layertable[1].i_lyrgpidx = 2;
    in.master_layertable[1].i_lyridx = 1;
    orfkv3::geometric_layers& base = in.layer_group[1].t_geolyr[0];
    base.i_eaflg = 2;
    base.i_topflg = 2;
    base.x_thickness = valueIn(c, support, kSubbaseThickness, UnitInches);
    base.i_thicknessunit = UnitInches;
    // An unknown base type skips this block, but the base still receives its thickness and the
    // copy from the master table below.
    if (const BaseLayer* kind = baseLayer(longValue(support, kBaseType))) {
        in.master_layertable[1].i_lyrtype = kind->layerType;
        in.master_layertable[1].i_matlidx = kind->material;
        // Comes after the entered thickness has been read, so for types 6 and 7 the 20 inches are
        // what remains.
        if (kind->forcedThickness) base.x_thickness = kForcedBaseThickness;
        ThermPropLayerInput(c, kind->thermal, 2, 1);
    }
    // Must follow the lookup. For base type 5 the master entry then holds layer type 6 and
    // material 3, and the copy carries them into the layer.
    copyMaster(base, in.master_layertable[1]);

    in.master_layertable[2] = {2, 2, 9, 2};
    orfkv3::geometric_layers& subgrade = in.layer_group[1].t_geolyr[1];
    copyMaster(subgrade, in.master_layertable[2]);
    subgrade.i_eaflg = 2;
    subgrade.i_topflg = 2;
    // The stored number is taken as inches without conversion.
    subgrade.x_thickness = singleValue(dev, kSubgradeThick);
    subgrade.i_thicknessunit = UnitInches;
    // The subgrade is layer 2 of group 2 and is read for every base type. When the base itself is
    // type 7, both layers get their properties from the same developer inputs.
    ThermPropLayerInput(c, ThermalKind::Subgrade, 2, 2);
}

}  // namespace KV3WrapperZEHA
