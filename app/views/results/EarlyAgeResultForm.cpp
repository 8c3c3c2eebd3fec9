#include "app/views/results/EarlyAgeResultForm.h"

#include <algorithm>
#include <cmath>

#include <QStyle>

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
    return v.toDouble() == kHoleValue ? std::string() : platform::automation::Format(v, pattern);
}

EarlyAgeResultForm::EarlyAgeResultForm(int designWidth, int designHeight, float minWidth, float minHeight,
                                       platform::forms::TwipRect gridPlace, QWidget* parent)
    : ChildForm(designWidth, designHeight, minWidth, minHeight, parent),
      grid_(std::make_shared<OVIGrid::OVIGrid>()),
      images_(std::make_shared<SwatchImageList>()),
      gridPlace_(gridPlace) {}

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
    placeDesigned(*surface, place);
    surface->show();
    moreGrids_.push_back(grid);
    morePlaces_.push_back(place);
    return grid;
}

void EarlyAgeResultForm::Form_FontScaled() {
    if (grid_ && grid_->widget()) placeDesigned(*grid_->widget(), gridPlace_);
    for (std::size_t i = 0; i < moreGrids_.size(); ++i)
        if (QWidget* surface = moreGrids_[i]->widget()) placeDesigned(*surface, morePlaces_[i]);
    fitHeadings();
    keepGridsClearOfFrames();
    Form_Resize();
}

void EarlyAgeResultForm::showEvent(QShowEvent* event) {
    ChildForm::showEvent(event);
    fitHeadings();
    keepGridsClearOfFrames();
}

void EarlyAgeResultForm::fitHeadings() {
    if (grid_) fitHeadingsOf(*grid_, gridPlace_);
    for (std::size_t i = 0; i < moreGrids_.size(); ++i) fitHeadingsOf(*moreGrids_[i], morePlaces_[i]);
}

void EarlyAgeResultForm::fitHeadingsOf(OVIGrid::OVIGrid& grid, const platform::forms::TwipRect& place) {
    OVIGrid::FlexGrid& g = grid.flex();
    const auto columnsPx = [&g] {
        int w = 0;
        for (int32_t c = 0; c < g.Cols(); ++c) w += g.colWidthPx(c);
        return w;
    };
    const int before = columnsPx();
    for (int32_t r = 0; r < g.FixedRows() && r < g.Rows(); ++r) g.fitRowToText(r);
    const int grown = columnsPx() - before;
    // Columns that fitted beside a vertical scroll bar before they grew go on fitting: the grid
    // widens by their growth (kept in designed twips for later font changes), within the form.
    QWidget* view = g.widget();
    int32_t& widened = widenedTwips_[&grid];
    if (grown > 0 && view &&
        before + 2 * g.framePx() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) <= view->width())
        widened =
            std::max(widened, static_cast<int32_t>(std::ceil(platform::forms::pixelsToTwips(grown) / fontScale())));
    QWidget* surface = grid.widget();
    const int width =
        std::min(platform::forms::twipsToPixels(scaled(place.width + widened)), this->width() - surface->x());
    if (widened > 0 && width > surface->width()) surface->resize(width, surface->height());
}

void EarlyAgeResultForm::keepGridsClearOfFrames() {
    std::vector<QRect> taken;
    for (const auto& c : Controls())
        if (c.widget && c.typeName == "Frame" && c.widget->parentWidget() == this && c.widget->isVisibleTo(this))
            taken.push_back(c.widget->geometry());
    std::vector<QWidget*> surfaces;
    if (grid_ && grid_->widget()) surfaces.push_back(grid_->widget());
    for (const auto& g : moreGrids_)
        if (g->widget()) surfaces.push_back(g->widget());
    std::stable_sort(surfaces.begin(), surfaces.end(),
                     [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    // The designed distance between a frame and the grid beside it.
    const int gap = platform::forms::twipsToPixels(scaled(48));
    for (QWidget* surface : surfaces) {
        const QRect place = surface->geometry();
        int left = place.left();
        for (const QRect& t : taken)
            if (t.left() < place.left() && t.right() >= left && t.bottom() >= place.top() && t.top() <= place.bottom())
                left = std::max(left, t.right() + 1 + gap);
        if (left != place.left()) surface->move(left, place.top());
        taken.push_back(surface->geometry());
    }
}

platform::chart::ChartWidget* EarlyAgeResultForm::chartAnalysis() const {
    return control<platform::chart::ChartWidget>(chartName());
}

void EarlyAgeResultForm::loadResultParts() {
    QWidget* surface = grid_->widget();
    surface->setParent(this);
    placeDesigned(*surface, gridPlace_);
    surface->show();
    QObject::connect(chartAnalysis(), &platform::chart::ChartWidget::mouseMoved, this,
                     [this](int button, int shift, double x, double y) {
                         handle("chartAnalysis_MouseMove", [&] { chartAnalysis_MouseMove(button, shift, x, y); });
                     });
    tip_ = createTip(*chartAnalysis());
}

void EarlyAgeResultForm::stretchChart() {
    auto* chart = chartAnalysis();
    const auto left = static_cast<float>(platform::forms::pixelsToTwips(chart->x()));
    const auto top = static_cast<float>(platform::forms::pixelsToTwips(chart->y()));
    const auto width = static_cast<float>(platform::forms::pixelsToTwips(this->width())) - left;
    const auto height = static_cast<float>(platform::forms::pixelsToTwips(this->height())) - top;
    ResizeControl(*chart, width, height, xMinWidth(), xMinHeight() - top);
    if (tip_) tip_->ResetParentArea();
}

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

int32_t EarlyAgeResultForm::constructionTimeOf(const std::shared_ptr<platform::automation::Dispatch>& strategy) {
    const auto s = std::dynamic_pointer_cast<kv3dom::clsStrategy>(strategy);
    const auto env = s ? std::dynamic_pointer_cast<kv3dom::PropertyTableObject>(s->eaEnvironment()) : nullptr;
    return env ? env->GetPropValue(kv3dom::iConstructionTime).toLong() : 0;
}

}  // namespace kestravo3
