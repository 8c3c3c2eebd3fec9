/*
 * Shows a strategy's developer inputs as rows of one grid and stores a cell's value after it is
 * edited. BuildGrid walks the categories and their inputs and puts each input's id in a zero-width
 * column of its row. That id links the grid to the object: before an edit, a row without one is
 * refused, and after an edit it names the property to write. A single value is stored whole, while
 * an array is split at commas and stored by element. Resizing shares the grid's width among the
 * visible columns.
 */
#include "app/views/design/frm_DevInputs.h"

#include <QFont>

#include <algorithm>
#include <cmath>

#include <string_view>
#include <vector>

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/views/design/InputCheck.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "model/core/Application.h"
#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "platform/automation/ComError.h"
#include "platform/automation/OleColor.h"
#include "platform/automation/Rounding.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/MultiLineTextBox.h"
#include "platform/forms/Twips.h"

namespace kestravo3 {

using platform::automation::Arg;
using platform::automation::DispId;
using platform::forms::MultiLineTextBox;
namespace sc = platform::automation::sysColor;

namespace {

constexpr int kWidth = 6648;
constexpr int kHeight = 5676;
constexpr int32_t kCategoryList = 91;  // iCategoryList: the ids of the category properties
constexpr int16_t kAlignRightTop = 6;
constexpr int32_t kIdColumn = 2;

constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"txtHelp", -1, ControlKind::MultiLineTextBox, nullptr, 120, 120, 2352, 3192, nullptr, kLocked | kVScroll},
    {"grdInputs", -1, ControlKind::Grid, nullptr, 120, 3360, 2172, 2292},
};

// These instructions describe what grdInputs_AfterEdit does with commas, missing values and extra
// ones, and quote its message, so the two have to change together.
constexpr const char* kHelpText =
    "Developer inputs: the switches and constants\r\n"
    "the analysis engines use. Change them only\r\n"
    "when you know what each one does.\r\n"
    "\r\n"
    "To change an input, type its new value in the\r\n"
    "Value column and press Enter. Numbers are\r\n"
    "taken in the unit shown beside them.\r\n"
    "\r\n"
    "An input with several elements (an array)\r\n"
    "takes all of them in one cell, separated by\r\n"
    "commas, in element order, for example:\r\n"
    "    0.8,0,1,0,0,0,0\r\n"
    "Give every element a value: with fewer values\r\n"
    "the message \"Error - Check value\" appears and\r\n"
    "only the elements given are stored. Values\r\n"
    "past the last element are ignored.\r\n"
    "\r\n"
    "Category rows and their names cannot be edited.";

// The parts of a text between commas; an empty text has none.
std::vector<std::string> splitAtCommas(std::string_view text) {
    // A comma at the end leaves an empty last part, and blanks are kept: "0.8,,1" gives three
    // parts, the second empty, and "5," gives two.
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.emplace_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

std::string joinWithCommas(const std::vector<std::string>& parts, int32_t lower, int32_t upper) {
    std::string text;
    // Stops at the upper bound or at the last part held, whichever comes first; with bounds 0 to 2
    // and the parts 0.8, 0 and 1 the cell reads "0.8,0,1".
    for (int32_t i = std::max(lower, 0); i <= upper && static_cast<std::size_t>(i) < parts.size(); ++i) {
        if (i > std::max(lower, 0)) text += ',';
        text += parts[static_cast<std::size_t>(i)];
    }
    return text;
}

}  // namespace

frm_DevInputs::frm_DevInputs(QWidget* parent) : ChildForm(kWidth, kHeight, 6000, 5550, parent) {}

OVIGrid::OVIGrid& frm_DevInputs::grdInputs() const { return *grid("grdInputs"); }

void frm_DevInputs::SetLocationTitle() { SetLocationLabel("Developer Inputs"); }

void frm_DevInputs::Form_Load() {
    layoutControls(kControls);
    auto* help = control<MultiLineTextBox>("txtHelp");
    help->setReadOnly(true);
    help->setLineWrapMode(QPlainTextEdit::NoWrap);  // both scroll bars
    help->setText(kHelpText);
    SetHelpFont();

    auto& f = grdInputs().flex();
    f.SetAllowUserResizing(1);  // columns
    f.SetScrollTrack(true);
    f.SetBackColorBkg(sc::ButtonFace);
    grdInputs().events().advise([this](DispId id, std::span<Arg> args) {
        // Both events handled below use three arguments: the row comes first, and the third is the
        // cancel flag before an edit and the new text after it.
        if (args.size() < 3) return;
        if (id == OVIGrid::gridEvents::BeforeEdit) {
            handle("grdInputs_BeforeEdit", [&] {
                // Headings, categories and empty rows carry no input id.
                if (idOfRow(args[0].value().toLong()) == 0) args[2].value() = Variant(true);
            });
        } else if (id == OVIGrid::gridEvents::AfterEdit) {
            handle("grdInputs_AfterEdit",
                   [&] { grdInputs_AfterEdit(args[0].value().toLong(), args[2].value().toString()); });
        }
    });
}

void frm_DevInputs::SetHelpFont() {
    // Courier New 9 pt at the design font of 8 pt, growing with the form's font.
    auto* help = control<MultiLineTextBox>("txtHelp");
    QFont mono = help->font();
    mono.setFamily("Courier New");
    mono.setStyleHint(QFont::Monospace);
    mono.setFixedPitch(true);
    // Worked out from 9 points and not from the current size, so repeated calls do not add up: a
    // scale of 1.5 gives 13.5 points however often it is applied.
    mono.setPointSizeF(9.0 * fontScale());
    help->setFont(mono);
}

void frm_DevInputs::Form_FontScaled() { SetHelpFont(); }

void frm_DevInputs::Form_Unload() { inputs_.reset(); }

void frm_DevInputs::setClsDevInputs(std::shared_ptr<kv3dom::clsDevInputs> inputs) {
    inputs_ = std::move(inputs);
    // With a null object the grid keeps its old rows, and grdInputs_AfterEdit returns before
    // storing anything.
    if (inputs_) BuildGrid();
}

void frm_DevInputs::BuildGrid() {
    auto& g = grdInputs();
    auto& f = g.flex();
    f.SetRedraw(false);
    g.SetCols(4);
    g.SetColWidth(kIdColumn, 0);
    f.SetColAlignment(1, kAlignRightTop);
    g.SetColAllowEdit(3, false);
    g.SetRows(inputs_->iNumProperties());
    f.SetTextMatrix(0, 0, "Input");
    f.SetTextMatrix(0, 1, "Value");
    f.SetTextMatrix(0, 3, "Unit");
    // The bold set for category rows below acts on the current cell, and the loop moves just the
    // row, so the column is fixed at the names here.
    f.SetCol(0);

    const auto application = gApplication;
    const auto language = application ? application->clsLanguage() : nullptr;
    const auto definitions = application ? application->clsDefinitions() : nullptr;
    // Without a language object the names are blank, but the ids and values are still filled in.
    auto nameOf = [&](int32_t id) {
        return language ? language->sStringTable(inputs_->GetPropUDT(id).iStringID) : std::string();
    };
    int32_t row = 1;
    // The list property holds category ids, and each category is itself an array property holding
    // input ids. The row counter runs through both levels, so a category with 3 inputs takes 4
    // rows.
    for (const int32_t category : inputs_->GetArrayUDT(kCategoryList).iLong) {
        f.SetTextMatrix(row, 0, nameOf(category));
        f.SetRow(row);
        f.SetCellFontBold(true);
        g.FillBackground(row, row, 0, 3, static_cast<int32_t>(sc::ButtonFace));
        ++row;
        for (const int32_t id : inputs_->GetArrayUDT(category).iLong) {
            const kv3dom::tProperty p = inputs_->GetPropUDT(id);
            f.SetTextMatrix(row, 0, "     " + nameOf(id));
            // Category rows leave this cell blank, which idOfRow reads as 0.
            f.SetTextMatrix(row, kIdColumn, std::to_string(id));
            if (p.bIsArray) {
                const kv3dom::tArray values = inputs_->GetArrayUDT(id);
                f.SetTextMatrix(row, 1, joinWithCommas(values.sString, values.iLowerBound, values.iUpperBound));
            } else {
                f.SetTextMatrix(row, 1, inputs_->GetPropValue(id, -1).toString());
                if (p.bHasUnits && definitions) f.SetTextMatrix(row, 3, definitions->sUnitText(p.iUnit - 1));
            }
            ++row;
        }
    }
    f.SetRow(1);
    f.SetCol(1);
    f.SetRedraw(true);
}

int32_t frm_DevInputs::idOfRow(int32_t row) const {
    const auto& f = grdInputs().flex();
    if (row < 0 || row >= f.Rows()) return 0;
    // Val gives 0 for a blank cell, the same answer as for a row outside the grid, so 0 means no
    // input; "17" gives 17.
    return platform::automation::RoundHalfEvenToLong(platform::automation::Val(f.TextMatrix(row, kIdColumn)));
}

void frm_DevInputs::grdInputs_AfterEdit(int32_t row, const std::string& value) {
    const int32_t id = idOfRow(row);
    if (id <= 0 || !inputs_) return;
    try {
        const kv3dom::tProperty record = inputs_->GetPropUDT(id);
        if (!record.bIsArray) {
            // A number outside an input's range (the engine's own limits) is refused where it is
            // typed: the cell shows the stored value again. An empty text is stored as it is.
            if (!value.empty() && record.bHasRange && !acceptGridCell(grdInputs(), row, 1, value, record)) {
                grdInputs().flex().SetTextMatrix(row, 1, inputs_->GetPropValue(id, -1).toString());
                return;
            }
            // The -1 stands for the property as a whole; the array branch below passes an element
            // number in the same place.
            inputs_->SetPropValue(id, Variant(value), -1);
            return;
        }
        // One element per part, in order; parts past the last element are ignored, and too few
        // parts end the write at the first element without one.
        const std::vector<std::string> parts = splitAtCommas(value);
        const kv3dom::tArray elements = inputs_->GetArrayUDT(id);
        // Elements are stored one by one, so those before a missing part stay stored: with bounds
        // 0 to 6, "1,2" writes elements 0 and 1, then element 2 raises the error.
        for (int32_t i = elements.iLowerBound; i <= elements.iUpperBound; ++i) {
            if (i < 0 || static_cast<std::size_t>(i) >= parts.size())
                throw platform::automation::ComError(9, "frm_DevInputs", "Subscript out of range");
            inputs_->SetPropValue(id, Variant(parts[static_cast<std::size_t>(i)]), i);
        }
    } catch (...) {
        // Failures of the model calls end here as well as the missing part, so they share one
        // message.
        platform::forms::messageBox("Error - Check value", platform::forms::msgbox::Exclamation, gsTitle);
    }
}

void frm_DevInputs::Form_Resize() {
    auto& g = grdInputs();
    QWidget* surface = g.widget();
    g.flex().SetRedraw(false);
    // The form's size is in pixels and the grid's place in twips, so the size is brought to twips
    // before the subtraction.
    const int scaleWidth = platform::forms::pixelsToTwips(width());
    const int scaleHeight = platform::forms::pixelsToTwips(height());
    const auto place = platform::forms::geometryTwips(*surface);
    SetControlSize(*surface, static_cast<float>(scaleWidth - place.left), static_cast<float>(scaleHeight - place.top));
    // The grid's width in its own twips, which grow with the form's font.
    const auto w = static_cast<int32_t>(std::lround(platform::forms::geometryTwips(*surface).width / fontScale()));
    // The names take a third, 360 twips stay free, and the value and unit columns halve the rest.
    // A width of 6360 gives 2120 for the names, then (6360 - 2120 - 360) / 2 = 1940 for each of
    // the other two.
    g.SetColWidth(0, w / 3);
    // A form narrower than the grid's margins leaves the two columns at 0, not below.
    const int32_t rest = std::max(0, platform::automation::RoundHalfEvenToLong((w - g.ColWidth(0) - 360) * 0.5));
    g.SetColWidth(1, rest);
    g.SetColWidth(3, rest);
    g.flex().SetRedraw(true);
    QWidget* help = controlWidget("txtHelp");
    SetControlSize(*help, static_cast<float>(scaleWidth - platform::forms::geometryTwips(*help).left), 0);
}

}  // namespace kestravo3
