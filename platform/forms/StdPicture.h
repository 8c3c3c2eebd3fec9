#pragma once
// Picture objects: a bitmap (type 1) or an icon (type 3) with a handle and a size in HiMetric
// units (hundredths of a millimetre; 2540 per inch, so 2540 / 96 per pixel at the reference
// 96 dots per inch). An empty picture has type 0 and handle 0. The handle is a number from the
// process-wide handle table, released when the picture ends. An icon keeps its transparent
// pixels (alpha); a bitmap is opaque.
#include <QImage>

#include <cstdint>
#include <memory>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Handles.h"

namespace platform::forms {

namespace pictureTypes {
inline constexpr int16_t None = 0;
inline constexpr int16_t Bitmap = 1;
inline constexpr int16_t Icon = 3;
}  // namespace pictureTypes

// HiMetric and pixels at the reference resolution; pixels round halves to even.
int32_t pixelsToHiMetric(int pixels);
int hiMetricToPixels(double hiMetric);

class StdPicture : public automation::Dispatch {
public:
    StdPicture() = default;  // empty
    ~StdPicture() override;
    StdPicture(const StdPicture&) = delete;
    StdPicture& operator=(const StdPicture&) = delete;

    static std::shared_ptr<StdPicture> bitmap(const QImage& image);
    static std::shared_ptr<StdPicture> icon(const QImage& image);
    static std::shared_ptr<StdPicture> empty() { return std::make_shared<StdPicture>(); }

    automation::Handle Handle() const { return handle_; }
    int16_t Type() const { return type_; }
    int32_t Width() const { return widthHiMetric_; }  // HiMetric
    int32_t Height() const { return heightHiMetric_; }

    // The picture's pixels (ARGB32 premultiplied); a null image for an empty picture.
    const QImage& image() const { return image_; }

    const automation::MemberTable& memberTable() const override;

private:
    void assign(const QImage& image, int16_t type);

    QImage image_;
    int16_t type_ = pictureTypes::None;
    int32_t widthHiMetric_ = 0;
    int32_t heightHiMetric_ = 0;
    automation::Handle handle_ = 0;
};

using PicturePtr = std::shared_ptr<StdPicture>;

// True when the picture is set and its handle is not 0.
inline bool hasPicture(const PicturePtr& p) { return p && p->Handle() != 0; }

// The picture held by an Object value; nullptr for nothing or an object of another kind.
PicturePtr pictureOf(const automation::Variant& value);

}  // namespace platform::forms
