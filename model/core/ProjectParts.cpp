#include "model/core/ProjectParts.h"

namespace kv3dom {

using namespace platform::automation;

NamedPropertyTable::NamedPropertyTable(std::string name)
    : table_(std::make_unique<MemberTable>(std::move(name), std::initializer_list<Member>{
          propertyMembers::iNumProperties, propertyMembers::GetPropValue, propertyMembers::SetPropValue,
          propertyMembers::GetPropUDT, propertyMembers::GetArrayUDT, propertyMembers::SetUnit,
          propertyMembers::bAllowEventsGet, propertyMembers::bAllowEventsLet})) {}

const MemberTable& NamedPropertyTable::memberTable() const { return *table_; }

namespace {

ProjectEnvironmentClass standInEnvironment() {
    ProjectEnvironmentClass c;
    c.create = [] { return std::make_shared<NamedPropertyTable>("clsProjectEnv"); };
    return c;
}

ProjectEnvironmentClass& registered() {
    static ProjectEnvironmentClass c = standInEnvironment();
    return c;
}

}  // namespace

void registerProjectEnvironment(ProjectEnvironmentClass environment) { registered() = std::move(environment); }
const ProjectEnvironmentClass& projectEnvironmentClass() { return registered(); }

}  // namespace kv3dom
