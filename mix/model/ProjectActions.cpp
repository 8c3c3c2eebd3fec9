// The page actions of a project: the two engine actions with their unit bracket, the fill and
// write-back steps, "Reset" and the event-log actions.
#include "mix/model/Application.h"
#include "mix/model/InputRanges.h"
#include "mix/model/Project.h"
#include "mix/model/clsOptions.h"
#include "mix/model/mod_Analysis.h"
#include "mix/model/mod_XML.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Format.h"
#include "platform/system/YieldHook.h"
#include "shared/eventlog/ErrObject.h"

namespace ovvantodom {

using namespace platform::automation;
using platform::xml::Node;

namespace {

// Number of inner elements per mix row in the volumetric and gravimetric tables.
// writeProportionRow both creates the elements and loops over the record arrays with it, so the
// two stay in step.
constexpr int32_t kProportionColumns = 5;
constexpr int32_t kSelectionMode = 2;
constexpr int32_t kOptimisedMixes = 100;
// Checked before points are copied, because the response and desirability arrays of a curve record
// are filled by position.
constexpr int32_t kCurvePointLimit = 10;

struct CurveProperties {
    int32_t curve, x, y;
};
// The curve number is 1-based and picks the record t_desirabilities[curve - 1]. checkCurves and
// FillBatchResponses walk the same table, so the pairs that are checked are the pairs that are
// filled.
constexpr CurveProperties kCurves[] = {
    {1, DesireRangeCostX, DesireRangeCostY},
    {2, DesireRangeEAStrengthX, DesireRangeEAStrengthY},
    {3, DesireRange28DayStrengthX, DesireRange28DayStrengthY},
};

[[noreturn]] void fail(const std::string& what) { throw ComError(5, "Project", "Invalid procedure call: " + what); }

std::string fixed(float value, const char* pattern) { return FormatNumber(value, pattern, 7); }
std::string percentText(float fraction) { return SingleText(fraction * 100.0f); }
// The engine's fractions become percentages without decimals, so 0.874 is written as "87";
// percentText keeps the decimals.
std::string wholePercent(float fraction) { return fixed(fraction * 100.0f, "0"); }

}  // namespace

// The parent is held as ApplicationServices, but the actions need members of the full Application,
// so the cast raises error 91 for a parent of another kind.
std::shared_ptr<Application> Project::application() const {
    auto parent = std::dynamic_pointer_cast<Application>(app());
    if (!parent)
        throw ComError(91, "Project",
                       "Object variable or With block variable not set: the project's application has no pages");
    return parent;
}

// Counts direct ArrayElement children only, so a table counts its rows and not their inner
// elements. An empty property gives 0, while an absent one raises.
int32_t Project::elementCount(int32_t propertyId) const {
    const Node property = GetPropertyNode(propertyId);
    if (!property)
        throw ComError(91, "Project",
                       "Object variable or With block variable not set: no property " + std::to_string(propertyId));
    return property.selectNodes("ArrayElement").length();
}

// Dispatches on the action name and turns an exception into a logged False. The chart test comes
// first and matches a part of the name, since chart actions carry their property ids in it; the
// other names must match exactly.
bool Project::ApplyAction(const std::string& as_Action) {
    try {
        if (as_Action.find("UpdateChart") != std::string::npos) return chartAction(*application(), as_Action);
        if (as_Action == "TrialBatches") return engineAction(*application(), false);
        if (as_Action == "OptimizeMixes") return engineAction(*application(), true);
        if (as_Action == "EventLogClear") {
            // A missing log is not an error here: there is nothing to clear and the action still
            // succeeds.
            if (const auto log = app()->AppManager()) log->EventLogClear();
            return true;
        }
        // Nothing changes in the project; True only tells the caller that the name is known.
        if (as_Action == "EventLogRefresh") return true;
        if (as_Action == "Reset") {
            resetLabResponses();
            return true;
        }
        return false;
    } catch (...) {
        // Locks the weak pointer directly instead of calling application(), which could raise
        // again inside the handler.
        if (const auto parent = parent_.lock())
            parent->logEvent(ovevent::currentErrObject(), "Project.ApplyAction", "");
        return false;
    }
}

// Runs one engine action inside a unit bracket: check inputs, switch to US customary units if
// needed, fill the records, call the engine, write the results, switch back. Only engine status 1
// counts as success; with another status no results are written and False is returned. Exceptions
// are caught inside so that the switch back is still reached.
bool Project::engineAction(Application& application, bool optimise) {
    const auto options = application.Options();
    if (!options)
        throw ComError(91, "Project", "Object variable or With block variable not set: the application has no options");
    bool switched = false;
    bool done = false;
    try {
        // The values as typed are checked, before any conversion reads them as numbers.
        checkInputs(application, optimise);
        // The engine works in US customary units only.
        if (options->bMetric()) {
            // SetUnits converts to whatever the options say, so both flags must change before the
            // call. switched is set before the conversion too, so the options are restored even if
            // that call raises.
            options->SetbMetric(false);
            options->SetbUSCS(true);
            switched = true;
            SetUnits();
        }
        platform::system::yieldEvents();
        // Lives until the end of the try block, so the engine's handle on this project is released
        // before the units are switched back.
        const ScopedHandle handle = engineHandle();
        int32_t n = 0;
        if (!optimise) {
            FillEngineInputs();
            const int32_t status = CreateTrialBatches(application, handle.get(), t_constituents.data(),
                                                      t_propfactors.data(), t_batches.data(), n);
            if (status == 1) {
                SetPropValue(bTrialBatchesCreated, "True");
                // Must come before copyPredictionsToLab, which clones the predicted responses
                // written here.
                WriteTrialBatches(n);
                // Laboratory inputs exist as soon as the trial batches do.
                copyPredictionsToLab(true);
                done = true;
            }
        } else {
            // Curves are checked before the engine designs the batches again, so an unusable curve
            // ends the action early.
            checkCurves();
            const int32_t batches = elementCount(MixIDs);
            // The next three calls depend on their order. rebuildDesignedBatches reads the
            // constituents and factors filled here and then replaces t_batches as a whole, so the
            // laboratory responses can only be put into the batches after it.
            FillEngineInputs();
            rebuildDesignedBatches(application, batches);
            FillBatchResponses(batches);
            const int32_t status = CreateOptimizedMixes(
                application, handle.get(), kSelectionMode, kOptimisedMixes, 0.0f, batches, t_constituents.data(),
                t_propfactors.data(), t_desirabilities.data(), t_batches.data(), t_optmixes.data(), n);
            if (status == 1) {
                SetPropValue(bOptimized, "True");
                WriteOptimizedMixes(n);
                done = true;
            }
        }
    } catch (...) {
        // The exception stops here after logging; passing it on would skip the switch back and
        // leave the options in US customary units.
        application.logEvent(ovevent::currentErrObject(), "Project.ApplyAction", "");
        done = false;
    }
    platform::system::yieldEvents();
    // Runs after success and failure alike, and only if this action did the switching. The results
    // were written in US customary units, so the conversion back has to follow the write-back.
    if (switched) {
        options->SetbMetric(true);
        options->SetbUSCS(false);
        SetUnits();
    }
    return done;
}

// Every input the engine reads must be a number in its property's range: a value that is not
// (stored before it was checked, or from a file) ends the action with an event naming it.
void Project::checkInputs(const Application& application, bool optimise) const {
    std::vector<int32_t> ids = {sConstSpecificGravity,    sConstCost,
                                sProportionLimitCoarse,   sProportionLimitCementitious,
                                sProportionLimitPozzolan, sProportionLimitWater};
    // Trial batches are designed from constituents and limits alone, so an unusable curve or
    // laboratory value blocks only the optimisation.
    if (optimise)
        for (int32_t id :
             {DesireRangeCostX, DesireRangeCostY, DesireRangeEAStrengthX, DesireRangeEAStrengthY,
              DesireRange28DayStrengthX, DesireRange28DayStrengthY, sLabCost, sLabEAStrength, sLab28DayStrength})
            ids.push_back(id);
    for (const int32_t id : ids) {
        const Node property = GetPropertyNode(id);
        // An absent property is passed over here; reading it later through GetPropValue raises
        // instead.
        if (!property) continue;
        int32_t i = 0;
        for (const Node& element : property.selectNodes("ArrayElement")) {
            ++i;
            const std::string text = element.text();
            // A refusal holds the reason as text. The first one ends the check, so one event names
            // one value, with its element counted from 1.
            if (const auto refusal = InputRefusal(id, text)) {
                // The caption comes from the string table by the property's iStringID; without a
                // caption the message falls back to the id, for example "property 33" for
                // sLabCost.
                const Node caption = property.selectSingleNode("iStringID");
                const std::string name =
                    caption ? application.sStringTable(static_cast<int32_t>(Val(caption.text()))) : std::string();
                fail("the value \"" + text + "\" of " + (name.empty() ? "property " + std::to_string(id) : name) +
                     ", element " + std::to_string(i) + ", is not allowed: " + *refusal);
            }
        }
    }
}

// Fills the constituent and factor records from the document, whose positions start at 1 while the
// arrays start at 0. Each constituent needs an element in both lists, because GetPropValue raises
// for a missing one. Val does not reject text that is no number, which is why checkInputs has to
// run first.
void Project::FillEngineInputs() {
    for (int32_t i = 1; i <= orf_vanto::kConstituents; ++i) {
        auto& constituent = t_constituents[static_cast<std::size_t>(i - 1)];
        constituent.spcgrv = static_cast<float>(Val(GetPropValue(sConstSpecificGravity, i)));
        constituent.cost = static_cast<float>(Val(GetPropValue(sConstCost, i)));
    }
    // The factor numbers follow the engine's record order, in which water is 1, not the order of
    // the property ids. Coarse and pozzolan limits are stored as percentages and are scaled to
    // fractions; the other two are passed as they are.
    FillFactorRecord(2, sProportionLimitCoarse, true);
    FillFactorRecord(3, sProportionLimitCementitious, false);
    FillFactorRecord(4, sProportionLimitPozzolan, true);
    FillFactorRecord(1, sProportionLimitWater, false);
}

// Turns the two limits of a property into three levels: element 1 is the low level, element 2 the
// high one, and the middle is their mean. With percent set, limits of 40 and 60 give about 0.4,
// 0.5 and 0.6.
void Project::FillFactorRecord(int32_t factor, int32_t propertyId, bool percent) {
    auto& record = t_propfactors[static_cast<std::size_t>(factor - 1)];
    const auto limit = [&](int32_t i) {
        const float value = static_cast<float>(Val(GetPropValue(propertyId, i)));
        return percent ? static_cast<float>(value * 0.01) : value;
    };
    const float low = limit(1);
    const float high = limit(2);
    record.x_level[0] = low;
    record.x_level[2] = high;
    record.x_level[1] = static_cast<float>((static_cast<double>(low) + high) * 0.5);
    record.x_weight = 1.0f;
}

// Each curve may have at most ten points and needs a desirability for every point. Surplus
// desirabilities pass, because FillDesirabilityCurve reads only as many as there are points.
void Project::checkCurves() const {
    for (const auto& c : kCurves) {
        const int32_t points = elementCount(c.x);
        if (points > kCurvePointLimit)
            fail("the desirability curve of property " + std::to_string(c.x) + " has " + std::to_string(points) +
                 " points; at most 10 are allowed");
        if (elementCount(c.y) < points)
            fail("the desirabilities of property " + std::to_string(c.y) + " are fewer than the points of property " +
                 std::to_string(c.x));
    }
}

void Project::FillDesirabilityCurve(int32_t curve, int32_t xProperty, int32_t yProperty) {
    auto& record = t_desirabilities[static_cast<std::size_t>(curve - 1)];
    const int32_t points = elementCount(xProperty);
    if (points > kCurvePointLimit) fail("a desirability curve has more than 10 points");
    // The records are kept between actions, so entries past this count may still hold points of an
    // earlier, longer curve.
    record.i_npoints = points;
    for (int32_t j = 1; j <= points; ++j) {
        record.x_response[j - 1] = static_cast<float>(Val(GetPropValue(xProperty, j)));
        // Desirabilities are stored as percentages and handed over as fractions: 75 becomes 0.75.
        record.x_desire[j - 1] = static_cast<float>(static_cast<float>(Val(GetPropValue(yProperty, j))) * 0.01);
    }
}

// Overwrites only cost and the two strengths of each batch, leaving the design made by
// rebuildDesignedBatches in place. Each laboratory list must have at least n elements, or
// GetPropValue raises. The curves are filled here as well, which completes the optimiser's input.
void Project::FillBatchResponses(int32_t n) {
    if (n > orf_vanto::kMixes) fail("more trial batches than the batch records hold");
    for (int32_t i = 1; i <= n; ++i) {
        auto& batch = t_batches[static_cast<std::size_t>(i - 1)];
        batch.cost = static_cast<float>(Val(GetPropValue(sLabCost, i)));
        batch.strngea = static_cast<float>(Val(GetPropValue(sLabEAStrength, i)));
        batch.strng28d = static_cast<float>(Val(GetPropValue(sLab28DayStrength, i)));
    }
    for (const auto& c : kCurves) FillDesirabilityCurve(c.curve, c.x, c.y);
}

// The engine needs each batch as designed, not only its responses: the design follows from the
// constituents and limits alone, so it is made again and must give the batches the document lists.
void Project::rebuildDesignedBatches(Application& application, int32_t n) {
    // The design goes into a local array first, so t_batches stays as it was when the engine fails
    // or the batches do not match.
    std::array<orf_vanto::t_mix, orf_vanto::kMixes> design{};
    int32_t count = 0;
    const ScopedHandle handle = engineHandle();
    if (CreateTrialBatches(application, handle.get(), t_constituents.data(), t_propfactors.data(), design.data(),
                           count) != 1)
        fail("the trial batches could not be designed again from the project's inputs");
    // The count and then the mix ids are compared in document order. Unequal counts skip the loop,
    // and the first differing id ends it.
    bool same = count == n;
    for (int32_t i = 1; same && i <= n; ++i)
        same = design[static_cast<std::size_t>(i - 1)].mix_id == static_cast<int32_t>(Val(GetPropValue(MixIDs, i)));
    if (!same) fail("the trial batches of the project do not match its inputs; create the trial batches again");
    t_batches = design;
}

// Writes one mix into row i of both proportion tables. The row itself must exist already, and its
// inner elements are created before the loop because SetPropValue raises for a node that does not
// exist.
void Project::writeProportionRow(const ApplicationServices& application, int32_t i, int32_t volumetric,
                                 int32_t gravimetric, const orf_vanto::t_mix& mix) {
    const std::string row = "ArrayElement[" + std::to_string(i) + "]";
    CreateXMLArrayElements(application, GetPropertyNode(volumetric).selectSingleNode(row), kProportionColumns);
    CreateXMLArrayElements(application, GetPropertyNode(gravimetric).selectSingleNode(row), kProportionColumns);
    for (int32_t j = 1; j <= kProportionColumns; ++j) {
        SetPropValue(gravimetric, SingleText(mix.x_gravimetric[j - 1]), i, j);
        SetPropValue(volumetric, SingleText(mix.x_volumetric[j - 1]), i, j);
    }
}

// Sizes all six lists to n before writing, since SetPropValue fills existing elements and does not
// add any. Costs are written with two decimals, strengths without a fixed number of decimals.
void Project::WriteTrialBatches(int32_t n) {
    const auto application = app();
    for (const int32_t id : {MixIDs, sVolumetric, sGravimetric, TrialPredictionCost, TrialPredictionEAStrength,
                             TrialPrediction28DayStrength})
        CreateXMLArrayElements(*application, GetPropertyNode(id), n);
    for (int32_t i = 1; i <= n; ++i) {
        const auto& batch = t_batches[static_cast<std::size_t>(i - 1)];
        SetPropValue(MixIDs, std::to_string(batch.mix_id), i);
        SetPropValue(TrialPredictionCost, fixed(batch.cost, "0.00"), i);
        SetPropValue(TrialPredictionEAStrength, SingleText(batch.strngea), i);
        SetPropValue(TrialPrediction28DayStrength, SingleText(batch.strng28d), i);
        writeProportionRow(*application, i, sVolumetric, sGravimetric, batch);
    }
}

void Project::WriteOptimizedMixes(int32_t n) {
    const auto application = app();
    // Relies on the enum order: ids 20 to 32 are exactly the result lists of the optimisation. A
    // property inserted into that range would be resized to n elements as well.
    for (int32_t id = AnalysisProportionCoarse; id <= sLevel2Desire28DayStrength; ++id)
        CreateXMLArrayElements(*application, GetPropertyNode(id), n);
    for (int32_t i = 1; i <= n; ++i) {
        const auto& mix = t_optmixes[static_cast<std::size_t>(i - 1)];
        SetPropValue(sLevel2DesireOverall, wholePercent(mix.overall), i);
        SetPropValue(sLevel2Desire28DayStrength, wholePercent(mix.x_desire28d), i);
        SetPropValue(sLevel2DesireCost, wholePercent(mix.x_desirecost), i);
        SetPropValue(sLevel2DesireEAStrength, wholePercent(mix.x_desireea), i);
        SetPropValue(AnalysisPredictionCost, fixed(mix.cost, "0.00"), i);
        SetPropValue(AnalysisPredictionEAStrength, fixed(mix.strngea, "0.00"), i);
        SetPropValue(AnalysisPrediction28DayStrength, fixed(mix.strng28d, "0.00"), i);
        SetPropValue(AnalysisProportionCementitious, SingleText(mix.cmnticnt), i);
        // The record holds this share as a fraction and the document as a percentage, so 0.25 is
        // written as "25". The pozzolan share below is treated alike.
        SetPropValue(AnalysisProportionCoarse, percentText(mix.pctcoagg), i);
        SetPropValue(AnalysisProportionPozzolan, percentText(mix.pctcmntma1), i);
        SetPropValue(AnalysisProportionWater, SingleText(mix.wcratio), i);
        writeProportionRow(*application, i, sLevel2Volumetric, sLevel2Gravimetric, mix);
    }
}

// The laboratory responses start from the predicted responses of the trial batches; with
// onlyUnfit, only a response list that does not hold one value per trial batch is replaced, so
// values typed for the same batches stay.
namespace {
// Each predicted response of the trial batches and the laboratory response it starts.
constexpr std::pair<int32_t, int32_t> kPredictedToLab[] = {{TrialPredictionCost, sLabCost},
                                                           {TrialPredictionEAStrength, sLabEAStrength},
                                                           {TrialPrediction28DayStrength, sLab28DayStrength}};
}  // namespace

// Compares texts, not numbers, so "40.0" counts as typed against a predicted "40". With
// predictions "40" and "50" and laboratory values "40", "55" and "60" the result is 2: one differs
// and one has no prediction.
int32_t Project::TypedLabResponses() const {
    int32_t typed = 0;
    for (const auto& [source, target] : kPredictedToLab) {
        const Node from = GetPropertyNode(source);
        const Node to = GetPropertyNode(target);
        if (!to) continue;
        const auto predicted = from ? from.selectNodes("ArrayElement").toVector() : std::vector<Node>{};
        const auto lab = to.selectNodes("ArrayElement").toVector();
        for (std::size_t i = 0; i < lab.size(); ++i) {
            const std::string text = lab[i].text();
            if (!text.empty() && (i >= predicted.size() || text != predicted[i].text())) ++typed;
        }
    }
    return typed;
}

// Handles each response list on its own, so one may be replaced while another keeps its typed
// values. The fit is judged by element count alone: nine laboratory values for nine predictions
// stay, whatever they hold.
void Project::copyPredictionsToLab(bool onlyUnfit) {
    for (const auto& [source, target] : kPredictedToLab) {
        Node from = GetPropertyNode(source);
        Node to = GetPropertyNode(target);
        if (!from || !to)
            throw ComError(91, "Project", "Object variable or With block variable not set: no response property");
        if (onlyUnfit && to.selectNodes("ArrayElement").length() == from.selectNodes("ArrayElement").length()) continue;
        // Works on a vector copy, so removing children does not disturb the list being walked.
        for (const Node& element : to.selectNodes("ArrayElement").toVector()) to.removeChild(element);
        // Appends deep copies, because appending the element itself would move it out of the
        // prediction list.
        for (const Node& element : from.selectNodes("ArrayElement").toVector()) to.appendChild(element.cloneNode(true));
        // These edits go straight to the DOM and bypass SetPropValue, so the change flag is set by
        // hand.
        bChanged_ = true;
    }
}

// Replaces all laboratory responses, typed ones included. The optimised mixes were computed from
// the old responses, so they are cleared and the flag is withdrawn with them.
void Project::resetLabResponses() {
    copyPredictionsToLab(false);
    SetPropValue(bOptimized, "False");
    ClearOptimizedMixes();
}

}  // namespace ovvantodom
