// The creatable class of OVIGrid, registered under the classes root by the build.
#include "controls/grid/OVIGrid.h"
#include "platform/automation/Component.h"

using platform::automation::createObject;

OV_COMPONENT_CLASSES({"projOVIGrid.OVIGrid", nullptr, "Editable grid control", &createObject<OVIGrid::OVIGrid>})
