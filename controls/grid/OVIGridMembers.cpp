// The control's late-bound members, in the order of its interface.
#include "controls/grid/OVIGrid.h"

namespace OVIGrid {

namespace automation = platform::automation;

const automation::MemberTable& OVIGrid::memberTable() const {
    using automation::getter;
    using automation::letter;
    using automation::method;
    static const automation::MemberTable table("OVIGrid", {
        method<&OVIGrid::LockWindow>("LockWindow"),
        method<&OVIGrid::UnlockWindow>("UnlockWindow"),
        getter<&OVIGrid::hWndFlex>("hWndFlex"),
        method<&OVIGrid::AddItem>("AddItem"),
        method<&OVIGrid::ShiftRows>("ShiftRows"),
        method<&OVIGrid::RemoveItem>("RemoveItem"),
        method<&OVIGrid::RowEmpty>("RowEmpty"),
        method<&OVIGrid::AutoSize>("AutoSize"),
        method<&OVIGrid::AutoSetup>("AutoSetup"),
        method<&OVIGrid::Clear>("Clear"),
        method<&OVIGrid::Refresh>("Refresh"),
        method<&OVIGrid::ShowAboutBox>("ShowAboutBox", -552),
        method<&OVIGrid::AddLookup>("AddLookup"),
        method<&OVIGrid::AddLookupRow>("AddLookupRow"),
        method<&OVIGrid::RemoveLookup>("RemoveLookup"),
        method<&OVIGrid::RemoveLookupRow>("RemoveLookupRow"),
        method<&OVIGrid::ClearLookup>("ClearLookup"),
        method<&OVIGrid::ClearLookupRow>("ClearLookupRow"),
        method<&OVIGrid::ClearAllLookups>("ClearAllLookups"),
        method<&OVIGrid::ColHasLookup>("ColHasLookup"),
        method<&OVIGrid::RowHasLookup>("RowHasLookup"),
        method<&OVIGrid::ColHasLookupControl>("ColHasLookupControl"),
        method<&OVIGrid::RowHasLookupControl>("RowHasLookupControl"),
        method<&OVIGrid::ShowColLookupControl>("ShowColLookupControl"),
        method<&OVIGrid::AddCheckColumn>("AddCheckColumn"),
        method<&OVIGrid::AddCheckRow>("AddCheckRow"),
        method<&OVIGrid::ClearCheckColumn>("ClearCheckColumn"),
        method<&OVIGrid::ClearCheckRow>("ClearCheckRow"),
        method<&OVIGrid::ClearAllCheckColumns>("ClearAllCheckColumns"),
        method<&OVIGrid::ClearAllCheckRows>("ClearAllCheckRows"),
        method<&OVIGrid::ColHasCheck>("ColHasCheck"),
        method<&OVIGrid::RowHasCheck>("RowHasCheck"),
        getter<&OVIGrid::CheckVal>("CheckVal"), letter<&OVIGrid::SetCheckVal>("CheckVal"),
        method<&OVIGrid::ShowCheckCell>("ShowCheckCell"),
        method<&OVIGrid::ShowAllChecks>("ShowAllChecks"),
        method<&OVIGrid::ShowAllChecksRow>("ShowAllChecksRow"),
        method<&OVIGrid::ShowAllChecksGrid>("ShowAllChecksGrid"),
        method<&OVIGrid::IsMouseOverCheck>("IsMouseOverCheck"),
        getter<&OVIGrid::Enabled>("Enabled"), letter<&OVIGrid::SetEnabled>("Enabled"),
        getter<&OVIGrid::ColAllowEdit>("ColAllowEdit"), letter<&OVIGrid::SetColAllowEdit>("ColAllowEdit"),
        getter<&OVIGrid::Cols>("Cols"), letter<&OVIGrid::SetCols>("Cols"),
        getter<&OVIGrid::Rows>("Rows"), letter<&OVIGrid::SetRows>("Rows"),
        getter<&OVIGrid::MSFlexGrid>("MSFlexGrid"),
        getter<&OVIGrid::ShowButtons>("ShowButtons"), letter<&OVIGrid::SetShowButtons>("ShowButtons"),
        getter<&OVIGrid::ShiftOnDelete>("ShiftOnDelete"), letter<&OVIGrid::SetShiftOnDelete>("ShiftOnDelete"),
        getter<&OVIGrid::AddBtnTooltip>("AddBtnTooltip"), letter<&OVIGrid::SetAddBtnTooltip>("AddBtnTooltip"),
        getter<&OVIGrid::DeleteBtnTooltip>("DeleteBtnTooltip"), letter<&OVIGrid::SetDeleteBtnTooltip>("DeleteBtnTooltip"),
        getter<&OVIGrid::ButtonBorderStyle>("ButtonBorderStyle"), letter<&OVIGrid::SetButtonBorderStyle>("ButtonBorderStyle"),
        getter<&OVIGrid::AutoNewRow>("AutoNewRow"), letter<&OVIGrid::SetAutoNewRow>("AutoNewRow"),
        getter<&OVIGrid::ListBoxRows>("ListBoxRows"), letter<&OVIGrid::SetListBoxRows>("ListBoxRows"),
    });
    return table;
}

}  // namespace OVIGrid
