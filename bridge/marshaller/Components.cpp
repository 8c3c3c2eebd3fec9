// The creatable class of KV3WrapperZEHA, registered under the classes root by the build.
#include "bridge/marshaller/Wrapper.h"
#include "platform/automation/Component.h"

using platform::automation::createObject;

OV_COMPONENT_CLASSES({"KV3WrapperZEHA.Wrapper", nullptr, "Engine input marshaller",
                      &createObject<KV3WrapperZEHA::Wrapper>})
