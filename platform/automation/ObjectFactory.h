#pragma once
// Creating objects by ProgID. A class registered in this process (tests, a program's own
// classes) comes first; otherwise the class is looked up in the registry's classes root, the way
// an installed component is registered:
//
//   HKEY_CLASSES_ROOT\<ProgID>\CLSID                         (default) = {class id}
//   HKEY_CLASSES_ROOT\CLSID\{class id}\InprocServer32        (default) = full path of the library
//
// and the library is loaded by that full path (never through the search path) and asked for the
// class through its `ov_component_classes` export (Component.h). Libraries stay loaded for the
// life of the process. A class registered with a LocalServer32 key instead (the full path of a
// program) lives in that program's process: the object is a RemoteObject (RemoteObject.h).
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/automation/Dispatch.h"

namespace platform::automation {

using ClassCreator = std::function<std::shared_ptr<Dispatch>()>;

// Registers (or replaces) an in-process class under a ProgID; unregistering gives back the
// registry's class, if any.
void registerClass(std::string progId, ClassCreator create);
bool unregisterClass(std::string_view progId);

// Creates an object, raising ComError 429 ("ActiveX component can't create object", with the
// reason appended) when the ProgID is empty, unregistered or malformed, the library cannot be
// loaded or lacks the class, or the class refuses creation (returns nothing or raises).
std::shared_ptr<Dispatch> createObject(std::string_view progId);

// The same, but any failure gives no object and nothing is raised.
std::shared_ptr<Dispatch> tryCreateObject(std::string_view progId) noexcept;

// The first object of class T that the ProgIDs create, tried in order: a ProgID that cannot be
// created, or that gives some other kind of object, is skipped silently. None when all fail.
template <class T>
std::shared_ptr<T> firstCreatedAs(std::span<const std::string_view> progIds) {
    for (const std::string_view progId : progIds)
        if (auto object = std::dynamic_pointer_cast<T>(tryCreateObject(progId))) return object;
    return nullptr;
}

}  // namespace platform::automation
