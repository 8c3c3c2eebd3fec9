/*
 * Drives the project pages from two constant tables, one for the tree nodes and one for the map
 * tool keys. A selected key is looked up in the node table, its form is shown, and the row's flag
 * decides whether the map toolbar is enabled. SetFormClasses hands the project's objects to the
 * forms, with the same environment object going to the geography and weather forms. The remembered
 * key in sCurrentNode_ links NodeSelect, ShowCurrentNode and the "CloseProject" command. Pending
 * events are run between the slow steps of loading and binding.
 */
#include "app/frame/views/clsGUIProject.h"

#include <QTreeWidget>

#include <span>

#include "app/frame/Views.h"
#include "app/frame/frm_MDI.h"
#include "app/frame/mod_Main.h"
#include "app/frame/ContentsTreeNodes.h"
#include "model/core/Project.h"
#include "model/inputs/clsProjectEnv.h"
#include "platform/system/YieldHook.h"

namespace kestravo3 {

namespace {

constexpr int32_t kProjectTypeJPCP = 3;

// The project tree: key, caption, whether the map tools are usable while its form shows, and
// whether only a JPCP project has the node. All nodes are top-level with the blue arrow.
struct ProjectNode {
    const char* key;
    const char* caption;
    bool mapTools;
    bool jpcpOnly;
};
constexpr ProjectNode kProjectNodes[] = {
    {"projinfo", "Project Information", false, false},
    {"geography", "Geography", true, false},
    {"weatherdata", "Monthly Weather Data", false, true},
};
constexpr const char* kFirstNode = "projinfo";

// Finds the table row by exact key, or returns nullptr for an unknown one. The row lives in a
// constant table, so the pointer stays valid.
const ProjectNode* projectNode(const std::string& key) {
    for (const ProjectNode& node : kProjectNodes)
        if (key == node.key) return &node;
    return nullptr;
}

// The map tool keys: the geography form's flags set, in this order. Select, zoom in and pan
// choose the mouse tool and exclude each other; zoom out and zoom to fit act at once and leave
// the mouse tool as it was.
using FlagSetter = void (frm_Geography::*)(bool);
// One call to make on the geography form: a pointer to the setter and the value to pass it.
struct FlagWrite {
    FlagSetter set;
    bool value;
};
struct MapToolKey {
    const char* key;
    // A view of one of the constant arrays below, which differ in length: five writes for a mouse
    // tool, one for an immediate action.
    std::span<const FlagWrite> writes;
};
constexpr FlagWrite kSelect[] = {{&frm_Geography::setBButtonSelect, true},
                                 {&frm_Geography::setBButtonZoomIn, false},
                                 {&frm_Geography::setBButtonZoomOut, false},
                                 {&frm_Geography::setBButtonZoomFit, false},
                                 {&frm_Geography::setBButtonPan, false}};
constexpr FlagWrite kZoomIn[] = {{&frm_Geography::setBButtonZoomIn, true},
                                 {&frm_Geography::setBButtonSelect, false},
                                 {&frm_Geography::setBButtonZoomOut, false},
                                 {&frm_Geography::setBButtonZoomFit, false},
                                 {&frm_Geography::setBButtonPan, false}};
constexpr FlagWrite kPan[] = {{&frm_Geography::setBButtonZoomIn, false},
                              {&frm_Geography::setBButtonSelect, false},
                              {&frm_Geography::setBButtonZoomOut, false},
                              {&frm_Geography::setBButtonZoomFit, false},
                              {&frm_Geography::setBButtonPan, true}};
constexpr FlagWrite kZoomOut[] = {{&frm_Geography::setBButtonZoomOut, true}};
constexpr FlagWrite kZoomFit[] = {{&frm_Geography::setBButtonZoomFit, true}};
constexpr MapToolKey kMapToolKeys[] = {
    {"EnvSelect", kSelect},   {"EnvZoomIn", kZoomIn},   {"EnvPan", kPan},
    {"EnvZoomOut", kZoomOut}, {"EnvZoomFit", kZoomFit},
};

}  // namespace

clsGUIProject::clsGUIProject()
    : clsGUIProject(Forms{std::make_unique<frm_ProjectInfo>(), std::make_unique<frm_Geography>(),
                          std::make_unique<frm_WeatherData>()}) {}

clsGUIProject::clsGUIProject(Forms forms)
    : projectInfo_(std::move(forms.projectInfo)),
      geography_(std::move(forms.geography)),
      weatherData_(std::move(forms.weatherData)) {}

clsGUIProject::~clsGUIProject() {
    // All three forms are unloaded before the first is released, in the reverse of the order
    // LoadForms uses.
    weatherData_.unload();
    geography_.unload();
    projectInfo_.unload();
    weatherData_.release();
    geography_.release();
    projectInfo_.release();
}

// Must have a branch for each key in kProjectNodes: NodeSelect dereferences the result once the
// key is found in that table, so a row added there without a branch here would dereference null.
IGUIForm* clsGUIProject::formOfNode(const std::string& key) const {
    if (key == "projinfo") return &projectInfo_.loaded();
    if (key == "geography") return &geography_.loaded();
    if (key == "weatherdata") return &weatherData_.loaded();
    return nullptr;
}

void clsGUIProject::NodeSelect(const std::string& sKey) {
    sCurrentNode_ = sKey;
    const ProjectNode* node = projectNode(sKey);
    // An unknown key leaves the shown form and the toolbar as they were, though the key is already
    // remembered.
    if (!node) return;
    ShowChildForm(*formOfNode(sKey));
    if (gMDI) gMDI->EnableEnvToolbar(node->mapTools);
}

void clsGUIProject::InitTreeView(QTreeWidget* tree) {
    tree_ = tree;
    if (!tree) return;
    tree->clear();
    for (const ProjectNode& node : kProjectNodes) {
        // The project type is read while the tree is being filled, so a change of type shows after
        // the next InitTreeView. With a type other than 3 the tree gets two nodes instead of
        // three.
        if (node.jpcpOnly && giProjectType != kProjectTypeJPCP) continue;
        AddContentsNode(*tree, nullptr, node.key, node.caption, "ArrowBlue");
    }
}

void clsGUIProject::LoadForms() {
    projectInfo_->Load();
    platform::system::yieldEvents();
    geography_->Load();
    platform::system::yieldEvents();
    weatherData_->Load();
    platform::system::yieldEvents();
}

void clsGUIProject::ShowCurrentNode() {
    QTreeWidget* tree = ContentsTreeOf(tree_);
    // The remembered node may be absent from the present tree. For example, "weatherdata"
    // remembered from a JPCP project is not found once the tree is refilled for another type, and
    // "projinfo" is used instead. Without a tree the first node is taken too.
    const std::string key = tree && contentsNodeWithKey(*tree, sCurrentNode_) ? sCurrentNode_ : kFirstNode;
    NodeSelect(key);
    if (tree) SelectContentsNode(*tree, key);
}

void clsGUIProject::SetFormClasses(const std::shared_ptr<kv3dom::clsStrategy>&,
                                   const std::shared_ptr<kv3dom::Project>& project,
                                   const std::shared_ptr<kv3dom::clsComparison>&) {
    // Without a project the forms are bound to nothing.
    const auto environment =
        project ? std::dynamic_pointer_cast<kv3dom::clsProjectEnv>(project->clsProjectEnv()) : nullptr;
    // The setters are called even with null, which replaces the objects of a project bound
    // earlier. The environment is also null if the project's object is not a clsProjectEnv,
    // because the dynamic cast then fails.
    projectInfo_.loaded().setClsProjectInfo(project ? project->clsProjectInfo() : nullptr);
    platform::system::yieldEvents();
    geography_.loaded().setClsEnvironment(environment);
    platform::system::yieldEvents();
    weatherData_.loaded().setClsEnvironment(environment);
    platform::system::yieldEvents();
}

void clsGUIProject::ButtonPress(const std::string& sKey) {
    if (sKey == "CloseProject") {
        // Forgetting the key makes the next ShowCurrentNode start at "projinfo" rather than at the
        // page last used in the closed project.
        sCurrentNode_.clear();
        return;
    }
    for (const MapToolKey& tool : kMapToolKeys) {
        if (sKey != tool.key) continue;
        // Reached after a key has matched, so a key that is no map tool does not load the
        // geography form.
        frm_Geography& geography = geography_.loaded();
        // Calls each setter through its member pointer in table order. "EnvPan" clears zoom in,
        // select, zoom out and zoom to fit, then sets pan; "EnvZoomOut" makes a single call.
        for (const FlagWrite& write : tool.writes) (geography.*write.set)(write.value);
        return;
    }
}

platform::automation::Variant clsGUIProject::GetPropValue(const std::string&) { return {}; }

std::vector<IGUIForm*> clsGUIProject::loadedForms() const {
    std::vector<IGUIForm*> forms;
    if (projectInfo_->isLoaded()) forms.push_back(projectInfo_.get());
    if (geography_->isLoaded()) forms.push_back(geography_.get());
    if (weatherData_->isLoaded()) forms.push_back(weatherData_.get());
    return forms;
}

void clsGUIProject::InitMap() {
    geography_.loaded().InitMapLayers();
    platform::system::yieldEvents();
}

}  // namespace kestravo3
