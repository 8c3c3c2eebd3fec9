#pragma once
// The program started inside the test with a main window whose new-project dialog the test
// answers, the views recorded: projects made by the File menu's own command.
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/frame/Views.h"
#include "app/frame/tests/RecordingViews.h"
#include "app/frame/tests/StartupFixture.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/SharedState.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/colStrategies.h"

namespace kestravo3::testing {

// The main window whose new-project dialog is answered with the types the test chose.
class NewProjectMDI : public frm_MDI {
public:
    bool StartNewProject(bool bClearTree, bool bAsk) override {
        const bool started = frm_MDI::StartNewProject(bClearTree, false);
        if (bAsk) {
            giProjectType = projectType;
            giNewStrategyType = strategyType;
        }
        return started;
    }
    int32_t projectType = 3;
    int32_t strategyType = 3;
};

class Kv3ProjectWindowTest : public Kv3StartupTest {
protected:
    void SetUp() override {
        Kv3StartupTest::SetUp();
        storeQuietStartOptions();
        // New strategies convert their template's units through the build's conversion library.
        kv3dom::sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);
        setViewFactory([this](ViewKind kind) -> std::shared_ptr<IGUIView> {
            switch (kind) {
            case ViewKind::Project: return projectView;
            case ViewKind::EarlyLifeCRCP:
            case ViewKind::EarlyAgeJPCP: return earlyAgeView;
            case ViewKind::LongTermJPCP: return longTermView;
            case ViewKind::Comparisons: return comparisonsView;
            }
            return nullptr;
        });
        // The pop-up's real browser when the test asks for it (its program holds the engine).
        if (withBrowser) setPopUpBrowserFactory({});
        window = startWindow<NewProjectMDI>(programFolder());
        ASSERT_TRUE(window);
        gComparisonsView = comparisonsView;
        boxes.clear();
    }
    void TearDown() override {
        setViewFactory({});
        window = nullptr;
        Kv3StartupTest::TearDown();
    }
    // A new project made by the File menu's command.
    void newProject(int32_t projectType, int32_t strategyType) {
        window->projectType = projectType;
        window->strategyType = strategyType;
        window->MenuAction("NewProject");
        ASSERT_TRUE(window->mo_Project);
    }
    std::vector<int32_t> strategyTypes() const {
        std::vector<int32_t> types;
        for (int32_t i = 1; i <= window->mo_Strategies->Count(); ++i)
            types.push_back(window->mo_Strategies->Item(platform::automation::Variant(i))
                                ->GetPropValue(kv3dom::iStrategyType)
                                .toLong());
        return types;
    }
    std::string strategyKey(int32_t position) const {
        return window->mo_Strategies->Item(platform::automation::Variant(position))->sKey();
    }
    QTreeWidget& list() const { return *window->lvStrategies(); }
    QString rowText(int row, int column = 0) const { return list().topLevelItem(row)->text(column); }
    bool enabled(const char* navKey) const { return frm_MDI::isCommandEnabled(*window->navButton(navKey)); }
    void selectRow(int row) {
        list().setCurrentItem(list().topLevelItem(row));
        list().topLevelItem(row)->setSelected(true);
    }

    bool withBrowser = false;
    NewProjectMDI* window = nullptr;
    std::shared_ptr<RecordingProjectView> projectView = std::make_shared<RecordingProjectView>();
    std::shared_ptr<RecordingStrategyView> earlyAgeView = std::make_shared<RecordingStrategyView>();
    std::shared_ptr<RecordingStrategyView> longTermView = std::make_shared<RecordingStrategyView>();
    std::shared_ptr<RecordingView> comparisonsView = std::make_shared<RecordingView>();
};

}  // namespace kestravo3::testing
