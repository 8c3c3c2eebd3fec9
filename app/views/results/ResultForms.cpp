/*
 * Holds the helpers that result pages call for cell texts, unit names, one saved option and the
 * chart tip. For the tip, createPointTip makes the window once, hitTestChart turns a mouse
 * position into a series and point, and showTip or clearTip changes the text. The helpers keep no
 * state of their own; they read gOptions and the shared definitions, and check both for null
 * because they can be called before these exist.
 */
#include "app/views/results/ResultForms.h"

#include <cmath>

#include "app/frame/services/ProgramState.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/clsKV3Options.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "platform/automation/Format.h"
#include "platform/automation/OleDate.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/WindowHandles.h"
#include "platform/system/YieldHook.h"

namespace kestravo3 {

using namespace platform::automation;

bool optionEAJPCPFill() { return gOptions ? gOptions->bEAJPCPFill() : true; }

void storeOptionEAJPCPFill(bool value) {
    if (!gOptions) return;
    gOptions->bEAJPCPFill(value);
    gOptions->SaveOptions();
}

std::string unitTextOf(int32_t unit) {
    const auto& definitions = kv3dom::sharedState().definitions;
    return definitions && unit > 0 ? definitions->sUnitText(unit - 1) : std::string();
}

std::string swatchHeading(const std::string& text) { return "      " + text; }

// Hours past midnight roll into the next day and the pattern drops the date: a start at 8 and hour
// 20 give 28 / 24.0 days, shown as "4 AM".
std::string hourOfDayText(int32_t constructionTime, int32_t hour) {
    return FormatDate(TimeSerial(0, 0, 0) + (constructionTime + hour) / 24.0, "h AM/PM");
}

std::shared_ptr<ovutillib::clsOVTooltip> createPointTip(QWidget& chart) {
    auto tip = std::make_shared<ovutillib::clsOVTooltip>();
    tip->SetbBalloon(true);
    tip->SetbCentered(false);
    // Red is in the lowest byte, then green, then blue.
    tip->SetiBackColor(255 + 255 * 256 + 225 * 65536);
    tip->SetiForeColor(0);
    tip->SetiIconType(0);
    tip->SetiParentHwnd(platform::forms::windowHandle(&chart));
    const bool created = tip->CreateTooltip();
    platform::system::yieldEvents();
    return created ? tip : nullptr;
}

void showTip(ovutillib::clsOVTooltip& tip, const std::string& title, const std::string& text) {
    if (title == tip.sTitle() && text == tip.sTipText()) return;
    tip.SetsTipText("");
    tip.SetsTitle(title);
    tip.SetsTipText(text);
}

// The title stays, but the emptied text makes showTip write again when the mouse returns to the
// same point.
void clearTip(ovutillib::clsOVTooltip& tip) {
    if (!tip.sTipText().empty()) tip.SetsTipText("");
}

ChartHit hitTestChart(QWidget& chart, double xTwips, double yTwips, int32_t focus) {
    ChartHit hit;
    auto* widget = dynamic_cast<platform::chart::ChartWidget*>(&chart);
    if (!widget || !widget->chart()) return hit;
    // At 15 twips per pixel, 3000 twips become pixel 200; the lower bound of 1 prevents a division
    // by zero.
    const auto x = static_cast<int32_t>(std::lround(xTwips / std::max(giTwipsPerPixelX, 1)));
    const auto y = static_cast<int32_t>(std::lround(yTwips / std::max(giTwipsPerPixelY, 1)));
    Variant series, point, distance;
    hit.region = widget->chart()->group(1).HitTest(x, y, focus, series, point, distance);
    hit.series = series.toLong();
    hit.point = point.toLong();
    hit.distance = distance.toDouble();
    return hit;
}

}  // namespace kestravo3
