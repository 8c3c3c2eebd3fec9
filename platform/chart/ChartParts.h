#pragma once
// Small parts of a chart: the colour object (background and text colour), a title (the header,
// an axis title) and the chart's free labels.
#include <memory>
#include <string>
#include <vector>

#include "platform/chart/ChartNode.h"
#include "platform/chart/ChartTypes.h"

namespace platform::chart {

class Interior : public ChartNode {
public:
    Interior(std::shared_ptr<ChartContext> context, OleColor background, OleColor foreground);

    int32_t BackgroundColor() const { return background_; }
    void SetBackgroundColor(int32_t color) { assign(background_, storedColor(color)); }
    int32_t ForegroundColor() const { return foreground_; }
    void SetForegroundColor(int32_t color) { assign(foreground_, storedColor(color)); }

    const automation::MemberTable& memberTable() const override;

private:
    OleColor background_;
    OleColor foreground_;
};

class ChartTitle : public ChartNode {
public:
    explicit ChartTitle(std::shared_ptr<ChartContext> context) : ChartNode(std::move(context)) {}

    std::string Text() const { return text_; }
    void SetText(std::string text) { assign(text_, text); }
    bool IsShowing() const { return showing_; }
    void SetIsShowing(bool showing) { assign(showing_, showing); }
    bool IsBold() const { return bold_; }
    void SetIsBold(bool bold) { assign(bold_, bold); }
    // Font size in points; 0 takes the size of the title's owner.
    double FontSize() const { return fontSize_; }
    void SetFontSize(double points);

    bool visible() const { return showing_ && !text_.empty(); }

    const automation::MemberTable& memberTable() const override;

private:
    std::string text_;
    bool showing_ = true;
    bool bold_ = false;
    double fontSize_ = 0;
};

class ChartLabel : public ChartNode {
public:
    explicit ChartLabel(std::shared_ptr<ChartContext> context);

    std::string Text() const { return text_; }
    void SetText(std::string text) { assign(text_, text); }
    bool IsShowing() const { return showing_; }
    void SetIsShowing(bool showing) { assign(showing_, showing); }
    std::shared_ptr<chart::Interior> Interior() const { return interior_; }

    const automation::MemberTable& memberTable() const override;

private:
    std::string text_;
    bool showing_ = true;
    std::shared_ptr<chart::Interior> interior_;
};

// The chart's labels, drawn in the top right corner of the plotting region; one without text
// shows nothing.
class ChartLabelCollection : public ChartNode {
public:
    explicit ChartLabelCollection(std::shared_ptr<ChartContext> context) : ChartNode(std::move(context)) {}

    std::shared_ptr<ChartLabel> Add();
    void RemoveAll();
    int32_t Count() const { return static_cast<int32_t>(labels_.size()); }
    std::shared_ptr<ChartLabel> Item(int32_t index) const;  // from 1

    const std::vector<std::shared_ptr<ChartLabel>>& labels() const { return labels_; }

    const automation::MemberTable& memberTable() const override;

private:
    std::vector<std::shared_ptr<ChartLabel>> labels_;
};

}  // namespace platform::chart
