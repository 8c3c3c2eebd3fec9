#pragma once
// The entry point of a component library: the C export `ov_component_classes`, which lists the
// library's creatable classes. The object factory and the registration tool (ovregsvr) load the
// library by its full path and look the export up by name:
//
//   const OvComponentClass* ov_component_classes(int32_t* count);
//
// Each entry names a ProgID ("projKV3DOM.Application"), an optional class id in the form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (null: derived from the ProgID, see classIdFor) and
// an optional description, and the function that creates one object. A library defines the
// export with OV_COMPONENT_CLASSES:
//
//   OV_COMPONENT_CLASSES(
//       {"projKV3DOM.Application", nullptr, "Document model application", &createObject<Application>},
//       {"projKV3DOM.Project", nullptr, nullptr, &createObject<Project>})
//
// The export has C linkage so that it is found by name; the creation function is C++ (both
// sides are built by the suite's one compiler and share ov_automation).
#include <cstdint>
#include <memory>

#include "platform/automation/Dispatch.h"

namespace platform::automation {
using ObjectCreator = std::shared_ptr<Dispatch> (*)();

template <class T>
std::shared_ptr<Dispatch> createObject() {
    return std::make_shared<T>();
}
}  // namespace platform::automation

extern "C" {
struct OvComponentClass {
    const char* progId;
    const char* classId;
    const char* description;
    platform::automation::ObjectCreator create;
};
}

#define OV_COMPONENT_ENTRY_NAME "ov_component_classes"

#define OV_COMPONENT_CLASSES(...)                                                                                    \
    extern "C" __attribute__((visibility("default"))) const OvComponentClass* ov_component_classes(int32_t* count) { \
        static const OvComponentClass classes[] = {__VA_ARGS__};                                                     \
        *count = static_cast<int32_t>(sizeof classes / sizeof classes[0]);                                           \
        return classes;                                                                                              \
    }
