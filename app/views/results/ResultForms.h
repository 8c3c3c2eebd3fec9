#pragma once
// What every result form shares: the swatch headings of series columns, the hour and time-of-day
// texts of early-age result rows, the chart's point tooltip, the chart's hit test from a mouse
// move in twips, and the program options the forms read and save.
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

#include "shared/utility/clsOVTooltip.h"

namespace kestravo3 {

// A series column's heading: six blanks (room for the swatch picture) and the text.
std::string swatchHeading(const std::string& text);

// The time of day, "h AM/PM", of result hour `hour` of a run that began at hour of day
// constructionTime (hour 0).
std::string hourOfDayText(int32_t constructionTime, int32_t hour);

// The chart's tooltip: a balloon over the chart window, not centred, background RGB(255, 255,
// 225), black text, no icon; created, then pending events run. Nothing when the tip window
// cannot be made: the chart then works without a tip.
std::shared_ptr<ovutillib::clsOVTooltip> createPointTip(QWidget& chart);

// Sets the tip's title and text only when either differs from what it shows (text emptied
// first, then the title, then the text), so moving along one point does not redraw it.
void showTip(ovutillib::clsOVTooltip& tip, const std::string& title, const std::string& text);
// Empties the tip's text unless it is empty already.
void clearTip(ovutillib::clsOVTooltip& tip);

// The hit test of a mouse move over a chart: the first chart group at the pixel of (x, y) twips
// with a focus code.
struct ChartHit {
    int32_t series = 0, point = 0, region = 0;
    double distance = 0;
};
ChartHit hitTestChart(QWidget& chart, double xTwips, double yTwips, int32_t focus);

// The text of a unit id as the program's definitions name it; "" for no unit (0) or before the
// definitions are loaded.
std::string unitTextOf(int32_t unit);

// The program option "EAJPCPFill" (gOptions), True before the options are made; storing it
// saves the options.
bool optionEAJPCPFill();
void storeOptionEAJPCPFill(bool value);

}  // namespace kestravo3
