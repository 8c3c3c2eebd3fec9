// The creatable class of KV3CalcWrapper, registered under the classes root by the build.
#include "bridge/callback/Wrapper.h"
#include "platform/automation/Component.h"

using platform::automation::createObject;

OV_COMPONENT_CLASSES({"projKV3CalcWrapper.Wrapper", nullptr, "Engine callback object",
                      &createObject<KV3CalcWrapper::Wrapper>})
