// The creatable class of OVAppManager, registered under the classes root by the build and by
// the registration tool.
#include "platform/automation/Component.h"
#include "shared/applog/clsOVAppManager.h"

using platform::automation::createObject;

OV_COMPONENT_CLASSES({"projOVAppManager.clsOVAppManager", nullptr, "Mix-side application log",
                      &createObject<OVAppManager::clsOVAppManager>})
