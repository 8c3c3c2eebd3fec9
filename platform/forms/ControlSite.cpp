#include "platform/forms/ControlSite.h"

namespace platform::forms {

FontPtr ControlSite::ambientFont() {
    if (!ambient_.Font) ambient_.Font = std::make_shared<StdFont>();
    return ambient_.Font;
}

void ControlSite::PropertyChanged(std::string_view name) {
    // The latest marks are kept (a container clears them when it saves); older ones go.
    if (changes_.size() >= kKeptChanges) changes_.erase(changes_.begin(), changes_.begin() + kKeptChanges / 2);
    changes_.emplace_back(name);
    Changed.raise(changes_.back());
}

}  // namespace platform::forms
