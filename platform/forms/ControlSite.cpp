#include "platform/forms/ControlSite.h"

namespace platform::forms {

FontPtr ControlSite::ambientFont() {
    if (!ambient_.Font) ambient_.Font = std::make_shared<StdFont>();
    return ambient_.Font;
}

void ControlSite::PropertyChanged(std::string_view name) {
    changes_.emplace_back(name);
    Changed.raise(changes_.back());
}

}  // namespace platform::forms
