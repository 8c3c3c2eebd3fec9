#pragma once
// The started program's main window with the installed template project open in it (as a
// created or opened project leaves it: the window's model references set, the contents pane
// shown), for the tests of the views.
#include "app/frame/tests/StartupFixture.h"

#include <QTreeWidget>

#include <filesystem>

#include <string>
#include <vector>

#include "app/frame/ContentsTreeNodes.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "platform/system/YieldHook.h"

namespace kestravo3::testing {

class ViewsWindowTest : public Kv3StartedWindowTest {
protected:
    void SetUp() override {
        Kv3StartedWindowTest::SetUp();
        window->realViews = true;
        project = openTemplateProject();
        window->mo_Project = project;
        window->mo_Strategies = project->colStrategies();
        window->mo_Comparisons = project->colComparisons();
        window->picContents()->show();
        window->resize(900, 640);
    }
    void TearDown() override {
        platform::system::setYieldHook({});
        releaseWindowModel();
        project.reset();
        Kv3StartedWindowTest::TearDown();
    }
    static std::shared_ptr<kv3dom::Project> openTemplateProject() {
        auto opened = gApplication->Projects()->Add();
        EXPECT_TRUE(opened->OpenFile(std::string(OV_BUILD_DIR_PATH) + "/bin/default.xml"));
        return opened;
    }
    // The keys of the contents tree's top-level nodes, in order.
    std::vector<std::string> topLevelKeys() const {
        std::vector<std::string> keys;
        QTreeWidget* tree = window->tvContents();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) keys.push_back(contentsNodeKey(*tree->topLevelItem(i)));
        return keys;
    }
    std::string selectedKey() const {
        QTreeWidgetItem* node = window->tvContents()->currentItem();
        return node && node->isSelected() ? contentsNodeKey(*node) : std::string();
    }
    std::string shownForm() const { return gCurrentForm ? gCurrentForm->formTypeName() : std::string(); }
    // A click on the contents node with the key.
    void clickNode(const std::string& key) {
        QTreeWidgetItem* node = contentsNodeWithKey(*window->tvContents(), key);
        ASSERT_NE(node, nullptr) << key;
        window->tvContents()->setCurrentItem(node);  // as the click selects it
        window->tvContents_NodeClick(node);
    }
    // Each yield records the text `state` gives, once for each change.
    void recordYields(std::vector<std::string>& states, std::function<std::string()> state) {
        platform::system::setYieldHook([&states, state] {
            const std::string now = state();
            if (states.empty() || states.back() != now) states.push_back(now);
            return 0;
        });
    }

    // The window shown with each node clicked in turn, grabbed into the test program's picture
    // folder as "<prefix>-<key><suffix>.png".
    void pictureEachNode(const std::vector<std::string>& keys, const std::string& prefix, const std::string& suffix) {
        const std::filesystem::path out = ovtest::tempRoot() / "pictures";
        std::filesystem::create_directories(out);
        window->show();
        for (const std::string& key : keys) {
            clickNode(key);
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            EXPECT_TRUE(
                window->grab().save(QString::fromStdString((out / (prefix + "-" + key + suffix + ".png")).string())));
        }
    }

    std::shared_ptr<kv3dom::Project> project;
};

}  // namespace kestravo3::testing
