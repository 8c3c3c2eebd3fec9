#pragma once
// How a project makes and drives its environment (the model's clsProjectEnv unless a test
// registers another), and the property table of a named class for the parts of a project whose
// classes are not in the model yet (the comparisons): loaded and saved like the real ones.
#include <functional>
#include <memory>
#include <string>

#include "model/core/PropertyTableObject.h"

namespace kv3dom {

// A property table with only the common members, under a class name.
class NamedPropertyTable : public PropertyTableObject {
public:
    explicit NamedPropertyTable(std::string name);
    const platform::automation::MemberTable& memberTable() const override;

private:
    std::unique_ptr<platform::automation::MemberTable> table_;
};

struct ProjectEnvironmentClass {
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    std::function<std::shared_ptr<PropertyTableObject>()> create;
    std::function<void(PropertyTableObject&, const DispatchPtr& project)> setProject;
    // The project's stations (the collection ReadFromDOM fills); none without stations.
    std::function<DispatchPtr(PropertyTableObject&)> stations;
    std::function<void(PropertyTableObject&)> clearStations;
    std::function<void(PropertyTableObject&, bool)> setJPCPProject;
    std::function<void(PropertyTableObject&)> reselectStations;
    std::function<bool(PropertyTableObject&)> loadEnvData;
    std::function<void(PropertyTableObject&)> calcDailyData;
};

// The environment class of projects made from now on.
void registerProjectEnvironment(ProjectEnvironmentClass environment);
const ProjectEnvironmentClass& projectEnvironmentClass();

}  // namespace kv3dom
