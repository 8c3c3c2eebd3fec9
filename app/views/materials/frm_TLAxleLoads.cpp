#include "app/views/materials/frm_TLAxleLoads.h"

#include <cmath>

#include "app/frame/services/mod_Main.h"
#include "platform/automation/Format.h"
#include "platform/automation/OleColor.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Twips.h"

namespace kestravo3 {

namespace tl = kv3dom;
namespace sc = platform::automation::sysColor;
using platform::automation::Arg;
using platform::automation::DispId;

namespace {

constexpr int kWidth = 8508;
constexpr int kHeight = 7428;
constexpr int kRightCenter = 7;
constexpr int kChartGap = 60;  // twips between the grid and the chart
constexpr int32_t kGridLines = 8421504;

constexpr ControlRow kControls[] = {
    {"cmdTab", -1, ControlKind::TabButton, nullptr, -240, 0, 84, 192},
    {"grdLoadSpectra", -1, ControlKind::Grid, nullptr, 120, 120, 6732, 1212},
    {"chartLoadSpectra", -1, ControlKind::Chart, nullptr, 120, 2220, 4752, 1812},
};

// The pictures of the image list; the form shows "blue" and "red", the colours of the chart's
// single-tire and dual-tire series.
constexpr Swatch kSpectraSwatches[] = {
    {"red", qRgb(255, 0, 0)}, {"blue", qRgb(0, 0, 255)}, {"grey", qRgb(128, 128, 128)}, {"lt", qRgb(192, 192, 192)}};

// Per axle type: the arrays of grid columns 1 to 3, the number of load groups and the total's title.
struct AxleColumns {
    int32_t ids[3];
    int32_t groups;
    const char* total;
};
constexpr AxleColumns kAxles[] = {
    {{tl::sSingleSingleAxleLoad, tl::sSingleDualAxleLoad, tl::sSingleTotalAxleLoad}, 20, "Total Single Axles"},
    {{tl::sTandemSingleAxleLoad, tl::sTandemDualAxleLoad, tl::sTandemTotalAxleLoad}, 45, "Total Tandem Axles"},
    {{tl::sTridemSingleAxleLoad, tl::sTridemDualAxleLoad, tl::sTridemTotalAxleLoad}, 45, "Total Tridem Axles"},
};
// The layout of a type: type 0 (none chosen yet) is laid out as single axles.
const AxleColumns& axleOf(int32_t type) { return kAxles[type >= 2 && type <= 3 ? type - 1 : 0]; }

bool boolOf(const Variant& v) { return !v.isEmpty() && !v.isNull() && v.toBoolean(); }

}  // namespace

frm_TLSpectra::frm_TLSpectra(QWidget* parent)
    : ChildForm(kWidth, kHeight, 6850, 2700, parent), images_(std::make_shared<SwatchImageList>(kSpectraSwatches)) {}

OVIGrid::OVIGrid& frm_TLSpectra::grdLoadSpectra() const { return *grid("grdLoadSpectra"); }

platform::chart::ChartWidget* frm_TLSpectra::chartLoadSpectra() const {
    return control<platform::chart::ChartWidget>("chartLoadSpectra");
}

void frm_TLSpectra::SetLocationTitle() {
    switch (miAxleType) {
    case 1: SetLocationLabel("Single Axle Load (Number of Axle Loads per Year)"); return;
    case 2: SetLocationLabel("Tandem Axle Load (Number of Axle Loads per Year)"); return;
    case 3: SetLocationLabel("Tridem Axle Load (Number of Axle Loads per Year)"); return;
    default: return;
    }
}

void frm_TLSpectra::Form_Load() {
    layoutControls(kControls);
    auto& g = grdLoadSpectra();
    auto& f = g.flex();
    g.SetCols(4);
    f.SetScrollBars(2);  // vertical
    f.SetScrollTrack(true);
    f.SetBackColorBkg(sc::ButtonFace);
    f.SetGridColor(kGridLines);
    f.SetBorderStyle(0);
    f.SetFontName("MS Sans Serif");
    // The total is never edited; the tire columns open only for user-defined spectra.
    for (int c = 1; c <= 3; ++c) g.SetColAllowEdit(c, false);
    g.events().advise([this](DispId id, std::span<Arg> args) {
        if (id == OVIGrid::gridEvents::AfterEdit && args.size() >= 3)
            handle("grdLoadSpectra_AfterEdit",
                   [&] { grdLoadSpectra_AfterEdit(args[0].value().toLong(), args[2].value().toString()); });
        else if (id == OVIGrid::gridEvents::RowColChange)
            handle("grdLoadSpectra_RowColChange", [this] { grdLoadSpectra_RowColChange(); });
    });
    PlaceGridAndChart();
}

void frm_TLSpectra::Form_FontScaled() { PlaceGridAndChart(); }

// The grid's font, its height of twelve header rows and the chart right under it.
void frm_TLSpectra::PlaceGridAndChart() {
    auto& g = grdLoadSpectra();
    g.flex().SetFontSize(static_cast<float>(7.8 * fontScale()));
    LayoutSpectraGrid();
    const auto place = platform::forms::geometryTwips(*g.widget());
    setDesignTop(*chartLoadSpectra(), static_cast<int>((place.top + place.height) / fontScale()) + kChartGap);
}

void frm_TLSpectra::Form_Unload() { mclsTrafficLoading.release(); }

void frm_TLSpectra::Form_Resize() {
    // The chart reaches the right and bottom edges, never narrower than the form's minimum.
    stretchToEdges(*chartLoadSpectra(), xMinWidth(), -1);
}

void frm_TLSpectra::SetAxleType(int32_t iType) {
    miAxleType = iType;
    LayoutSpectraGrid();
    if (!mclsTrafficLoading) return;
    mclsTrafficLoading->InitTLSpectraChart(GetSpectrumPropID(), chartLoadSpectra()->chart());
    mclsTrafficLoading->PlotTLSpectra(GetSpectrumPropID(), chartLoadSpectra()->chart());
}

void frm_TLSpectra::setClsTrafficLoading(std::shared_ptr<kv3dom::clsTrafficLoading> traffic) {
    bind(mclsTrafficLoading, std::move(traffic), &frm_TLSpectra::mclsTrafficLoading_DataChange,
         "mclsTrafficLoading_DataChange");
    LoadAllData();
}

int32_t frm_TLSpectra::GetSpectrumPropID() const {
    const int32_t col = grdLoadSpectra().flex().Col();
    if (miAxleType < 1 || miAxleType > 3 || col < 1 || col > 3) return 0;
    return kAxles[miAxleType - 1].ids[col - 1];
}

void frm_TLSpectra::LoadAllData() {
    if (!mclsTrafficLoading) return;
    Refresh scope(*this);
    for (int32_t id : {tl::bEstimateSpectra, tl::bEnterSpectra})
        RefreshProperty(id, mclsTrafficLoading->GetPropValue(id), Variant());
    RefreshProperty(tl::TrafficSpectra, Variant(), Variant());
    LayoutSpectraGrid();
}

void frm_TLSpectra::mclsTrafficLoading_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes) {
    RefreshProperty(iPropID, vData, vIndexes);
}

void frm_TLSpectra::RefreshProperty(int32_t iPropID, const Variant& vData, const Variant&) {
    if (iPropID == tl::bEnterSpectra) {
        if (boolOf(vData)) SetSpectraEditable(true);
    } else if (iPropID == tl::bEstimateSpectra) {
        if (boolOf(vData)) SetSpectraEditable(false);
    } else if (iPropID >= tl::sSingleSingleAxleLoad && iPropID <= tl::sTridemTotalAxleLoad) {
        mclsTrafficLoading->PlotTLSpectra(iPropID, chartLoadSpectra()->chart());
    } else if (iPropID == tl::TrafficSpectra) {
        LayoutSpectraGrid();
        mclsTrafficLoading->PlotTLSpectra(GetSpectrumPropID(), chartLoadSpectra()->chart());
    }
}

void frm_TLSpectra::LayoutSpectraGrid() {
    auto& g = grdLoadSpectra();
    auto& f = g.flex();
    const AxleColumns& axle = axleOf(miAxleType);
    // 1. Twelve header rows high.
    f.SetRedraw(false);
    QWidget* surface = g.widget();
    // The grid's cell twips grow with the form's font (its cell scale): the rows' height and the
    // surface's width go between the two.
    surface->resize(surface->width(), platform::forms::twipsToPixels(12 * f.platformTwips(f.RowHeight(0))));
    // 2. Columns (their designed twips, drawn at the form's font as the grid's font) and headers.
    const auto width = static_cast<int32_t>(std::lround(platform::forms::geometryTwips(*surface).width / fontScale()));
    g.SetColWidth(0, 1600);
    g.SetColWidth(1, 1500);
    g.SetColWidth(2, 1500);
    g.SetColWidth(3, width - 4600 - 240);
    for (int c = 1; c <= 3; ++c) f.SetColAlignment(c, kRightCenter);
    f.SetTextMatrix(0, 0, "Axle Load Group");
    f.SetTextMatrix(0, 1, "      Single Tire");
    f.SetTextMatrix(0, 2, "      Dual Tire");
    f.SetTextMatrix(0, 3, axle.total);
    // 3, 4. The load groups, numbers without separators.
    const int32_t n = axle.groups;
    g.SetRows(n + 1);
    for (int32_t i = 1; i <= n; ++i)
        f.SetTextMatrix(i, 0, std::to_string(2000 * i - 2000) + "-" + std::to_string(2000 * i - 1) + " lbs.");
    // 5, 6. Editable looks only for user-defined spectra; the total never.
    if (mclsTrafficLoading) {
        const bool user = boolOf(mclsTrafficLoading->GetPropValue(tl::bEnterSpectra));
        g.FillBackground(1, n, 1, 2, static_cast<int32_t>(user ? sc::Window : sc::ButtonFace), true);
        g.SetEnabled(user);
    }
    g.FillBackground(1, n, 3, 3, static_cast<int32_t>(sc::ButtonFace), true);
    // 7. The header marks of the two tire columns.
    const auto iml = std::static_pointer_cast<platform::automation::Dispatch>(images_);
    g.SetGridPicture(iml, 0, 1, Variant(std::string("blue")));
    g.SetGridPicture(iml, 0, 2, Variant(std::string("red")));
    // 8.
    f.SetCol(1);
    f.SetRow(1);
    f.SetTopRow(1);
    f.SetRedraw(true);
    // 9. The values.
    if (!mclsTrafficLoading) return;
    f.SetRedraw(false);
    for (int32_t i = 1; i <= n; ++i) {
        for (int c = 1; c <= 2; ++c)
            f.SetTextMatrix(i, c, mclsTrafficLoading->GetPropValue(axle.ids[c - 1], i - 1).toString());
        ShowTotal(i);
    }
    f.SetRedraw(true);
}

// The total of a row as the model holds it; single axles as whole numbers.
void frm_TLSpectra::ShowTotal(int32_t row) {
    const AxleColumns& axle = axleOf(miAxleType);
    const Variant total = mclsTrafficLoading->GetPropValue(axle.ids[2], row - 1);
    const bool single = miAxleType < 2 || miAxleType > 3;
    grdLoadSpectra().flex().SetTextMatrix(
        row, 3,
        single ? platform::automation::FormatNumber(platform::automation::Val(total.toString()), "0")
               : total.toString());
}

void frm_TLSpectra::SetSpectraEditable(bool bEditable) {
    auto& g = grdLoadSpectra();
    g.flex().SetRedraw(false);
    g.SetColAllowEdit(1, bEditable);
    g.SetColAllowEdit(2, bEditable);
    g.flex().SetRedraw(true);
    const auto place = platform::forms::geometryTwips(*g.widget());
    setMinimumTwips(static_cast<float>(place.width), static_cast<float>(place.top + place.height));
}

void frm_TLSpectra::grdLoadSpectra_AfterEdit(int32_t row, const std::string& newValue) {
    WriteBack wb(*this);
    const int32_t id = GetSpectrumPropID();
    if (!wb || !mclsTrafficLoading || id == 0) return;
    auto& g = grdLoadSpectra();
    if (!acceptCell(g, row, g.flex().Col(), newValue, mclsTrafficLoading, id, row - 1)) return;
    mclsTrafficLoading->SetPropValue(id, Variant(newValue), row - 1);
    // The model summed the row's new total; the grid shows it at once.
    ShowTotal(row);
}

void frm_TLSpectra::grdLoadSpectra_RowColChange() {
    if (!mclsTrafficLoading) return;
    mclsTrafficLoading->InitTLSpectraChart(GetSpectrumPropID(), chartLoadSpectra()->chart());
    mclsTrafficLoading->PlotTLSpectra(GetSpectrumPropID(), chartLoadSpectra()->chart());
}

}  // namespace kestravo3
