// The control's late-bound members in the order of its interface: its methods, then the
// property table's rows (pass-throughs made from the table, the others bound to the control's
// own steps), with the formatting methods where the interface has them.
#include <stdexcept>
#include <utility>

#include "controls/grid/GridPropertyTables.h"
#include "controls/grid/OVIGrid.h"
#include "platform/system/AsciiText.h"

namespace OVIGrid {

namespace automation = platform::automation;
using automation::Arg;
using automation::CallKind;
using automation::Member;
using automation::Variant;

namespace {

using automation::getter;
using automation::letter;
using automation::method;
using automation::setter;

// A thunk receives only the object and the arguments, so the table row and the call kind are fixed
// as template arguments, giving one function for each row and kind.
template <std::size_t I, CallKind K>
Variant passThrough(automation::Dispatch& self, std::span<Arg> args) {
    // The cast is unchecked; it holds because OVIGrid::memberTable is what hands these thunks out.
    return static_cast<OVIGrid&>(self).passThrough(I, K, args);
}

// The pass-through thunks of every row, by row and call kind.
struct PassThunks {
    automation::Thunk get, let, set;
};
// Expands the indexes into one PassThunks per row, so that element i serves row i of the property
// table. Rows marked Own get thunks too, which interfaceMembers leaves aside.
template <std::size_t... I>
std::array<PassThunks, kPropertyCount> passThunks(std::index_sequence<I...>) {
    return {PassThunks{&passThrough<I, CallKind::PropertyGet>, &passThrough<I, CallKind::PropertyLet>,
                       &passThrough<I, CallKind::PropertySet>}...};
}

std::vector<Member> methodsOfTheCore() {
    using C = OVIGrid;
    // Entries reach the member table in the order written here, so a new one belongs where the
    // interface has it. The template argument is the function called and the string is the name
    // late-bound callers use. A property such as CheckVal needs a getter and a letter under the
    // same name. ShowAboutBox carries a fixed id, -552.
    return {
        method<&C::LockWindow>("LockWindow"),
        method<&C::UnlockWindow>("UnlockWindow"),
        getter<&C::hWndFlex>("hWndFlex"),
        method<&C::AddItem>("AddItem"),
        method<&C::ShiftRows>("ShiftRows"),
        method<&C::RemoveItem>("RemoveItem"),
        method<&C::RowEmpty>("RowEmpty"),
        method<&C::AutoSize>("AutoSize"),
        method<&C::AutoSetup>("AutoSetup"),
        method<&C::Clear>("Clear"),
        method<&C::Refresh>("Refresh"),
        method<&C::ShowAboutBox>("ShowAboutBox", -552),
        // Lookups and check cells.
        method<&C::AddLookup>("AddLookup"),
        method<&C::AddLookupRow>("AddLookupRow"),
        method<&C::RemoveLookup>("RemoveLookup"),
        method<&C::RemoveLookupRow>("RemoveLookupRow"),
        method<&C::ClearLookup>("ClearLookup"),
        method<&C::ClearLookupRow>("ClearLookupRow"),
        method<&C::ClearAllLookups>("ClearAllLookups"),
        method<&C::ColHasLookup>("ColHasLookup"),
        method<&C::RowHasLookup>("RowHasLookup"),
        method<&C::ColHasLookupControl>("ColHasLookupControl"),
        method<&C::RowHasLookupControl>("RowHasLookupControl"),
        method<&C::ShowColLookupControl>("ShowColLookupControl"),
        method<&C::AddCheckColumn>("AddCheckColumn"),
        method<&C::AddCheckRow>("AddCheckRow"),
        method<&C::ClearCheckColumn>("ClearCheckColumn"),
        method<&C::ClearCheckRow>("ClearCheckRow"),
        method<&C::ClearAllCheckColumns>("ClearAllCheckColumns"),
        method<&C::ClearAllCheckRows>("ClearAllCheckRows"),
        method<&C::ColHasCheck>("ColHasCheck"),
        method<&C::RowHasCheck>("RowHasCheck"),
        getter<&C::CheckVal>("CheckVal"),
        letter<&C::SetCheckVal>("CheckVal"),
        method<&C::ShowCheckCell>("ShowCheckCell"),
        method<&C::ShowAllChecks>("ShowAllChecks"),
        method<&C::ShowAllChecksRow>("ShowAllChecksRow"),
        method<&C::ShowAllChecksGrid>("ShowAllChecksGrid"),
        method<&C::IsMouseOverCheck>("IsMouseOverCheck"),
    };
}

// The properties with steps of their own, by name and kind.
std::vector<Member> ownProperties() {
    using C = OVIGrid;
    // A pool to pick from: interfaceMembers searches it by name and kind, so the order here has no
    // effect on the interface. An entry takes part only if its table row is marked Own and grants
    // that kind of access.
    return {
        getter<&C::Ambient>("Ambient"),
        getter<&C::ColAllowEdit>("ColAllowEdit"),
        letter<&C::SetColAllowEdit>("ColAllowEdit"),
        getter<&C::Cols>("Cols"),
        letter<&C::SetCols>("Cols"),
        getter<&C::ColWidth>("ColWidth"),
        letter<&C::SetColWidth>("ColWidth"),
        getter<&C::DataBindings>("DataBindings"),
        getter<&C::DataSource>("DataSource"),
        getter<&C::Enabled>("Enabled"),
        letter<&C::SetEnabled>("Enabled"),
        getter<&C::FixedCols>("FixedCols"),
        letter<&C::SetFixedCols>("FixedCols"),
        getter<&C::FixedRows>("FixedRows"),
        letter<&C::SetFixedRows>("FixedRows"),
        getter<&C::Font>("Font"),
        setter<&C::SetFont>("Font"),
        getter<&C::ListBoxRows>("ListBoxRows"),
        letter<&C::SetListBoxRows>("ListBoxRows"),
        getter<&C::RowHeight>("RowHeight"),
        letter<&C::SetRowHeight>("RowHeight"),
        getter<&C::RowHeightMin>("RowHeightMin"),
        letter<&C::SetRowHeightMin>("RowHeightMin"),
        getter<&C::Rows>("Rows"),
        letter<&C::SetRows>("Rows"),
        getter<&C::ShowButtons>("ShowButtons"),
        letter<&C::SetShowButtons>("ShowButtons"),
        getter<&C::ShiftOnDelete>("ShiftOnDelete"),
        letter<&C::SetShiftOnDelete>("ShiftOnDelete"),
        getter<&C::AddBtnTooltip>("AddBtnTooltip"),
        letter<&C::SetAddBtnTooltip>("AddBtnTooltip"),
        getter<&C::DeleteBtnTooltip>("DeleteBtnTooltip"),
        letter<&C::SetDeleteBtnTooltip>("DeleteBtnTooltip"),
        getter<&C::ButtonBorderStyle>("ButtonBorderStyle"),
        letter<&C::SetButtonBorderStyle>("ButtonBorderStyle"),
        getter<&C::AutoNewRow>("AutoNewRow"),
        letter<&C::SetAutoNewRow>("AutoNewRow"),
        getter<&C::CellFontSize>("CellFontSize"),
        letter<&C::SetCellFontSize>("CellFontSize"),
        getter<&C::CellFontWidth>("CellFontWidth"),
        letter<&C::SetCellFontWidth>("CellFontWidth"),
        getter<&C::MSFlexGrid>("MSFlexGrid"),
        letter<&C::SetCellBold>("CellBold"),
    };
}

std::vector<Member> formattingBeforeMSFlexGrid() {
    using C = OVIGrid;
    return {
        method<&C::OLEDrag>("OLEDrag"),
        method<&C::FillBackground>("FillBackground"),
        method<&C::FillForeground>("FillForeground"),
        method<&C::EvenGridColumns>("EvenGridColumns"),
        method<&C::InitTextWidth>("InitTextWidth"),
        method<&C::SetMaxColumnWidth>("SetMaxColumnWidth"),
        method<&C::SetGridPicture>("SetGridPicture"),
        method<&C::MyVisibleHScroll>("MyVisibleHScroll"),
        method<&C::MyVisibleVScroll>("MyVisibleVScroll"),
    };
}

std::vector<Member> formattingBeforeCellBold() {
    using C = OVIGrid;
    return {
        method<&C::SetGridPictureEx>("SetGridPictureEx"),
        method<&C::ClearText>("ClearText"),
        method<&C::SetCellAlignment>("SetCellAlignment"),
        method<&C::CallEventUpdated>("CallEventUpdated"),
    };
}

// Builds the list in interface order: the core methods, then for each table row its get, let and
// set members, with the two formatting groups put in ahead of the rows they are named after.
std::vector<Member> interfaceMembers() {
    std::vector<Member> members = methodsOfTheCore();
    const auto own = ownProperties();
    // Sized by kPropertyCount but indexed by the position in gridProperties, so the two counts
    // must agree.
    const auto thunks = passThunks(std::make_index_sequence<kPropertyCount>{});
    const auto rows = gridProperties();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const GridProperty& p = rows[i];
        // The group hangs on this exact name, case included. If the row were renamed or dropped,
        // these methods would leave the interface without an error; the same goes for CellBold
        // below.
        if (p.name == "MSFlexGrid")
            for (const Member& m : formattingBeforeMSFlexGrid()) members.push_back(m);
        if (p.name == "CellBold")
            for (const Member& m : formattingBeforeCellBold()) members.push_back(m);
        // Fixes the order of a row's members as get, let, set. A row with Get and Let gives two
        // members under one name, a row with Get alone gives one.
        const std::pair<uint8_t, CallKind> kinds[] = {{access::Get, CallKind::PropertyGet},
                                                      {access::Let, CallKind::PropertyLet},
                                                      {access::Set, CallKind::PropertySet}};
        for (const auto& [bit, kind] : kinds) {
            if (!(p.access & bit)) continue;
            if (p.behaviour == Behaviour::Own) {
                // Every access the table gives must be one of the control's own members.
                const Member* found = nullptr;
                // The name is compared without regard to case but the kind exactly, so a getter
                // cannot stand in for a missing letter. With two matches the later one would win.
                for (const Member& m : own)
                    if (m.kind == kind && platform::system::equalsNoCase(m.name, p.name)) found = &m;
                // A mismatch between the table and ownProperties stops the building of the whole
                // table, instead of quietly leaving out a property that callers would miss later.
                if (!found) throw std::logic_error("no member of the control for " + std::string(p.name));
                members.push_back(*found);
            } else {
                // The kind comes from the three listed above, so what is neither get nor let here
                // is set.
                const automation::Thunk t = kind == CallKind::PropertyGet   ? thunks[i].get
                                            : kind == CallKind::PropertyLet ? thunks[i].let
                                                                            : thunks[i].set;
                // The thunk leads back to OVIGrid::passThrough with this row's index and kind, so
                // a plain property needs a table row and no function of its own.
                members.push_back(Member{p.name, automation::dispids::Automatic, kind, t});
            }
        }
    }
    return members;
}

}  // namespace

const automation::MemberTable& OVIGrid::memberTable() const {
    // Built at the first call and shared by all OVIGrid objects, so nothing in it may depend on
    // one control's state. If the building throws, the static stays uninitialised and the next
    // call tries again.
    static const automation::MemberTable table("OVIGrid", interfaceMembers());
    return table;
}

}  // namespace OVIGrid
