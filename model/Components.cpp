// The creatable classes of kv3dom, registered under the classes root by the build and by the
// registration tool. The model's root classes join this list as they are added.
#include "platform/automation/Component.h"

extern "C" __attribute__((visibility("default"))) const OvComponentClass* ov_component_classes(int32_t* count) {
    *count = 0;
    return nullptr;
}
