#pragma once
// Test support of the forms bound to real model objects: the document model's fixture with an
// Application (its definitions are the program's, gApplication), the installed template project
// opened (KV3ST1 early-life CRCP, KV3ST2 early-age JPCP, KV3ST3 long-term) and the main-window
// and pop-up doubles. The test target adds model/core/tests and model/inputs/tests to its
// include path and defines ORF_UNITCV_PATH and KV3_PROGRAM_FOLDER.
#include <memory>
#include <string>

#include "DocumentTestSupport.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "model/inputs/clsStrategy.h"
#include "platform/forms/tests/QtTestApp.h"

namespace kestravo3::testing {

class TemplateProjectForms : public kv3dom::testing::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        kv3dom::resetSharedState();
        kv3dom::sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);
        application = std::make_shared<kv3dom::Application>();
        application->setSLocalAppDataPath(dir_.string());
        ASSERT_TRUE(application->LoadDefinitions((kv3dom::testing::kProgramFolder / "definitions.xml").string()));
        ASSERT_TRUE(application->LoadDefaultFile(kv3dom::testing::kInstalledTemplate.string()));
        gApplication = application;
        project = application->Projects()->Add();
        ASSERT_TRUE(project->OpenFile(kv3dom::testing::kInstalledTemplate.string()));
    }
    void TearDown() override {
        gApplication.reset();
        project.reset();
        application.reset();
        DocumentTest::TearDown();
    }
    std::shared_ptr<kv3dom::clsStrategy> strategy(const std::string& key) const {
        return project->colStrategies()->Item(platform::automation::Variant(key));
    }
    // The template's element of a strategy.
    static platform::xml::Node templateStrategy(const std::string& key) {
        return kv3dom::sharedState().xmlTemplate->SelectNode("/Project/colStrategies/clsStrategy[@Key='" + key + "']");
    }
    // A further strategy under the key (the collection's next when empty), loaded from the
    // template's strategy `like`.
    std::shared_ptr<kv3dom::clsStrategy> addStrategyLike(const std::string& like, const std::string& key = {}) {
        const auto s = project->colStrategies()->Add(key.empty() ? std::nullopt : std::optional<std::string>(key));
        if (s) project->LoadStrategy(true, *s, templateStrategy(like));
        return s;
    }

    platform::forms::testing::WithApplication qt;
    platform::forms::testing::ApplicationFontPoints designFont{8};  // the twips hold at the design font
    ScopedHosts hosts;
    std::shared_ptr<kv3dom::Application> application;
    std::shared_ptr<kv3dom::Project> project;
};

}  // namespace kestravo3::testing
