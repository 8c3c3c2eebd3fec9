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
