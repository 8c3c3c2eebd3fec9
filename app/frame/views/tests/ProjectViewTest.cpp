// The project view in the started program's main window: its tree by project type, the node
// shown again, the map tools usable exactly while the map shows, the map tool keys and their
// flags, the binding and loading steps with their yields, "CloseProject", the map rebuilt, the
// order in which the view lets go of its forms, the views the start creates, and pictures of
// each project page in the window.
#include "app/frame/views/tests/ProjectViewFixture.h"

#include <QAction>
#include <QToolBar>
#include <QSignalSpy>

#include <cmath>
#include <filesystem>

#include "app/frame/services/clsKV3Options.h"
#include "app/frame/views/ViewFactory.h"
#include "app/frame/views/clsGUIComparisons.h"
#include "app/frame/views/clsGUIProject.h"
#include "model/core/clsProjectInfo.h"
#include "model/inputs/clsProjectEnv.h"
#include "platform/map/MapMouseIcons.h"

namespace kestravo3::testing {
namespace {

constexpr const char* kMapKeys[] = {"EnvSelect", "EnvZoomIn", "EnvZoomOut", "EnvZoomFit", "EnvPan"};

class ProjectViewTest : public ViewsWindowTest {
protected:
    void TearDown() override {
        view.reset();
        ViewsWindowTest::TearDown();
    }
    // A project view made, loaded and bound as the window does for a project of the type, then
    // the project area shown.
    clsGUIProject& showProject(int32_t projectType, clsGUIProject::Forms forms = {}) {
        giProjectType = projectType;
        view =
            forms.projectInfo ? std::make_shared<clsGUIProject>(std::move(forms)) : std::make_shared<clsGUIProject>();
        gProjectView = view;
        view->LoadForms();
        view->SetFormClasses(nullptr, project, nullptr);
        window->SetView(1);
        return *view;
    }
    // Whether each map tool button is usable.
    std::vector<bool> mapToolsEnabled() const {
        std::vector<bool> enabled;
        for (const char* key : kMapKeys) enabled.push_back(frm_MDI::isCommandEnabled(*window->navButton(key)));
        return enabled;
    }
    // The geography form's five flags as text: select, zoom in, zoom out, zoom fit, pan.
    std::string flags() const {
        const frm_Geography& g = view->geographyForm();
        std::string s;
        for (bool f : {g.bButtonSelect(), g.bButtonZoomIn(), g.bButtonZoomOut(), g.bButtonZoomFit(), g.bButtonPan()})
            s += f ? '1' : '0';
        return s;
    }

    std::shared_ptr<clsGUIProject> view;
};

TEST_F(ProjectViewTest, TheTreeHoldsTwoNodesInACRCPProjectAndThreeInAJPCPProject) {
    struct Case {
        int32_t projectType;
        std::vector<std::string> keys;
        std::vector<QString> captions;
    };
    const Case cases[] = {
        {1, {"projinfo", "geography"}, {"Project Information", "Geography"}},
        {3, {"projinfo", "geography", "weatherdata"}, {"Project Information", "Geography", "Monthly Weather Data"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projectType);
        showProject(c.projectType);
        EXPECT_EQ(topLevelKeys(), c.keys);
        QTreeWidget* tree = window->tvContents();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            EXPECT_EQ(tree->topLevelItem(i)->text(0), c.captions[static_cast<std::size_t>(i)]);
            EXPECT_EQ(tree->topLevelItem(i)->childCount(), 0);
            EXPECT_FALSE(tree->topLevelItem(i)->icon(0).isNull());  // the blue arrow
        }
        // A new view shows the project information.
        EXPECT_EQ(shownForm(), "frm_ProjectInfo");
        EXPECT_EQ(selectedKey(), "projinfo");
        EXPECT_EQ(view->sCurrentNode(), "projinfo");
        view.reset();
        gProjectView.reset();
        gCurrentView.reset();
    }
}

TEST_F(ProjectViewTest, TheRememberedNodeShowsAgainWhenTheTreeHoldsItElseProjectInformation) {
    struct Case {
        int32_t projectType;
        std::string remembered;
        std::string shown;
        std::string selected;
    };
    const Case cases[] = {
        {3, "geography", "frm_Geography", "geography"},
        {3, "weatherdata", "frm_WeatherData", "weatherdata"},
        {1, "weatherdata", "frm_ProjectInfo", "projinfo"},  // no weather node in a CRCP project
        {3, "nosuchnode", "frm_ProjectInfo", "projinfo"},
        {3, "Geography", "frm_ProjectInfo", "projinfo"},  // keys are compared exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered);
        clsGUIProject& v = showProject(c.projectType);
        v.NodeSelect(c.remembered);
        EXPECT_EQ(v.sCurrentNode(), c.remembered);
        window->SetView(1);
        EXPECT_EQ(shownForm(), c.shown);
        EXPECT_EQ(selectedKey(), c.selected);
        view.reset();
        gProjectView.reset();
        gCurrentView.reset();
    }
}

TEST_F(ProjectViewTest, MapToolsAreUsableOnlyWhileTheMapShowsYetTheirKeysStillSetTheFlags) {
    showProject(3);
    const std::vector<bool> off(5, false), on(5, true);
    EXPECT_EQ(mapToolsEnabled(), off);
    for (QAction* a : window->tbNavBar()->actions()) {
        if (a->objectName().startsWith("Env")) {
            EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
        }
    }
    clickNode("geography");
    EXPECT_EQ(shownForm(), "frm_Geography");
    EXPECT_EQ(mapToolsEnabled(), on);
    clickNode("projinfo");
    EXPECT_EQ(shownForm(), "frm_ProjectInfo");
    EXPECT_EQ(mapToolsEnabled(), off);
    clickNode("geography");
    clickNode("weatherdata");
    EXPECT_EQ(mapToolsEnabled(), off);
    // An unknown key shows nothing and leaves the tools as they are.
    clickNode("geography");
    view->NodeSelect("legend");
    EXPECT_EQ(shownForm(), "frm_Geography");
    EXPECT_EQ(mapToolsEnabled(), on);
    EXPECT_EQ(view->sCurrentNode(), "legend");

    // The keys still reach the map while another page shows.
    clickNode("projinfo");
    window->tbNavBar_ButtonClick("EnvPan");
    EXPECT_EQ(flags(), "00001");
    window->tbNavBar_ButtonClick("EnvSelect");
    EXPECT_EQ(flags(), "10000");
    EXPECT_EQ(shownForm(), "frm_ProjectInfo");
}

TEST_F(ProjectViewTest, EachMapToolKeySetsTheFlagsOfItsRow) {
    struct Case {
        const char* key;
        const char* after;  // select, zoom in, zoom out, zoom fit, pan; from pan chosen
    };
    const Case cases[] = {
        {"EnvSelect", "10000"},  {"EnvZoomIn", "01000"},  {"EnvPan", "00001"},
        {"EnvZoomOut", "00101"}, {"EnvZoomFit", "00011"}, {"CloseProject", "00001"},
        {"envpan", "00001"},     {"EnvZoom", "00001"},    {"CompareAnalyze", "00001"},
    };
    showProject(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The pan tool chosen, nothing else on.
        view->ButtonPress("EnvPan");
        ASSERT_EQ(flags(), "00001");
        view->ButtonPress(c.key);
        EXPECT_EQ(flags(), c.after);
    }
    // The mouse tool's icon follows the chosen tool.
    view->ButtonPress("EnvZoomIn");
    EXPECT_TRUE(platform::map::holdsPointer(view->geographyForm().picMap(), platform::map::MapMouseIcon::ZoomIn));
    view->ButtonPress("EnvSelect");
    EXPECT_TRUE(platform::map::holdsPointer(view->geographyForm().picMap(), platform::map::MapMouseIcon::Select));
}

TEST_F(ProjectViewTest, ZoomingOutTwiceZoomsOutTwiceAndKeepsThePanTool) {
    showProject(3);
    clickNode("geography");
    // The buttons as the user clicks them.
    auto click = [this](const char* key) { window->navButton(key)->trigger(); };
    click("EnvPan");
    auto& map = view->geographyForm().mapEnv();
    map.setExtent({-100, 40, -90, 30});
    const auto before = map.Extent();
    click("EnvZoomOut");
    click("EnvZoomOut");
    const auto after = map.Extent();
    EXPECT_NEAR(after.Width() / before.Width(), 1.44 * 1.44, 1e-6);
    EXPECT_NEAR(std::abs(after.Height() / before.Height()), 1.44 * 1.44, 1e-6);
    EXPECT_NEAR((after.left + after.right) / 2, (before.left + before.right) / 2, 1e-9);
    EXPECT_NEAR((after.top + after.bottom) / 2, (before.top + before.bottom) / 2, 1e-9);
    EXPECT_TRUE(view->geographyForm().bButtonPan());
    EXPECT_FALSE(view->geographyForm().bButtonSelect());
    EXPECT_TRUE(platform::map::holdsPointer(view->geographyForm().picMap(), platform::map::MapMouseIcon::Pan));
    // The pan button stays pressed on the navigation bar, the others released.
    EXPECT_TRUE(window->navButton("EnvPan")->isChecked());
    EXPECT_FALSE(window->navButton("EnvSelect")->isChecked());
}

TEST_F(ProjectViewTest, LoadingAndBindingGoFormByFormWithEventsRunAfterEach) {
    giProjectType = 3;
    view = std::make_shared<clsGUIProject>();
    clsGUIProject& v = *view;
    EXPECT_FALSE(v.projectInfoForm().isLoaded());
    EXPECT_FALSE(v.geographyForm().isLoaded());
    EXPECT_FALSE(v.weatherDataForm().isLoaded());
    EXPECT_TRUE(v.loadedForms().empty());

    std::vector<std::string> loads;
    recordYields(loads, [&v] {
        return std::string(v.projectInfoForm().isLoaded() ? "1" : "0") + (v.geographyForm().isLoaded() ? "1" : "0") +
               (v.weatherDataForm().isLoaded() ? "1" : "0");
    });
    v.LoadForms();
    EXPECT_EQ(loads, (std::vector<std::string>{"100", "110", "111"}));
    const std::vector<IGUIForm*> loaded = v.loadedForms();
    EXPECT_EQ(loaded, (std::vector<IGUIForm*>{&v.projectInfoForm(), &v.geographyForm(), &v.weatherDataForm()}));

    std::vector<std::string> binds;
    recordYields(binds, [&v] {
        return std::string(v.projectInfoForm().clsProjectInfo() ? "1" : "0") +
               (v.geographyForm().clsEnvironment() ? "1" : "0") + (v.weatherDataForm().clsEnvironment() ? "1" : "0");
    });
    v.SetFormClasses(nullptr, project, nullptr);
    EXPECT_EQ(binds, (std::vector<std::string>{"100", "110", "111"}));
    EXPECT_EQ(v.projectInfoForm().clsProjectInfo(), project->clsProjectInfo());
    EXPECT_EQ(v.geographyForm().clsEnvironment(), project->clsProjectEnv());
    EXPECT_EQ(v.weatherDataForm().clsEnvironment(), project->clsProjectEnv());
    platform::system::setYieldHook({});

    // A later project takes the place of the first in every form.
    auto second = openTemplateProject();
    v.SetFormClasses(nullptr, second, nullptr);
    EXPECT_EQ(v.projectInfoForm().clsProjectInfo(), second->clsProjectInfo());
    EXPECT_EQ(v.weatherDataForm().clsEnvironment(), second->clsProjectEnv());
    // No project binds nothing.
    v.SetFormClasses(nullptr, nullptr, nullptr);
    EXPECT_EQ(v.projectInfoForm().clsProjectInfo(), nullptr);
    EXPECT_EQ(v.geographyForm().clsEnvironment(), nullptr);
    EXPECT_TRUE(v.GetPropValue("sCurrentNode").isEmpty());
}

TEST_F(ProjectViewTest, ClosingTheProjectForgetsTheNode) {
    showProject(3);
    clickNode("weatherdata");
    ASSERT_EQ(view->sCurrentNode(), "weatherdata");
    window->CloseProjectView(true);
    EXPECT_EQ(view->sCurrentNode(), "");
    EXPECT_EQ(gProjectView, nullptr);
    EXPECT_EQ(shownForm(), "frm_Helper");
    // The view itself (held here) still works and starts at the project information.
    view->InitTreeView(window->tvContents());
    view->ShowCurrentNode();
    EXPECT_EQ(selectedKey(), "projinfo");
}

TEST_F(ProjectViewTest, TheMapIsRebuiltFromTheEnvironmentDataFolder) {
    showProject(3);
    clickNode("geography");
    auto& map = view->geographyForm().mapEnv();
    const int32_t layers = map.Layers().Count();
    ASSERT_GT(layers, 0);
    const std::string kept = gOptions->sEnvDataPath();
    const auto empty = dir / "empty-envdata";
    std::filesystem::create_directories(empty / "Layers");
    gOptions->sEnvDataPath(empty.string() + "/");
    int yields = 0;
    platform::system::setYieldHook([&yields] { return ++yields, 0; });
    boxes.clear();
    view->InitMap();
    EXPECT_EQ(map.Layers().Count(), 0);
    EXPECT_GE(yields, 1);
    // One box names every layer file it could not find.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].flags, 48);
    for (const char* file : {"counties/counties.dbf", "states/states.dbf", "ws/wstation.dbf"})
        EXPECT_NE(boxes[0].prompt.find((empty / "Layers" / file).string()), std::string::npos) << file;
    platform::system::setYieldHook({});
    gOptions->sEnvDataPath(kept);
    dynamic_cast<IProjectView&>(*view).InitMap();
    EXPECT_EQ(map.Layers().Count(), layers);
}

// Forms that write what happens to them into one log.
template <class Form>
class LoggedForm : public Form {
public:
    LoggedForm(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~LoggedForm() override { log_.push_back("release " + name_); }

protected:
    void Form_Load() override {
        log_.push_back("load " + name_);
        Form::Form_Load();
    }
    void Form_Unload() override {
        log_.push_back("unload " + name_);
        Form::Form_Unload();
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST_F(ProjectViewTest, TheViewUnloadsItsFormsLastFirstThenReleasesThemInThatOrder) {
    std::vector<std::string> log;
    showProject(3, {std::make_unique<LoggedForm<frm_ProjectInfo>>(log, "info"),
                    std::make_unique<LoggedForm<frm_Geography>>(log, "geography"),
                    std::make_unique<LoggedForm<frm_WeatherData>>(log, "weather")});
    EXPECT_EQ(log, (std::vector<std::string>{"load info", "load geography", "load weather"}));
    clickNode("geography");
    log.clear();
    gProjectView.reset();
    gCurrentView.reset();
    view.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"unload weather", "unload geography", "unload info", "release weather",
                                             "release geography", "release info"}));
    // The shown form went with the view: nothing points at it any more.
    EXPECT_EQ(gCurrentForm, nullptr);
}

// The start with the program's views registered.
class ProjectViewStartTest : public Kv3StartupTest {
protected:
    void TearDown() override {
        setViewFactory({});
        mod_Main::setViewCreation({});
        Kv3StartupTest::TearDown();
    }
};

TEST_F(ProjectViewStartTest, TheStartCreatesTheProjectViewWithItsFormsAndTheComparisonsView) {
    RegisterViews();
    storeOption("Options", "EnvDataPath", envDataFolder());
    storeOption("Options", "CreateNewProject", "False");
    ASSERT_NE(start(programFolder()), nullptr);
    auto* projectView = dynamic_cast<clsGUIProject*>(gProjectView.get());
    ASSERT_NE(projectView, nullptr);
    EXPECT_EQ(projectView->loadedForms().size(), 3u);
    auto* comparisonsView = dynamic_cast<clsGUIComparisons*>(gComparisonsView.get());
    ASSERT_NE(comparisonsView, nullptr);
    EXPECT_TRUE(comparisonsView->loadedForms().empty());  // its forms load on first use
    EXPECT_NE(dynamic_cast<clsGUIProject*>(createView(ViewKind::Project).get()), nullptr);
    EXPECT_NE(dynamic_cast<clsGUIComparisons*>(createView(ViewKind::Comparisons).get()), nullptr);
    ReleaseViews();
}

// Each page of the project area in the window, at the platform's default font and at 14 pt.
class ProjectViewPicturesTest : public ProjectViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProjectViewPicturesTest, EachProjectPageInTheWindow) {
    platform::forms::testing::ApplicationFontPoints font(GetParam());
    project->clsProjectInfo()->SetPropValue(kv3dom::sProjectName, Variant("Route 66 Widening"));
    showProject(3);
    pictureEachNode({"projinfo", "geography", "weatherdata"}, "project", GetParam() ? "-14pt" : "-default");
}

INSTANTIATE_TEST_SUITE_P(Fonts, ProjectViewPicturesTest, ::testing::Values(0, 14));

}  // namespace
}  // namespace kestravo3::testing
