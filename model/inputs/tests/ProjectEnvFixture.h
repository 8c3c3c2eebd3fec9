#pragma once
// A project environment with the template's property table, owned by a stand-in project that
// answers clsProjectInfo and clsProjectEnv by member name as the project does.
#include "EnvironmentTestSupport.h"
#include "model/core/clsProjectInfo.h"
#include "model/inputs/clsProjectEnv.h"

namespace kv3dom::testing {

class StandInProject : public platform::automation::Dispatch {
public:
    std::shared_ptr<kv3dom::clsProjectInfo> info = std::make_shared<kv3dom::clsProjectInfo>();
    std::shared_ptr<kv3dom::clsProjectEnv> env = std::make_shared<kv3dom::clsProjectEnv>();
    std::shared_ptr<kv3dom::clsProjectInfo> clsProjectInfo() const { return info; }
    std::shared_ptr<kv3dom::clsProjectEnv> clsProjectEnv() const { return env; }
    const platform::automation::MemberTable& memberTable() const override {
        using namespace platform::automation;
        // The names registered here are what late-bound lookups use, so they must match the real
        // project's spelling. The table is static and is built once for all instances.
        static const MemberTable table("Project", {
                                                      getter<&StandInProject::clsProjectInfo>("clsProjectInfo"),
                                                      getter<&StandInProject::clsProjectEnv>("clsProjectEnv"),
                                                  });
        return table;
    }
};

// The environment's properties: rainfall in the unit given, elevation in metres or feet.
inline std::string projectEnvTable(int32_t rainUnit = 1, int32_t elevationUnit = 7) {
    std::string months;
    for (int m = 1; m <= 12; ++m) months += "<ArrayElement iStringID=\"" + std::to_string(m) + "\">0</ArrayElement>";
    return "<C>" + prop(1, child("iDataType", "3") + child("vValue", "0")) +
           prop(2, child("iDataType", "8") + child("vValue", "")) +
           prop(3, child("iDataType", "8") + child("vValue", "")) +
           prop(4, child("iDataType", "8") + child("vValue", "")) +
           prop(5, child("iDataType", "8") + child("bHasUnits", "True") +
                       child("iUnit", std::to_string(elevationUnit)) + child("vValue", "0.00")) +
           prop(6, child("iDataType", "8") + child("bIsArray", "True") + child("bHasUnits", "True") +
                       child("iUnit", std::to_string(rainUnit)) + months) +
           prop(7, child("iDataType", "11") + child("vValue", "False")) +
           prop(8, child("iDataType", "11") + child("vValue", "False")) + "</C>";
}

class ProjectEnvTest : public EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        project = std::make_shared<StandInProject>();
        env = project->env;
        env->SetProject(project);
        loadTable(*env, projectEnvTable());
        loadTable(*project->info, "<C>" + prop(7, child("iDataType", "3") + child("vValue", "3")) + "</C>");
        env->DataChange.advise([this](int32_t id, const Variant& data, const Variant& indexes) {
            changes.push_back(id);
            data_.push_back(data);
            indexes_.push_back(indexes);
        });
    }
    // Goes through the info object, because that is where the environment's project keeps its
    // type.
    void setProjectType(int32_t type) { project->info->SetPropValue(iProjectType, Variant(type)); }

    std::shared_ptr<StandInProject> project;
    std::shared_ptr<kv3dom::clsProjectEnv> env;
    // One entry per event, in the order raised. The three lists match by position only while they
    // are cleared together; a test that clears this one alone must not go on to read the other two
    // by index.
    std::vector<int32_t> changes;
    std::vector<Variant> data_, indexes_;
};

}  // namespace kv3dom::testing
