#pragma once
// The fixture of the report tests: the installed template opened as the project, with the
// hidden chart, the unit texts and strings the pictures need, and no events logged yet.
#include <memory>

#include "DocumentTestSupport.h"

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
    std::shared_ptr<Projects> projects;
    std::shared_ptr<Project> project;
};

}  // namespace kv3dom::testing
