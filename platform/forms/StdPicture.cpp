/*
 * Builds picture objects from Qt images and converts sizes between pixels and HiMetric. Both
 * factories create an empty object and hand it to assign, which fills in pixels, type, size and
 * handle together, so a null image leaves the picture wholly empty. The handle taken in assign is
 * given back in the destructor.
 */
#include "platform/forms/StdPicture.h"

#include "platform/automation/Rounding.h"

namespace platform::forms {

namespace automation = platform::automation;

// One pixel is 26.458 units and gives 26; 96 pixels give exactly 2540.
int32_t pixelsToHiMetric(int pixels) { return automation::RoundHalfEvenToLong(pixels * 2540.0 / 96.0); }

// Undoes pixelsToHiMetric despite its rounding: 26 units are 0.98 of a pixel, which gives 1 again.
int hiMetricToPixels(double hiMetric) { return automation::RoundHalfEvenToLong(hiMetric * 96.0 / 2540.0); }

StdPicture::~StdPicture() {
    if (handle_) automation::releaseHandle(handle_);
}

std::shared_ptr<StdPicture> StdPicture::bitmap(const QImage& image) {
    auto p = std::make_shared<StdPicture>();
    p->assign(image, pictureTypes::Bitmap);
    return p;
}

std::shared_ptr<StdPicture> StdPicture::icon(const QImage& image) {
    auto p = std::make_shared<StdPicture>();
    p->assign(image, pictureTypes::Icon);
    return p;
}

// Must run at most once on an object, since it stores a new handle without releasing an earlier
// one.
void StdPicture::assign(const QImage& image, int16_t type) {
    if (image.isNull()) return;
    image_ = image.convertToFormat(type == pictureTypes::Bitmap ? QImage::Format_RGB32
                                                                : QImage::Format_ARGB32_Premultiplied);
    type_ = type;
    widthHiMetric_ = pixelsToHiMetric(image_.width());
    heightHiMetric_ = pixelsToHiMetric(image_.height());
    // The table gets a QImage of its own, not this picture; Qt shares the pixels between the two
    // until one is modified.
    handle_ = automation::addHandle(std::make_shared<QImage>(image_));
}

const automation::MemberTable& StdPicture::memberTable() const {
    static const automation::MemberTable table("StdPicture", {
                                                                 automation::getter<&StdPicture::Handle>("Handle", 0),
                                                                 automation::getter<&StdPicture::Type>("Type", 5),
                                                                 automation::getter<&StdPicture::Width>("Width", 3),
                                                                 automation::getter<&StdPicture::Height>("Height", 4),
                                                             });
    return table;
}

PicturePtr pictureOf(const automation::Variant& value) {
    if (!value.isObject()) return nullptr;
    return std::dynamic_pointer_cast<StdPicture>(value.toObject());
}

}  // namespace platform::forms
