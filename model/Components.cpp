// The creatable classes of kv3dom, registered under the classes root by the build and by the
// registration tool. The model's root classes join this list as they are added.
#include "model/core/Application.h"
#include "platform/automation/Component.h"

using platform::automation::createObject;

OV_COMPONENT_CLASSES({"projKV3DOM.Application", nullptr, "Pavement document model", &createObject<kv3dom::Application>})
