// The mix document model library: its core is linked in whole; the application object that the
// mix program creates by its ProgID is registered under the classes root by the build.
#include "mix/model/Application.h"
#include "platform/automation/Component.h"

using platform::automation::createObject;

OV_COMPONENT_CLASSES({ovvantodom::kApplicationProgID, nullptr, "Mix document model application",
                      &createObject<ovvantodom::Application>})
