#pragma once
// The program as the design forms see it: gApplication with the installed definitions, language
// and template, and a project opened from the installed template (strategies KV3ST1 early-age
// CRCP, KV3ST2 early-age JPCP, KV3ST3 long-term JPCP) for the forms to bind.
#include "DocumentTestSupport.h"
#include "app/frame/services/ProgramValues.h"

namespace kestravo3::testing {

class SampleStrategyTest : public kv3dom::testing::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        kv3dom::resetSharedState();  // the application makes the services itself
        kv3dom::sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);
        gApplication = std::make_shared<kv3dom::Application>();
        gApplication->setSLocalAppDataPath(dir_.string());
        const auto& folder = kv3dom::testing::kProgramFolder;
        ASSERT_TRUE(gApplication->LoadDefinitions((folder / "definitions.xml").string()));
        ASSERT_TRUE(gApplication->LoadLanguage((folder / "Languages" / "English.xml").string()));
        ASSERT_TRUE(gApplication->LoadDefaultFile(kv3dom::testing::kInstalledTemplate.string()));
        project = gApplication->Projects()->Add();
        ASSERT_TRUE(project->OpenFile(kv3dom::testing::kInstalledTemplate.string())) << eventsText();
    }
    void TearDown() override {
        project.reset();
        gApplication.reset();
        DocumentTest::TearDown();
    }
    std::shared_ptr<kv3dom::clsStrategy> strategy(const char* key) const {
        return project->colStrategies()->Item(platform::automation::Variant(key));
    }
    std::shared_ptr<kv3dom::Project> project;
};

}  // namespace kestravo3::testing
