#pragma once
// The parts of a project whose classes live with their own subsystems: the project environment
// (with its weather stations) and the comparisons. Each subsystem registers how its class is
// made and driven; until then a project holds a property table of the class's name, loaded and
// saved like the real one, with no stations.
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

// The environment class of projects made from now on (the stand-in until one is registered).
void registerProjectEnvironment(ProjectEnvironmentClass environment);
const ProjectEnvironmentClass& projectEnvironmentClass();

}  // namespace kv3dom
