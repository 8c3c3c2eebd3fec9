// The creatable class of OVUnitControl, registered under the classes root by the build.
#include "platform/automation/Component.h"
#include "shared/unitcontrol/ovUnitControl.h"

using platform::automation::createObject;

OV_COMPONENT_CLASSES({"projOVUnitControl.ovUnitControl", nullptr, "Unit selector control",
                      &createObject<OVUnitControl::ovUnitControl>})
