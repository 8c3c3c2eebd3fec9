#pragma once
// OVIGrid: the editable grid control. It wraps one inner grid (FlexGrid) and adds in-cell
// editors, lookup lists and check cells, a strip with an add-row and a delete-row button with a
// border drawn around it, properties that pass through to the inner grid and persist in the
// container's property bag, and formatting helpers. Hosts create it by ProgID and call it
// late-bound by name or dispatch id; its 26 events are raised by dispatch id to the sinks
// advised on events(), every parameter by reference.
//
// The control's own surface (widget()) holds the inner grid, the editors and the button strip;
// places and sizes are twips (15 per pixel at 96 dpi). The container's site gives the ambient
// properties and takes the property-changed marks.
#include <QPointer>
#include <QWidget>

#include <array>
#include <span>
#include <utility>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/grid/Export.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGridButton.h"
#include "controls/grid/clsLookup.h"
#include "platform/automation/DispatchEvents.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/ControlSite.h"
#include "platform/forms/Controls.h"

#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>

namespace OVIGrid {

// The border drawn around the button strip.
enum gxBorderStyles : int32_t {
    gxNoBorder = 0,
    gxThinRaised = 1,
    gxThickRaised = 2,
    gxThinInset = 3,
    gxThickInset = 4,
    gxEtched = 5,
    gxBump = 6
};

// The control's events in the order of its event interface, with their dispatch ids.
namespace gridEvents {
inline constexpr platform::automation::DispId EnterCell = 1, LeaveCell = 2, RowColChange = 3, SelChange = 4, Click = 5,
                                              Compare = 6, KeyDown = 7, KeyPress = 8, KeyUp = 9, MouseDown = 10,
                                              MouseMove = 11, MouseUp = 12, Scroll = 13, BeforeEdit = 14,
                                              AfterEdit = 15, BeforeAddRow = 16, AfterAddRow = 17, BeforeDeleteRow = 18,
                                              AfterDeleteRow = 19, Updated = 26, OLECompleteDrag = 20, OLEDragDrop = 21,
                                              OLEDragOver = 22, OLEGiveFeedback = 23, OLESetData = 24,
                                              OLEStartDrag = 25;
}
OVIGRID_API std::span<const platform::automation::EventInfo> gridEventInterface();

class GridSurface;

class LookupList;

class OVIGRID_API OVIGrid : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;

    explicit OVIGrid(platform::forms::SitePtr site = nullptr);
    ~OVIGrid() override;
    OVIGrid(const OVIGrid&) = delete;
    OVIGrid& operator=(const OVIGrid&) = delete;

    // The control's surface, for the container to place.
    QWidget* widget() const;
    // The grid control whose surface holds the widget (the inner grid or an editor), or null.
    static OVIGrid* containing(const QWidget* w);
    platform::forms::ControlSite& site() const { return *site_; }
    platform::automation::DispatchEvents& events() { return events_; }

    // --- methods ---
    void LockWindow();
    void UnlockWindow();
    Variant hWndFlex() const;
    void AddItem(const std::string& Item, const std::optional<Variant>& Index = std::nullopt);
    void ShiftRows(int32_t Row);
    void RemoveItem(int32_t Index);
    Variant RowEmpty(int32_t Row) const;
    void AutoSize();
    void AutoSetup(const Variant& NRows, const Variant& NCols, const Variant& NFixedRows, const Variant& NFixedCols,
                   const Variant& theMSFlexGridFormatString);
    void Clear();
    void Refresh();
    void ShowAboutBox();

    // --- properties with steps of their own ---
    int32_t Rows() const { return flex_->Rows(); }
    void SetRows(int32_t value);
    int32_t Cols() const { return flex_->Cols(); }
    void SetCols(int32_t value);
    bool ColAllowEdit(int32_t Index) const;
    void SetColAllowEdit(int32_t Index, bool value);
    bool ShowButtons() const { return showButtons_; }
    void SetShowButtons(bool value);
    bool ShiftOnDelete() const { return shiftOnDelete_; }
    void SetShiftOnDelete(bool value);
    int32_t ButtonBorderStyle() const { return buttonBorderStyle_; }
    void SetButtonBorderStyle(int32_t value);
    std::string AddBtnTooltip() const;
    void SetAddBtnTooltip(const std::string& value);
    std::string DeleteBtnTooltip() const;
    void SetDeleteBtnTooltip(const std::string& value);
    int32_t ListBoxRows() const { return listBoxRows_; }
    void SetListBoxRows(int32_t value);
    bool AutoNewRow() const { return autoNewRow_; }
    void SetAutoNewRow(bool value);
    std::shared_ptr<platform::automation::Dispatch> MSFlexGrid() const { return flex_; }
    std::shared_ptr<platform::automation::Dispatch> Ambient() const;
    std::shared_ptr<platform::automation::Dispatch> DataSource() const { return nullptr; }
    std::shared_ptr<platform::automation::Dispatch> DataBindings() const { return nullptr; }
    int32_t ColWidth(int32_t Index) const { return flex_->ColWidth(Index); }
    void SetColWidth(int32_t Index, int32_t value);
    int32_t FixedCols() const { return flex_->FixedCols(); }
    void SetFixedCols(int32_t value);
    int32_t FixedRows() const { return flex_->FixedRows(); }
    void SetFixedRows(int32_t value);
    int32_t RowHeight(int32_t Index) const { return flex_->RowHeight(Index); }
    void SetRowHeight(int32_t Index, int32_t value);
    int32_t RowHeightMin() const { return flex_->RowHeightMin(); }
    void SetRowHeightMin(int32_t value);
    platform::forms::FontPtr Font() const { return flex_->Font(); }
    void SetFont(platform::forms::FontPtr font);
    void SetMouseIcon(platform::forms::PicturePtr picture);
    int32_t CellFontSize() const;
    void SetCellFontSize(float value);
    int32_t CellFontWidth() const;
    void SetCellFontWidth(float value);

    // A pass-through property of the inner grid (the property table's rows).
    Variant passThrough(std::size_t row, platform::automation::CallKind kind,
                        std::span<platform::automation::Arg> args);

    // --- formatting helpers ---
    void OLEDrag();
    void FillBackground(int32_t iR1, int32_t iR2, int32_t iC1, int32_t iC2, int32_t iColor,
                        const std::optional<bool>& bForce = std::nullopt);
    void FillForeground(int32_t iR1, int32_t iR2, int32_t iC1, int32_t iC2, int32_t iColor,
                        const std::optional<bool>& bForce = std::nullopt);
    void EvenGridColumns(const std::optional<int32_t>& StartCol = std::nullopt,
                         const std::optional<float>& MinWidth = std::nullopt,
                         const std::optional<bool>& UseTextWidth = std::nullopt,
                         const std::optional<float>& MaxWidth = std::nullopt);
    void InitTextWidth();
    void SetMaxColumnWidth(int32_t Col, const std::optional<float>& AddWidth = std::nullopt,
                           const std::optional<float>& MinWidth = std::nullopt,
                           const std::optional<float>& MaxWidth = std::nullopt,
                           const std::optional<bool>& bDropDown = std::nullopt);
    void SetGridPicture(const std::shared_ptr<platform::automation::Dispatch>& Iml, int32_t iRow, int32_t iCol,
                        const Variant& Key, const std::optional<bool>& bClear = std::nullopt);
    bool MyVisibleHScroll() const;
    bool MyVisibleVScroll() const;
    void SetGridPictureEx(int32_t iRow, int32_t iCol,
                          const std::optional<std::shared_ptr<platform::automation::Dispatch>>& Iml = std::nullopt,
                          const std::optional<Variant>& Key = std::nullopt,
                          const std::optional<bool>& bClear = std::nullopt,
                          const std::optional<int32_t>& ai_PictureAlignment = std::nullopt);
    void ClearText(const std::optional<int32_t>& ai_StartRow = std::nullopt,
                   const std::optional<int32_t>& ai_StartCol = std::nullopt,
                   const std::optional<int32_t>& ai_EndRow = std::nullopt,
                   const std::optional<int32_t>& ai_EndCol = std::nullopt);
    void SetCellAlignment(int32_t ai_Row, int32_t ai_Col, int32_t ai_Alignment);
    void CallEventUpdated();
    // The clipboard's text into the grid: one line a row from the current cell down in the
    // current column, as far as the grid goes, then Updated. CR LF or LF ends a line; a text
    // that ends with a line break gives no extra empty line; an empty text changes nothing.
    void PasteText(const std::string& text);
    // The texts of the selected cells: tabs between columns, CR LF between rows.
    std::string SelectedText() const;
    void SetCellBold(int32_t ai_Row, int32_t ai_Col, bool value);
    // The width of a text on the control's own drawing surface, in twips.
    double TextWidth(const std::string& text) const;

    // --- persistence (called by the container) ---
    void ReadProperties(const platform::forms::PropertyBag& bag);
    void WriteProperties(platform::forms::PropertyBag& bag) const;

    // --- lifecycle (called by the container) ---
    void InitProperties();
    void Resize();  // the layout

    // --- parts, for tests and the other parts of the control ---
    FlexGrid& flex() const { return *flex_; }
    platform::forms::TextBox* Text1() const { return text1_; }
    QListWidget* List1() const;
    OVIGridButton* cmdLookup() const { return cmdLookup_; }
    QFrame* fraGrid() const { return fraGrid_; }
    OVIGridButton* btnGrid(int index) const { return btnGrid_.at(index); }
    bool noCellEvents() const { return mbNoCellEvents; }
    // The rectangle of the last border painting (pixels, right and bottom exclusive).
    QRect borderRect() const;

    const platform::automation::MemberTable& memberTable() const override;
    std::string className() const override { return "OVIGrid"; }

    bool Enabled() const;
    void SetEnabled(bool value);

    // --- lookups and check cells ---
    void AddLookup(int32_t Col, const std::string& Value,
                   const std::optional<std::shared_ptr<platform::automation::Dispatch>>& ctlDropdown = std::nullopt,
                   const std::optional<std::string>& Key = std::nullopt,
                   const std::optional<int32_t>& KeyColumn = std::nullopt);
    void AddLookupRow(int32_t Row, const std::string& Value,
                      const std::optional<std::shared_ptr<platform::automation::Dispatch>>& ctlDropdown = std::nullopt,
                      const std::optional<std::string>& Key = std::nullopt,
                      const std::optional<int32_t>& KeyColumn = std::nullopt);
    void RemoveLookup(int32_t Col, const std::string& Value);
    void RemoveLookupRow(int32_t Row, const std::string& Value);
    void ClearLookup(int32_t Col);
    void ClearLookupRow(int32_t Row);
    void ClearAllLookups();
    bool ColHasLookup(int32_t Col) const;
    bool RowHasLookup(int32_t Row) const;
    bool ColHasLookupControl(int32_t Col) const;
    bool RowHasLookupControl(int32_t Row) const;
    void ShowColLookupControl(int32_t Row, int32_t Col);
    void AddCheckColumn(int32_t Col, const std::optional<std::string>& Key = std::nullopt,
                        const std::optional<int32_t>& DefaultValue = std::nullopt);
    void AddCheckRow(int32_t Row, const std::optional<std::string>& Key = std::nullopt,
                     const std::optional<int32_t>& DefaultValue = std::nullopt);
    void ClearCheckColumn(int32_t Col);
    void ClearCheckRow(int32_t Row);
    void ClearAllCheckColumns();
    void ClearAllCheckRows();
    bool ColHasCheck(int32_t Col) const;
    bool RowHasCheck(int32_t Row) const;
    int32_t CheckVal(const Variant& Row, const Variant& Col) const;
    void SetCheckVal(const Variant& Row, const Variant& Col, int32_t value);
    void ShowCheckCell(int32_t Row, int32_t Col);
    void ShowAllChecks(int32_t Col);
    void ShowAllChecksRow(int32_t Row);
    void ShowAllChecksGrid();
    bool IsMouseOverCheck(const Variant& Row, const Variant& Col, float x, float y) const;
    colLookups& lookups() const { return *mcolLookups; }

    // --- in-cell editing (private operations of the control, open for tests) ---
    // Returns whether the edit went ahead (BeforeEdit not cancelled and the cell editable).
    bool StartEdit(int16_t KeyAscii);
    void EndEdit(bool bTextOnly);
    void ShowLookupButton(bool bHide);
    void FillLookupList(int32_t Row, int32_t Col);
    int32_t keyColumn() const { return miKeyCol; }
    bool listKey() const { return mbListKey; }
    void setListKey(bool v) { mbListKey = v; }
    // The five check glyphs (13 x 13 pixels).
    platform::forms::PicturePtr checkGlyph(int index) const { return imgCheck_.at(static_cast<std::size_t>(index)); }

private:
    friend class GridSurface;

    void wireInnerGrid();
    void wireButtons();
    void btnGrid_Click(int index);
    void paintBorder(QPainter& p);
    void marked(std::string_view name) { site_->PropertyChanged(name); }
    void fill(int32_t iR1, int32_t iR2, int32_t iC1, int32_t iC2, int32_t iColor, bool bForce, bool background);
    void putGridPicture(const std::shared_ptr<platform::automation::Dispatch>& Iml, int32_t iRow, int32_t iCol,
                        const Variant& Key, bool bClear, int16_t alignment);
    template <class F>
    void atCell(int32_t row, int32_t col, F&& apply);
    void hideLookupButton();
    void followLookupButtonToList();
    void yield();
    void flxGrid_DblClick();
    void flxGrid_KeyDown(int16_t KeyCode, int16_t Shift);
    void flxGrid_KeyPress(int16_t KeyAscii);
    void flxGrid_MouseUp(int16_t Button, float x, float y);
    void cmdLookup_Click();
    void wireEditors();
    void openListEditor(int16_t KeyAscii);
    void openTextEditor(int16_t KeyAscii);
    void giveGridFocus();
    void Text1_LostFocus();
    void List1_LostFocus();
    void List1_Click();
    void closeList();  // EndEdit, hide the list, focus to the grid
    bool Text1_KeyDown(int key);
    bool Text1_KeyPress(QKeyEvent& e);
    bool List1_KeyDown(int key);
    bool isLookupCell(int32_t row, int32_t col) const;
    bool isCheckCell(int32_t row, int32_t col) const;
    platform::forms::PicturePtr glyphFor(int state) const;

    // Raising an event with by-reference parameters; the sinks' changes are written back.
    template <class... T>
    void raise(platform::automation::DispId id, T&... params);

    platform::forms::SitePtr site_;
    platform::forms::SitePtr childSite_;  // the site the control gives its own buttons
    platform::automation::DispatchEvents events_;
    QPointer<GridSurface> surface_;
    std::shared_ptr<FlexGrid> flex_;
    QPointer<platform::forms::TextBox> text1_;
    QPointer<LookupList> list1_;
    QPointer<OVIGridButton> cmdLookup_;
    QPointer<QFrame> fraGrid_;
    platform::forms::ControlArray<OVIGridButton> btnGrid_;
    std::array<platform::forms::PicturePtr, 5> imgCheck_;
    std::vector<std::shared_ptr<void>> connections_;  // the sinks on the inner grid and the buttons
    std::shared_ptr<colLookups> mcolLookups;
    std::shared_ptr<colCheckColumns> mcolCheckColumns;
    std::shared_ptr<colCheckColumns> mcolCheckRows;
    std::unique_ptr<QObject> editorFilter_;
    platform::automation::Event<>::Connection text1Font_;  // Text1 follows the shared font

    // Module state.
    bool showButtons_ = false;
    bool shiftOnDelete_ = true;
    std::string addBtnTooltip_;
    std::string deleteBtnTooltip_;
    int32_t buttonBorderStyle_ = 0;
    int32_t listBoxRows_ = 6;
    bool autoNewRow_ = false;
    int32_t miEditRow = 0, miEditCol = 0;
    int32_t miKeyCol = 0;
    bool mbListKey = false;
    bool mbNoCellEvents = false;
};

template <class... T>
inline void OVIGrid::raise(platform::automation::DispId id, T&... params) {
    std::array<Variant, sizeof...(T)> values{Variant(params)...};
    std::array<platform::automation::Arg, sizeof...(T)> args = [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<platform::automation::Arg, sizeof...(T)>{platform::automation::byRef(values[I])...};
    }
    (std::index_sequence_for<T...>{});
    events_.raise(id, std::span<platform::automation::Arg>(args));
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((params = platform::automation::binding::convert<T>(values[I])), ...);
    }
    (std::index_sequence_for<T...>{});
}

}  // namespace OVIGrid
