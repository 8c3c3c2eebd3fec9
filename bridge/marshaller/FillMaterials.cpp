// The material records: counts, aggregates, cements, the new concrete with its strengths,
// maturity points, mix and hydration parameters, and the unbound support materials.
#include <cmath>
#include <string>

#include "bridge/marshaller/EngineUnits.h"
#include "bridge/marshaller/FillSteps.h"
#include "bridge/marshaller/StrategyInputs.h"
#include "platform/automation/Variant.h"

namespace KV3WrapperZEHA {

using namespace units;
using platform::automation::VarType;

namespace {

// clsPCC
constexpr int32_t kPCCStrengthType = 5;
// The ids in these groups mean something only together with the object class named above each
// group. The same number recurs with another meaning: 12 is kPCCCTE on clsPCC but
// kPCCPoissonMethod on clsDevInputs, so an id must be read from the object of its own group.
constexpr int32_t k28DayStrength = 6;
constexpr int32_t kEstimate28DayModulus = 7;
constexpr int32_t k28DayModulus = 9;
constexpr int32_t kEstimatePCCCTE = 10;
constexpr int32_t kUserDefinedPCCCTE = 11;
constexpr int32_t kPCCCTE = 12;
constexpr int32_t kEstimateShrinkage = 13;
constexpr int32_t kShrinkage = 15;
constexpr int32_t kMaturity = 17;
constexpr int32_t kPlotVersusMaturity = 18;
constexpr int32_t kNumMaturityPoints = 20;
constexpr int32_t kMaturityStrengthType = 21;
constexpr int32_t kDatumTemp = 22;
constexpr int32_t kMaturityAges = 23;
constexpr int32_t kMaturityValues = 24;
constexpr int32_t kMaturityStrengths = 25;
constexpr int32_t kConstituents = 26;
constexpr int32_t kWaterCementRatio = 27;
constexpr int32_t kWaterCementitousRatio = 28;
constexpr int32_t kActivationEnergy = 35;
constexpr int32_t kFlyAsh = 36;
constexpr int32_t kAdmixtures = 37;
constexpr int32_t kTensileA = 38;
constexpr int32_t kTensileB = 39;
constexpr int32_t kCompressiveA = 40;
constexpr int32_t kCompressiveB = 41;
constexpr int32_t kAggType = 44;
constexpr int32_t kUserDefinedAggCTE = 45;
constexpr int32_t kAggCTE = 46;
constexpr int32_t kPCCStrengthCV = 47;
// clsCement
constexpr int32_t kCementType = 1;
constexpr int32_t kEstimateFineness = 2;
constexpr int32_t kUserDefinedFineness = 3;
constexpr int32_t kFineness = 4;
constexpr int32_t kHasCementType = 5;
constexpr int32_t kUserDefinedOxides = 6;
constexpr int32_t kUserDefinedCompounds = 7;
constexpr int32_t kOxides = 8;
constexpr int32_t kCompounds = 9;
// clsAnalysisEAJPCP
constexpr int32_t kStrngLossFct = 10;
// clsDevInputs
constexpr int32_t kThicknessCorrection = 2;
constexpr int32_t kPCCPoissonMethod = 12;
constexpr int32_t kPCCShrinkageCal = 13;
constexpr int32_t kShrinkCalFactors = 14;
constexpr int32_t kHydrationCritMethod = 16;
constexpr int32_t kActivationEnergyMethod = 21;
constexpr int32_t kHydrationCalMethod = 22;
constexpr int32_t kOnePeakHydrationParam = 23;
constexpr int32_t kTwoPeakHydrationParam1 = 24;
constexpr int32_t kTwoPeakHydrationParam2 = 25;
constexpr int32_t kExistPCCCementType = 26;
constexpr int32_t kExistPCCAggType = 27;
constexpr int32_t kExistPCCAggCTEMethod = 28;
constexpr int32_t kExistPCCAGGCTE = 29;
constexpr int32_t kSubbaseAASHTOIndex = 31;
constexpr int32_t kSubbaseAggType = 32;
constexpr int32_t kSubgradeAASHTOIndex = 34;
constexpr int32_t kSubgradeAggType = 35;
constexpr int32_t kStrengthLossFactorFlag = 114;
constexpr int32_t kStrengthLossFactorMax = 115;
constexpr int32_t kStrengthLossFactorMin = 116;
constexpr int32_t kSubbasePoissonRatio = 121;
constexpr int32_t kSubgradePoissonRatio = 122;
constexpr int32_t kSubgradeFinesPassSieve200 = 123;
constexpr int32_t kUserDefinedCoeffDegHydr = 134;

// Elements of the mix's constituents (eKV3PCCMixConst).
constexpr int32_t kConstCoarseAgg = 0;
// These are offsets from the constituent array's lower bound, not indexes in their own right;
// mixProportions adds that bound first. With a lower bound of 1, the water is read at index 3.
constexpr int32_t kConstFineAgg = 1;
constexpr int32_t kConstWater = 2;
constexpr int32_t kConstCement = 3;
constexpr int32_t kConstFlyAsh = 4;
constexpr int32_t kConstSlag = 5;
constexpr int32_t kConstSilicaFume = 6;

constexpr float kPoissonRatio = 0.15f;
// Highest point number that maturityPoints accepts; point 20 lands in t_maturity[19].
constexpr int32_t kMaturityPointsMax = 20;
constexpr int32_t kIndirectTensile = 4;
constexpr int32_t kFunctionTemperatureTime = 1;
constexpr int32_t kFunctionEquivalentAge = 2;
// Serves two places that must agree: the temperature at which maturityPoints turns
// temperature-time factors into ages, and the reference temperature handed over with the hydration
// parameters.
constexpr float kReferenceTemperature = 20.0f;
constexpr float kDefaultActivationEnergy = 40000.0f;

// Strength conversion: a x strength ^ b between the strength types (1 third-point flexural,
// 2 centre-point flexural, 3 compressive, 4 indirect tensile), by the entered type.
struct Conversion {
    double a, b;
};
struct EnteredType {
    // There is no column for type 4, because InputMatPCCEA takes that pair from the concrete's own
    // kTensileA and kTensileB.
    Conversion toType[3];  // into types 1, 2 and 3
};
// Row t - 1 belongs to entered type t, and column i gives type i + 1. A centre-point strength of
// 700 psi (row 1) gives 0.864 x 700 = 604.8 psi third-point and 0.23 x 700 ^ 1.5, about 4,260 psi,
// compressive. In the first three rows the entered type's own column is {1, 1}, which returns the
// strength unchanged.
constexpr EnteredType kConversions[4] = {
    {{{1.0, 1.0}, {1.157, 1.0}, {0.287, 1.5}}},
    {{{0.864, 1.0}, {1.0, 1.0}, {0.23, 1.5}}},
    {{{2.3, 0.667}, {2.662, 0.667}, {1.0, 1.0}}},
    {{{1.394, 1.0}, {1.613, 1.0}, {0.472, 1.5}}},
};
// Maturity strengths of a type into indirect tensile strength.
constexpr Conversion kMaturityToTensile[4] = {{0.718, 1.0}, {0.62, 1.0}, {1.65, 0.667}, {1.0, 1.0}};

// The cement types that move part of the cement into fly ash or slag.
constexpr int32_t kCementTypeIP = 2;
constexpr int32_t kCementTypeIS = 3;

float element(const SafeArray& values, int32_t index) {
    // An array without dimensions has no bounds to ask for, so the check gets the range 0 to -1,
    // which holds no index. Every index into an unfilled array is thus out of range.
    checkIndex(index, values.dims() ? values.lowerBound() : 0, values.dims() ? values.upperBound() : -1, "element");
    return values.get({index}).toSingle();
}

// An array property as Singles in the unit.
SafeArray arrayIn(MarshalContext& c, const DispatchPtr& object, int32_t id, int32_t unit) {
    // ConvertArray2 gives the result the bounds of the property's own array, which is why callers
    // may index it from propArray's lower bound. Its status is dropped here; a failed conversion
    // shows in the context's inputFailed flag and its event.
    SafeArray out(VarType::Single);
    c.ConvertArray2(propArray(object, id), out, propRecord(object, id), unit);
    return out;
}

// The maturity points of the concrete, after the strength slots and coefficients are set.
void maturityPoints(MarshalContext& c, const DispatchPtr& pcc, orfkv3::pcc_material& m, int32_t strengthType) {
    m.i_maturityflg = 2;
    // The count is stored as entered; the limit is tested point by point in the loop below, so
    // entry 21 is where a longer list is stopped. A count of zero or less writes no points.
    const int32_t n = longValue(pcc, kNumMaturityPoints);
    const int32_t type = longValue(pcc, kMaturityStrengthType);
    m.i_nummatpts = n;
    m.i_maturstrngtype = type;
    Conversion toTensile{};
    if (type == strengthType) {
        // When the maturity strengths are of the same type as the 28-day strength, the user's own
        // tensile pair applies. It sits in column 3 of x_strngcoef, so InputMatPCCEA has to store
        // the coefficients before it calls this function.
        toTensile = {m.x_strngcoef[0][3], m.x_strngcoef[1][3]};
    } else {
        checkIndex(type, 1, 4, "maturity strength type");
        // Another type than the 28-day one falls back on the fixed table. A third-point flexural
        // strength of 500 psi, type 1, becomes 0.718 x 500 = 359 psi indirect tensile.
        toTensile = kMaturityToTensile[type - 1];
    }
    const bool temperatureTime = boolValue(pcc, kPlotVersusMaturity);
    float datum = 0.0f;
    if (temperatureTime) {
        m.i_maturityfunctype = kFunctionTemperatureTime;
        datum = valueIn(c, pcc, kDatumTemp, UnitDegreesC);
        m.x_datumtemp = datum;
        m.i_datumtempunit = UnitDegreesC;
        // The ages below are divided by 20 minus the datum, so a datum of 20 would divide by zero
        // and a higher one would give negative ages. Written as a negated comparison, the test
        // also catches a datum that is not a number.
        if (!(datum < kReferenceTemperature))
            badInput("The maturity datum temperature of " + platform::automation::SingleText(datum) +
                     " \u00B0C is not below 20 \u00B0C: no ages at 20 \u00B0C can be computed");
    } else {
        m.i_maturityfunctype = kFunctionEquivalentAge;
        m.x_acteng = valueIn(c, pcc, kActivationEnergy, UnitJoulePerMole);
        m.i_actengunit = UnitJoulePerMole;
    }
    const SafeArray ages = arrayIn(c, pcc, kMaturityAges, UnitHours);
    const SafeArray values = arrayIn(c, pcc, kMaturityValues, UnitDegreeCHours);
    const SafeArray strengths = arrayIn(c, pcc, kMaturityStrengths, UnitPSI);
    // The three arrays may start at different indexes, so each keeps its own lower bound and point
    // p is read at that bound plus p - 1.
    const int32_t valuesFirst = propArray(pcc, kMaturityValues).iLowerBound;
    const int32_t agesFirst = propArray(pcc, kMaturityAges).iLowerBound;
    const int32_t strengthsFirst = propArray(pcc, kMaturityStrengths).iLowerBound;
    for (int32_t p = 1; p <= n; ++p) {
        checkIndex(p, 1, kMaturityPointsMax, "maturity point");
        orfkv3::maturity_data& point = m.t_maturity[p - 1];
        point.i_eqageunit = UnitHours;
        point.i_tmptimeunit = UnitDegreeCHours;
        point.i_maturstrngunit = UnitPSI;
        // A temperature-time factor is turned into the hours at a constant 20 °C that would build
        // up the same factor. With a datum of -10 °C, a factor of 6000 °C-hours gives 6000 / (20 +
        // 10) = 200 hours. Otherwise the ages were entered directly and x_tmptime is left alone.
        if (temperatureTime) {
            const float factor = element(values, valuesFirst + p - 1);
            point.x_tmptime = factor;
            point.x_eqage = static_cast<float>(static_cast<double>(factor) / (kReferenceTemperature - datum));
        } else {
            point.x_eqage = element(ages, agesFirst + p - 1);
        }
        // Each strength is stored as indirect tensile, whatever type it was entered in.
        const double strength = element(strengths, strengthsFirst + p - 1);
        point.x_maturstrng = static_cast<float>(toTensile.a * std::pow(strength, toTensile.b));
    }
    // The points now carry ages at 20 °C, so the record is relabelled as equivalent age and given
    // the default activation energy. This must follow the loop's conversion, and it also means
    // that both kinds of input leave here with the same function type, which hydrationParameters
    // tests.
    if (temperatureTime) {
        m.i_maturityfunctype = kFunctionEquivalentAge;
        m.x_acteng = kDefaultActivationEnergy;
        m.i_actengunit = UnitJoulePerMole;
    }
    // Replaces the entered type stored above, since the strengths have been converted to type 4 by
    // now.
    m.i_maturstrngtype = kIndirectTensile;
}

void mixProportions(MarshalContext& c, const DispatchPtr& pcc, orfkv3::pcc_material& m) {
    orfkv3::pcc_mixproportion& mix = m.t_mixprprtn;
    const SafeArray parts = arrayIn(c, pcc, kConstituents, UnitKGPerCUM);
    const int32_t first = propArray(pcc, kConstituents).iLowerBound;
    mix.i_mixunit = UnitKGPerCUM;
    // The masses are all in the one unit set just above, so they can be added and divided below
    // without further conversion.
    mix.x_cement = element(parts, first + kConstCement);
    mix.x_water = element(parts, first + kConstWater);
    mix.x_wcratio = singleValue(pcc, kWaterCementRatio);
    mix.x_wcmratio = singleValue(pcc, kWaterCementitousRatio);
    mix.x_fineagg = element(parts, first + kConstFineAgg);
    mix.x_coarseagg = element(parts, first + kConstCoarseAgg);
    mix.x_flyash = element(parts, first + kConstFlyAsh);
    mix.x_slag = element(parts, first + kConstSlag);
    mix.x_silicafume = element(parts, first + kConstSilicaFume);
    mix.i_flyashtype = longValue(pcc, kFlyAsh);
    mix.i_chmadmx = longValue(pcc, kAdmixtures);

    // The concrete names its cement by a 1-based number, hence the - 1. The type read here decides
    // whether the cement mass is split, so the cement record has to be filled before the
    // concrete's.
    checkIndex(m.i_cmntidx, 1, 5, "cement instance");
    const int32_t cementType = c.inputs().cement[m.i_cmntidx - 1].i_cmnttype;
    // Captures the mix by reference and computes from its current masses, so it must be called
    // after the cement has been split. Without a split the ratios entered by the user stand.
    const auto ratios = [&] {
        mix.x_wcratio = mix.x_water / mix.x_cement;
        mix.x_wcmratio = mix.x_water / (mix.x_cement + mix.x_flyash + mix.x_slag + mix.x_silicafume);
    };
    if (cementType == kCementTypeIP) {
        // The fly ash takes its share first, because it needs the undivided cement mass. With 300
        // of cement, 50 of fly ash and 150 of water, the fly ash becomes 50 + 60 = 110 and the
        // cement 240. The water-cement ratio is then 150 / 240 = 0.625 and, without slag or silica
        // fume, the water-cementitious ratio 150 / 350, about 0.43.
        mix.x_flyash = mix.x_flyash + 0.2f * mix.x_cement;
        mix.i_flyashtype = 3;
        mix.x_cement = 0.8f * mix.x_cement;
        ratios();
    } else if (cementType == kCementTypeIS) {
        mix.x_slag = 0.4f * mix.x_cement;
        mix.x_cement = 0.6f * mix.x_cement;
        ratios();
    }

    // The admixture code sets a shift of the age in hours: 3 and 5 give -2, while 2, 4 and 6 give
    // +3. Other codes, such as 1, leave shift and unit as the record holds them. Case 0 has no
    // break and relies on badInput not returning, since it would otherwise run into the -2 hour
    // case.
    switch (mix.i_chmadmx) {
    case 0: badInput("mt_pcc(i).t_mixprprtn.i_chmadmx is not within range");
    case 3:
    case 5:
        mix.x_ageshift = -2.0f;
        mix.i_ageshiftunit = UnitHours;
        break;
    case 2:
    case 4:
    case 6:
        mix.x_ageshift = 3.0f;
        mix.i_ageshiftunit = UnitHours;
        break;
    default: break;
    }
}

// Must run after the maturity points: it looks at the function type they leave behind before it
// touches the activation energy.
void hydrationParameters(const DispatchPtr& dev, orfkv3::pcc_material& m) {
    orfkv3::hydration_parameters& h = m.t_hydrparam;
    h.i_critdohflg = longValue(dev, kHydrationCritMethod);
    h.x_critdohcoef[0] = singleValue(dev, kUserDefinedCoeffDegHydr, 0);
    h.x_critdohcoef[1] = singleValue(dev, kUserDefinedCoeffDegHydr, 1);
    h.i_hydmthd_flg = longValue(dev, kHydrationCalMethod);
    h.i_hydrcnstsunit[0] = UnitJoulePerKg;
    h.i_hydrcnstsunit[1] = UnitJoulePerMole;
    h.i_hydrcnstsunit[2] = UnitSeconds;
    for (int i = 3; i < 8; ++i) h.i_hydrcnstsunit[i] = 0;
    // Methods 3 and 4 take one set of seven constants and method 5 takes two. Under other methods
    // neither set is read.
    const bool onePeak = h.i_hydmthd_flg == 3 || h.i_hydmthd_flg == 4;
    const bool twoPeak = h.i_hydmthd_flg == 5;
    // A set that the method does not use is written as zeros, so no constants of an earlier method
    // remain in the record.
    for (int32_t k = 0; k < 7; ++k) {
        h.x_1pkhydrcnsts[k] = onePeak ? singleValue(dev, kOnePeakHydrationParam, k) : 0.0f;
        h.x_2pkhydrcnsts[k][0] = twoPeak ? singleValue(dev, kTwoPeakHydrationParam1, k) : 0.0f;
        h.x_2pkhydrcnsts[k][1] = twoPeak ? singleValue(dev, kTwoPeakHydrationParam2, k) : 0.0f;
    }
    h.i_acteng_flg = longValue(dev, kActivationEnergyMethod);
    h.x_tmpref = kReferenceTemperature;
    h.i_tmprefunit = UnitDegreesC;
    // Maturity points bring an activation energy of their own and set the equivalent-age type, so
    // they win. Without them the constant at index 1, the one labelled joules per mole above, is
    // used; with two peaks it comes from the first.
    if (m.i_maturityfunctype != kFunctionEquivalentAge && (onePeak || twoPeak)) {
        m.x_acteng = onePeak ? h.x_1pkhydrcnsts[1] : h.x_2pkhydrcnsts[1][0];
        m.i_actengunit = UnitJoulePerMole;
    }
}

}  // namespace

void InputMatGeneral(MarshalContext& c) {
    orfkv3::material_general& g = c.inputs().material_general;
    // The aggregate, cement and support counts match the records written by the steps below:
    // agg[0] to agg[3], two cements and s[0] and s[1]. Adding a record there means raising its
    // count here.
    g.i_numagg = 4;
    g.i_numcmnt = 2;
    g.i_numhma = 2;
    g.i_numpcc = 3;
    g.i_numsbsg = 2;
}

// Fills four aggregates whose places are fixed, because other records refer to them by 1-based
// number: the new concrete uses 1, the subbase 3 and the subgrade 4. The second describes the
// existing concrete.
void InputMatAggregate(MarshalContext& c) {
    orfkv3::aggregate* agg = c.inputs().aggregate;
    const DispatchPtr pcc = inputObject(c.strategy, "clsPCC");
    const DispatchPtr dev = inputObject(c.strategy, "clsDevInputs");
    agg[0].i_aggtype = longValue(pcc, kAggType);
    agg[0].i_aggshape = 3;
    // The order of the two tests sets the priority: a user-defined concrete CTE overwrites the 2
    // with 1, and the aggregate CTE is then not read. InputMatPCCEA applies the same priority to
    // the concrete's own flag, and the two must stay in step.
    if (boolValue(pcc, kUserDefinedAggCTE) || boolValue(pcc, kEstimatePCCCTE)) agg[0].i_aggcteflg = 2;
    if (boolValue(pcc, kUserDefinedPCCCTE)) agg[0].i_aggcteflg = 1;
    if (agg[0].i_aggcteflg == 2) {
        agg[0].x_aggcte = valueIn(c, pcc, kAggCTE, UnitMicrostrainsPerC);
        agg[0].i_aggcteunit = UnitMicrostrainsPerC;
    }
    agg[1].i_aggtype = longValue(dev, kExistPCCAggType);
    agg[1].i_aggcteflg = longValue(dev, kExistPCCAggCTEMethod);
    agg[1].x_aggcte = singleValue(dev, kExistPCCAGGCTE);
    agg[1].i_aggcteunit = UnitMicrostrainsPerC;
    agg[2].i_aggtype = longValue(dev, kSubbaseAggType);
    agg[2].i_aggcteflg = 1;
    agg[3].i_aggtype = longValue(dev, kSubgradeAggType);
    agg[3].i_aggcteflg = 1;
}

void InputMatCement(MarshalContext& c) {
    orfkv3::cement& cement = c.inputs().cement[0];
    const DispatchPtr cls = inputObject(c.strategy, "clsCement");
    // Copies an array property so that its lower bound lands in target[0], whatever that bound is.
    // The position is checked against the room before each write: with bounds 1 to 8 and room for
    // 7, the eighth value is stopped. An empty array copies nothing.
    const auto copyArray = [&](int32_t id, float* target, int32_t room, const char* what) {
        const tArray values = propArray(cls, id);
        for (int32_t k = values.iLowerBound; k <= values.iUpperBound; ++k) {
            checkIndex(k - values.iLowerBound + 1, 1, room, what);
            target[k - values.iLowerBound] = singleValue(cls, id, k);
        }
    };
    // The first true flag wins, so a named cement type hides any oxides or compounds entered as
    // well. i_cmnttype is written in the first case alone; the splitting in mixProportions depends
    // on that field.
    if (boolValue(cls, kHasCementType)) {
        cement.i_chemflg = 1;
        cement.i_cmnttype = longValue(cls, kCementType);
    } else if (boolValue(cls, kUserDefinedOxides)) {
        cement.i_chemflg = 2;
        copyArray(kOxides, cement.x_oxides, 7, "oxide");
    } else if (boolValue(cls, kUserDefinedCompounds)) {
        cement.i_chemflg = 3;
        copyArray(kCompounds, cement.x_bogues, 8, "Bogue compound");
    } else {
        badInput("Bad Input for Cement definition");
    }
    // An estimated fineness sets just the flag and the unit, leaving x_blaine as it was; a
    // user-defined one is converted as well. Having neither is an input error.
    if (boolValue(cls, kEstimateFineness)) {
        cement.i_defltfine_flg = 1;
        cement.i_blaineunit = UnitSQMetersPerKg;
    } else if (boolValue(cls, kUserDefinedFineness)) {
        cement.i_defltfine_flg = 2;
        cement.x_blaine = valueIn(c, cls, kFineness, UnitSQMetersPerKg);
        cement.i_blaineunit = UnitSQMetersPerKg;
    } else {
        badInput("Bad Input for Blaine finess definition");
    }
    // The existing concrete's cement is described by its type alone.
    orfkv3::cement& existing = c.inputs().cement[1];
    existing.i_chemflg = 1;
    existing.i_cmnttype = longValue(inputObject(c.strategy, "clsDevInputs"), kExistPCCCementType);
}

void InputMatPCCEA(MarshalContext& c) {
    orfkv3::pcc_material& m = c.inputs().pcc_material[0];
    const DispatchPtr pcc = inputObject(c.strategy, "clsPCC");
    const DispatchPtr dev = inputObject(c.strategy, "clsDevInputs");
    // This value goes to the analysis information instead of the material record, and for CRCP
    // runs only.
    if (c.crcp) c.inputs().ea_analysis_info.x_covstrength = singleValue(pcc, kPCCStrengthCV);

    m.i_aggidx = 1;
    m.i_cmntidx = 1;
    if (boolValue(pcc, kEstimatePCCCTE)) m.i_pcccteflg = 2;
    if (boolValue(pcc, kUserDefinedAggCTE)) m.i_pcccteflg = 2;
    if (boolValue(pcc, kUserDefinedPCCCTE)) m.i_pcccteflg = 1;
    if (m.i_pcccteflg == 1) {
        m.x_pcccte = valueIn(c, pcc, kPCCCTE, UnitMicrostrainsPerC);
        m.i_pcccteunit = UnitMicrostrainsPerC;
    }
    // The flag codes differ between properties: an estimated shrinkage is 1 and an entered one 2,
    // whereas for the CTE above and the modulus below, estimated is 2 and entered is 1.
    m.i_ultshrnkflg = boolValue(pcc, kEstimateShrinkage) ? 1 : 2;
    m.x_ultshrnk = singleValue(pcc, kShrinkage);
    m.i_ultshrnkunit = UnitMicrostrains;

    // The 28-day strength in the entered type, then in all four types.
    const int32_t t = longValue(pcc, kPCCStrengthType);
    m.i_strngtype = t;
    // The type is 1-based and picks both a slot of x_strng28d and a row of kConversions, so it has
    // to be checked before either is indexed.
    checkIndex(t, 1, 4, "strength type");
    m.x_strng28d[t - 1] = valueIn(c, pcc, k28DayStrength, UnitPSI);
    m.i_strng28dunit = UnitPSI;
    Conversion coefficients[4];
    // The table supplies types 1 to 3 and the user's tensile pair type 4. With dowels, the user's
    // compressive pair then replaces the table's, so that assignment has to come after this loop.
    for (int i = 0; i < 3; ++i) coefficients[i] = kConversions[t - 1].toType[i];
    coefficients[3] = {singleValue(pcc, kTensileA), singleValue(pcc, kTensileB)};
    if (c.dowels) coefficients[2] = {singleValue(pcc, kCompressiveA), singleValue(pcc, kCompressiveB)};
    for (int i = 0; i < 4; ++i) {
        m.x_strngcoef[0][i] = static_cast<float>(coefficients[i].a);
        m.x_strngcoef[1][i] = static_cast<float>(coefficients[i].b);
    }
    // Uses the stored coefficients, so strengths and coefficients in the record agree. A
    // compressive strength of 4,000 psi gives 2.3 x 4000 ^ 0.667, about 581 psi third-point, and
    // 2.662 x 4000 ^ 0.667, about 673 psi centre-point.
    for (int i = 0; i < 4; ++i) {
        const double entered = m.x_strng28d[t - 1];
        m.x_strng28d[i] = static_cast<float>(static_cast<double>(m.x_strngcoef[0][i]) *
                                             std::pow(entered, static_cast<double>(m.x_strngcoef[1][i])));
    }

    m.i_mod28dflg = boolValue(pcc, kEstimate28DayModulus) ? 2 : 1;
    m.x_mod28d = valueIn(c, pcc, k28DayModulus, UnitPSI);
    m.i_mod28dunit = UnitPSI;

    // Comes after the coefficients, which it reads, and before the hydration parameters, which
    // depend on its outcome.
    if (boolValue(pcc, kMaturity)) maturityPoints(c, pcc, m, t);
    else m.i_maturityflg = 1;

    mixProportions(c, pcc, m);
    if (c.longTerm) m.x_strngloss = singleValue(inputObject(c.strategy, "clsAnalysisEAJPCP"), kStrngLossFct);

    m.i_poissonflg = longValue(dev, kPCCPoissonMethod);
    // The fixed ratio is written whichever Poisson method is chosen.
    m.x_poisson = kPoissonRatio;
    m.x_thickcorr = singleValue(dev, kThicknessCorrection);
    m.i_shrnkfactflg = longValue(dev, kPCCShrinkageCal);
    for (int32_t k = 0; k < 3; ++k) m.x_shrnkfact[k] = singleValue(dev, kShrinkCalFactors, k);
    m.i_strnglossbndflg = longValue(dev, kStrengthLossFactorFlag);
    m.x_strngloss_m30 = singleValue(dev, kStrengthLossFactorMax);
    m.x_strngloss_p30 = singleValue(dev, kStrengthLossFactorMin);

    hydrationParameters(dev, m);
}

// Sets single fields and does not reset the records, because the subgrade modulus written earlier
// by the support step has to survive. The aggregate numbers 3 and 4 are 1-based and mean agg[2]
// and agg[3] of InputMatAggregate.
void InputMatSBSG(MarshalContext& c) {
    orfkv3::subbase_subgrade* s = c.inputs().subbase_subgrade;
    const DispatchPtr dev = inputObject(c.strategy, "clsDevInputs");
    s[0].i_sbsgmattype = 1;
    s[0].i_sbsgaggidx = 3;
    s[0].i_classidx = 1;
    s[0].i_aashtoidx = longValue(dev, kSubbaseAASHTOIndex);
    s[0].x_sbsgpoisson = singleValue(dev, kSubbasePoissonRatio);
    s[1].i_sbsgmattype = 2;
    s[1].i_sbsgaggidx = 4;
    s[1].i_classidx = 1;
    s[1].i_aashtoidx = longValue(dev, kSubgradeAASHTOIndex);
    s[1].x_sbsgpoisson = singleValue(dev, kSubgradePoissonRatio);
    s[1].i_passrtnidx = 1;
    s[1].x_sieve[12] = singleValue(dev, kSubgradeFinesPassSieve200);
}

}  // namespace KV3WrapperZEHA
