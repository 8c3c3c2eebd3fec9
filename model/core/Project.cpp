/*
 * Fills a project from its document, imports older files, runs the analysis and passes changes of
 * the project's parts on to its listeners. OpenFile parses and converts the file, LoadProjectData
 * then fills the project-wide tables, and LoadStrategy and LoadComparison fill one element each.
 * While sOpening_ names a file, values its tables refuse are replaced from the shared template and
 * counted. Events are off during the load and the change flag is cleared at its end. create()
 * makes the parts and connections that the other methods rely on.
 */
#include "model/core/Project.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "model/core/convert/Convert30File.h"
#include "model/core/import/ImportOlderFiles.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_XML.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colWSData.h"
#include "platform/automation/ComError.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/automation/OleDate.h"

namespace kv3dom {

using namespace platform::automation;
using platform::xml::Node;
using SC = StrategyChild;

namespace {

// memberObject takes this error number to mean that the class lacks the member.
constexpr int32_t kMemberNotFound = 438;

Variant nothing() { return Variant(std::shared_ptr<Dispatch>()); }

// The text of a property's value in a Property element: its vValue, or its first array element
// for an array.
std::string valueText(const Node& property) {
    if (const Node v = property.selectSingleNode("vValue")) return v.text();
    if (const Node v = property.selectSingleNode("ArrayElement")) return v.text();
    return {};
}

}  // namespace

// A null object, or one that is not a property table, is skipped without an error, so LoadStrategy
// can pass in whatever memberObject returns. The replacement has to follow the load, because the
// load is what collects the refused values.
void Project::loadTable(const std::shared_ptr<Dispatch>& object, const Node& e, const std::string& selection,
                        bool bLoadValues, const Node& templateElement) {
    auto table = std::dynamic_pointer_cast<PropertyTableObject>(object);
    if (!table) return;
    loadRefusing(*table, e.selectNodes(selection), bLoadValues);
    replaceRefusedValues(*table, selection, templateElement);
}

// Refusal is switched on for this one load and off again afterwards. What was refused stays
// readable in refusedValues(), where replaceRefusedValues and typeText look for it.
void Project::loadRefusing(PropertyTableObject& table, const std::optional<platform::xml::NodeList>& nodes,
                           bool bLoadValues) {
    // Only a file being opened refuses the values that do not fit.
    table.setRefusesUnfitValues(!sOpening_.empty());
    table.LoadProperties(nodes, bLoadValues);
    table.setRefusesUnfitValues(false);
}

void Project::replaceRefusedValues(PropertyTableObject& table, const std::string& selection,
                                   const Node& templateElement) {
    // Only a file being opened has its refused values replaced and reported.
    if (sOpening_.empty() || !templateElement) return;
    for (const RefusedValue& refused : table.refusedValues()) {
        const std::string id = std::to_string(refused.id);
        // For a refused property 12 of the cement table this looks up
        // Class[@sName='clsCement']/Property[@iID=12] below the template element.
        const Node model = templateElement.selectSingleNode(selection + "[@iID=" + id + "]");
        // Without a row in the template there is no default to take, so the property keeps what
        // the load left in it and nothing is reported.
        if (!model) continue;
        const std::string defaultText = valueText(model);
        // Runs before the texts are compared, so the default is in place even when the replacement
        // is not worth a report.
        table.TakeProperty(refused.id, model);
        // A file that holds the template's own value (an empty result, say) lost nothing.
        if (defaultText == refused.text) continue;
        ++iReplacedValues_;
        // Cutting at the last slash leaves the table's part of the path:
        // "Class[@sName='clsCement']/Property" is reported as "Class[@sName='clsCement']". A
        // selection without a slash, such as a strategy's own "Property", stays whole.
        logEvent(std::nullopt, "Project.OpenFile",
                 sOpening_ + ": " + selection.substr(0, selection.rfind('/')) + " property " + id + " holds \"" +
                     refused.text + "\", which is not a value it may hold; its default \"" + defaultText +
                     "\" is used.");
    }
}

namespace {

// An object a result class hands out by member name; none when its class (not yet in the
// model) lacks the member.
std::shared_ptr<Dispatch> memberObject(const std::shared_ptr<Dispatch>& object, const std::string& name,
                                       std::vector<Arg> args = {}) {
    if (!object) return nullptr;
    try {
        return object->invoke(name, CallKind::PropertyGet, std::span<Arg>(args)).toObject();
    } catch (const ComError& e) {
        // Other errors are raised again, so a real failure is not mistaken for an absent part.
        if (e.number() == kMemberNotFound) return nullptr;
        throw;
    }
}

// "Road.KV3" gives "kv3", and a name without an extension gives an empty text. The characters pass
// through unsigned char because tolower is undefined for negative values.
std::string lowerExtension(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return ext;
}

}  // namespace

// Raises error 429 when the object cannot be had, so OpenFile can use the result without a null
// test.
std::shared_ptr<ovdatlib::clsXMLFunctions> NewXMLFunctions() {
    auto x = std::dynamic_pointer_cast<ovdatlib::clsXMLFunctions>(TryCreateObject("projOVDataLibrary.clsXMLFunctions"));
    if (!x) throw ComError(429, "", "ActiveX component can't create object");
    x->setClsEventLog(sharedState().eventLog);
    return x;
}

// The parts are connected here and not in the constructor because a weak pointer to the project,
// and the link handed to the environment, need a shared_ptr that already owns it. The parts start
// with their events off; setBAllowEvents(true) turns them on.
std::shared_ptr<Project> Project::create() {
    std::shared_ptr<Project> p(new Project());
    p->info_ = std::make_shared<kv3dom::clsProjectInfo>();
    p->env_ = projectEnvironmentClass().create();
    p->strategies_ = kv3dom::colStrategies::create();
    p->comparisons_ = std::make_shared<kv3dom::colComparisons>();
    p->info_->setBAllowEvents(false);
    p->env_->setBAllowEvents(false);
    p->strategies_->setBAllowEvents(false);
    p->comparisons_->setBAllowEvents(false);
    // Captures nothing, so these three connections cannot keep the project alive.
    auto changed = [](int32_t, const Variant&, const Variant&) { SetProjectChanged(true); };
    p->infoSink_ = p->info_->DataChange.connect(changed);
    p->envSink_ = p->env_->DataChange.connect(changed);
    p->comparisonsSink_ = p->comparisons_->DataChange.connect(changed);
    // The project owns the strategies and the connection to them, so a strong pointer in the
    // callback would form a cycle and the project would never be freed. Once the project is gone
    // the lock fails and the callback does nothing.
    std::weak_ptr<Project> self = p;
    p->strategiesSink_ = p->strategies_->DataChange.connect([self](int32_t, const Variant& vData, const Variant&) {
        if (auto project = self.lock()) project->onStrategiesChange(vData);
    });
    // Gives the environment its way back to the project; ReleaseChildren sets that link to null
    // again.
    if (const auto& link = projectEnvironmentClass().setProject) link(*p->env_, p);
    return p;
}

Project::~Project() = default;

void Project::onStrategiesChange(const Variant& vData) {
    // vData is read as a strategy's key, and the comparisons are told to drop that key from their
    // selection.
    const std::string key = vData.toString();
    // A comparison without its table yet has no selection to lose.
    for (int32_t i = 1; i <= comparisons_->Count(); ++i)
        if (const auto c = comparisons_->Item(Variant(i)); c->iNumProperties() >= compBaseStrategyKey)
            c->RemoveStrategy(key);
    SetProjectChanged(true);
}

// Takes back the link that create() gave the environment and empties the strategies; the
// comparisons and the other parts stay.
void Project::ReleaseChildren() {
    if (const auto& link = projectEnvironmentClass().setProject) link(*env_, nullptr);
    strategies_->Clear();
}

// Setting the value the flag already has returns before the event, so listeners hear only of real
// changes. With events off the flag still changes, but silently.
void Project::setBChanged(bool value) {
    if (value == bChanged_) return;
    bChanged_ = value;
    RaiseDataChange("bChanged", Variant(value), nothing());
}

// The project's own flag gates RaiseDataChange, and the same value goes down to the four parts, so
// that none of them reports changes while the project is silent.
void Project::setBAllowEvents(bool value) {
    bAllowEvents_ = value;
    strategies_->setBAllowEvents(value);
    comparisons_->setBAllowEvents(value);
    info_->setBAllowEvents(value);
    env_->setBAllowEvents(value);
}

void Project::RaiseDataChange(const std::string& PropertyName, const Variant& vData, const Variant& vIndexes) const {
    if (bAllowEvents_) DataChange.raise(PropertyName, vData, vIndexes);
}

// Without ao_XML the shared template itself is the source. An error ends the load where it
// occurred and is logged, not raised, so the caller learns of it only from the log.
void Project::LoadProjectData(bool bUseDefaults, const XmlPtr& ao_XML) {
    try {
        const XmlPtr x = ao_XML ? ao_XML : sharedState().xmlTemplate;
        if (!x) throw ComError(91, "", "Object variable or With block variable not set");
        const Node document = x->clsXMLDOM() ? x->clsXMLDOM()->document()->node() : Node();
        const auto& templ = sharedState().xmlTemplate;
        // Stays empty when the source is the template itself, since its values cannot be replaced
        // by their own defaults. An empty node makes replaceRefusedValues return at once.
        const Node templateDocument =
            templ && templ != x && templ->clsXMLDOM() ? templ->clsXMLDOM()->document()->node() : Node();
        // With a DOM document the refused values can be replaced from the template. Without one
        // the rows come from the reader's own SelectNodes and are loaded without that replacement.
        if (document) {
            loadTable(info_, document, "/Project/Class[@sName='clsProjectInfo']/Property", bUseDefaults,
                      templateDocument);
            loadTable(env_, document, "/Project/Class[@sName='clsProjectEnv']/Property", bUseDefaults,
                      templateDocument);
        } else {
            loadRefusing(*info_, x->SelectNodes("/Project/Class[@sName='clsProjectInfo']/Property"), bUseDefaults);
            loadRefusing(*env_, x->SelectNodes("/Project/Class[@sName='clsProjectEnv']/Property"), bUseDefaults);
        }
        // The functions in this record are optional, so each is tested before its call, and an
        // environment class that does not supply one skips that step.
        const ProjectEnvironmentClass& env = projectEnvironmentClass();
        if (env.stations) {
            Node stations = x->SelectNode("/Project/Class[@sName='clsProjectEnv']/colWeatherStations");
            if (stations) x->ReadFromDOM(env.stations(*env_), {}, &stations);
            if (!bUseDefaults && env.clearStations) env.clearStations(*env_);
        }
        // Every early-age project type works from its stations: they go back into the climate
        // cache with their data; the CRCP types also blend the daily temperatures, which are
        // kept only in memory. The JPCP flag decides about the monthly rainfall.
        const Variant type = info_->iNumProperties() >= iProjectType ? info_->GetPropValue(iProjectType) : Variant();
        // A table that lacks the row, or a row without a value, counts as type 0. The range test
        // below relies on the numeric order of the project types from CRCP to BCO_JPCP.
        const int32_t projectType = type.isEmpty() ? 0 : type.toLong();
        if (env.setJPCPProject) env.setJPCPProject(*env_, projectType == JPCP);
        if (projectType >= CRCP && projectType <= BCO_JPCP) {
            if (env.reselectStations) env.reselectStations(*env_);
            if (env.loadEnvData) env.loadEnvData(*env_);
            if ((projectType == CRCP || projectType == BCO_CRCP) && env.calcDailyData) env.calcDailyData(*env_);
        }
    } catch (...) {
        logEvent(currentError(), "Project.LoadProjectData");
    }
}

// The strategy's own rows are loaded before its children because the strategy type among them
// selects the template element whose defaults the child tables use.
void Project::LoadStrategy(bool bLoadValues, clsStrategy& s, const Node& e) {
    // Set before any rows are read, so the early-age environment knows its project while its own
    // table is being filled.
    if (const auto eaEnv = std::dynamic_pointer_cast<clsEAEnvironment>(s.eaEnvironment()))
        eaEnv->ProjectEnv(std::static_pointer_cast<Dispatch>(shared_from_this()));
    loadRefusing(s, e.selectNodes("Property"), bLoadValues);
    // The template's element of the strategy's type gives the defaults of refused values.
    Node templ;
    // When no file is being opened, templ stays empty and the tables below load without any
    // replacement.
    if (!sOpening_.empty() && sharedState().xmlTemplate) {
        const Variant type = s.iNumProperties() >= iStrategyType ? s.GetPropValue(iStrategyType) : Variant();
        templ = sharedState().xmlTemplate->SelectNode("Project/colStrategies/" +
                                                      templateStrategyPath(type.isEmpty() ? 0 : type.toLong()));
        replaceRefusedValues(s, "Property", templ);
    }
    struct Row {
        SC child;
        const char* name;
    };
    static constexpr Row kRows[] = {
        {SC::StrategyInfo, "clsStrategyInfo"},
        {SC::SlabSupport, "clsSlabSupport"},
        {SC::Geometry, "clsGeometry"},
        {SC::EAConstruction, "clsEAConstruction"},
        {SC::LTDesign, "clsLTDesign"},
        {SC::Cement, "clsCement"},
        {SC::PCC, "clsPCC"},
        {SC::EAEnvironment, "clsEAEnvironment"},
        {SC::TrafficLoading, "clsTrafficLoading"},
        {SC::Steel, "clsSteel"},
        {SC::AnalysisEAJPCP, "clsAnalysisEAJPCP"},
        {SC::AnalysisEACRCP, "clsAnalysisEACRCP"},
        {SC::AnalysisLTJPCP, "clsAnalysisLTJPCP"},
    };
    // A steel row, for example, is read from Class[@sName='clsSteel']/Property below e. A child
    // that comes back null is skipped by loadTable.
    for (const Row& row : kRows)
        loadTable(s.child(row.child), e, std::string("Class[@sName='") + row.name + "']/Property", bLoadValues, templ);
    // The engine's tuning values always come with the element.
    loadTable(s.devInputs(), e, "Class[@sName='clsDevInputs']/Property", true, templ);
    loadTable(memberObject(s.analysisEAJPCP(), "clsAnalysisEvap"), e,
              "Class[@sName='clsAnalysisEAJPCP']/Class[@sName='clsAnalysisEvap']/Property", bLoadValues);
    loadTable(memberObject(s.analysisEACRCP(), "clsAnalysisEvap"), e,
              "Class[@sName='clsAnalysisEACRCP']/Class[@sName='clsAnalysisEvap']/Property", bLoadValues);
    // The member's index runs from 0 to 4 while the iID in the document runs from 1 to 5, so data
    // set 0 is read from the element with iID 1.
    for (int32_t i = 0; i < 5; ++i)
        loadTable(memberObject(s.analysisEACRCP(), "clsAnalysisEACRCPData", {Arg(i)}), e,
                  "Class[@sName='clsAnalysisEACRCP']/Class[(@sName='clsAnalysisEACRCPData') and (@iID=" +
                      std::to_string(i + 1) + ")]/Property",
                  bLoadValues);
}

// The comparison's own rows come first, because the strategy type among them decides which object
// takes the nested Class/Property rows. For types other than EA_CRCP and EA_JPCP no nested rows
// are loaded.
void Project::LoadComparison(bool bLoadValues, clsComparison& c, const Node& e) {
    c.LoadPropertyNodes(e.selectNodes("Property"), bLoadValues);
    const Variant type = c.iNumProperties() >= compStrategyType ? c.GetPropValue(compStrategyType) : Variant();
    const int32_t t = type.isEmpty() ? 0 : type.toLong();
    // Kept as a lambda so that the document is searched only when one of the two types needs the
    // rows.
    const auto typeProperties = [&] { return e.selectNodes("Class/Property"); };
    if (t == EA_CRCP) {
        if (const auto o = std::dynamic_pointer_cast<clsComparisonEACRCP>(c.clsComparisonEACRCPObject()))
            o->LoadPropertyNodes(typeProperties(), bLoadValues);
    } else if (t == EA_JPCP) {
        if (const auto o = std::dynamic_pointer_cast<clsComparisonEAJPCP>(c.clsComparisonEAJPCPObject()))
            o->LoadPropertyNodes(typeProperties(), bLoadValues);
    }
}

// Gives true once the document is read, converted and its strategies and comparisons are added,
// or, for an import, when the import function says so. A missing file, a failed conversion or a
// raised error gives false. Items are added to those the project already has, so the method is
// meant for a project without any. An omitted bSetFile counts as true.
bool Project::OpenFile(const std::string& as_File, std::optional<Variant> bSetFile) {
    setBAllowEvents(false);
    bool result = false;
    iReplacedValues_ = 0;
    // While the file is read, values it holds that their properties may not hold are replaced.
    struct Opening {
        // Refers to sOpening_. The destructor clears it however the function is left, so that
        // later loads neither refuse nor replace values.
        std::string& name;
        ~Opening() { name.clear(); }
    } opening{sOpening_};
    // Only a kv3 file is loaded with refusal; an import or any other extension leaves the name
    // empty. The extension is compared in lower case, so "A.KV3" counts too.
    if (lowerExtension(as_File) == "kv3") sOpening_ = as_File;
    try {
        SharedState& state = sharedState();
        const std::string ext = lowerExtension(as_File);
        const bool isImport = ext == "kvo" || ext == "k25";
        // Name and path are taken before the file is looked for, so a kv3 name becomes the
        // project's file even if the file does not exist. An import leaves them unchanged, because
        // the older file is not one to save back to.
        if (ext == "kv3" && (!bSetFile || bSetFile->toBoolean())) {
            sFile_ = as_File;
            sPath_ = state.fileLibrary().GetPath(as_File);
        }
        if (!as_File.empty() && state.fileLibrary().FileExists(as_File)) {
            const XmlPtr x = NewXMLFunctions();
            bool loaded = false;
            if (isImport) {
                // An import loads the template's document here; the older file itself is read
                // later, by ImportKV24File or ImportKV25File. Without a template there is nothing
                // to start from, hence the error.
                if (!state.xmlTemplate || !state.xmlTemplate->clsXMLDOM())
                    throw ComError(91, "", "Object variable or With block variable not set");
                Variant source(std::static_pointer_cast<Dispatch>(state.xmlTemplate->clsXMLDOM()));
                loaded = x->LoadXMLData(source);
            } else {
                loaded = OpenXMLCompressed(*x, as_File);
            }
            // A document newer than the template is read as it is.
            bool bNewer = false;
            if (loaded && Convert30File(*x->clsXMLDOM()->document(), bNewer)) {
                LoadProjectData(true, x);
                if (isImport) {
                    // One early-age JPCP strategy from the template, filled from the older file.
                    info_->SetPropValue(iProjectType, Variant(static_cast<int32_t>(JPCP)));
                    CreateNewStrategy(true, EA_JPCP);
                    // Items count from 1. The strategy just created is the first one only when the
                    // project had none before.
                    const auto strategy = strategies_->Item(Variant(int32_t{1}));
                    if (!strategy) throw ComError(91, "", "Object variable or With block variable not set");
                    // isImport lets only kvo and k25 through, so the second branch is the one for
                    // k25.
                    result = ext == "kvo" ? ImportKV24File(*this, *strategy, as_File)
                                          : ImportKV25File(*this, *strategy, as_File);
                } else {
                    // Each strategy's part of the document goes once it is loaded, while it is
                    // still in the cache: the tree of a large project is not read again to be freed.
                    if (const auto list = x->SelectNodes("Project/colStrategies/clsStrategy"))
                        for (Node e : *list) {
                            // A missing Key attribute and an empty one are treated alike: the
                            // strategy is added without a given key.
                            const std::string key = e.getAttribute("Key").value_or("");
                            const auto s = strategies_->Add(key.empty() ? std::nullopt : std::optional(key));
                            // A refused key ends the whole open with a logged error and false; the
                            // strategies added before it stay in the project.
                            if (!s)
                                throw ComError(457, "",
                                               "This key is already associated with an element of this collection");
                            LoadStrategy(true, *s, e);
                            e.releaseChildren();
                        }
                    // Comes after the strategies, whose keys a comparison refers to.
                    if (const auto list = x->SelectNodes("Project/colComparisons/clsComparison"))
                        for (const Node& e : *list) {
                            const auto c = comparisons_->Add();
                            if (!c) throw ComError(5, "", "The comparison could not be added");
                            LoadComparison(true, *c, e);
                        }
                    result = true;
                }
            }
        }
    } catch (...) {
        logEvent(currentError(), "Project.OpenFile");
        result = false;
    }
    // Events are back on before the flag is cleared, so listeners are told if the project had been
    // marked as changed. This part also runs after a failed open.
    setBAllowEvents(true);
    setBChanged(false);
    return result;
}

namespace {

// Whether the template project has a strategy (or comparison) element of the type.
bool templateHolds(const char* collection, const std::string& typePath) {
    // Without a shared template the answer is false for each type, which makes all strategies and
    // comparisons count as unknown to the two methods below.
    const auto& templ = sharedState().xmlTemplate;
    return templ && templ->SelectNode(std::string(collection) + "/" + typePath);
}

// The type of a strategy or comparison as its file gave it: the value, or the text the load
// refused (a type beyond the known ones is outside the property's range).
std::string typeText(const PropertyTableObject& o, int32_t id, int32_t type) {
    for (const RefusedValue& refused : o.refusedValues())
        if (refused.id == id) return refused.text;
    return std::to_string(type);
}

std::string unknownItemLine(const char* what, const std::string& title, const std::string& key,
                            const std::string& type) {
    return std::string("the ") + what + " \"" + title + "\" (" + key + ") of the unknown type " + type;
}

// Gives 0 when the table does not reach the row or the row has no value, the same rule the load
// methods follow.
int32_t typeOf(const PropertyTableObject& o, int32_t id) {
    const Variant v = o.iNumProperties() >= id ? o.GetPropValue(id) : Variant();
    return v.isEmpty() ? 0 : v.toLong();
}

}  // namespace

// An item counts as unknown when the template has no element at the path of its type. This method
// only reports; RemoveItemsOfUnknownType applies the same test and deletes, so the list has to be
// fetched before that call.
std::vector<std::string> Project::ItemsOfUnknownType() const {
    std::vector<std::string> out;
    for (int32_t i = 1; i <= strategies_->Count(); ++i) {
        const auto s = strategies_->Item(Variant(i));
        const int32_t t = typeOf(*s, iStrategyType);
        if (!templateHolds("Project/colStrategies", templateStrategyPath(t)))
            out.push_back(unknownItemLine("strategy", s->GetPropValue(sTitle).toString(), s->sKey(),
                                          typeText(*s, iStrategyType, t)));
    }
    for (int32_t i = 1; i <= comparisons_->Count(); ++i) {
        const auto c = comparisons_->Item(Variant(i));
        const int32_t t = typeOf(*c, compStrategyType);
        if (!templateHolds("Project/colComparisons", templateComparisonPath(t)))
            out.push_back(unknownItemLine("comparison", c->GetPropValue(compTitle).toString(), c->sKey(),
                                          typeText(*c, compStrategyType, t)));
    }
    return out;
}

void Project::RemoveItemsOfUnknownType() {
    // Counts down because a removal moves the later items up: when item 2 of 3 goes, the old item
    // 3 becomes item 2 and has already been checked. Counting up would pass over it.
    for (int32_t i = strategies_->Count(); i >= 1; --i) {
        const auto s = strategies_->Item(Variant(i));
        if (!templateHolds("Project/colStrategies", templateStrategyPath(typeOf(*s, iStrategyType))))
            strategies_->Remove(Variant(s->sKey()));
    }
    for (int32_t i = comparisons_->Count(); i >= 1; --i) {
        const auto c = comparisons_->Item(Variant(i));
        if (!templateHolds("Project/colComparisons", templateComparisonPath(typeOf(*c, compStrategyType))))
            comparisons_->Remove(Variant(i));
    }
    // Without its file name the shortened project no longer points to the file that still holds
    // the removed items. The name is cleared and the project marked as changed even when nothing
    // was removed.
    sFile_.clear();
    setBChanged(true);
}

namespace {

constexpr const char* kMarshallerProgId = "KV3WrapperZEHA.Wrapper";
// Run statuses of the marshaller.
constexpr int32_t kRunFinished = 1, kRunCancelled = 2, kRunEngineError = 3, kRunFinishedWithWarning = 5;

}  // namespace

// Stamps a finished run on the strategy: date, status, and the change flag of the project. The
// check comes before the first change, so a strategy without an info table keeps its status.
void Project::markAnalysed(clsStrategy& strategy) {
    const auto info = strategy.strategyInfo();
    if (!info) throw ComError(91, "", "Object variable or With block variable not set");
    info->SetPropValue(dAnalysisDate, Variant::fromDate(Now()));
    strategy.SetPropValue(iStatus, Variant(static_cast<int32_t>(StatusAnalyzed)));
    setBChanged(true);
}

// Returns the marshaller's status, 1 for a mock run, or 0 when an error was raised before a status
// was known. Errors are logged and not raised, so the end event and the reset of bRunning_ follow
// a failed run as well.
int32_t Project::RunAnalysis(const std::string& sStrategyKey, std::optional<bool> ab_MockData) {
    int32_t status = -1, result = 0;
    bRunning_ = true;
    std::shared_ptr<Dispatch> marshaller;
    try {
        RaiseDataChange("RunAnalysisStart", Variant(sStrategyKey), nothing());
        bCanceled_ = false;
        const std::shared_ptr<clsStrategy> strategy = strategies_->Item(Variant(sStrategyKey));
        // Mock data leaves the marshaller out altogether, but the strategy is still marked as
        // analysed below.
        if (ab_MockData.value_or(false)) {
            status = kRunFinished;
        } else {
            SharedState& state = sharedState();
            marshaller = createObject(kMarshallerProgId);
            marshaller->invoke("bReleaseBuild", CallKind::PropertyLet, {Arg(state.bReleaseBuild)});
            marshaller->invoke("EventLog", CallKind::PropertySet,
                               {Arg(Variant(std::static_pointer_cast<Dispatch>(state.eventLog)))});
            // The weather-data cache goes by reference; what the call leaves there is the cache.
            Variant wsData(std::static_pointer_cast<Dispatch>(state.wsData));
            const Variant returned =
                marshaller->invoke("RunAnalysis", CallKind::Method,
                                   {Arg(Variant(std::static_pointer_cast<Dispatch>(shared_from_this()))),
                                    Arg(Variant(std::static_pointer_cast<Dispatch>(strategy))), byRef(wsData)});
            // If the call leaves something in the argument that is not a colWSData, the cast gives
            // null and the shared cache is empty from then on.
            state.wsData = std::dynamic_pointer_cast<colWSData>(wsData.toObject());
            status = returned.toLong();
        }
        // Copied before the switch, so an error raised by markAnalysed is logged but the caller
        // still gets the status of the run.
        result = status;
        // Statuses 1 and 5 mark the strategy as analysed. Statuses 2 and 3 leave its date and
        // status alone and log nothing here. Any other value, 4 for example, is logged as an event
        // of type 48.
        switch (status) {
        case kRunFinished:
        case kRunFinishedWithWarning: markAnalysed(*strategy); break;
        case kRunCancelled:
        case kRunEngineError: break;
        default:
            logEvent(std::nullopt, "RunAnalysis",
                     "Analysis could not be completed. Return value = " + std::to_string(status), 48);
        }
    } catch (...) {
        logEvent(currentError(), "Project.RunAnalysis", {}, 48);
    }
    // The marshaller is released and bRunning_ cleared before the end event, so a listener that
    // asks during the event finds the run over.
    marshaller.reset();
    bRunning_ = false;
    RaiseDataChange("RunAnalysisEnd", Variant(sStrategyKey), nothing());
    return result;
}

// Switches the environment and each strategy; the comparisons and the project info are not touched
// here.
bool Project::SetUnitSystem(bool ab_Metric) {
    SetObjectUnitSystem(env_, ab_Metric);
    for (int32_t i = 1; i <= strategies_->Count(); ++i) strategies_->Item(Variant(i))->SetUnitSystem(ab_Metric);
    return true;
}

// The form of SaveFile for late-bound callers, who may omit arguments: these become an empty file
// name, true for bSetFile and false for the comparison data. The member table lists it under the
// name "SaveFile".
bool Project::SaveFileLate(std::optional<std::string> as_File, std::optional<bool> bSetFile,
                           std::optional<bool> ab_SaveComparisonData) {
    return SaveFile(as_File.value_or(std::string()), bSetFile.value_or(true), ab_SaveComparisonData.value_or(false));
}

// The static table is built at the first call and serves all projects. Two names differ from the
// methods behind them: "SaveFile" leads to SaveFileLate and "PrintItems2" to PrintItems2Late.
const MemberTable& Project::memberTable() const {
    using C = Project;
    static const MemberTable table("Project",
                                   {
                                       method<&C::LoadProjectData>("LoadProjectData"),
                                       getter<&C::colStrategies>("colStrategies"),
                                       getter<&C::colComparisons>("colComparisons"),
                                       getter<&C::sKey>("sKey"),
                                       letter<&C::setSKey>("sKey"),
                                       getter<&C::bRunning>("bRunning"),
                                       letter<&C::setBRunning>("bRunning"),
                                       getter<&C::bCanceled>("bCanceled"),
                                       letter<&C::setBCanceled>("bCanceled"),
                                       method<&C::OpenFile>("OpenFile"),
                                       method<&C::RunAnalysis>("RunAnalysis"),
                                       getter<&C::bChanged>("bChanged"),
                                       letter<&C::setBChanged>("bChanged"),
                                       getter<&C::sFile>("sFile"),
                                       letter<&C::setSFile>("sFile"),
                                       getter<&C::sPath>("sPath"),
                                       letter<&C::setSPath>("sPath"),
                                       getter<&C::bAllowEvents>("bAllowEvents"),
                                       letter<&C::setBAllowEvents>("bAllowEvents"),
                                       getter<&C::clsProjectInfo>("clsProjectInfo"),
                                       getter<&C::clsProjectEnv>("clsProjectEnv"),
                                       method<&C::SetUnitSystem>("SetUnitSystem"),
                                       method<&C::SaveFileLate>("SaveFile"),
                                       method<&C::CreateNewStrategy>("CreateNewStrategy"),
                                       method<&C::CreateNewComparison>("CreateNewComparison"),
                                       method<&C::DuplicateStrategy>("DuplicateStrategy"),
                                       method<&C::StrategyUseAsDefault>("StrategyUseAsDefault"),
                                       method<&C::StrategyUseOriginalDefaults>("StrategyUseOriginalDefaults"),
                                       method<&C::PrintItems2Late>("PrintItems2"),
                                   });
    return table;
}

}  // namespace kv3dom
