/*
 * Fills combo boxes and the unit selector from model data, and switches a frame's controls on or
 * off. Combo items carry a number as item data, and selecting or removing goes by that number
 * through one shared search rather than by position or name. Only the unit loading catches its
 * errors and logs them.
 */
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Utililty.h"

#include "model/core/Application.h"
#include "model/core/PropertyRecords.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/core/mod_XML.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FormControls.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {

// The loop runs to iNumber, not to the array lengths, so a missing name becomes an empty text and
// a missing number becomes 0.
void FillComboFromDefinition(const kv3dom::tDefinition& definition, platform::forms::ComboBox& combo) {
    combo.clear();
    for (int32_t i = 0; i < definition.iNumber; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const std::string name = at < definition.sName.size() ? definition.sName[at] : std::string();
        const int32_t data = at < definition.iData.size() ? definition.iData[at] : 0;
        combo.addItemWithData(QString::fromStdString(name), data);
    }
}

namespace {
// Gives the first match, so of two items with the same number only the earlier is ever found.
int findItemData(const platform::forms::ComboBox& combo, int32_t value) {
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemDataAt(i) == value) return i;
    return -1;
}
}  // namespace

void SelectComboItemData(platform::forms::ComboBox& combo, int32_t value) {
    // With no match the list index is set to -1.
    combo.setListIndex(findItemData(combo, value));
}

void RemoveComboItemData(platform::forms::ComboBox& combo, int32_t value) {
    const int i = findItemData(combo, value);
    if (i >= 0) combo.removeItem(i);
}

void EnableFrame(QWidget& frame, const platform::forms::FormControls& controls, bool enabled) {
    for (const auto& c : controls) {
        if (!c.widget || c.typeName == "ImageList" || c.typeName == "Menu") continue;
        // The frame itself is left to the last line of the function, so it is switched once even
        // if the list holds it.
        if (c.widget == &frame) continue;
        // Only controls whose direct container is the frame are set here, not those inside a
        // nested container.
        if (controls.Container(c) == &frame) c.widget->setEnabled(enabled);
    }
    frame.setEnabled(enabled);
}

void LoadUnits(OVUnitControl::ovUnitControl& selector, const kv3dom::tProperty& property) {
    try {
        const auto count = static_cast<int32_t>(property.iUnitList.size());
        selector.Clear();
        selector.SetiNumUnits(count);
        // The program's definitions are Application's (the model's shared ones, also before
        // start-up made Application).
        std::shared_ptr<kv3dom::clsDefinitions> definitions =
            gApplication ? gApplication->clsDefinitions() : kv3dom::sharedState().definitions;
        // Needed only with units to add; an empty unit list leaves a cleared selector and no
        // error.
        if (!definitions && count > 0)
            throw platform::automation::ComError(91, "LoadUnits", "Object variable or With block variable not set");
        for (int32_t i = 0; i < count; ++i) {
            const int32_t unit = property.iUnitList[static_cast<std::size_t>(i)];
            // Unit numbers count from 1 and sUnitText from 0, so unit 3 takes text 2, while the
            // item keeps the number 3.
            selector.AddUnit(i, definitions->sUnitText(unit - 1), unit);
        }
    } catch (...) {
        LogCurrentError("LoadUnits");
    }
}

}  // namespace kestravo3
