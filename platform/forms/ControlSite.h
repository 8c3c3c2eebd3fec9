#pragma once
// What a container gives the controls placed on it: the ambient properties (run or design mode,
// font and back colour) and the property-changed notification, by which a control tells the
// container that its stored settings are out of date. The site keeps the latest names in the
// order they were marked (tests read them) and raises Changed for each.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Events.h"
#include "platform/automation/OleColor.h"
#include "platform/forms/StdFont.h"

namespace platform::forms {

struct AmbientProperties {
    bool UserMode = true;  // run mode; False while the container is being designed
    FontPtr Font;          // nothing: the application's font
    automation::OleColor BackColor = automation::sysColor::ButtonFace;
};

class ControlSite {
public:
    static constexpr std::size_t kKeptChanges = 4096;
    ControlSite() = default;
    explicit ControlSite(AmbientProperties ambient) : ambient_(std::move(ambient)) {}

    AmbientProperties& ambient() { return ambient_; }
    const AmbientProperties& ambient() const { return ambient_; }
    // The ambient font, made once when the container gave none.
    FontPtr ambientFont();

    void PropertyChanged(std::string_view name);
    const std::vector<std::string>& changes() const { return changes_; }
    void clearChanges() { changes_.clear(); }

    // The object the control is placed on (its Parent), when the container names one; the
    // container outlives the controls on it.
    automation::Dispatch* parent = nullptr;

    automation::Event<const std::string&> Changed;

private:
    AmbientProperties ambient_;
    std::vector<std::string> changes_;
};

using SitePtr = std::shared_ptr<ControlSite>;

}  // namespace platform::forms
