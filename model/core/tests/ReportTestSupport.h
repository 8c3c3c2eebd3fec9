#pragma once
// The fixture of the report tests: the installed template opened as the project, with the
// hidden chart, the unit texts and strings the pictures need, and no events logged yet.
#include <memory>
#include <string>

#include "DocumentTestSupport.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/colStrategies.h"

namespace kv3dom::testing {

class TemplateProjectTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        loadTemplate();
        prepareCharts();
        projects = Projects::create();
        project = projects->Add();
        ASSERT_TRUE(project->OpenFile(kInstalledTemplate.string()));
        clearEvents();
    }
    std::shared_ptr<clsStrategy> strategy(const std::string& key) const {
        return project->colStrategies()->Item(platform::automation::Variant(key));
    }
    // A copy of template strategy `from` under `key` with the title `title`.
    std::shared_ptr<clsStrategy> copyOf(const std::string& from, const std::string& key, const std::string& title) {
        const auto s = project->colStrategies()->Add(key);
        EXPECT_NE(s, nullptr) << key;
        project->LoadStrategy(
            true, *s, sharedState().xmlTemplate->SelectNode("/Project/colStrategies/clsStrategy[@Key='" + from + "']"));
        s->SetPropValue(1, platform::automation::Variant(title));
        return s;
    }

    std::shared_ptr<Projects> projects;
    std::shared_ptr<Project> project;
};

}  // namespace kv3dom::testing
