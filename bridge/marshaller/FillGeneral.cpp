// The general, analysis-information, threshold and traffic records.
#include <unistd.h>

#include <algorithm>

#include "bridge/common/LateBound.h"
#include "bridge/marshaller/EngineUnits.h"
#include "bridge/marshaller/FillSteps.h"
#include "bridge/marshaller/StrategyInputs.h"
#include "bridge/marshaller/StrategyTypes.h"
#include "platform/automation/ComError.h"
#include "platform/system/TempFiles.h"

namespace KV3WrapperZEHA {

using platform::automation::Arg;
using namespace units;

namespace {

// clsStrategyInfo
constexpr int32_t kReliability = 3;
constexpr int32_t kAnalysisPeriod = 6;
constexpr int32_t kMaxJointFaulting = 11;
constexpr int32_t kMaxCornerCracking = 13;
constexpr int32_t kMaxTransverseCracking = 14;
constexpr int32_t kMaxLongCracking = 15;
constexpr int32_t kMaxIRI = 16;
constexpr int32_t kMinPSI = 17;
constexpr int32_t kBuiltInCurlingSwitch = 19;
// clsGeometry
constexpr int32_t kIncludeDowels = 14;
// clsTrafficLoading
constexpr int32_t kEnterSpectra = 1;
constexpr int32_t kEstimateSpectra = 2;
constexpr int32_t kAnnualESALs = 3;
constexpr int32_t kTirePressure = 4;
constexpr int32_t kGrowthFunction = 7;
constexpr int32_t kGrowthRate = 9;
constexpr int32_t kADTFinal = 10;
constexpr int32_t kCrossOverYear = 11;
constexpr int32_t kFirstAxleSpectrum = 13;  // 13 to 18, in the engine's column order
// clsDevInputs
constexpr int32_t kDebugPrinting = 1;
constexpr int32_t kRespondMethod = 3;
constexpr int32_t kJCPCurlTempGradMethod = 4;
constexpr int32_t kJCPTotalStrainMethod = 5;
constexpr int32_t kPCCStrengthCV = 6;
constexpr int32_t kPCCStressCV = 7;
constexpr int32_t kRestraintEffectSwitch = 8;
constexpr int32_t kAxialStrainEffectSwitch = 9;
constexpr int32_t kShrinkStrainEffectSwitch = 10;
constexpr int32_t kCurlStrainEffectSwitch = 11;
constexpr int32_t kJointOpeningFlag = 108;
constexpr int32_t kPCCFatigueEquationFlag = 111;
constexpr int32_t kStrengthLossFactorSwitch = 113;
constexpr int32_t kCRCPMCNumRuns = 118;
constexpr int32_t kZeroStressTempFF = 129;
constexpr int32_t kCRCPRelClosureTol = 130;
constexpr int32_t kCRCPUseCrackWidthMeasTemp = 131;
constexpr int32_t kCRCPCrackWidthMeasTemp = 132;

constexpr int32_t kAnalysisLevel = 3;
constexpr int32_t kNoDebugFiles = 1;
// Flags made from a boolean are written as 1 or 2, so a false answer is stored as 2 and not as 0.
constexpr int32_t kYes = 1;
constexpr int32_t kNo = 2;
constexpr int32_t kConcreteSurface = 2;
constexpr int32_t kAnnualSpectra = 2;
// The engine refuses a folder that fills the whole field.
constexpr std::size_t kFolderRoom = sizeof(orfkv3::general::c_path) - 1;

using orfkv3::general;

// A folder the engine can take as it is: plain printable ASCII that fits.
bool usableFolder(const std::string& folder) {
    // Callers add the closing slash first, so it counts towards the length. A byte of a UTF-8
    // letter fails the range test whether char is signed (negative) or unsigned (0x80 and up), so
    // one accented letter makes a folder unusable.
    return !folder.empty() && folder.size() <= kFolderRoom &&
           std::all_of(folder.begin(), folder.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// An empty folder stays empty. Adding the slash would turn it into "/", the root, which
// usableFolder would accept.
std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The folder the debug files go to: the project's folder when the engine can take it;
// otherwise, when files are asked for, a private folder of the user, and an event says where.
// Without such a folder no files are written.
void settleDebugFolder(MarshalContext& c, const char* source) {
    // The debug flag must already be in the general record, because the steps below read it and
    // may change it. Both callers therefore write i_dbug_prt first.
    EngineInputs& in = c.inputs();
    const std::string folder = withSeparator(bridge::getProperty(c.project, "sPath").toString());
    if (usableFolder(folder)) {
        setFolder(in.general, folder);
        return;
    }
    setFolder(in.general, {});
    // The folder has been reset by now, so a run without debug files ends here and no temporary
    // folder is created for it.
    if (in.general.get(&general::i_dbug_prt) == kNoDebugFiles) return;
    // This is a reference into the context, so a folder created below is kept. A later call finds
    // it usable, takes it at once and skips both mkdtemp and the event.
    std::string& privateFolder = c.privateDebugFolder;
    if (usableFolder(privateFolder)) {
        setFolder(in.general, privateFolder);
        return;
    }
    const std::string base = platform::system::userTempFolder();
    if (!base.empty()) {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer. It
        // creates the folder for the current user alone and returns null on failure, in which case
        // privateFolder keeps its unusable value.
        std::string pattern = base + "/kv3dbg-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) privateFolder = pattern + "/";
    }
    // The test is repeated because the temporary path may itself be too long or hold characters
    // outside plain ASCII. A missing base or a failed mkdtemp also ends in the else branch.
    if (usableFolder(privateFolder)) {
        setFolder(in.general, privateFolder);
        c.logEvent(std::nullopt, source,
                   "The project folder cannot hold the debug files; they are written to " + privateFolder,
                   kEventTypeDefault, LogWith::AddEvent2);
    } else {
        // Switching the flag off keeps the record consistent: the engine is not asked for files
        // while the folder is empty.
        in.general.set(&general::i_dbug_prt, kNoDebugFiles);
        c.logEvent(std::nullopt, source, "No folder can hold the debug files; none are written", kEventTypeDefault,
                   LogWith::AddEvent2);
    }
}

// The enum value is used directly as the index, so the order of PlotArray must match the order in
// which plotAddresses is filled.
void setPlotAddress(MarshalContext& c, PlotArray plot) {
    c.inputs().general.set(&general::iptr_plotdata, c.plotAddresses[static_cast<std::size_t>(plot)]);
}

}  // namespace

// Has to run before InputAnalysisInfoEA, which reads the analysis type back from this record to
// choose the fields it fills.
void InputGeneralEA(MarshalContext& c) {
    general_wide& g = c.inputs().general;
    const DispatchPtr devInputs = inputObject(c.strategy, "clsDevInputs");
    g.set(&general::i_analysis_level, kAnalysisLevel);
    g.set(&general::x_reliability, singleValue(inputObject(c.strategy, "clsStrategyInfo"), kReliability));
    g.set(&general::iptr_hostwrapper, c.callbackHandle.get());
    g.set(&general::i_dbug_prt, longValue(devInputs, kDebugPrinting));
    const StrategyRun* run = strategyRun(longValue(c.strategy, 3));
    // For an unknown strategy, a long-term one or one without analysis, the analysis type and the
    // plot address stay as they were. InputGeneralLT writes both for the long-term run.
    if (run != nullptr && !run->longTerm && run->analysis != AnalysisType::None) {
        g.set(&general::i_analysistype, static_cast<int32_t>(run->analysis));
        setPlotAddress(c, run->plot);
    }
    // A release build overrides the developer input. This must come before settleDebugFolder,
    // which would otherwise see the old flag and might create a folder.
    if (c.releaseBuild) g.set(&general::i_dbug_prt, kNoDebugFiles);
    settleDebugFolder(c, "InputGeneralEA");
}

// Works like InputGeneralEA but reads the long-term strategy and takes its run from a fixed table
// entry. It does not write the analysis level or the callback handle, so the record keeps what it
// held for those.
void InputGeneralLT(MarshalContext& c) {
    general_wide& g = c.inputs().general;
    // The result is dereferenced directly, so the strategy table must keep its entry for LT_JPCP.
    const StrategyRun& run = *strategyRun(static_cast<int32_t>(eStrategyTypes::LT_JPCP));
    g.set(&general::i_analysistype, static_cast<int32_t>(run.analysis));
    g.set(&general::x_reliability, singleValue(inputObject(c.longTermStrategy, "clsStrategyInfo"), kReliability));
    setPlotAddress(c, run.plot);
    g.set(&general::i_dbug_prt, longValue(inputObject(c.longTermStrategy, "clsDevInputs"), kDebugPrinting));
    if (c.releaseBuild) g.set(&general::i_dbug_prt, kNoDebugFiles);
    settleDebugFolder(c, "InputGeneralLT");
}

void InputAnalysisInfoEA(MarshalContext& c) {
    orfkv3::ea_analysis_info& ea = c.inputs().ea_analysis_info;
    const DispatchPtr dev = inputObject(c.strategy, "clsDevInputs");
    ea.i_respmthdflag = longValue(dev, kRespondMethod);
    ea.i_curltmpgrdflg = longValue(dev, kJCPCurlTempGradMethod);
    ea.i_totalstrainflg = longValue(dev, kJCPTotalStrainMethod);
    ea.i_rstrnswitch = longValue(dev, kRestraintEffectSwitch);
    ea.i_shrnkswitch = longValue(dev, kShrinkStrainEffectSwitch);
    ea.i_axialswitch = longValue(dev, kAxialStrainEffectSwitch);
    ea.i_curlswitch = longValue(dev, kCurlStrainEffectSwitch);
    ea.x_covstress = singleValue(dev, kPCCStressCV);
    ea.x_fudgezerostress = singleValue(dev, kZeroStressTempFF);
    if (!c.crcp) ea.x_covstrength = singleValue(dev, kPCCStrengthCV);
    // The type comes from the general record and not from the strategy, so the two records agree.
    // With a type other than the two tested below, both blocks are skipped.
    const auto analysis = static_cast<AnalysisType>(c.inputs().general.get(&general::i_analysistype));
    if (analysis == AnalysisType::EarlyLifeCRCP) {
        ea.i_mcruns = longValue(dev, kCRCPMCNumRuns);
        ea.i_crkwdthtmpflg = longValue(dev, kCRCPUseCrackWidthMeasTemp);
        ea.x_closuretol = singleValue(dev, kCRCPRelClosureTol);
        ea.x_crkwdthtmp = singleValue(dev, kCRCPCrackWidthMeasTemp);
    }
    if (analysis == AnalysisType::EarlyAgeJPCP) {
        // The answer is also kept in the context, where InputGeometryAndLayers uses it to decide
        // whether to fill the early-age dowel bar. That step therefore has to come later.
        c.dowels = boolValue(inputObject(c.strategy, "clsGeometry"), kIncludeDowels);
        ea.i_dowelflg = c.dowels ? kYes : kNo;
    }
}

void InputAnalysisinfoLT(MarshalContext& c) {
    orfkv3::lt_analysis_info& lt = c.inputs().lt_analysis_info;
    const DispatchPtr info = inputObject(c.longTermStrategy, "clsStrategyInfo");
    const DispatchPtr dev = inputObject(c.longTermStrategy, "clsDevInputs");
    // The position counters start at zero, so the run begins at its first year and season.
    lt.i_curyear = 0;
    lt.i_cumseason = 0;
    lt.i_curseason = 0;
    lt.i_curtimeidx = 0;
    // InputTraffic reads the same property for the growth period, so analysis and traffic growth
    // span the same time.
    lt.x_period = singleValue(info, kAnalysisPeriod);
    lt.x_reldesignfct = 0.0f;
    lt.i_builtincurlflg = boolValue(info, kBuiltInCurlingSwitch) ? kYes : kNo;
    lt.i_jointopen = longValue(dev, kJointOpeningFlag);
    lt.i_fatiguemethod = longValue(dev, kPCCFatigueEquationFlag);
    lt.i_strnglossflg = longValue(dev, kStrengthLossFactorSwitch);
}

void InputLTDistressThresholds(MarshalContext& c) {
    struct Threshold {
        std::size_t element;  // 1-based, as the plot array's column
        int32_t property;
        int32_t unit;  // 0: taken as stored
    };
    // Column 2 has no row, so its element is left untouched. Joint faulting, column 1, goes to
    // index 0, corner cracking, column 3, to index 2, and the PSI limit, column 7, to index 6.
    static constexpr Threshold kThresholds[] = {
        {1, kMaxJointFaulting, UnitInches},       {3, kMaxCornerCracking, UnitPercent},
        {4, kMaxTransverseCracking, UnitPercent}, {5, kMaxLongCracking, UnitPercent},
        {6, kMaxIRI, UnitInchesPerMile},          {7, kMinPSI, 0},
    };
    const DispatchPtr info = inputObject(c.longTermStrategy, "clsStrategyInfo");
    for (const Threshold& t : kThresholds) {
        orfkv3::ltdistress_threshold& e = c.inputs().ltdistress_threshold[t.element - 1];
        e.i_considerthrsh = 1;
        // A unit of 0 bypasses the conversion and is itself written to i_thrshunit below.
        e.x_thrshval = t.unit ? valueIn(c, info, t.property, t.unit) : singleValue(info, t.property);
        e.i_thrshunit = t.unit;
    }
}

// Reads the slab's thickness and unit from the first layer record, so InputGeometryAndLayers must
// have filled that record before this step.
void InputTraffic(MarshalContext& c) {
    EngineInputs& in = c.inputs();
    const DispatchPtr info = inputObject(c.longTermStrategy, "clsStrategyInfo");
    const DispatchPtr traffic = inputObject(c.longTermStrategy, "clsTrafficLoading");
    const orfkv3::geometric_layers& slab = in.layer_group[0].t_geolyr[0];
    in.esal_conversion.i_surftype = kConcreteSurface;
    in.esal_conversion.x_pccthick = slab.x_thickness;
    in.esal_conversion.i_pccthickunit = slab.i_thicknessunit;
    in.esal_conversion.x_terminalpsi = singleValue(info, kMinPSI);

    orfkv3::traffic_loading& t = in.traffic_loading;
    t.x_tirepress = valueIn(c, traffic, kTirePressure, UnitPSI);
    t.i_tirepressunit = UnitPSI;
    if (boolValue(traffic, kEnterSpectra)) {
        // The variant starts as a single and is passed by reference, because the method returns
        // its success as the result and the ESAL figure through the argument.
        Variant esals(0.0f);
        const bool estimated = bridge::callMethod(traffic, "EstimateESALs", {Arg::byRef(esals)}).toBoolean();
        if (!estimated) badInput("Error converting annual ESALs");
        t.x_annualesal = esals.toSingle();
    } else {
        t.x_annualesal = singleValue(traffic, kAnnualESALs);
    }
    t.i_estspectraflg = boolValue(traffic, kEstimateSpectra) ? kYes : kNo;
    t.i_trfldspflg = kAnnualSpectra;
    // Reads 45 bins for 6 columns, 270 values, whether or not spectra were chosen above. The
    // column selects the property and the bin its 0-based index: column 2 of bin 10 is property 15
    // at index 10.
    for (int32_t bin = 0; bin < 45; ++bin)
        for (int32_t column = 0; column < 6; ++column)
            t.x_axlespectra[bin][column] = singleValue(traffic, kFirstAxleSpectrum + column, bin);
    t.t_growth.i_growthfunction = longValue(traffic, kGrowthFunction);
    t.t_growth.x_growthperiod = singleValue(info, kAnalysisPeriod);
    t.t_growth.x_growthrate = singleValue(traffic, kGrowthRate);
    t.t_growth.x_growthfinal = singleValue(traffic, kADTFinal);
    t.t_growth.x_crossoveryr = singleValue(traffic, kCrossOverYear);
}

}  // namespace KV3WrapperZEHA
