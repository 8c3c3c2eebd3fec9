// Lookups and check cells of the grid control: the definitions, the list editor's filling, the
// glyphs of check cells and the hit test on them.
#include <QListWidget>

#include "controls/grid/LookupList.h"
#include "controls/grid/OVIGrid.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Rounding.h"
#include "platform/forms/Twips.h"

namespace OVIGrid {

namespace automation = platform::automation;
namespace forms = platform::forms;
using automation::Variant;

namespace {

constexpr int32_t GlyphTwips = 156;  // the width and height of imgCheck(0)

// The characters of a text (a check state is the length of the cell's text).
int32_t lengthOf(const std::string& s) { return static_cast<int32_t>(QString::fromStdString(s).size()); }

// Counts down because RemoveAt moves later entries one place forward. With matches at 2 and 3 of
// 4, 3 goes and then 2; counting up would remove 2 and skip the one that slid into its place.
template <class Coll, class Pred>
void removeFromLast(Coll& c, Pred matches) {
    for (int32_t i = c.Count(); i >= 1; --i)
        if (matches(*c.Item(Variant(i)))) c.RemoveAt(i);
}

}  // namespace

// --- lookups ----------------------------------------------------------------------------------

namespace {

// One value of a column's or a row's list; the 16-bit fields overflow after the entry was added.
void addLookupValue(colLookups& lookups, bool ofRow, int32_t index, const std::string& value,
                    const std::optional<std::shared_ptr<automation::Dispatch>>& ctlDropdown,
                    const std::optional<std::string>& key, const std::optional<int32_t>& keyColumn) {
    auto lookup = lookups.Add(key.value_or(""));
    if (ofRow) lookup->SetRow(Variant(index).toInteger());
    else lookup->SetColumn(Variant(index).toInteger());
    lookup->SetValue(value);
    // -1 marks a lookup without a key column; FillLookupList tests for 0 or more.
    lookup->SetKeyColumn(Variant(keyColumn.value_or(-1)).toInteger());
    if (ctlDropdown && *ctlDropdown) lookup->SetObjDropDown(*ctlDropdown);
}

// Removes the first lookup that matches; the others stay.
template <class Pred>
void removeFirst(colLookups& lookups, Pred matches) {
    // Counting up works here as the loop ends with the first removal; a value added twice needs
    // two calls.
    for (int32_t i = 1; i <= lookups.Count(); ++i) {
        if (matches(*lookups.Item(Variant(i)))) {
            lookups.RemoveAt(i);
            return;
        }
    }
}

}  // namespace

void OVIGrid::AddLookup(int32_t Col, const std::string& Value,
                        const std::optional<std::shared_ptr<automation::Dispatch>>& ctlDropdown,
                        const std::optional<std::string>& Key, const std::optional<int32_t>& KeyColumn) {
    addLookupValue(*mcolLookups, false, Col, Value, ctlDropdown, Key, KeyColumn);
}

void OVIGrid::AddLookupRow(int32_t Row, const std::string& Value,
                           const std::optional<std::shared_ptr<automation::Dispatch>>& ctlDropdown,
                           const std::optional<std::string>& Key, const std::optional<int32_t>& KeyColumn) {
    addLookupValue(*mcolLookups, true, Row, Value, ctlDropdown, Key, KeyColumn);
}

// Values compare by their characters, case included.
void OVIGrid::RemoveLookup(int32_t Col, const std::string& Value) {
    removeFirst(*mcolLookups, [&](const clsLookup& l) { return l.Column() == Col && l.Value() == Value; });
}

void OVIGrid::RemoveLookupRow(int32_t Row, const std::string& Value) {
    removeFirst(*mcolLookups, [&](const clsLookup& l) { return l.Row() == Row && l.Value() == Value; });
}

void OVIGrid::ClearLookup(int32_t Col) {
    removeFromLast(*mcolLookups, [&](const clsLookup& l) { return l.Column() == Col; });
}
void OVIGrid::ClearLookupRow(int32_t Row) {
    removeFromLast(*mcolLookups, [&](const clsLookup& l) { return l.Row() == Row; });
}
void OVIGrid::ClearAllLookups() {
    if (cmdLookup_->Visible()) cmdLookup_->SetVisible(false);
    mcolLookups->Clear();
}

bool OVIGrid::ColHasLookup(int32_t Col) const {
    for (const auto& l : *mcolLookups)
        if (l->Column() == Col) return true;
    return false;
}
bool OVIGrid::RowHasLookup(int32_t Row) const {
    for (const auto& l : *mcolLookups)
        if (l->Row() == Row) return true;
    return false;
}

// The first lookup of the column or row decides.
bool OVIGrid::ColHasLookupControl(int32_t Col) const {
    for (const auto& l : *mcolLookups)
        if (l->Column() == Col) return l->ObjDropDown() != nullptr;
    return false;
}
bool OVIGrid::RowHasLookupControl(int32_t Row) const {
    for (const auto& l : *mcolLookups)
        if (l->Row() == Row) return l->ObjDropDown() != nullptr;
    return false;
}

// Row and column definitions are searched together in the collection's order. Unlike
// ColHasLookupControl, which judges by the column's first lookup, this passes over lookups without
// a control until one has it; if none does, nothing happens.
void OVIGrid::ShowColLookupControl(int32_t Row, int32_t Col) {
    for (const auto& l : *mcolLookups) {
        if ((l->Row() == Row || l->Column() == Col) && l->ObjDropDown()) {
            l->ObjDropDown()->invoke("DropDown", automation::CallKind::Method);
            return;
        }
    }
}

// Merges the row's and the column's values into one list, in the collection's order and with
// duplicates kept.
void OVIGrid::FillLookupList(int32_t Row, int32_t Col) {
    list1_->clear();
    miKeyCol = -1;
    for (const auto& l : *mcolLookups) {
        if (l->Row() != Row && l->Column() != Col) continue;
        auto* item = new QListWidgetItem(QString::fromStdString(l->Value()));
        int32_t data = 0;
        if (l->KeyColumn() >= 0) {
            // Val reads the leading number of the key, so "12ab" gives 12 and a key without a
            // number gives 0, the same data as for a lookup with no key column.
            data = automation::RoundHalfEvenToLong(automation::Val(l->Key()));
            // The first lookup with a key column decides for the whole list: key columns 5 and
            // then 7 leave 5. miKeyCol stays -1 when none has one.
            if (miKeyCol < 0) miKeyCol = l->KeyColumn();
        }
        item->setData(Qt::UserRole, data);
        // Holds back the list's own signals while the item goes in; addItem takes ownership of it,
        // so nothing is deleted here.
        const QSignalBlocker quiet(list1_.data());
        list1_->addItem(item);
    }
}

// --- check cells ------------------------------------------------------------------------------

void OVIGrid::AddCheckColumn(int32_t Col, const std::optional<std::string>& Key,
                             const std::optional<int32_t>& DefaultValue) {
    auto c = mcolCheckColumns->Add(Key.value_or(""));
    c->SetColumn(Col);
    c->SetDefaultValue(Variant(DefaultValue.value_or(0)).toInteger());
    // Has to come last, since ShowAllChecks finds the column through the entry just added.
    // DefaultValue is only stored here; the glyph follows the cell's text, so an empty cell shows
    // state 0.
    ShowAllChecks(Col);
}

void OVIGrid::AddCheckRow(int32_t Row, const std::optional<std::string>& Key,
                          const std::optional<int32_t>& DefaultValue) {
    auto c = mcolCheckRows->Add(Key.value_or(""));
    // Row definitions use the same class as column ones, so its Column holds the row number, and
    // RowHasCheck compares that.
    c->SetColumn(Row);
    c->SetDefaultValue(Variant(DefaultValue.value_or(0)).toInteger());
    ShowAllChecksRow(Row);
}

void OVIGrid::ClearCheckColumn(int32_t Col) {
    removeFromLast(*mcolCheckColumns, [&](const clsCheckColumn& c) { return c.Column() == Col; });
}
void OVIGrid::ClearCheckRow(int32_t Row) {
    removeFromLast(*mcolCheckRows, [&](const clsCheckColumn& c) { return c.Column() == Row; });
}
void OVIGrid::ClearAllCheckColumns() { mcolCheckColumns->Clear(); }
void OVIGrid::ClearAllCheckRows() { mcolCheckRows->Clear(); }

bool OVIGrid::ColHasCheck(int32_t Col) const {
    for (const auto& c : *mcolCheckColumns)
        if (c->Column() == Col) return true;
    return false;
}
bool OVIGrid::RowHasCheck(int32_t Row) const {
    for (const auto& c : *mcolCheckRows)
        if (c->Column() == Row) return true;
    return false;
}

int32_t OVIGrid::CheckVal(const Variant& Row, const Variant& Col) const {
    // Characters of whatever kind count: an empty cell is 0, two blanks are 2 and "abc" is 3.
    return lengthOf(flex_->TextMatrix(Row.toLong(), Col.toLong()));
}

void OVIGrid::SetCheckVal(const Variant& Row, const Variant& Col, int32_t value) {
    if (value < 0)
        throw automation::ComError(automation::errors::InvalidProcedureCall, "OVIGrid",
                                   "Invalid procedure call or argument");
    const int32_t r = Row.toLong(), c = Col.toLong();
    // A text that has the right length already is kept, even if it is not blanks, and the glyph is
    // not drawn again.
    if (lengthOf(flex_->TextMatrix(r, c)) == value) return;
    // State 2 is written as two blanks, which CheckVal reads back as 2. There is no upper limit
    // here; glyphFor deals with states over 4.
    flex_->SetTextMatrix(r, c, std::string(static_cast<std::size_t>(value), ' '));
    ShowCheckCell(r, c);
}

forms::PicturePtr OVIGrid::glyphFor(int state) const {
    static constexpr int enabledGlyph[] = {0, 1, 2, 3, 4};
    // When disabled, states 0 and 3 share picture 3, and states 1, 2 and 4 share picture 4. State
    // 1 thus shows picture 1 enabled and picture 4 disabled, while states 3 and 4 look the same
    // either way.
    static constexpr int disabledGlyph[] = {3, 4, 4, 3, 4};
    const bool enabled = Enabled();
    // States outside 0 to 4, such as a cell with five or more characters, get the picture of state
    // 0 instead of an index past the tables.
    if (state < 0 || state > 4) return imgCheck_[enabled ? 0 : 3];
    return imgCheck_[static_cast<std::size_t>(enabled ? enabledGlyph[state] : disabledGlyph[state])];
}

// Draws the glyph whether or not the cell has a check definition; the ShowAllChecks methods test
// that before they call. Picture and alignment belong to the current cell, so the cell is made
// current for a moment, with mbNoCellEvents set meanwhile.
void OVIGrid::ShowCheckCell(int32_t Row, int32_t Col) {
    mbNoCellEvents = true;
    const int32_t row = flex_->Row(), col = flex_->Col();
    flex_->SetCol(Col);
    flex_->SetRow(Row);
    // The picture follows the column's alignment because IsMouseOverCheck works out the glyph's
    // place from ColAlignment; if the two differed, the hit test would look in the wrong spot.
    const int16_t a = flex_->ColAlignment(Col);
    if (flex_->CellPictureAlignment() != a) flex_->SetCellPictureAlignment(a);
    forms::PicturePtr pic;
    // A row or column of no size leaves pic null, so a picture the cell had is removed.
    if (flex_->ColWidth(Col) >= 1 && flex_->RowHeight(Row) >= 1) pic = glyphFor(CheckVal(Variant(Row), Variant(Col)));
    flex_->SetCellPicture(pic);
    flex_->SetCol(col);
    flex_->SetRow(row);
    mbNoCellEvents = false;
}

namespace {
// Redraw off while many cells are drawn, when it was on.
struct RedrawOff {
    explicit RedrawOff(FlexGrid& g) : grid(g), was(g.Redraw()) {
        if (was) grid.SetRedraw(false);
    }
    // Also runs when drawing throws, so Redraw does not stay off.
    ~RedrawOff() {
        if (was) grid.SetRedraw(true);
    }
    FlexGrid& grid;
    bool was;
};
}  // namespace

void OVIGrid::ShowAllChecks(int32_t Col) {
    RedrawOff off(*flex_);
    // Asked once, as the answer holds for the whole column. Without a column definition just the
    // rows that have their own are drawn; fixed rows are left out.
    const bool column = ColHasCheck(Col);
    for (int32_t r = flex_->FixedRows(); r < flex_->Rows(); ++r)
        if (column || RowHasCheck(r)) ShowCheckCell(r, Col);
}

void OVIGrid::ShowAllChecksRow(int32_t Row) {
    RedrawOff off(*flex_);
    const bool row = RowHasCheck(Row);
    for (int32_t c = flex_->FixedCols(); c < flex_->Cols(); ++c)
        if (row || ColHasCheck(c)) ShowCheckCell(Row, c);
}

void OVIGrid::ShowAllChecksGrid() {
    RedrawOff off(*flex_);
    for (int32_t r = flex_->FixedRows(); r < flex_->Rows(); ++r)
        for (int32_t c = flex_->FixedCols(); c < flex_->Cols(); ++c)
            if (RowHasCheck(r) || ColHasCheck(c)) ShowCheckCell(r, c);
}

bool OVIGrid::IsMouseOverCheck(const Variant& Row, const Variant& Col, float x, float y) const {
    // Everything in the inner grid's cell twips, which grow with the form's font: the glyph
    // keeps its size on screen, so its twips shrink by the same scale.
    const int32_t r = Row.toLong(), c = Col.toLong();
    const double w = GlyphTwips / flex_->cellScale(), h = w;
    const int a = flex_->ColAlignment(c);
    const QWidget& inner = *flex_->widget();
    // x and y count from the control's corner, not the inner grid's, so the inner widget's offset
    // is added.
    double x0 = flex_->cellTwipsF(inner.x()) + flex_->ColPos(c);
    // Alignments 3 to 5 centre the glyph, 6 to 8 put it at the right, and the rest, 9 included,
    // leave it at the left. With a column 1000 wide and a glyph of 156 the offsets are 422, 844
    // and 0.
    if (a >= 3 && a <= 5) x0 += (flex_->ColWidth(c) - w) / 2;
    else if (a >= 6 && a <= 8) x0 += flex_->ColWidth(c) - w;
    double y0 = flex_->cellTwipsF(inner.y()) + flex_->RowPos(r);
    // 1, 4, 7 and 9 centre the glyph in the row, 2, 5 and 8 put it at the bottom and the rest
    // leave it at the top: offsets of 42, 84 and 0 for a row 240 high and a glyph of 156.
    if (a == 1 || a == 4 || a == 7 || a == 9) y0 += (flex_->RowHeight(r) - h) / 2;
    else if (a == 2 || a == 5 || a == 8) y0 += flex_->RowHeight(r) - h;
    return x0 <= x && x <= x0 + w && y0 <= y && y <= y0 + h;
}

}  // namespace OVIGrid
