#pragma once
// A chart's texts for the legibility check of a window: its header, the axes' numbers and titles
// and its labels, as drawn at the chart's size, each whole (not shortened to its room), inside
// the chart and clear of every other text (two pixels of touching allowed).
#include <QWidget>

#include <string>
#include <vector>

#include "platform/chart/Chart.h"
#include "platform/chart/ChartLayout.h"
#include "platform/chart/ChartWidget.h"

namespace platform::chart::testing {

inline std::vector<std::string> chartTextProblems(const Chart& chart, QSize size, const std::string& name) {
    std::vector<std::string> out;
    const ChartLayout layout = layoutChart(chart, QSizeF(size));
    const std::vector<DrawnText> texts = drawnTexts(chart, layout);
    const QRectF room = layout.bounds.adjusted(-1, -1, 1, 1);
    const auto quoted = [](const DrawnText& t) { return "\"" + t.whole.left(60).toStdString() + "\""; };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& t = texts[i];
        if (t.shown != t.whole)
            out.push_back(name + " chart text " + quoted(t) + " shortened to \"" + t.shown.toStdString() + "\"");
        if (!room.contains(t.box))
            out.push_back(name + " chart text " + quoted(t) + " reaches past the chart (" +
                          std::to_string(size.width()) + " x " + std::to_string(size.height()) + ")");
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const QRectF overlap = t.box.intersected(texts[j].box);
            if (overlap.width() > 2 && overlap.height() > 2)
                out.push_back(name + " chart text " + quoted(t) + " overlaps " + quoted(texts[j]));
        }
    }
    return out;
}

// For Legibility::drawers: a shown chart widget's texts; its children need no look.
inline bool checkChartTexts(QWidget& w, std::vector<std::string>& out) {
    auto* widget = qobject_cast<ChartWidget*>(&w);
    if (!widget || !widget->chart()) return false;
    std::string name = widget->objectName().toStdString();
    if (name.empty()) name = "chart";
    for (std::string& p : chartTextProblems(*widget->chart(), widget->size(), name)) out.push_back(std::move(p));
    return true;
}

}  // namespace platform::chart::testing
