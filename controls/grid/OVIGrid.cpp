/*
 * Joins an inner FlexGrid, a text box, a list, a lookup button and a strip with add and delete
 * buttons on one surface, and presents them as a single control. The constructor builds the parts
 * and connects them last; from then on the inner grid's events arrive in the sinks of
 * wireInnerGrid, which do the control's own work and pass events on through raise. Setters change
 * the inner grid or a field and report the property by name through marked. Layout is reckoned in
 * twips and starts from Resize, which the surface calls when its size changes.
 */
#include "controls/grid/OVIGrid.h"

#include <QFrame>
#include <QListWidget>
#include <QPainter>
#include <QResizeEvent>

#include <utility>

#include "controls/grid/GridPictures.h"
#include "controls/grid/GridSurface.h"
#include "controls/grid/LookupList.h"
#include "controls/grid/frmAbout.h"
#include "controls/grid/modToolTip.h"
#include "platform/automation/Rounding.h"
#include "platform/forms/DrawEdge.h"
#include "platform/forms/OleColors.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WindowUpdate.h"
#include "platform/system/AsciiText.h"
#include "platform/system/YieldHook.h"

namespace OVIGrid {

namespace forms = platform::forms;
namespace automation = platform::automation;
using automation::Arg;
using automation::DispId;
using automation::Variant;
namespace ev = gridEvents;

namespace {

// Names and ids of the events the control can raise; events_ is built on this table. The inner
// grid's DblClick, GotFocus and LostFocus have no entry, as their sinks are for the control's own
// steps.
constexpr automation::EventInfo kEvents[] = {
    {"EnterCell", ev::EnterCell},
    {"LeaveCell", ev::LeaveCell},
    {"RowColChange", ev::RowColChange},
    {"SelChange", ev::SelChange},
    {"Click", ev::Click},
    {"Compare", ev::Compare},
    {"KeyDown", ev::KeyDown},
    {"KeyPress", ev::KeyPress},
    {"KeyUp", ev::KeyUp},
    {"MouseDown", ev::MouseDown},
    {"MouseMove", ev::MouseMove},
    {"MouseUp", ev::MouseUp},
    {"Scroll", ev::Scroll},
    {"BeforeEdit", ev::BeforeEdit},
    {"AfterEdit", ev::AfterEdit},
    {"BeforeAddRow", ev::BeforeAddRow},
    {"AfterAddRow", ev::AfterAddRow},
    {"BeforeDeleteRow", ev::BeforeDeleteRow},
    {"AfterDeleteRow", ev::AfterDeleteRow},
    {"Updated", ev::Updated},
    {"OLECompleteDrag", ev::OLECompleteDrag},
    {"OLEDragDrop", ev::OLEDragDrop},
    {"OLEDragOver", ev::OLEDragOver},
    {"OLEGiveFeedback", ev::OLEGiveFeedback},
    {"OLESetData", ev::OLESetData},
    {"OLEStartDrag", ev::OLEStartDrag},
};

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double v) { return static_cast<int>(automation::RoundHalfEven(v)); }

// A button of the control as its design holds it: a picture and a style, read like stored settings.
void loadButton(OVIGridButton& b, const QImage& picture, int16_t style) {
    forms::PropertyBag bag;
    bag.set("Picture", Variant(std::shared_ptr<automation::Dispatch>(forms::StdPicture::bitmap(picture))));
    // A style of 0 is left out of the bag, so the button treats it as a setting that was never
    // stored.
    if (style) bag.set("Style", Variant(style));
    b.ReadProperties(bag);
}

}  // namespace

std::span<const automation::EventInfo> gridEventInterface() { return kEvents; }

// A null site is replaced by a fresh one, because the body reads site_->ambient() without a test.
OVIGrid::OVIGrid(forms::SitePtr site)
    : site_(site ? std::move(site) : std::make_shared<forms::ControlSite>()), events_(kEvents) {
    // The surface has no parent here, so the destructor deletes it. The text box, the list, the
    // buttons and the strip are its descendants and go with it, while the inner grid is held by a
    // shared pointer that others may hold too.
    surface_ = new GridSurface(this);
    forms::resizeTwips(*surface_, 3612, 2256);
    flex_ = std::make_shared<FlexGrid>(surface_);
    forms::setGeometryTwips(*flex_->widget(), {0, 0, 1905, 1140});

    text1_ = new forms::TextBox(surface_);
    text1_->setFrame(false);
    text1_->hide();
    forms::resizeTwips(*text1_, 1140, 330);
    list1_ = new LookupList(surface_);
    list1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list1_->hide();
    forms::resizeTwips(*list1_, 1185, 600);

    // The buttons' container is this control: its run mode, the surface's colour, a parent of
    // this control's kind.
    forms::AmbientProperties ambient;
    ambient.UserMode = site_->ambient().UserMode;
    ambient.Font = site_->ambient().Font;
    ambient.BackColor = automation::sysColor::ButtonFace;
    childSite_ = std::make_shared<forms::ControlSite>(ambient);
    childSite_->parent = this;

    cmdLookup_ = new OVIGridButton(surface_, childSite_);
    forms::resizeTwips(*cmdLookup_, 240, 225);
    cmdLookup_->hide();
    loadButton(*cmdLookup_, lookupPicture(), 1);

    fraGrid_ = new QFrame(surface_);
    fraGrid_->setFrameShape(QFrame::NoFrame);
    forms::resizeTwips(*fraGrid_, 1905, 330);
    fraGrid_->hide();
    auto* add = new OVIGridButton(fraGrid_, childSite_);
    forms::setGeometryTwips(*add, {0, 0, 324, 324});
    loadButton(*add, addRowPicture(), 0);
    auto* del = new OVIGridButton(fraGrid_, childSite_);
    forms::setGeometryTwips(*del, {360, 0, 324, 324});
    loadButton(*del, deleteRowPicture(), 0);
    // These indexes are the contract with btnGrid_Click and the tooltip properties: 0 adds a row,
    // 1 deletes one.
    btnGrid_.add(0, add);
    btnGrid_.add(1, del);

    mcolLookups = std::make_shared<colLookups>();
    mcolCheckColumns = std::make_shared<colCheckColumns>();
    mcolCheckRows = std::make_shared<colCheckColumns>();
    // The position in imgCheck_ equals the glyph number of checkGlyphPicture, 0 to 4, so the two
    // must be renumbered together.
    for (int i = 0; i < 5; ++i)
        imgCheck_[static_cast<std::size_t>(i)] = forms::StdPicture::bitmap(checkGlyphPicture(i));

    wireButtons();
    wireInnerGrid();
    wireEditors();
    // Until this flag is lowered, the RowColChange and SelChange sinks return at once, so it comes
    // after all the wiring.
    mbNoCellEvents = false;
}

OVIGrid::~OVIGrid() {
    // Nothing of the control answers its parts while they end.
    connections_.clear();
    // The parts are tested first because a host may already have destroyed the surface together
    // with its children.
    if (text1_) text1_->removeEventFilter(editorFilter_.get());
    if (list1_) {
        list1_->removeEventFilter(editorFilter_.get());
        list1_->onClick = nullptr;
        list1_->onDblClick = nullptr;
    }
    if (surface_) {
        // Cleared before the delete, so a paint or resize event arriving while the surface ends
        // finds no owner and does nothing.
        surface_->owner_ = nullptr;
        delete surface_.data();
    }
}

QWidget* OVIGrid::widget() const { return surface_.data(); }

// Starts with w itself and climbs through its parents to the nearest surface. The result is null
// for a null w, for a widget outside any grid, and for a surface whose owner has been cleared.
OVIGrid* OVIGrid::containing(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (const auto* surface = dynamic_cast<const GridSurface*>(w)) return surface->owner_;
    return nullptr;
}
QListWidget* OVIGrid::List1() const { return list1_.data(); }

// --- the inner grid's events ------------------------------------------------------------------

void OVIGrid::followLookupButtonToList() {
    // Can hide the button but never brings a hidden one back: a visible button stays only while
    // the list is showing.
    if (cmdLookup_ && cmdLookup_->Visible()) cmdLookup_->SetVisible(list1_ && list1_->isVisible());
}

void OVIGrid::wireInnerGrid() {
    FlexGrid& g = *flex_;
    // The inner grid may outlive the control (a host holding MSFlexGrid): every sink goes with it.
    auto keep = [this](auto connection) {
        // Connections differ in type with the signature of their event; a shared pointer around
        // each lets one list hold them all until the destructor clears it.
        connections_.push_back(std::make_shared<decltype(connection)>(std::move(connection)));
    };
    keep(g.EnterCell.connect([this] {
        EndEdit(false);
        try {
            // Moves a cell lying before the last fixed row one row on. With 3 fixed rows, row 0
            // goes to 1, and row 2 stays because 2 < 2 is false; with 0 or 1 fixed rows nothing
            // moves. An error from the move is dropped, so the column step and the raise below
            // still run.
            if (flex_->Row() < flex_->FixedRows() - 1) flex_->SetRow(flex_->Row() + 1);
        } catch (const std::exception&) {
        }
        try {
            if (flex_->Col() < flex_->FixedCols() - 1) flex_->SetCol(flex_->Col() + 1);
        } catch (const std::exception&) {
        }
        ShowLookupButton(false);
        raise(ev::EnterCell);
    }));
    keep(g.LeaveCell.connect([this] {
        EndEdit(false);
        followLookupButtonToList();
    }));
    keep(g.RowColChange.connect([this] {
        // While the flag is up the whole sink is skipped, the lookup button's update included, not
        // just the event.
        if (mbNoCellEvents) return;
        ShowLookupButton(false);
        raise(ev::RowColChange);
    }));
    keep(g.SelChange.connect([this] {
        if (mbNoCellEvents) return;
        ShowLookupButton(false);
        raise(ev::SelChange);
    }));
    keep(g.Click.connect([this] {
        EndEdit(true);
        ShowLookupButton(false);
        raise(ev::Click);
    }));
    keep(g.DblClick.connect([this] { flxGrid_DblClick(); }));
    keep(g.KeyDown.connect([this](int16_t& code, int16_t& shift) {
        // The host's handler runs first and gets the arguments by reference, so a key it changes
        // is what flxGrid_KeyDown then sees. KeyPress works the same way.
        raise(ev::KeyDown, code, shift);
        flxGrid_KeyDown(code, shift);
    }));
    keep(g.KeyPress.connect([this](int16_t& ascii) {
        raise(ev::KeyPress, ascii);
        flxGrid_KeyPress(ascii);
    }));
    keep(g.KeyUp.connect([this](int16_t& code, int16_t& shift) { raise(ev::KeyUp, code, shift); }));
    keep(g.MouseDown.connect([this](int16_t& b, int16_t& s, float& x, float& y) { raise(ev::MouseDown, b, s, x, y); }));
    keep(g.MouseMove.connect([this](int16_t& b, int16_t& s, float& x, float& y) { raise(ev::MouseMove, b, s, x, y); }));
    keep(g.MouseUp.connect([this](int16_t& b, int16_t& s, float& x, float& y) {
        // The order is the reverse of the key events: the control finishes its own handling before
        // the host hears of the button's release.
        flxGrid_MouseUp(b, x, y);
        raise(ev::MouseUp, b, s, x, y);
    }));
    keep(g.Scroll.connect([this] {
        EndEdit(false);
        followLookupButtonToList();
        raise(ev::Scroll);
    }));
    keep(g.Compare.connect([this](int32_t& r1, int32_t& r2, int16_t& cmp) { raise(ev::Compare, r1, r2, cmp); }));
    keep(g.OLEStartDrag.connect(
        [this](FlexGrid::DataPtr& d, int32_t& allowed) { raise(ev::OLEStartDrag, d, allowed); }));
    keep(g.OLEGiveFeedback.connect(
        [this](int32_t& effect, bool& cursors) { raise(ev::OLEGiveFeedback, effect, cursors); }));
    keep(g.OLESetData.connect([this](FlexGrid::DataPtr& d, int16_t& format) { raise(ev::OLESetData, d, format); }));
    keep(g.OLECompleteDrag.connect([this](int32_t& effect) { raise(ev::OLECompleteDrag, effect); }));
    keep(g.OLEDragOver.connect([this](FlexGrid::DataPtr& d, int32_t& effect, int16_t& b, int16_t& s, float& x, float& y,
                                      int16_t& state) { raise(ev::OLEDragOver, d, effect, b, s, x, y, state); }));
    keep(g.OLEDragDrop.connect([this](FlexGrid::DataPtr& d, int32_t& effect, int16_t& b, int16_t& s, float& x,
                                      float& y) { raise(ev::OLEDragDrop, d, effect, b, s, x, y); }));
    // Focus coming back to the cells ends an edit in progress and brings the lookup button up to
    // date; no event goes to the host.
    keep(g.GotFocus.connect([this] {
        EndEdit(false);
        ShowLookupButton(false);
    }));
    keep(g.LostFocus.connect([this] { followLookupButtonToList(); }));
}

void OVIGrid::wireButtons() {
    // The index is captured by value, so one handler serves the whole strip and tells the buttons
    // apart by number.
    btnGrid_.onEach([this](OVIGridButton* b, int index) {
        connections_.push_back(std::make_shared<automation::Event<>::Connection>(
            b->Click.connect([this, index] { btnGrid_Click(index); })));
    });
    connections_.push_back(
        std::make_shared<automation::Event<>::Connection>(cmdLookup_->Click.connect([this] { cmdLookup_Click(); })));
}

// --- adding and deleting rows -----------------------------------------------------------------

void OVIGrid::btnGrid_Click(int index) {
    // An open edit is ended before any row is added or removed, while its cell still exists.
    EndEdit(false);
    if (index == 0) {
        bool cancel = false;
        raise(ev::BeforeAddRow, cancel);
        if (cancel) return;
        // Uses the control's own SetRows rather than the inner grid's, so the new row gets its
        // check marks and the change is marked.
        SetRows(Rows() + 1);
        int32_t last = flex_->Rows() - 1;
        raise(ev::AfterAddRow, last);
        return;
    }
    const int32_t r = flex_->Row();
    const int32_t rows = flex_->Rows(), fixed = flex_->FixedRows();
    // Needs at least two rows below the fixed ones, so the last data row cannot be deleted, and a
    // current row that is not fixed. With 1 fixed row and 3 rows in all, rows 1 and 2 pass; with 2
    // rows none does.
    if (!(rows > fixed + 1 && r > fixed - 1 && r < rows)) return;
    bool cancel = false;
    // The handler gets a copy it may overwrite; r keeps the row that is really acted on.
    int32_t row = r;
    raise(ev::BeforeDeleteRow, row, cancel);
    if (cancel) return;
    // With shifting on, row r itself goes and the rows below move up. Otherwise the grid only gets
    // one row shorter at its end, and the rows before that keep their places.
    if (shiftOnDelete_) RemoveItem(r);
    else SetRows(Rows() - 1);
    // Set again because the BeforeDeleteRow handler may have written to it.
    row = r;
    raise(ev::AfterDeleteRow, row);
}

// --- methods ----------------------------------------------------------------------------------

void OVIGrid::LockWindow() { forms::lockWindowUpdate(flex_->hWnd()); }
void OVIGrid::UnlockWindow() { forms::lockWindowUpdate(0); }
Variant OVIGrid::hWndFlex() const { return Variant(static_cast<int32_t>(flex_->hWnd())); }

void OVIGrid::AddItem(const std::string& Item, const std::optional<Variant>& Index) {
    flex_->AddItem(Item, Index);
    int32_t last = flex_->Rows() - 1;
    // Rows added by code raise no BeforeAddRow, so here the host cannot cancel as it can for the
    // add button.
    raise(ev::AfterAddRow, last);
}

void OVIGrid::ShiftRows(int32_t Row) {
    // Redraw is turned back on only if it was on at the start, so a caller that had switched it
    // off for a longer job keeps it off.
    const bool redraw = flex_->Redraw();
    if (redraw) flex_->SetRedraw(false);
    // Goes from the top down, so each row is read before it is overwritten. For Row 2 in a grid of
    // 5 rows, 3 is copied to 2 and 4 to 3; row 4 keeps its text, and the row count does not
    // change. Only text moves, not row heights or other formatting.
    for (int32_t r = Row + 1; r <= flex_->Rows() - 1; ++r)
        for (int32_t c = 0; c < flex_->Cols(); ++c) flex_->SetTextMatrix(r - 1, c, flex_->TextMatrix(r, c));
    if (redraw) flex_->SetRedraw(true);
}

void OVIGrid::RemoveItem(int32_t Index) {
    flex_->RemoveItem(Index);
    ShowLookupButton(false);
}

Variant OVIGrid::RowEmpty(int32_t Row) const {
    // Column 0 is not looked at, so a row with text only there counts as empty, and so does any
    // row of a one-column grid. Cells holding only blanks are empty too.
    for (int32_t c = 1; c < flex_->Cols(); ++c)
        if (!platform::system::trimmed(flex_->TextMatrix(Row, c)).empty()) return Variant(false);
    return Variant(true);
}

void OVIGrid::yield() { platform::system::yieldEvents(); }

void OVIGrid::AutoSize() {
    yield();
    const int32_t glw = flex_->GridLineWidth();
    double w = static_cast<double>(glw) * forms::twipsPerPixel;
    // The doubling widens the width only; the height below starts again from the line width
    // itself.
    if (flex_->Cols() < 11) w *= 2;
    double width = w + 36 + 36;
    double height = static_cast<double>(glw) * forms::twipsPerPixel + 31 + 31;
    for (int32_t r = 0; r < flex_->Rows(); ++r) height += flex_->RowHeight(r) + glw;
    for (int32_t c = 0; c < flex_->Cols(); ++c) width += flex_->ColWidth(c) + glw;
    // The sums are kept as doubles and rounded once here. The surface's resize event then calls
    // Resize, which fits the inner grid to the new size.
    forms::resizeTwips(*surface_, roundEven(width), roundEven(height));
    yield();
}

void OVIGrid::AutoSetup(const Variant& NRows, const Variant& NCols, const Variant& NFixedRows,
                        const Variant& NFixedCols, const Variant& format) {
    // Text and the old format string are emptied before the size changes, and the new format is
    // applied once the counts are set. The totals come before the fixed counts, which are parts of
    // them. These calls go straight to the inner grid, so added columns do not get the edit flag
    // that SetCols gives.
    flex_->Clear();
    flex_->SetFormatString("");
    flex_->SetRows(NRows.toLong());
    marked("Rows");
    flex_->SetCols(NCols.toLong());
    marked("Cols");
    flex_->SetFixedRows(NFixedRows.toLong());
    marked("FixedRows");
    flex_->SetFixedCols(NFixedCols.toLong());
    marked("FixedCols");
    flex_->SetFormatString(format.toString());
    marked("FormatString");
    text1_->setText("");
    Resize();
    flex_->Refresh();
    yield();
}

void OVIGrid::Clear() { flex_->Clear(); }
void OVIGrid::Refresh() { flex_->Refresh(); }
void OVIGrid::ShowAboutBox() { frmAbout::showModal(surface_.data()); }

// --- properties with steps of their own -------------------------------------------------------

void OVIGrid::SetRows(int32_t value) {
    const int32_t n = flex_->Rows();
    flex_->SetRows(value);
    // Only added rows need their checks drawn: going from 5 to 8 handles rows 5, 6 and 7, and
    // shrinking skips the loop.
    for (int32_t r = n; r < value; ++r) ShowAllChecksRow(r);
    ShowLookupButton(false);
    marked("Rows");
}

void OVIGrid::SetCols(int32_t value) {
    const int32_t n = flex_->Cols();
    flex_->SetCols(value);
    for (int32_t c = n; c < value; ++c) {
        // New columns start out editable. Each one also marks ColAllowEdit, before Cols is marked
        // at the end.
        SetColAllowEdit(c, true);
        ShowAllChecks(c);
    }
    ShowLookupButton(false);
    marked("Cols");
}

// The edit flag lives in the inner grid's ColData, where any non-zero value means editable. A
// check column reports false whatever is stored, and its stored flag counts again once the check
// is taken away.
bool OVIGrid::ColAllowEdit(int32_t Index) const { return flex_->ColData(Index) != 0 && !ColHasCheck(Index); }

void OVIGrid::SetColAllowEdit(int32_t Index, bool value) {
    flex_->SetColData(Index, value ? -1 : 0);
    marked("ColAllowEdit");
}

void OVIGrid::SetShowButtons(bool value) {
    showButtons_ = value;
    marked("ShowButtons");
    // The strip takes its space from the grid, so the layout must run again whenever it is shown
    // or hidden.
    Resize();
}

void OVIGrid::SetShiftOnDelete(bool value) {
    shiftOnDelete_ = value;
    marked("ShiftOnDelete");
}

void OVIGrid::SetButtonBorderStyle(int32_t value) {
    // An unchanged style saves the repaint, but the property is still marked.
    if (value != buttonBorderStyle_) {
        buttonBorderStyle_ = value;
        if (surface_) surface_->update();
    }
    marked("ButtonBorderStyle");
}

std::string OVIGrid::AddBtnTooltip() const { return btnGrid_.at(0)->ToolTipText(); }
void OVIGrid::SetAddBtnTooltip(const std::string& value) {
    addBtnTooltip_ = value;
    marked("AddBtnTooltip");
    btnGrid_.at(0)->SetToolTipText(addBtnTooltip_);
}
std::string OVIGrid::DeleteBtnTooltip() const { return btnGrid_.at(1)->ToolTipText(); }
void OVIGrid::SetDeleteBtnTooltip(const std::string& value) {
    deleteBtnTooltip_ = value;
    marked("DeleteBtnTooltip");
    btnGrid_.at(1)->SetToolTipText(deleteBtnTooltip_);
}

void OVIGrid::SetListBoxRows(int32_t value) {
    listBoxRows_ = value;
    marked("ListBoxRows");
}

void OVIGrid::SetAutoNewRow(bool value) {
    autoNewRow_ = value;
    marked("Autonewrow");
}

// --- Enabled ------------------------------------------------------------------------------------

bool OVIGrid::Enabled() const { return surface_ && !surface_->testAttribute(Qt::WA_ForceDisabled); }

void OVIGrid::SetEnabled(bool value) {
    // Setting the present value does nothing at all, not even marking the property.
    if (Enabled() == value) return;
    surface_->setEnabled(value);
    ShowAllChecksGrid();
    marked("Enabled");
}

// --- lifecycle, layout and border -------------------------------------------------------------

void OVIGrid::InitProperties() {
    // The fields are written directly rather than through the setters, so starting values neither
    // mark a change nor run the layout.
    showButtons_ = false;
    shiftOnDelete_ = true;
    addBtnTooltip_.clear();
    deleteBtnTooltip_.clear();
    listBoxRows_ = 6;
    autoNewRow_ = false;
}

void OVIGrid::Resize() {
    if (!surface_ || !flex_->widget()) return;
    QWidget& grid = *flex_->widget();
    const int tpp = forms::twipsPerPixel;
    const int width = forms::pixelsToTwips(surface_->width()), height = forms::pixelsToTwips(surface_->height());
    forms::moveTwips(grid, 0, 0);
    if (showButtons_) {
        fraGrid_->show();
        // Leaves room for the strip plus 80 twips. With a surface 2256 high and a strip of 330 the
        // grid gets 1846; the strip starts at 1881 and ends at 2211, leaving 45 below, apart from
        // rounding to pixels.
        SizeControl(grid, static_cast<float>(width),
                    static_cast<float>(height - forms::geometryTwips(*fraGrid_).height - 80));
        const auto f = forms::geometryTwips(*fraGrid_);
        // The grid's height is read back after sizing, so the strip follows the height the grid
        // really took and not the one asked for.
        forms::setGeometryTwips(*fraGrid_, {40, forms::geometryTwips(grid).height + 35, width - 70, f.height});
    } else {
        fraGrid_->hide();
        // Without the strip, two pixels stay free at the bottom.
        SizeControl(grid, static_cast<float>(width), static_cast<float>(height - 2 * tpp));
    }
    followLookupButtonToList();
    surface_->update();
}

QRect OVIGrid::borderRect() const {
    const double tpp = forms::twipsPerPixel;
    const auto f = forms::geometryTwips(*fraGrid_);
    const int left = 1;
    // The border starts 2 pixels above the strip and is reckoned in pixels, unlike the layout.
    const int top = roundEven(f.top / tpp - 2);
    const int right = roundEven(forms::pixelsToTwips(surface_->width()) / tpp);
    const int bottom = roundEven(forms::pixelsToTwips(surface_->height()) / tpp - 1);
    // QRect's corner points belong to the rectangle, hence the 1 taken off: on a surface 200 wide
    // and 150 high, right() is 199 and bottom() is 148.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void OVIGrid::paintBorder(QPainter& p) {
    using namespace forms::edges;
    // The thin styles need a different edge for the upper left and the lower right, so each pair
    // of sides has its own flags; the other styles use one value for both.
    int topLeft = 0, bottomRight = 0;
    switch (buttonBorderStyle_) {
    case gxThinRaised: topLeft = BDR_RAISEDINNER, bottomRight = BDR_RAISEDOUTER; break;
    case gxThickRaised: topLeft = bottomRight = EDGE_RAISED; break;
    case gxThinInset: topLeft = BDR_SUNKENINNER, bottomRight = BDR_SUNKENOUTER; break;
    case gxThickInset: topLeft = bottomRight = EDGE_SUNKEN; break;
    case gxEtched: topLeft = bottomRight = EDGE_ETCHED; break;
    case gxBump: topLeft = bottomRight = EDGE_BUMP; break;
    default: return;  // no border, or a value outside the styles
    }
    const QRect r = borderRect();
    // The 1 is added back because drawEdge is given the right and bottom limits just past the last
    // pixel. Two calls are needed, since each draws one pair of sides.
    forms::drawEdge(p, r.left(), r.top(), r.right() + 1, r.bottom() + 1, topLeft, BF_TOPLEFT);
    forms::drawEdge(p, r.left(), r.top(), r.right() + 1, r.bottom() + 1, bottomRight, BF_BOTTOMRIGHT);
}

}  // namespace OVIGrid
