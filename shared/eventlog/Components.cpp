// The creatable class of ovevent, registered under the classes root by the build and by the
// registration tool.
#include "platform/automation/Component.h"
#include "shared/eventlog/clsEventLog.h"

using platform::automation::createObject;

OV_COMPONENT_CLASSES({"projOVEventLog.clsEventLog", nullptr, "Event log", &createObject<ovevent::clsEventLog>})
