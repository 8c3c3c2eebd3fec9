#pragma once
// The point tooltip of the result forms' charts: a balloon (background RGB(255, 255, 225),
// black text, no icon) over the chart's window, fed from the chart's mouse moves. While a
// button is down nothing happens; otherwise the position (twips, turned into pixels at the
// screen's twips per pixel, rounded) is hit-tested on chart group 1 with the form's focus code:
// no point, or a point farther than the form's limit (pixels), empties the tip; a point inside
// the plotting region (region -100) shows the form's text for it; any other region leaves the
// tip as it is. Each result form gives its focus code, limit and texts:
//
//   mTip = std::make_unique<PointTooltip>(*chart, platform::chart::Focus::XY, 10,
//       [this](int series, int point) { return "..."; });
//   mTip->CreateTooltip();
//   connect(chart, &ChartWidget::mouseMoved, ..., [this](int b, int s, double x, double y) { mTip->MouseMove(b, x, y); });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/chart/ChartGroup.h"

namespace platform::chart {
class ChartWidget;
}
namespace ovutillib {
class clsOVTooltip;
}

namespace kestravo3 {

// What a mouse move does to the tip.
enum class TipAction { Keep, Clear, Show };
TipAction pointTipAction(int button, const platform::chart::HitResult& hit, double limitPixels);

class PointTooltip {
public:
    using TextOf = std::function<std::string(int32_t series, int32_t point)>;
    PointTooltip(platform::chart::ChartWidget& chart, platform::chart::Focus focus, double limitPixels, TextOf text);
    ~PointTooltip();
    PointTooltip(const PointTooltip&) = delete;
    PointTooltip& operator=(const PointTooltip&) = delete;

    bool CreateTooltip();
    void MouseMove(int button, double xTwips, double yTwips);
    ovutillib::clsOVTooltip& tooltip() const { return *tip_; }

private:
    platform::chart::ChartWidget& chart_;
    platform::chart::Focus focus_;
    double limit_;
    TextOf text_;
    std::shared_ptr<ovutillib::clsOVTooltip> tip_;
};

}  // namespace kestravo3
