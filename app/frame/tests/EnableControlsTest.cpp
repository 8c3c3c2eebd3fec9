// The main window's command enabling: every command's state after EnableControls over the
// program's state, the toolbar clicks, and the map tools' release.
#include "app/frame/tests/StartupFixture.h"

#include <QAction>
#include <QComboBox>
#include <QToolBar>
#include <QTreeWidget>

#include <set>
#include <sstream>

#include "app/frame/Views.h"
#include "app/frame/services/IGUIForm.h"
#include "app/frame/services/mod_Main.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "model/core/SharedState.h"
#include "model/inputs/clsStrategy.h"
#include "model/results/clsComparison.h"
#include "platform/xml/Document.h"

namespace kestravo3::testing {
namespace {

// Every command EnableControls decides, by the names the test uses: menu items by name, the
// main and navigation buttons by key, the view buttons as tbView1 to tbView3.
const std::vector<std::string> kCommands = {"mnuFileNew",
                                            "mnuFileOpen",
                                            "mnuFileClose",
                                            "mnuFileSave",
                                            "mnuFileSaveAs",
                                            "mnuFilePrint",
                                            "mnuEditCut",
                                            "mnuEditCopy",
                                            "mnuEditPaste",
                                            "mnuViewProjectInfo",
                                            "mnuViewStrategies",
                                            "mnuViewComparisons",
                                            "mnuViewValidationWindow",
                                            "mnuStrategy",
                                            "mnuStrategyNew",
                                            "mnuStrategyCopy",
                                            "mnuStrategyDelete",
                                            "mnuStrategyRename",
                                            "mnuStrategyValidate",
                                            "mnuStrategyUseAsDefault",
                                            "mnuStrategyUseOriginalDefaults",
                                            "mnuStrategyBatch",
                                            "mnuStrategyRun",
                                            "mnuCompare",
                                            "mnuCompareAdd",
                                            "mnuCompareDelete",
                                            "mnuCompareRename",
                                            "mnuCompareAnalyze",
                                            "NewProject",
                                            "Open",
                                            "CloseProject",
                                            "Save",
                                            "Print",
                                            "Cut",
                                            "Copy",
                                            "Paste",
                                            "tbView1",
                                            "tbView2",
                                            "tbView3",
                                            "StrategyAdd",
                                            "StrategyCopy",
                                            "StrategyDelete",
                                            "StrategyValidate",
                                            "StrategyRun",
                                            "StrategyStop",
                                            "EnvSelect",
                                            "EnvZoomIn",
                                            "EnvZoomOut",
                                            "EnvZoomFit",
                                            "EnvPan",
                                            "CompareAdd",
                                            "CompareDelete",
                                            "CompareAnalyze"};

// A shown child form of a given class.
class NamedForm : public IGUIForm {
public:
    // One class can pass as different child forms: the frm_ProjectInfo and frm_Geography cases
    // differ only in this name, and the map tools are expected on for the second alone.
    explicit NamedForm(std::string name) : name_(std::move(name)) {}
    // The returned pointer refers to a member, so it is valid only while the form object lives;
    // whoever publishes the form must withdraw it before it goes out of scope.
    QWidget* formWindow() override { return &window_; }
    std::string formTypeName() const override { return name_; }

private:
    std::string name_;
    QWidget window_;
};

// Splits on whitespace, so leading and doubled blanks vanish, order is lost and a repeated name
// counts once. That lets a case build its expected list by joining groups: kNewOpen + kSave gives
// a set of six names.
std::set<std::string> words(const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.insert(w);
    return out;
}

// Sets up the program state for the tests below and reads back what EnableControls did with it.
// The state lies partly in the window's members and partly in globals, and a test has to set both
// before it calls EnableControls.
class Kv3EnableControlsTest : public Kv3StartedWindowTest {
protected:
    // The globals outlive a single test, so a view, type or form left here would leak into the
    // next test of the same process. The base TearDown comes last because the lines before it
    // still reach through window.
    void TearDown() override {
        window->mo_Project = nullptr;
        window->mo_Strategy = nullptr;
        window->mo_Comparison = nullptr;
        gCurrentForm = nullptr;
        giProjectType = 0;
        giStrategyType = 0;
        giCurrentView = 0;
        Kv3StartedWindowTest::TearDown();
    }
    // Tries the menus first, then the main buttons, then the navigation buttons, and the first
    // match wins. The view buttons are found by number instead of by key. The callers dereference
    // the result directly, so each name in kCommands must resolve here; a null means the name is
    // unknown.
    QAction* command(const std::string& name) const {
        if (QAction* a = window->menuItem(name)) return a;
        if (QAction* a = window->mainButton(name)) return a;
        if (QAction* a = window->navButton(name)) return a;
        // rfind with position 0 can match only at the start, which makes it a prefix test. The
        // last character gives the button number, so tbView2 yields '2' - '0' = 2; this works for
        // single digits only.
        if (name.rfind("tbView", 0) == 0) return window->viewButton(name.back() - '0');
        return nullptr;
    }
    // Every command on, so that a command the state leaves alone shows as on.
    void allOn() {
        for (const std::string& name : kCommands) frm_MDI::setCommandEnabled(*command(name), true);
        // The combo is a widget and not an action, so kCommands can't cover it. It is switched on
        // here as well, so that finding it off afterwards shows that EnableControls did it.
        window->cboStrategy()->setEnabled(true);
    }
    // Returns a set, to be compared whole with words(): a command wrongly left on fails the
    // comparison just as one wrongly switched off does.
    std::set<std::string> enabledCommands() const {
        std::set<std::string> on;
        for (const std::string& name : kCommands)
            if (frm_MDI::isCommandEnabled(*command(name))) on.insert(name);
        return on;
    }
    // Fills a new comparison from the properties of the COMP2 node in the shared XML template, so
    // it starts with a full set of values and a case needs to choose only the base strategy.
    std::shared_ptr<kv3dom::clsComparison> comparison(const std::string& base) {
        auto c = std::make_shared<kv3dom::clsComparison>();
        c->LoadPropertyNodes(kv3dom::sharedState().xmlTemplate->SelectNodes(
                                 "/Project/colComparisons/clsComparison[@Key='COMP2']/Property"),
                             true);
        // Set after the load, so that the caller's base is the one that stands and not the value
        // from the template.
        c->SetPropValue(kv3dom::compBaseStrategyKey, platform::automation::Variant(base));
        return c;
    }
};

// The command groups as the expected lists write them.
const std::string kNewOpen = " mnuFileNew mnuFileOpen NewProject Open";
// Each group starts with a blank so that groups can be joined by + in turn. Without it the last
// name of one group and the first of the next would run together, as in OpenmnuFileClose, and
// match no command.
const std::string kDocFile = " mnuFileClose CloseProject mnuFileSaveAs mnuFilePrint Print";
// Kept apart from kDocFile because Save depends on the file name, the changed flag and a run,
// while Save As is expected on in each case that has a project.
const std::string kSave = " mnuFileSave Save";
const std::string kViews = " tbView1 tbView2 tbView3 mnuViewProjectInfo mnuViewStrategies mnuViewComparisons";
// Expected in the cases with a strategy, even during a run, and in none without one.
const std::string kEdit = " Cut Copy Paste mnuEditCut mnuEditCopy mnuEditPaste";
const std::string kEnv = " EnvSelect EnvZoomIn EnvZoomOut EnvZoomFit EnvPan";
// For a project without a strategy. The menu and the toolbar differ here: mnuStrategyCopy is on
// although the StrategyCopy button is off.
const std::string kStrategyNoItem = " StrategyAdd mnuStrategyNew mnuStrategyCopy mnuStrategyUseOriginalDefaults";
// For a strategy that isn't running. During a run this whole group is off and StrategyStop is on
// in its place.
const std::string kStrategyIdle =
    " StrategyAdd StrategyCopy StrategyDelete StrategyValidate StrategyRun"
    " mnuStrategyNew mnuStrategyCopy mnuStrategyDelete mnuStrategyValidate"
    " mnuStrategyRun mnuStrategyBatch";
const std::string kDefaults = " mnuStrategyUseAsDefault mnuStrategyUseOriginalDefaults";
const std::string kCompareAdd = " CompareAdd mnuCompareAdd";
// Leaves out the CompareAnalyze button on purpose: the button needs a base strategy, while
// mnuCompareAnalyze stays on without one. Cases with a base add the button by name.
const std::string kCompareItem = " CompareDelete mnuCompareDelete mnuCompareAnalyze";

// Runs a table of program states through one window. For each row it builds the state, switches
// everything on, calls EnableControls once and compares the commands, the combo, the stop button
// and the visible navigation group with the row.
TEST_F(Kv3EnableControlsTest, EveryCommandFollowsTheProgramState) {
    enum Comparison { None, WithoutBase, WithBase };
    struct Case {
        const char* name;
        bool project, strategy, running, changed;
        const char* file;
        // The view also picks the navigation group shown beforehand: 1 gives env, 2 gives strategy
        // and 3 gives compare.
        int view, projectType, strategyType;
        Comparison comparison;
        bool selected;
        const char* form;  // the shown child form's class, "" for none
        std::string enabled;
        bool comboEnabled;
        const char* navGroup;  // the navigation buttons shown afterwards ("" none)
    };
    // The rows are filled by position, so a field added to or moved within Case must be matched in
    // each row. Neighbouring rows often differ in one field to isolate a rule: the second and
    // third differ only in the file name, and Save goes from on to off.
    const std::vector<Case> cases = {
        {"no project: New and Open only, every navigation button hidden", false, false, false, false, "", 2, 0, 0, None,
         false, "", kNewOpen, false, ""},
        {"a new project never saved keeps Save while unchanged", true, false, false, false, "", 2, 3, 3, None, false,
         "",
         kNewOpen + kDocFile + kSave + kViews + " mnuViewValidationWindow" + kStrategyNoItem + kCompareAdd +
             " mnuStrategy" + kEnv,
         true, "strategy"},
        {"a saved unchanged project: Save off", true, false, false, false, "/data/Road.kv3", 2, 3, 3, None, false, "",
         kNewOpen + kDocFile + kViews + " mnuViewValidationWindow" + kStrategyNoItem + kCompareAdd + " mnuStrategy" +
             kEnv,
         true, "strategy"},
        {"a changed project: Save on", true, false, false, true, "/data/Road.kv3", 2, 3, 3, None, false, "",
         kNewOpen + kDocFile + kSave + kViews + " mnuViewValidationWindow" + kStrategyNoItem + kCompareAdd +
             " mnuStrategy" + kEnv,
         true, "strategy"},
        {"no strategy, project view with a form: map tools off, combo off", true, false, false, true, "/data/Road.kv3",
         1, 3, 3, None, false, "frm_ProjectInfo", kNewOpen + kDocFile + kSave + kViews + kStrategyNoItem + kCompareAdd,
         false, "env"},
        {"the map form enables the map tools", true, false, false, true, "/data/Road.kv3", 1, 3, 3, None, false,
         "frm_Geography", kNewOpen + kDocFile + kSave + kViews + kStrategyNoItem + kCompareAdd + kEnv, false, "env"},
        // The run keeps the defaults commands; Rename keeps its state without a selection; the
        // combo follows the comparison group's rule (view 2, no comparison).
        {"a run: New, Open, Save and the strategy commands off", true, true, true, true, "", 2, 3, 3, None, false, "",
         kDocFile + kViews + " mnuViewValidationWindow" + kEdit + kDefaults + " mnuStrategyRename StrategyStop" +
             " mnuStrategy",
         true, "strategy"},
        {"a strategy, idle, in the strategies view", true, true, false, true, "/data/Road.kv3", 2, 3, 3, None, true, "",
         kNewOpen + kDocFile + kSave + kViews + " mnuViewValidationWindow" + kEdit + kStrategyIdle + kDefaults +
             " mnuStrategyRename" + kCompareAdd + " mnuStrategy",
         true, "strategy"},
        {"a comparison with a base: Compare on, combo on", true, true, false, false, "/data/Road.kv3", 3, 3, 3,
         WithBase, true, "",
         kNewOpen + kDocFile + kViews + kEdit + kStrategyIdle + kDefaults + " mnuStrategyRename" + kCompareAdd +
             kCompareItem + " CompareAnalyze mnuCompareRename mnuCompare",
         true, "compare"},
        {"a comparison without a base: the Compare button off, the menu item on", true, true, false, false,
         "/data/Road.kv3", 3, 3, 3, WithoutBase, false, "",
         kNewOpen + kDocFile + kViews + kEdit + kStrategyIdle + kDefaults + " mnuStrategyRename" + kCompareAdd +
             kCompareItem + " mnuCompareRename mnuCompare",
         true, "compare"},
        {"long-term comparisons: no adding", true, true, false, false, "/data/Road.kv3", 3, 3, 5, WithBase, false, "",
         kNewOpen + kDocFile + kViews + kEdit + kStrategyIdle + kDefaults + " mnuStrategyRename" + kCompareItem +
             " CompareAnalyze mnuCompareRename mnuCompare",
         true, "compare"},
        {"a comparison during a run: every comparison command off", true, true, true, false, "/data/Road.kv3", 3, 3, 3,
         WithBase, false, "",
         kDocFile + kViews + kEdit + kDefaults + " mnuStrategyRename mnuCompareRename StrategyStop mnuCompare", false,
         "compare"},
        {"a CRCP project: the combo always off", true, true, false, false, "/data/Road.kv3", 3, 1, 1, WithBase, false,
         "",
         kNewOpen + kDocFile + kViews + kEdit + kStrategyIdle + kDefaults + " mnuStrategyRename" + kCompareAdd +
             kCompareItem + " CompareAnalyze mnuCompareRename mnuCompare",
         false, "compare"},
    };
    // The window and the globals are shared by all rows, so each field is assigned anew in every
    // pass, null included. A field set only under a condition would carry the previous row's value
    // along.
    for (const Case& c : cases) {
        std::shared_ptr<kv3dom::Project> project;
        if (c.project) {
            project = gApplication->Projects()->Add();
            project->setSFile(c.file);
            project->setBRunning(c.running);
        }
        window->mo_Project = project;
        window->mo_Strategy = c.strategy ? kv3dom::clsStrategy::create() : nullptr;
        window->mo_Comparison = (c.comparison == None ? nullptr : comparison(c.comparison == WithBase ? "KV3ST2" : ""));
        if (project) project->setBChanged(c.changed);  // after the comparison's own change
        NamedForm form(c.form);
        // The global points at a local of this pass, so it has to be cleared before the pass ends.
        // An empty class name means that no form is shown.
        gCurrentForm = *c.form ? &form : nullptr;
        giCurrentView = c.view;
        giProjectType = c.projectType;
        giStrategyType = c.strategyType;
        // Clearing deletes the row a previous case may have selected, which would otherwise still
        // count as a selection.
        window->lvStrategies()->clear();
        if (c.selected) {
            // The constructor adds the item to the list, which then owns it. Selecting comes
            // second because an item has to belong to a list to be selected in it.
            auto* item = new QTreeWidgetItem(window->lvStrategies(), {QStringLiteral("Road")});
            item->setSelected(true);
        }
        // Shows a group before the call, so the row without a project, which starts with the
        // strategy group visible, proves that EnableControls hides it.
        window->SetNavBarButtons(c.view == 1 ? "env" : c.view == 2 ? "strategy" : "compare");
        allOn();
        window->EnableControls();
        EXPECT_EQ(enabledCommands(), words(c.enabled)) << c.name;
        EXPECT_EQ(window->cboStrategy()->isEnabled(), c.comboEnabled) << c.name;
        EXPECT_EQ(window->strategyStopEnabled(), c.running) << c.name;
        // Each button carries its group name as data. The check works both ways: buttons of the
        // expected group must be visible and the others hidden. isVisible on an action reads its
        // own flag, not whether the toolbar is on screen.
        for (QAction* button : window->tbNavBar()->actions())
            EXPECT_EQ(button->isVisible(), button->data().toString() == QString::fromUtf8(c.navGroup))
                << c.name << " " << button->objectName().toStdString();
        if (!c.project) {
            // The row without a project starts in view 2, so a 0 here can come only from
            // EnableControls.
            EXPECT_EQ(giCurrentView, 0) << c.name;
        }
        gCurrentForm = nullptr;
        // Takes the project out of the application's collection by its key, so that projects don't
        // pile up from row to row.
        if (project) gApplication->Projects()->Remove(platform::automation::Variant(project->sKey()));
    }
}

// The table can't show this rule, since allOn leaves Rename on and a kept state looks the same as
// one switched on. This test starts from both states instead.
TEST_F(Kv3EnableControlsTest, RenameKeepsItsStateWithoutASelectedItem) {
    auto project = gApplication->Projects()->Add();
    window->mo_Project = project;
    // Both objects are needed: in the table, mnuStrategyRename is off without a strategy and
    // mnuCompareRename is off without a comparison, even after allOn.
    window->mo_Strategy = kv3dom::clsStrategy::create();
    window->mo_Comparison = comparison("KV3ST2");
    giProjectType = 3;
    giCurrentView = 2;
    // With only one starting value, code that forced the commands to that value would pass as
    // well.
    for (bool before : {false, true}) {
        frm_MDI::setCommandEnabled(*window->menuItem("mnuStrategyRename"), before);
        frm_MDI::setCommandEnabled(*window->menuItem("mnuCompareRename"), before);
        window->EnableControls();
        EXPECT_EQ(window->menuItem("mnuStrategyRename")->isEnabled(), before);
        EXPECT_EQ(window->menuItem("mnuCompareRename")->isEnabled(), before);
    }
    gApplication->Projects()->Remove(platform::automation::Variant(project->sKey()));
}

// No project is set, which is the state after closing one. View 2 and its button are set first so
// that the reset has something to undo.
TEST_F(Kv3EnableControlsTest, ClosingTheProjectReleasesTheViewButtonsAndTheMapTools) {
    window->viewButton(2)->setChecked(true);
    giCurrentView = 2;
    window->EnableControls();
    EXPECT_EQ(giCurrentView, 0);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(window->viewButton(i)->isChecked()) << i;
    for (const char* key : {"EnvSelect", "EnvZoomIn", "EnvZoomOut", "EnvZoomFit", "EnvPan"})
        window->navButton(key)->setChecked(true);
    // Called directly, so this part checks the release of the map tools on its own, apart from
    // EnableControls.
    window->ClearEnvToolbar();
    for (const char* key : {"EnvSelect", "EnvZoomIn", "EnvZoomOut", "EnvZoomFit", "EnvPan"})
        EXPECT_FALSE(window->navButton(key)->isChecked()) << key;
}

TEST_F(Kv3EnableControlsTest, TheToolbarClicksRunTheirKeys) {
    for (const char* key : {"NewProject", "Open", "CloseProject", "Save", "Print", "Cut", "Copy", "Paste"}) {
        // An action that is disabled ignores trigger, so each button is enabled first whatever the
        // program state has made of it.
        window->mainButton(key)->setEnabled(true);
        window->mainButton(key)->trigger();
    }
    // Comparing the whole list checks the order too, and catches a click that was lost, ran twice
    // or ran another button's key.
    EXPECT_EQ(window->actions, (std::vector<std::string>{"NewProject", "Open", "CloseProject", "Save", "Print", "Cut",
                                                         "Copy", "Paste"}));
    for (int i = 1; i <= 3; ++i) {
        window->viewButton(i)->setEnabled(true);
        window->viewButton(i)->trigger();
    }
    // The view buttons are recorded by number in a list of their own: clicking 1, 2 and 3 must
    // leave exactly those three entries, in that order.
    EXPECT_EQ(window->views, (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace kestravo3::testing
