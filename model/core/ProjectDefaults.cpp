// Creating strategies and comparisons from the template project, copying a strategy, and the
// user's own defaults: a strategy made the template element of its type (saved as the user's
// default.xml), or the installed element brought back.
#include <algorithm>
#include <cctype>

#include "model/core/ConstructionDay.h"
#include "model/core/ModelEvents.h"
#include "model/core/Project.h"
#include "model/core/SharedState.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_XML.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsStrategy.h"
#include "model/results/clsComparison.h"
#include "platform/automation/ComError.h"
#include "platform/automation/OleDate.h"

namespace kv3dom {

using namespace platform::automation;
using platform::xml::Node;

namespace {

constexpr const char* kStrategies = "Project/colStrategies";
constexpr const char* kDefaultFile = "default.xml";

bool isLongTerm(int32_t type) { return type == LT_JPCP; }

// The selection of the default operations: by the property's name rather than its id.
std::string defaultStrategyPath(int32_t type) {
    return std::string(kStrategies) + "/clsStrategy[Property[@sName='iStrategyType']/vValue=" + std::to_string(type) +
           "]";
}

ovdatlib::clsXMLFunctions& loadedTemplate() {
    const auto& templ = sharedState().xmlTemplate;
    if (!templ || !templ->clsXMLDOM()) throw ComError(91, "", "No template project is loaded.");
    return *templ;
}

bool templateLoaded() {
    const auto& templ = sharedState().xmlTemplate;
    return templ && templ->clsXMLDOM();
}

Node requiredElement(ovdatlib::clsXMLFunctions& x, const std::string& path, const Node& search = {}) {
    Node e = x.SelectNode(path, search);
    if (!e) throw ComError(91, "", "The template project has no element " + path);
    return e;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The user's defaults live in the local data folder; when that is the program folder, the
// installed template would be overwritten.
bool localFolderIsProgramFolder() {
    const SharedState& s = sharedState();
    return lower(s.sLocalAppDataPath()) == lower(s.sPathApp());
}

// Puts back the element kept before a default was written: the current one of the type goes,
// the kept one is appended.
void restoreTemplateElement(ovdatlib::clsXMLFunctions& templ, int32_t type, const Node& kept) {
    if (const Node current = templ.SelectNode(defaultStrategyPath(type))) current.parentNode().removeChild(current);
    requiredElement(templ, kStrategies).appendChild(kept);
}

// A collection's events stay off while a new item is filled and come back on however the filling
// ends: a step that throws must not leave the list silent for the rest of the session.
template <class Collection>
class EventsOffWhileFilling {
public:
    explicit EventsOffWhileFilling(Collection& collection) : collection_(collection) {
        collection_.setBAllowEvents(false);
    }
    ~EventsOffWhileFilling() {
        try {
            collection_.setBAllowEvents(true);
        } catch (...) {
            // Never out of a destructor; the normal path raised the same call without error.
        }
    }
    EventsOffWhileFilling(const EventsOffWhileFilling&) = delete;
    EventsOffWhileFilling& operator=(const EventsOffWhileFilling&) = delete;

private:
    Collection& collection_;
};

}  // namespace

std::string Project::CreateNewStrategy(bool bDefaultData, int32_t type) {
    const int32_t n = isLongTerm(type) ? ++newLTStrategies_ : ++newEAStrategies_;
    const auto s = strategies_->Add();
    if (!s) throw ComError(457, "", "The strategy could not be added.");
    const EventsOffWhileFilling eventsOff(*strategies_);
    if (templateLoaded()) {
        ovdatlib::clsXMLFunctions& templ = loadedTemplate();
        LoadStrategy(bDefaultData, *s,
                     requiredElement(templ, std::string(kStrategies) + "/" + templateStrategyPath(type)));
    }
    s->SetPropValue(iStrategyType, Variant(type));
    s->SetPropValue(sTitle, Variant("New Strategy " + std::to_string(n)));
    s->SetPropValue(iStatus, Variant(static_cast<int32_t>(StatusNew)));
    if (type >= EA_CRCP && type <= EA_BCO_JPCP) {
        const auto env = std::dynamic_pointer_cast<clsEAEnvironment>(s->eaEnvironment());
        if (!env) throw ComError(91, "", "The strategy has no early-age environment.");
        env->SetPropValue(dConstructionDate, Variant::fromDate(DatePart(ConstructionClock())));
        for (const int32_t series : {1, 3, 2, 4}) env->LoadHourlyData(series);
        if (type == EA_CRCP) {
            const double fullStrength = env->GetPropValue(dConstructionDate).toDate() +
                                        Val(env->GetPropValue(sDaysBeforeFullStrength).toString());
            if (env->GetPropValue(dMinTempDate).toDate() < fullStrength)
                env->SetPropValue(dMinTempDate, Variant::fromDate(fullStrength));
            // The design temperatures of its own construction day, as Estimate gives them.
            env->LoadDailyTemperatures(false);
        }
    }
    return s->sKey();
}

std::string Project::CreateNewComparison(int32_t type) {
    const int32_t n = isLongTerm(type) ? ++newLTComparisons_ : ++newEAComparisons_;
    const auto c = comparisons_->Add();
    if (!c) throw ComError(457, "", "The comparison could not be added.");
    const EventsOffWhileFilling eventsOff(*comparisons_);
    if (templateLoaded()) {
        ovdatlib::clsXMLFunctions& templ = loadedTemplate();
        LoadComparison(true, *c, requiredElement(templ, "Project/colComparisons/" + templateComparisonPath(type)));
    }
    c->SetPropValue(compTitle, Variant("New Comparison " + std::to_string(n)));
    c->SetPropValue(compStatus, Variant(static_cast<int32_t>(StatusNew)));
    return c->sKey();
}

std::string Project::DuplicateStrategy(const std::string& sKey) {
    const auto source = strategies_->Item(Variant(sKey));
    const auto copy = strategies_->Add();
    if (!copy) throw ComError(457, "", "The strategy could not be added.");
    const EventsOffWhileFilling eventsOff(*strategies_);
    std::string result;
    xml_ = NewXMLFunctions();
    Variant document;
    if (templateLoaded()) document = Variant(std::static_pointer_cast<Dispatch>(loadedTemplate().clsXMLDOM()));
    if (templateLoaded() && xml_->LoadXMLData(document)) {
        const int32_t type = source->GetPropValue(iStrategyType).toLong();
        if (const Node e = xml_->SelectNode(std::string(kStrategies) + "/" + templateStrategyPath(type))) {
            WriteStrategy(e, *source);
            LoadStrategy(true, *copy, e);
        }
        copy->SetPropValue(sTitle, Variant("Copy of " + source->GetPropValue(sTitle).toString()));
        result = copy->sKey();
    }
    xml_.reset();
    return result;
}

bool Project::StrategyUseAsDefault(int32_t type, const std::string& as_StrategyKey) {
    const std::string source = "Project.StrategyUseAsDefault";
    if (localFolderIsProgramFolder()) {
        // Nothing may overwrite the installed template: the user is told that nothing was saved.
        logEvent(std::nullopt, source, "Could not save new defaults.", 48);
        return false;
    }
    Node kept;
    bool result = false;
    try {
        ovdatlib::clsXMLFunctions& templ = loadedTemplate();
        const Node e = requiredElement(templ, defaultStrategyPath(type));
        kept = e.cloneNode(true);
        xml_ = NewXMLFunctions();
        const int32_t eventsBefore = loggedEventCount();
        WriteStrategy(e, *strategies_->Item(Variant(as_StrategyKey)));
        if (type == LT_JPCP)
            for (const char* key : {"sEAStrategyKeyBase", "sEAStrategyKeyComparison"})
                requiredElement(templ,
                                std::string("Class[@sName='clsStrategyInfo']/Property[@sName='") + key + "']/vValue", e)
                    .setText("");
        // A strategy that could not be written whole never becomes a default.
        if (loggedEventCount() == eventsBefore &&
            SaveXMLCompressed(templ, sharedState().sLocalAppDataPath() + kDefaultFile)) {
            result = true;
        } else {
            restoreTemplateElement(templ, type, kept);
            logEvent(std::nullopt, source, "Could not save new defaults.", 48);
        }
    } catch (...) {
        const ErrInfo err = currentError();
        if (kept) {
            try {
                restoreTemplateElement(loadedTemplate(), type, kept);
            } catch (...) {
            }
        }
        logEvent(err, source, {}, -1);
        result = false;
    }
    xml_.reset();
    return result;
}

bool Project::StrategyUseOriginalDefaults(int32_t type) {
    const std::string source = "Project.StrategyUseOriginalDefaults";
    if (localFolderIsProgramFolder()) return true;
    try {
        SharedState& state = sharedState();
        ovdatlib::clsXMLFunctions& templ = loadedTemplate();
        const auto installed = std::dynamic_pointer_cast<ovdatlib::clsXMLFunctions>(
            state.fileLibrary().OVUtilCreateObject("projOVDataLibrary.clsXMLFunctions"));
        if (installed) installed->setClsEventLog(state.eventLog);
        if (!installed || !OpenXMLCompressed(*installed, state.sPathApp() + kDefaultFile)) {
            logEvent(std::nullopt, source, "Could not open original Default file.", 48);
            return false;
        }
        const Node original = requiredElement(*installed, defaultStrategyPath(type));
        Node strategies = requiredElement(templ, kStrategies);
        const Node held = requiredElement(templ, defaultStrategyPath(type));
        strategies.removeChild(held);
        const Node appended = strategies.appendChild(original.cloneNode(true));
        if (SaveXMLCompressed(templ, state.sLocalAppDataPath() + kDefaultFile)) return true;
        strategies.removeChild(appended);
        strategies.appendChild(held);
        logEvent(std::nullopt, source, "Could not revert to original defaults.", 48);
        return false;
    } catch (...) {
        logEvent(currentError(), source, {}, -1);
        return false;
    }
}

}  // namespace kv3dom
