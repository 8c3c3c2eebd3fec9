/*
 * Builds a chart from its parts and joins them through one shared context, whose plain pointer
 * leads from a part back to the chart. The size is held in twips alone: Width and Height convert
 * it by the scale unit, pixelSize by the fixed twips per pixel, and the setters meet in setTwips,
 * which checks and stores it. notifyChanged either raises Changed or, in a batch, leaves a mark
 * that SetIsBatched turns into one event at the end. Both image exports hand the chart and its
 * pixel size to exportImage.
 */
#include "platform/chart/Chart.h"

#include <cmath>

#include "platform/automation/Rounding.h"
#include "platform/chart/ChartImage.h"

namespace platform::chart {

using namespace automation;

// Halves go to the even pixel: 22.5 twips are 1.5 pixels and give 2, and 37.5 twips are 2.5 pixels
// and also give 2.
int twipsToPixels(double twips) { return static_cast<int>(RoundHalfEven(twips / TwipsPerPixel)); }

// The context does not know the chart yet while this runs, since create() enters it afterwards, so
// nothing built here may count on reaching the chart.
Chart::Chart(std::shared_ptr<ChartContext> context)
    : ChartNode(context),
      interior_(std::make_shared<chart::Interior>(context, rgb(255, 255, 255), rgb(0, 0, 0))),
      header_(std::make_shared<ChartTitle>(context)),
      area_(std::make_shared<chart::ChartArea>(context)),
      labels_(std::make_shared<ChartLabelCollection>(context)) {
    // The position is the group's number less one. group(), groupPtr() and extentOf() index by it,
    // so the order must stay.
    groups_ = {std::make_shared<ChartGroup>(context, 1), std::make_shared<ChartGroup>(context, 2)};
    groupCollection_ = std::make_shared<ChartGroupCollection>(context, groups_);
}

// The constructor is private, so charts are made here, where the context gets its pointer to the
// finished object. The pointer does not own the chart; an owning one would form a cycle, as the
// chart holds the context too.
std::shared_ptr<Chart> Chart::create() {
    auto context = std::make_shared<ChartContext>();
    std::shared_ptr<Chart> chart(new Chart(context));
    context->chart = chart.get();
    return chart;
}

// A caller may still hold a part, and with it the context, after the chart is gone. Clearing the
// pointer lets the parts' null checks notice that.
Chart::~Chart() { context()->chart = nullptr; }

void Chart::notifyChanged() {
    if (batched_) {
        pending_ = true;
        return;
    }
    Changed.raise();
}

// Batches do not nest: setting True twice and False once ends the batch.
void Chart::SetIsBatched(bool batched) {
    if (batched == batched_) return;
    batched_ = batched;
    if (!batched_ && pending_) {
        // Cleared before the event, so that a handler that starts a batch of its own begins
        // without an old mark.
        pending_ = false;
        Changed.raise();
    }
}

// Without an index the result is the collection itself, with one the group of that number; Item
// raises an error for a number out of range.
Variant Chart::ChartGroups(std::optional<int32_t> index) const {
    if (!index) return Variant(std::static_pointer_cast<Dispatch>(groupCollection_));
    return Variant(std::static_pointer_cast<Dispatch>(groupCollection_->Item(*index)));
}

// Changes only how Width and Height are expressed, not the size: 7200 twips read as 7200 at unit 1
// and as 5 at unit 1440. The test is written negated so that NaN fails it as well.
void Chart::setScaleUnit(double twipsPerUnit) {
    if (!(twipsPerUnit > 0) || !std::isfinite(twipsPerUnit))
        raiseInvalidArgument("ScaleUnit", "twips per unit above 0");
    twipsPerUnit_ = twipsPerUnit;
}

// Width and height are checked together before either is stored, so a rejected size leaves the old
// one whole. NaN fails the comparisons and is rejected too.
void Chart::setTwips(double width, double height) {
    const double limit = double(MaxImagePixels) * TwipsPerPixel;
    if (!(width > 0 && width <= limit) || !(height > 0 && height <= limit))
        raiseInvalidArgument("Width", "a size above 0 and up to " + std::to_string(MaxImagePixels) + " pixels");
    if (width == widthTwips_ && height == heightTwips_) return;
    widthTwips_ = width;
    heightTwips_ = height;
    // Raised after both values are stored, so a handler reads the new size, and raised directly,
    // so a batch does not hold it back.
    SizeChanged.raise();
    changed();
}

double Chart::Width() const { return widthTwips_ / twipsPerUnit_; }
void Chart::SetWidth(double width) { setTwips(width * twipsPerUnit_, heightTwips_); }
double Chart::Height() const { return heightTwips_ / twipsPerUnit_; }
void Chart::SetHeight(double height) { setTwips(widthTwips_, height * twipsPerUnit_); }
void Chart::setSizeTwips(double width, double height) { setTwips(width, height); }

void Chart::setPixelSize(QSize size) {
    setTwips(double(size.width()) * TwipsPerPixel, double(size.height()) * TwipsPerPixel);
}

// A positive size can still round to nothing, as 5 twips do, so each side is at least one pixel.
QSize Chart::pixelSize() const {
    return QSize(std::max(1, twipsToPixels(widthTwips_)), std::max(1, twipsToPixels(heightTwips_)));
}

// A pie has no axes to scale, so its extent stays empty for whichever axis is asked.
DataExtent Chart::extentOf(AxisId axis) const {
    DataExtent e;
    if (isPie()) return e;
    switch (axis) {
    case AxisId::X:
        for (const auto& g : groups_) e.include(g->xExtent());
        break;
    case AxisId::Y: e = groups_[0]->yExtent(); break;
    case AxisId::Y2: e = groups_[1]->yExtent(); break;
    }
    return e;
}

bool Chart::xHasBars() const {
    for (const auto& g : groups_) {
        if (g->isBarLike() && g->hasSeries()) return true;
    }
    return false;
}

// Without a size of its own the header takes 1.25 times the largest font of the showing axes,
// rounded, but at least 12: 10 points give 12.5 and so 13, 8 points give 10 and so 12. With no
// axis showing it is 12.
double Chart::headerPoints() const {
    if (header_->FontSize() > 0) return header_->FontSize();
    double largest = 0;
    for (AxisId id : {AxisId::X, AxisId::Y, AxisId::Y2})
        if (axis(id).IsShowing()) largest = std::max(largest, axis(id).FontSize());
    return std::max(12.0, std::round(largest * 1.25));
}

// An omitted quality means 100, and the omitted switches mean False.
bool Chart::SaveImageAsJpeg(std::string fileName, std::optional<int32_t> quality, std::optional<bool> grayscale,
                            std::optional<bool> optimize, std::optional<bool> progressive) {
    ImageOptions options;
    options.quality = quality.value_or(100);
    options.grayscale = grayscale.value_or(false);
    options.optimize = optimize.value_or(false);
    options.progressive = progressive.value_or(false);
    return exportImage(*this, fileName, ImageFormat::Jpeg, pixelSize(), options);
}

bool Chart::SaveImageAsPng(std::string fileName, std::optional<bool> transparent) {
    ImageOptions options;
    options.transparent = transparent.value_or(false);
    return exportImage(*this, fileName, ImageFormat::Png, pixelSize(), options);
}

// Built once, on the first call, and shared by all charts. A getter and a letter under one name
// make a property that can be written; a name with a getter alone can only be read.
const MemberTable& Chart::memberTable() const {
    static const MemberTable table(
        "Chart", {
                     getter<&Chart::IsBatched>("IsBatched"),
                     letter<&Chart::SetIsBatched>("IsBatched"),
                     getter<&Chart::Interior>("Interior", chartDispids::Interior),
                     getter<&Chart::Header>("Header"),
                     getter<&Chart::ChartArea>("ChartArea"),
                     getter<&Chart::ChartGroups>("ChartGroups"),
                     getter<&Chart::ChartLabels>("ChartLabels"),
                     getter<&Chart::Width>("Width"),
                     letter<&Chart::SetWidth>("Width"),
                     getter<&Chart::Height>("Height"),
                     letter<&Chart::SetHeight>("Height"),
                     method<&Chart::SaveImageAsJpeg>("SaveImageAsJpeg", chartDispids::SaveImageAsJpeg),
                     method<&Chart::SaveImageAsPng>("SaveImageAsPng", chartDispids::SaveImageAsPng),
                 });
    return table;
}

}  // namespace platform::chart
