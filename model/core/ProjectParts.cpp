/*
 * Supplies the functions through which a project drives its environment, by default forwarding to
 * clsProjectEnv, and builds the member table of property tables known only by a name. An object
 * made by the set's create function is meant to be passed back to the other functions of the same
 * set.
 */
#include "model/core/ProjectParts.h"

#include "model/inputs/clsProjectEnv.h"

namespace kv3dom {

using namespace platform::automation;

// The class name arrives at run time, so each object owns its table; the reference memberTable
// gives out is valid only as long as the object.
NamedPropertyTable::NamedPropertyTable(std::string name)
    : table_(std::make_unique<MemberTable>(
          std::move(name),
          std::initializer_list<Member>{propertyMembers::iNumProperties, propertyMembers::GetPropValue,
                                        propertyMembers::SetPropValue, propertyMembers::GetPropUDT,
                                        propertyMembers::GetArrayUDT, propertyMembers::SetUnit,
                                        propertyMembers::bAllowEventsGet, propertyMembers::bAllowEventsLet})) {}

const MemberTable& NamedPropertyTable::memberTable() const { return *table_; }

namespace {

// Throws std::bad_cast for an object of another class, so these functions must not be given an
// environment that a different registered set created.
clsProjectEnv& env(PropertyTableObject& object) { return dynamic_cast<clsProjectEnv&>(object); }

// The project environment of the model, with its stations and climate data.
ProjectEnvironmentClass modelEnvironment() {
    ProjectEnvironmentClass c;
    c.create = [] { return std::make_shared<clsProjectEnv>(); };
    c.setProject = [](PropertyTableObject& o, const ProjectEnvironmentClass::DispatchPtr& project) {
        env(o).SetProject(project);
    };
    c.stations = [](PropertyTableObject& o) -> ProjectEnvironmentClass::DispatchPtr {
        return env(o).colWeatherStations();
    };
    c.clearStations = [](PropertyTableObject& o) { env(o).colWeatherStations()->Clear(); };
    c.setJPCPProject = [](PropertyTableObject& o, bool value) { env(o).setBJPCPProject(value); };
    c.reselectStations = [](PropertyTableObject& o) { env(o).ReselectStations(); };
    c.loadEnvData = [](PropertyTableObject& o) { return env(o).LoadEnvData(); };
    c.calcDailyData = [](PropertyTableObject& o) { env(o).CalcDailyData(); };
    return c;
}

// Built on first use, so a registration made during static initialisation still finds the default
// there to replace.
ProjectEnvironmentClass& registered() {
    static ProjectEnvironmentClass c = modelEnvironment();
    return c;
}

}  // namespace

// Replaces the whole set in place, so references already taken from projectEnvironmentClass see
// the new functions. A function left empty throws std::bad_function_call if it is called untested.
void registerProjectEnvironment(ProjectEnvironmentClass environment) { registered() = std::move(environment); }
const ProjectEnvironmentClass& projectEnvironmentClass() { return registered(); }

}  // namespace kv3dom
