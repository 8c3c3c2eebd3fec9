/*
 * Turns chart mouse moves into balloon text. The constructor sets the balloon's look and parent
 * window, CreateTooltip then asks for the window itself, and MouseMove feeds it. Each move without
 * a button is converted to pixels and hit-tested, and pointTipAction alone decides what happens to
 * the text, apart from any chart or tooltip object.
 */
#include "app/views/design/PointTooltip.h"

#include <cmath>

#include "app/frame/services/ProgramValues.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartTypes.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/WindowHandles.h"
#include "shared/utility/clsOVTooltip.h"

namespace kestravo3 {

namespace {
constexpr int32_t kTipBackColor = 0xE1FFFF;  // RGB(255, 255, 225) as 0x00BBGGRR
constexpr int32_t kTipForeColor = 0;
}  // namespace

TipAction pointTipAction(int button, const platform::chart::HitResult& hit, double limitPixels) {
    if (button != 0) return TipAction::Keep;
    // Tested before the region, so a point too far away clears the tip even inside the plot area.
    // The limit is inclusive: with 10, a distance of 10 still shows and 10.5 clears.
    if (hit.series <= 0 || hit.distance > limitPixels) return TipAction::Clear;
    if (hit.region == platform::chart::regions::PlotArea) return TipAction::Show;
    return TipAction::Keep;
}

PointTooltip::PointTooltip(platform::chart::ChartWidget& chart, platform::chart::Focus focus, double limitPixels,
                           TextOf text)
    : chart_(chart),
      focus_(focus),
      limit_(limitPixels),
      text_(std::move(text)),
      tip_(std::make_shared<ovutillib::clsOVTooltip>()) {
    tip_->SetbBalloon(true);
    tip_->SetiBackColor(kTipBackColor);
    tip_->SetiForeColor(kTipForeColor);
    tip_->SetiIconType(ovutillib::TTIconNone);
    tip_->SetiParentHwnd(platform::forms::windowHandle(&chart_));
}

PointTooltip::~PointTooltip() = default;

bool PointTooltip::CreateTooltip() { return tip_->CreateTooltip(); }

void PointTooltip::MouseMove(int button, double xTwips, double yTwips) {
    if (button != 0) return;
    // A scale that is zero or negative falls back to 15 twips per pixel, which also avoids
    // dividing by zero; 157 twips then give 10.47, rounded to pixel 10.
    const double px = std::round(xTwips / static_cast<double>(giTwipsPerPixelX > 0 ? giTwipsPerPixelX : 15));
    const double py = std::round(yTwips / static_cast<double>(giTwipsPerPixelY > 0 ? giTwipsPerPixelY : 15));
    const auto hit = chart_.chart()->group(1).hitTest(QPointF(px, py), focus_);
    switch (pointTipAction(button, hit, limit_)) {
    case TipAction::Clear: tip_->SetsTipText(""); break;
    case TipAction::Show: tip_->SetsTipText(text_ ? text_(hit.series, hit.point) : std::string()); break;
    case TipAction::Keep: break;
    }
}

}  // namespace kestravo3
