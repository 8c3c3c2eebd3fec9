#pragma once
// Registering the classes of a component library in the registry's classes root (what ovregsvr
// does), and reading a library's class list.
//
// For each class: HKCR\<ProgID> (default: description), HKCR\<ProgID>\CLSID (default: class id),
// HKCR\CLSID\<class id> (default: description), its ProgID sub-key (default: ProgID) and its
// InprocServer32 sub-key (default: the library's full path).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Component.h"
#include "platform/registry/Registry.h"

namespace platform::automation {

struct ComponentClassInfo {
    std::string progId;
    std::string classId;
    std::string description;
    ObjectCreator create = nullptr;
};

// The class id of a ProgID whose library names none: the same text on every build and machine.
std::string classIdFor(std::string_view progId);

// A library loaded by its full path (a relative path is refused), and its classes. Raises
// ComError 429 with the reason when it cannot be loaded or has no `ov_component_classes`.
// The library stays loaded for the life of the process.
std::vector<ComponentClassInfo> componentClasses(const std::filesystem::path& library);

// Registers every class of the library (all under one lock of the classes root); returns them.
std::vector<ComponentClassInfo> registerComponent(const std::filesystem::path& library, registry::Store& store);
// Registers a class served by a program of its own (an out-of-process server): its
// LocalServer32 sub-key holds the program's full path. Returns the class's entry.
ComponentClassInfo registerLocalServer(const std::string& progId, const std::string& description,
                                       const std::filesystem::path& program, registry::Store& store);
// Removes the registration of every class of the library that points at this library.
std::vector<ComponentClassInfo> unregisterComponent(const std::filesystem::path& library, registry::Store& store);

}  // namespace platform::automation
