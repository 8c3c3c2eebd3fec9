/*
 * Places a result page's grids, connects its chart's mouse moves and keeps the chart stretched to
 * the form. loadResultParts comes first, after the page has laid out its controls, because it
 * looks the chart up by name. From then on a mouse move goes through handle to the page's
 * chartAnalysis_MouseMove, which can pass it to seriesTipMouseMove together with a callback that
 * writes the tip. The grids are shared objects whose widgets are merely parented to the form, so
 * the destructor has to detach them.
 */
#include "app/views/results/EarlyAgeResultForm.h"

#include <algorithm>
#include <cmath>


#include "app/frame/services/mod_Utililty.h"
#include "model/core/PropertyTableObject.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsStrategy.h"
#include "platform/automation/Format.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"

namespace kestravo3 {

using platform::forms::CheckBox;
using platform::forms::OptionButton;

namespace {
constexpr double kHoleValue = -9999;
}

std::string resultText(const Variant& v, const char* pattern) {
    // No value (past a result array's elements) shows as empty as a hole does, not as zero.
    if (v.isEmpty()) return {};
    // The hole is matched exactly, before formatting: with pattern "0.0", -9999 gives an empty
    // text and 12.34 gives "12.3".
    return v.toDouble() == kHoleValue ? std::string() : platform::automation::Format(v, pattern);
}

EarlyAgeResultForm::EarlyAgeResultForm(int designWidth, int designHeight, float minWidth, float minHeight,
                                       platform::forms::TwipRect gridPlace, QWidget* parent)
    : ChildForm(designWidth, designHeight, minWidth, minHeight, parent),
      grid_(std::make_shared<OVIGrid::OVIGrid>()),
      images_(std::make_shared<SwatchImageList>()),
      gridPlace_(gridPlace) {}

// Qt's base destructor deletes the children a widget still has, so the surfaces are unparented
// here, before it runs; otherwise the form would delete widgets that grid objects still own.
EarlyAgeResultForm::~EarlyAgeResultForm() {
    // The grids' surfaces belong to the grid objects, not to the form.
    for (const auto& g : moreGrids_)
        if (g->widget()) g->widget()->setParent(nullptr);
    if (grid_ && grid_->widget()) grid_->widget()->setParent(nullptr);
}

std::shared_ptr<OVIGrid::OVIGrid> EarlyAgeResultForm::placeGrid(const platform::forms::TwipRect& place) {
    auto grid = std::make_shared<OVIGrid::OVIGrid>();
    QWidget* surface = grid->widget();
    surface->setParent(this);
    placeByCode(*surface, place, ControlKind::Grid);
    surface->show();
    // Kept so that the destructor can detach this surface too, whatever the caller does with its
    // own pointer.
    moreGrids_.push_back(grid);
    return grid;
}

void EarlyAgeResultForm::Form_FontScaled() { Form_Resize(); }

platform::chart::ChartWidget* EarlyAgeResultForm::chartAnalysis() const {
    return control<platform::chart::ChartWidget>(chartName());
}

void EarlyAgeResultForm::loadResultParts() {
    QWidget* surface = grid_->widget();
    surface->setParent(this);
    placeByCode(*surface, gridPlace_, ControlKind::Grid);
    // Changing a widget's parent hides it in Qt, so it must be shown again.
    surface->show();
    QObject::connect(chartAnalysis(), &platform::chart::ChartWidget::mouseMoved, this,
                     [this](int button, int shift, double x, double y) {
                         handle("chartAnalysis_MouseMove", [&] { chartAnalysis_MouseMove(button, shift, x, y); });
                     });
    tip_ = createTip(*chartAnalysis());
}

// The chart keeps its top left corner and takes the rest of the form, in twips. With the chart at
// 120, 2640 and form minimums of 8424 by 6500, the minimums passed on are 8304 and 3860.
void EarlyAgeResultForm::stretchChart() {
    auto* chart = chartAnalysis();
    const auto left = static_cast<float>(platform::forms::pixelsToTwips(chart->x()));
    const auto top = static_cast<float>(platform::forms::pixelsToTwips(chart->y()));
    const auto width = static_cast<float>(platform::forms::pixelsToTwips(this->width())) - left;
    const auto height = static_cast<float>(platform::forms::pixelsToTwips(this->height())) - top;
    // At the form's minimum size the chart ends at its edges, where scrolling reaches.
    ResizeControl(*chart, width, height, xMinWidth() - left, xMinHeight() - top);
    if (tip_) tip_->ResetParentArea();
}

// A hit near a series but outside the plot area takes neither branch, so the tip stays as it was.
// The callback may use tip_ unchecked, since a missing tip returns at once.
void EarlyAgeResultForm::seriesTipMouseMove(int button, double x, double y, double maxDistance,
                                            const std::function<void(int32_t, int32_t)>& show) {
    if (!tip_ || button != 0) return;
    const ChartHit hit = hitTestChart(*chartAnalysis(), x, y, 3);
    if (hit.series <= 0 || hit.distance > maxDistance) {
        clearTip(*tip_);
    } else if (hit.region == kRegionInPlotArea) {
        show(hit.series, hit.point);
    }
}

void EarlyAgeResultForm::setSeriesHeading(OVIGrid::OVIGrid& grid, int32_t col, const std::string& text,
                                          const char* swatch) {
    grid.SetCellAlignment(0, col, kAlignLeftTop);
    grid.SetGridPictureEx(0, col, std::static_pointer_cast<platform::automation::Dispatch>(images_),
                          Variant(std::string(swatch)), false, kAlignLeftTop);
    grid.flex().SetTextMatrix(0, col, swatchHeading(text));
}

bool EarlyAgeResultForm::optionSelected(const char* name, int index) const {
    return control<OptionButton>(name, index)->value();
}

bool EarlyAgeResultForm::checked(const char* name) const {
    return control<CheckBox>(name)->value() == CheckBox::Checked;
}

std::string EarlyAgeResultForm::cell(int32_t row, int32_t col) const { return grid_->flex().TextMatrix(row, col); }

// Gives 0, which the hour texts read as midnight, when the object is not a clsStrategy or has no
// usable environment.
int32_t EarlyAgeResultForm::constructionTimeOf(const std::shared_ptr<platform::automation::Dispatch>& strategy) {
    const auto s = std::dynamic_pointer_cast<kv3dom::clsStrategy>(strategy);
    const auto env = s ? std::dynamic_pointer_cast<kv3dom::PropertyTableObject>(s->eaEnvironment()) : nullptr;
    return env ? env->GetPropValue(kv3dom::iConstructionTime).toLong() : 0;
}

}  // namespace kestravo3
