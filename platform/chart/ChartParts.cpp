/*
 * Implements the small chart parts: validated setters, the label list and the member tables
 * through which late-bound callers reach them. A setter called by name lands in the typed method,
 * which checks its value and then reports a change to the chart only if something differs. A label
 * builds its own colour object on the same context, so a colour change made there reaches the same
 * chart. The label collection owns its labels by shared pointer and counts them from 1.
 */
#include "platform/chart/ChartParts.h"

#include <cmath>

namespace platform::chart {

using namespace automation;

Interior::Interior(std::shared_ptr<ChartContext> context, OleColor background, OleColor foreground)
    : ChartNode(std::move(context)), background_(background), foreground_(foreground) {}

// The table is a function-local static, built on the first call and shared by later calls on every
// instance. A getter and a letter under one name together form a read and write property.
const MemberTable& Interior::memberTable() const {
    static const MemberTable table("Interior", {
                                                   getter<&Interior::BackgroundColor>("BackgroundColor"),
                                                   letter<&Interior::SetBackgroundColor>("BackgroundColor"),
                                                   getter<&Interior::ForegroundColor>("ForegroundColor"),
                                                   letter<&Interior::SetForegroundColor>("ForegroundColor"),
                                               });
    return table;
}

void ChartTitle::SetFontSize(double points) {
    // The test is written as a negated range so that NaN is refused too: both comparisons are
    // false for NaN, which makes the whole condition true.
    if (!(points >= 0 && points <= 200)) raiseInvalidArgument("FontSize", "a size from 0 to 200 points");
    assign(fontSize_, points);
}

const MemberTable& ChartTitle::memberTable() const {
    static const MemberTable table("Title", {
                                                getter<&ChartTitle::Text>("Text", dispids::Value),
                                                letter<&ChartTitle::SetText>("Text"),
                                                getter<&ChartTitle::IsShowing>("IsShowing"),
                                                letter<&ChartTitle::SetIsShowing>("IsShowing"),
                                                getter<&ChartTitle::IsBold>("IsBold"),
                                                letter<&ChartTitle::SetIsBold>("IsBold"),
                                                getter<&ChartTitle::FontSize>("FontSize"),
                                                letter<&ChartTitle::SetFontSize>("FontSize"),
                                            });
    return table;
}

// The context is copied into the base, not moved, because the initializer of interior_ still needs
// it afterwards. A new label is black on white.
ChartLabel::ChartLabel(std::shared_ptr<ChartContext> context)
    : ChartNode(context), interior_(std::make_shared<chart::Interior>(context, rgb(255, 255, 255), rgb(0, 0, 0))) {}

const MemberTable& ChartLabel::memberTable() const {
    // Interior has a getter but no letter here, so callers by name can recolour the object but not
    // replace it.
    static const MemberTable table("ChartLabel", {
                                                     getter<&ChartLabel::Text>("Text"),
                                                     letter<&ChartLabel::SetText>("Text"),
                                                     getter<&ChartLabel::IsShowing>("IsShowing"),
                                                     letter<&ChartLabel::SetIsShowing>("IsShowing"),
                                                     getter<&ChartLabel::Interior>("Interior"),
                                                 });
    return table;
}

std::shared_ptr<ChartLabel> ChartLabelCollection::Add() {
    // The limit is checked before anything is stored, so a refused call leaves the list as it was
    // and reports no change.
    if (labels_.size() >= 1000) raiseInvalidArgument("ChartLabels.Add", "at most 1000 labels");
    labels_.push_back(std::make_shared<ChartLabel>(context()));
    changed();
    return labels_.back();
}

void ChartLabelCollection::RemoveAll() {
    // Clearing an empty list is not a change, so it triggers no redraw.
    if (labels_.empty()) return;
    labels_.clear();
    changed();
}

std::shared_ptr<ChartLabel> ChartLabelCollection::Item(int32_t index) const {
    // With two labels, 1 and 2 are valid and map to slots 0 and 1, while 0 and 3 raise.
    if (index < 1 || index > Count()) raiseBadIndex("ChartLabels.Item", index);
    return labels_[static_cast<std::size_t>(index - 1)];
}

const MemberTable& ChartLabelCollection::memberTable() const {
    static const MemberTable table("ChartLabelCollection",
                                   {
                                       getter<&ChartLabelCollection::Item>("Item", dispids::Value),
                                       method<&ChartLabelCollection::Add>("Add"),
                                       method<&ChartLabelCollection::RemoveAll>("RemoveAll"),
                                       getter<&ChartLabelCollection::Count>("Count"),
                                   });
    return table;
}

}  // namespace platform::chart
