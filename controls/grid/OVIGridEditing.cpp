// In-cell editing, lookups and check cells: the steps the core calls. Without editors the
// editing steps do nothing: no editor opens, so there is nothing to write back or to place.
#include "controls/grid/OVIGrid.h"

namespace OVIGrid {

void OVIGrid::StartEdit(int16_t) {}
void OVIGrid::EndEdit(bool) {}
void OVIGrid::ShowLookupButton(bool) {
    if (cmdLookup_) cmdLookup_->SetVisible(false);
}
bool OVIGrid::ColHasCheck(int32_t) const { return false; }
void OVIGrid::ShowAllChecks(int32_t) {}
void OVIGrid::ShowAllChecksRow(int32_t) {}
void OVIGrid::flxGrid_DblClick() {}
void OVIGrid::flxGrid_KeyDown(int16_t) {}
void OVIGrid::flxGrid_KeyPress(int16_t) {}
void OVIGrid::flxGrid_MouseUp(int16_t, float, float) {}
void OVIGrid::cmdLookup_Click() {}

}  // namespace OVIGrid
