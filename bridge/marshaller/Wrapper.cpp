/*
 * Drives one analysis from the late-bound call to the returned status. RunAnalysis picks the kind
 * of run from the strategy type, RunEngine fills the records through InputMain and calls the
 * engine, and the post-processing steps read the results before ClearInputs releases everything. A
 * long-term analysis goes through RunEngine twice with the same context. Clearing also drops the
 * callback, so an object serves a single analysis. PredictPCCMod is a separate, shorter path to
 * another engine export.
 */
#include "bridge/marshaller/Wrapper.h"

#include "bridge/common/LateBound.h"
#include "bridge/marshaller/PostProcessing.h"
#include "bridge/marshaller/StrategyTypes.h"
#include "engine/frame/entry/orfkv3_exports.h"
#include "platform/automation/ComError.h"
#include "platform/system/YieldHook.h"

namespace KV3WrapperZEHA {

using bridge::callMethod;
using bridge::getObject;
using platform::automation::Arg;
using platform::automation::ComError;

namespace {

constexpr int32_t kPropStrategyType = 3;
constexpr int32_t kPropEAStrategyKeyBase = 9;         // clsStrategyInfo
constexpr int32_t kPropEAStrategyKeyComparison = 10;  // clsStrategyInfo
// Property ids count per class: 9 is also the base-case key of clsStrategyInfo.
constexpr int32_t kProp28DayModulus = 9;              // clsPCC

// The starting status of each public call and of RunEngine; it remains when something throws
// before the engine has returned.
constexpr int32_t kStatusNone = 0;
constexpr int32_t kStatusError = 3;
constexpr int32_t kInputOk = 1;
// The two run numbers go into the long-term record's i_runidx and tell the engine which pass it is
// computing.
constexpr int32_t kBaseCaseRun = 1;
constexpr int32_t kComparisonRun = 2;

}  // namespace

Wrapper::Wrapper() {
    context_.callback = std::make_shared<KV3CalcWrapper::Wrapper>();
    // The handle is made from the callback's Dispatch base, the form in which the general record
    // later carries it.
    context_.callbackHandle =
        platform::automation::ScopedHandle(std::static_pointer_cast<platform::automation::Dispatch>(context_.callback));
    // The addresses are read relative to the array's lower bound, so plotAddresses runs from 0 to
    // 3 whatever the array starts at, in step with the PlotArray values.
    const SafeArray pointers = context_.callback->ArrayPointers();
    for (int32_t i = 0; i < 4; ++i)
        context_.plotAddresses[static_cast<std::size_t>(i)] = pointers.get({pointers.lowerBound() + i}).toLong();
}

Wrapper::~Wrapper() = default;

void Wrapper::postProcess(PostStep step) {
    // An empty processor can be set, in which case the steps are skipped.
    if (postProcessing_) postProcessing_(context_, step);
}

// Reads the key from the long-term strategy, so longTermStrategy must be set before the first
// call. A failing lookup is thrown on to RunAnalysis.
DispatchPtr Wrapper::earlyAgeStrategy(int32_t keyProperty) const {
    const Variant key =
        callMethod(getObject(context_.longTermStrategy, "clsStrategyInfo"), "GetPropValue", {Arg(keyProperty)});
    return callMethod(getObject(context_.project, "colStrategies"), "Item", {Arg(key)}).toObject();
}

int32_t Wrapper::runLongTerm() {
    MarshalContext& c = context_;
    c.longTerm = true;
    // The long-term strategy is saved first, because the next line replaces strategy with the
    // early-age one that the fill steps read.
    c.longTermStrategy = c.strategy;
    c.strategy = earlyAgeStrategy(kPropEAStrategyKeyBase);
    // The callback keeps the long-term strategy through both passes; just its base-case flag
    // changes between them.
    c.callback->Strategy(c.longTermStrategy);
    c.baseCase = true;
    c.callback->LTJCPBaseCase(true);
    c.inputs().lt_analysis_info.i_runidx = kBaseCaseRun;
    int32_t status = RunEngine();
    // An error in either pass ends the run before the years are stored.
    if (status == kStatusError) return status;
    // Has to come before baseCase changes, since the scan uses that flag to choose its slots, and
    // before the second run delivers new plot points.
    postProcess(PostStep::CheckThresholdHitsLTJPCP);

    c.strategy = earlyAgeStrategy(kPropEAStrategyKeyComparison);
    c.baseCase = false;
    c.callback->LTJCPBaseCase(false);
    c.inputs().lt_analysis_info.i_runidx = kComparisonRun;
    status = RunEngine();
    if (status == kStatusError) return status;
    postProcess(PostStep::CheckThresholdHitsLTJPCP);
    // Needs the years of both passes, so it comes last.
    postProcess(PostStep::SetThresholdHitsLTJPCP);
    return status;
}

int32_t Wrapper::RunAnalysis(DispatchPtr ao_Project, DispatchPtr ao_Strategy, Variant aoWSData) {
    MarshalContext& c = context_;
    int32_t status = kStatusNone;
    try {
        // ClearInputs resets the callback, so a second call on the same object lands here, is
        // logged and returns 0.
        if (!c.callback)
            throw ComError(platform::automation::errors::InvalidProcedureCall, "KV3WrapperZEHA",
                           "The marshaller has already served an analysis");
        c.weatherCache = std::move(aoWSData);
        c.project = std::move(ao_Project);
        c.callback->Project(c.project);
        // The callback is given the log as it is now, so the log has to be set before the analysis
        // starts.
        c.callback->clsEventLog(c.eventLog);
        c.strategy = std::move(ao_Strategy);
        const int32_t type = callMethod(c.strategy, "GetPropValue", {Arg(kPropStrategyType)}).toLong();
        // Gives nullptr for a type outside 1 to 5; the event is logged and the status stays 0
        // without an engine call.
        const StrategyRun* run = strategyRun(type);
        if (run == nullptr) {
            c.logEvent(std::nullopt, "WrapperInputs.RunAnalysis: un-defined strategy type", {}, kEventTypeDefault);
        } else if (run->longTerm) {
            status = runLongTerm();
        } else {
            c.longTerm = false;
            c.crcp = run->crcp;
            c.callback->Strategy(c.strategy);
            status = RunEngine();
            // The status is assigned before this step, so a failure in storing the results does
            // not lose it.
            if (run->persistResults && status != kStatusError) postProcess(PostStep::PersistEAJCPResults);
            if (run->crcp) status = CheckCrackWidthLimitEACRCP(c, status);
        }
    } catch (...) {
        c.logCurrentError("WrapperInputs.RunAnalysis", kEventTypeDefault);
    }
    // Clearing has its own try block so that it also runs after a failed analysis, and so that its
    // own failure leaves the status as it was.
    try {
        ClearInputs();
    } catch (...) {
        c.logCurrentError("WrapperInputs.RunAnalysis", kEventTypeDefault);
    }
    return status;
}

int32_t Wrapper::InputMain() {
    try {
        // Reset on each call, because a long-term analysis fills the records once per pass and an
        // earlier failure must not count for the next.
        context_.inputFailed = false;
        for (const FillStep& step : fillSteps_(context_, FillList::Analysis)) runFillStep(context_, step);
        // The flag is read after the loop, since a trapped failure does not throw and would
        // otherwise go unnoticed.
        return context_.inputFailed ? kStatusError : kInputOk;
    } catch (...) {
        context_.logCurrentError("InputMain", kEventTypeDefault);
        return kStatusError;
    }
}

int32_t Wrapper::RunEngine() {
    MarshalContext& c = context_;
    int32_t status = kStatusNone;
    try {
        if (InputMain() == kStatusError) {
            status = kStatusError;
            c.logEvent(std::nullopt, "WrapperInputs.RunEngine", "Analysis error is" + std::to_string(status),
                       kEventTypeDefault);
        } else {
            platform::system::yieldEvents();
            // The cast is unchecked: the function type must match the export's real signature. A
            // library or entry point that cannot be bound throws, which leaves the status at 0.
            const auto engine = reinterpret_cast<orfkv3_wrapper_fn>(c.bindExport(c.engineLibrary, "orfkv3_wrapper"));
            EngineInputs& in = c.inputs();
            // The engine works on a separate form of the general record, so what it changes there
            // is copied back after the call.
            orfkv3::general general = toEngineForm(in.general);
            // The engine takes its records by position, so this order is part of the interface.
            // The hourly weather is passed as a pointer to its first element, not as an array of
            // arrays.
            status = engine(
                &in.ea_analysis_info, &in.lt_analysis_info, &general, &in.horizontal_geometry, &in.geolayer_general,
                &in.slab_support, &in.material_general, &in.enviroment_info, &in.monthly_weatherdata, &in.bco_bond,
                &in.construction, &in.traffic_parameters, &in.vehicle_spectra, &in.traffic_volume, &in.esal_conversion,
                &in.traffic_loading, in.master_layertable, in.layer_group, in.aggregate, in.cement, in.pcc_material,
                in.subbase_subgrade, &in.hourly_weatherdata[0][0], in.hourly_units, in.ltdistress_threshold);
            in.general = fromEngineForm(general);
            if (status == kStatusError)
                c.logEvent(std::nullopt, "WrapperInputs.RunEngine", "Analysis error is " + std::to_string(status),
                           kEventTypeDefault);
        }
    } catch (...) {
        c.logCurrentError("WrapperInputs.RunEngine", kEventTypeDefault);
    }
    // Runs on every path, failed ones included, so waiting events are handled before the caller
    // goes on.
    platform::system::yieldEvents();
    return status;
}

int32_t Wrapper::PredictPCCMod(DispatchPtr ao_Strategy) {
    MarshalContext& c = context_;
    int32_t status = kStatusNone;
    try {
        c.strategy = std::move(ao_Strategy);
        // The host field is set here, ahead of the fill steps of the prediction.
        c.inputs().general.set(&orfkv3::general::iptr_hostwrapper, c.callbackHandle.get());
        c.inputFailed = false;
        for (const FillStep& step : fillSteps_(c, FillList::ModulusPrediction)) runFillStep(c, step);
        // A concrete that could not be described gets no prediction.
        if (c.inputFailed) {
            status = kStatusError;
        } else {
            // The engine gets copies of the concrete and its aggregate, so the predicted modulus
            // arrives in the copy and the filled records stay as they were.
            orfkv3::pcc_material concrete = c.inputs().pcc_material[0];
            const int32_t aggregate = concrete.i_aggidx;
            // The index counts from 1: 3 selects aggregate[2], and 0 or 6 raises before the array
            // is touched.
            if (aggregate < 1 || aggregate > 5)
                throw ComError(platform::automation::errors::SubscriptOutOfRange, "KV3WrapperZEHA",
                               "Subscript out of range");
            orfkv3::aggregate aggregateCopy = c.inputs().aggregate[aggregate - 1];
            platform::system::yieldEvents();
            const auto predict =
                reinterpret_cast<kv3pccmod_wrapper_fn>(c.bindExport(c.engineLibrary, "kv3pccmod_wrapper"));
            orfkv3::general general = toEngineForm(c.inputs().general);
            status = predict(&general, &aggregateCopy, &concrete);
            c.inputs().general = fromEngineForm(general);
            if (status != kStatusError) {
                const DispatchPtr pcc = getObject(c.strategy, "clsPCC");
                const tProperty property =
                    callMethod(pcc, "GetPropUDT", {Arg(kProp28DayModulus)}).recordAs<tProperty>();
                float modulus = concrete.x_mod28d;
                // The engine reports the modulus in the concrete's unit, while the property keeps
                // its own, so the value is converted just when the two differ.
                if (concrete.i_mod28dunit != property.iUnit)
                    modulus = c.ConvertUnit(concrete.i_mod28dunit, property.iUnit, Variant(modulus));
                callMethod(pcc, "SetPropValue", {Arg(kProp28DayModulus), Arg(modulus), Arg(int32_t{-1})});
            }
        }
    } catch (...) {
        c.logCurrentError("WrapperInputs.PredictPCCMod", kEventTypeDefault);
    }
    // Drops the strategy on success and failure alike; the filled records are kept.
    c.strategy.reset();
    return status;
}

// The event log, the release flag and the bound libraries are kept, so a later call can still log
// its failure.
void Wrapper::ClearInputs() {
    MarshalContext& c = context_;
    c.zeroRecords();
    c.longTerm = false;
    c.crcp = false;
    c.baseCase = false;
    c.dowels = false;
    if (c.callback) {
        // The callback's references are cleared before it is released, because another holder may
        // keep it alive and would then keep the project and strategy alive too.
        c.callback->clsEventLog(nullptr);
        c.callback->Strategy(nullptr);
        c.callback->Project(nullptr);
    }
    c.callbackHandle.reset();
    // The null callback is also the mark by which RunAnalysis knows that the object has been used.
    c.callback.reset();
    c.strategy.reset();
    c.longTermStrategy.reset();
    c.project.reset();
    c.weatherCache = Variant();
}

const platform::automation::MemberTable& Wrapper::memberTable() const {
    using namespace platform::automation;
    using C = Wrapper;
    // Built on the first call and shared by all instances. Just these four names can be reached by
    // late-bound callers; the setters meant for tests are left out.
    static const MemberTable table("Wrapper", {
                                                  setter<&C::EventLog>("EventLog"),
                                                  method<&C::RunAnalysis>("RunAnalysis"),
                                                  method<&C::PredictPCCMod>("PredictPCCMod"),
                                                  letter<&C::bReleaseBuild>("bReleaseBuild"),
                                              });
    return table;
}

}  // namespace KV3WrapperZEHA
