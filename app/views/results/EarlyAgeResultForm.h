#pragma once
// The base of the early-age result pages: a child form with a result grid (its series headings
// carry colour swatches), a chart drawn by the result object and the chart's point tooltip.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/views/design/ChildForm.h"
#include "app/views/results/ResultForms.h"
#include "app/views/design/SwatchImageList.h"
#include "controls/grid/OVIGrid.h"
#include "platform/forms/Twips.h"

namespace platform::chart {
class ChartWidget;
}

namespace kestravo3 {

class EarlyAgeResultForm : public ChildForm {
public:
    EarlyAgeResultForm(int designWidth, int designHeight, float minWidth, float minHeight,
                       platform::forms::TwipRect gridPlace, QWidget* parent);
    ~EarlyAgeResultForm() override;

    platform::chart::ChartWidget* chartAnalysis() const;
    OVIGrid::OVIGrid& grdAnalysis() const { return *grid_; }
    ovutillib::clsOVTooltip* tip() const { return tip_.get(); }
    // A mouse move over the chart (twips, as the chart reports it).
    virtual void chartAnalysis_MouseMove(int button, int shift, double x, double y) = 0;

protected:
    // Form_Load's shared part, after the control table is laid out: the grid placed, the chart's
    // mouse moves connected, the tip made.
    void loadResultParts();
    // Form_Resize's shared part: the chart stretched to the form (never below the minimums),
    // then the tip's area reset.
    void stretchChart();
    // A series column's heading: swatch picture and text, both at the cell's top left.
    void setSeriesHeading(int32_t col, const std::string& text, const char* swatch) {
        setSeriesHeading(*grid_, col, text, swatch);
    }
    void setSeriesHeading(OVIGrid::OVIGrid& grid, int32_t col, const std::string& text, const char* swatch);
    void releaseTip() { tip_.reset(); }
    // A further grid of the page (a legend, a distribution), placed at its designed place.
    std::shared_ptr<OVIGrid::OVIGrid> placeGrid(const platform::forms::TwipRect& place);
    // A mouse move for the tip of the curve nearest the mouse (focus code 3): nothing while a
    // button is down; the tip emptied where no series lies within maxDistance pixels; else, in
    // the plot area, show (series, point).
    void seriesTipMouseMove(int button, double x, double y, double maxDistance,
                            const std::function<void(int32_t, int32_t)>& show);

    // The chart's point tip, made at load; nothing when it cannot be made, and the page then
    // works without one.
    virtual std::shared_ptr<ovutillib::clsOVTooltip> createTip(QWidget& chart) { return createPointTip(chart); }
    // The name of the chart control in the form's table.
    virtual const char* chartName() const { return "chartAnalysis"; }
    // The page is stretched again at a new font (the kit has placed and fitted the grids).
    void Form_FontScaled() override;

    bool optionSelected(const char* name, int index) const;
    bool checked(const char* name) const;
    std::string cell(int32_t row, int32_t col) const;
    // iConstructionTime of the early-age environment of the strategy owning a result object.
    static int32_t constructionTimeOf(const std::shared_ptr<platform::automation::Dispatch>& strategy);

    std::shared_ptr<OVIGrid::OVIGrid> grid_;
    std::shared_ptr<SwatchImageList> images_;
    std::shared_ptr<ovutillib::clsOVTooltip> tip_;

private:
    platform::forms::TwipRect gridPlace_;
    std::vector<std::shared_ptr<OVIGrid::OVIGrid>> moreGrids_;
};

// Grid alignments and the hit test's region of the plot area.
inline constexpr int32_t kAlignLeftTop = 0, kAlignRightTop = 6;
inline constexpr int32_t kRegionInPlotArea = -100;
inline constexpr int32_t kUnitPSI = 16, kUnitKiloPa = 19;

// A result value in a pattern; a hole of the series (the chart's hole value) is an empty cell.
std::string resultText(const platform::automation::Variant& v, const char* pattern);

}  // namespace kestravo3
