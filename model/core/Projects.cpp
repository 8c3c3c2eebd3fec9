/*
 * Keeps projects in one keyed collection and holds the shared current project in step with it:
 * adding a project makes it current, removing one leaves none current. Both operations raise
 * DataChange as their last step, so a handler already sees the updated collection and shared
 * state.
 */
#include "model/core/Projects.h"

#include <vector>

#include "model/core/SharedState.h"

namespace kv3dom {

using namespace platform::automation;

std::shared_ptr<Project> Projects::Add(std::optional<std::string> Key) {
    const std::string key = Key && !Key->empty() ? *Key : GetUniqueKey(items_, "KV3DOC");
    auto project = Project::create();
    project->setBAllowEvents(true);
    // A taken key ends the call before the current project or the event is touched, so a failed
    // Add changes neither.
    if (!AddWithKey(items_, project, key)) return nullptr;
    sharedState().currentProject = project;
    DataChange.raise("Add", Variant(key), Variant(std::shared_ptr<Dispatch>()));
    return project;
}

void Projects::Remove(const Variant& vntIndexKey) {
    // Cleared whichever project is being removed, not just when it is the current one.
    sharedState().currentProject.reset();
    // This reference keeps the project alive while its children are released and its entry is
    // removed.
    const std::shared_ptr<Project> project = items_.Item(vntIndexKey);
    project->ReleaseChildren();
    items_.Remove(vntIndexKey);
    DataChange.raise("Remove", vntIndexKey, Variant(std::shared_ptr<Dispatch>()));
}

// The references are copied into a new array, so a caller can add or remove projects while looping
// over it.
Variant Projects::NewEnum() const {
    std::vector<Variant> items;
    for (const auto& project : items_) items.emplace_back(std::static_pointer_cast<Dispatch>(project));
    return Variant(SafeArray::ofVariants(std::move(items), 1));
}

// Reaches only the projects held now. Add switches events on for its new project whatever this
// flag says, so after a call with false a later project still raises events.
void Projects::setBAllowEvents(bool value) {
    bAllowEvents_ = value;
    for (int32_t i = 1; i <= Count(); ++i) items_.Item(Variant(i))->setBAllowEvents(value);
}

const MemberTable& Projects::memberTable() const {
    using C = Projects;
    static const MemberTable table("Projects", {
                                                   method<&C::Exists>("Exists"),
                                                   getter<&C::Item>("Item", dispids::Value),
                                                   method<&C::Remove>("Remove"),
                                                   method<&C::Add>("Add"),
                                                   getter<&C::Count>("Count"),
                                                   getter<&C::NewEnum>("NewEnum", dispids::NewEnum),
                                                   getter<&C::bAllowEvents>("bAllowEvents"),
                                                   letter<&C::setBAllowEvents>("bAllowEvents"),
                                               });
    return table;
}

}  // namespace kv3dom
