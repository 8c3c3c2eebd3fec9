#pragma once
// The chart: header, background, chart area with its axes, two chart groups, free labels, a
// size, batched updating and image export. It is a plain object: it draws nowhere by itself.
// A ChartWidget shows it on screen; exportImage (ChartImage.h) draws it into a file, also when it
// was never shown and no display exists. Every change raises Changed, except while IsBatched is
// True: then Changed is raised once when IsBatched returns to False, if anything changed.
//
// Size: Width and Height are in the scale unit of the chart's container (twips unless set with
// setScaleUnit; the document model's hidden chart form measures in inches). The chart draws at
// its size in pixels, 15 twips to the pixel, rounded to the nearest pixel (halves to even).
#include <memory>
#include <optional>
#include <string>

#include <QSize>

#include "platform/automation/Events.h"
#include "platform/chart/Axis.h"
#include "platform/chart/ChartGroup.h"
#include "platform/chart/ChartNode.h"
#include "platform/chart/ChartParts.h"

namespace platform::chart {

class Chart : public ChartNode {
public:
    static std::shared_ptr<Chart> create();
    ~Chart() override;

    // Late-bound members.
    bool IsBatched() const { return batched_; }
    void SetIsBatched(bool batched);
    std::shared_ptr<chart::Interior> Interior() const { return interior_; }  // dispatch id 5
    std::shared_ptr<ChartTitle> Header() const { return header_; }
    std::shared_ptr<chart::ChartArea> ChartArea() const { return area_; }
    automation::Variant ChartGroups(std::optional<int32_t> index) const;
    std::shared_ptr<ChartLabelCollection> ChartLabels() const { return labels_; }
    double Width() const;
    void SetWidth(double width);
    double Height() const;
    void SetHeight(double height);
    // Dispatch id 27: JPEG at Quality (1 to 100); Grayscale writes grey levels, Optimize and
    // Progressive choose those JPEG encodings. Dispatch id 28: PNG, with a transparent background
    // when Transparent is True. Both write at the chart's size and return whether the file was
    // written; a file of that name is replaced only by a complete new file.
    bool SaveImageAsJpeg(std::string fileName, std::optional<int32_t> quality, std::optional<bool> grayscale,
                         std::optional<bool> optimize, std::optional<bool> progressive);
    bool SaveImageAsPng(std::string fileName, std::optional<bool> transparent);

    // Direct use.
    ChartGroup& group(int number) const { return *groups_[static_cast<std::size_t>(number - 1)]; }
    std::shared_ptr<ChartGroup> groupPtr(int number) const { return groups_[static_cast<std::size_t>(number - 1)]; }
    Axis& axis(AxisId id) const { return area_->axis(id); }
    const chart::Interior& interior() const { return *interior_; }
    const ChartTitle& header() const { return *header_; }
    const ChartLabelCollection& labels() const { return *labels_; }

    void setScaleUnit(double twipsPerUnit);  // 1: twips, 1440: inches
    double scaleUnit() const { return twipsPerUnit_; }
    void setSizeTwips(double width, double height);
    void setPixelSize(QSize size);
    QSize pixelSize() const;

    // The values on an axis of the groups drawn against it (X: both groups, Y: group 1, Y2: group 2).
    DataExtent extentOf(AxisId axis) const;
    bool isPie() const { return groups_[0]->type() == ChartType::Pie && groups_[0]->hasSeries(); }
    // True when the X axis carries bars (its automatic range then has room for half a slot).
    bool xHasBars() const;
    // The header's font size: its own, else a title's size, larger than the axes' numbers.
    double headerPoints() const;

    // Raised when the chart must be drawn again; SizeChanged when its size changed.
    automation::Event<> Changed;
    automation::Event<> SizeChanged;
    void notifyChanged();

    const automation::MemberTable& memberTable() const override;

private:
    explicit Chart(std::shared_ptr<ChartContext> context);
    void setTwips(double width, double height);

    bool batched_ = false;
    bool pending_ = false;
    double widthTwips_ = 7152;
    double heightTwips_ = 3552;
    double twipsPerUnit_ = 1;
    std::shared_ptr<chart::Interior> interior_;
    std::shared_ptr<ChartTitle> header_;
    std::shared_ptr<chart::ChartArea> area_;
    std::vector<std::shared_ptr<ChartGroup>> groups_;
    std::shared_ptr<ChartGroupCollection> groupCollection_;
    std::shared_ptr<ChartLabelCollection> labels_;
};

// Twips to whole pixels: 15 twips to the pixel, halves to even (7152 twips are 477 pixels).
int twipsToPixels(double twips);

}  // namespace platform::chart
