/*
 * Builds small bordered pictures from a table of keys and colours and offers them through nested
 * dispatch objects. A lookup goes from the list to SwatchImages, whose Item finds a SwatchImage by
 * key, whose Picture hands out the bitmap. The pictures are made once, at construction, while
 * swatchColor reads the colour table directly.
 */
#include "app/views/design/SwatchImageList.h"

#include <QImage>
#include <QPainter>

#include "platform/automation/ComError.h"

namespace kestravo3 {

using namespace platform::automation;

namespace {

// The swatches in the colours the result objects draw their series in (blue, red, yellow and
// aqua are the first four series colours).
constexpr Swatch kSwatches[] = {
    {"blue", qRgb(0, 0, 255)},   {"red", qRgb(255, 0, 0)}, {"yellow", qRgb(255, 255, 0)},
    {"aqua", qRgb(0, 255, 255)}, {"black", qRgb(0, 0, 0)}, {"magenta", qRgb(255, 0, 255)},
    {"lt", qRgb(192, 192, 192)},
};

QImage swatchImage(QRgb color) {
    QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
    // The black fill stays visible as a border one pixel wide, since the coloured square covers
    // only pixels 1 to 10 of 0 to 11.
    image.fill(qRgb(0, 0, 0));
    QPainter p(&image);
    p.fillRect(1, 1, 10, 10, QColor(color));
    return image;
}

class SwatchImage : public Dispatch {
public:
    explicit SwatchImage(QRgb color) : picture_(platform::forms::StdPicture::bitmap(swatchImage(color))) {}
    std::shared_ptr<Dispatch> Picture() const { return picture_; }
    const MemberTable& memberTable() const override {
        static const MemberTable table("ListImage", {getter<&SwatchImage::Picture>("Picture")});
        return table;
    }

private:
    std::shared_ptr<Dispatch> picture_;
};

class SwatchImages : public Dispatch {
public:
    explicit SwatchImages(std::span<const Swatch> swatches) {
        // Keys should be distinct within a table: a repeated key keeps its last picture here,
        // while swatchColor returns the first colour.
        for (const Swatch& s : swatches) images_[s.key] = std::make_shared<SwatchImage>(s.color);
    }
    std::shared_ptr<Dispatch> Item(const Variant& key) const {
        const auto found = images_.find(key.toString());
        if (found == images_.end()) throw ComError(35601, "ListImages", "Element not found");
        return found->second;
    }
    const MemberTable& memberTable() const override {
        static const MemberTable table("ListImages", {method<&SwatchImages::Item>("Item", 0)});
        return table;
    }

private:
    std::map<std::string, std::shared_ptr<Dispatch>> images_;
};

}  // namespace

SwatchImageList::SwatchImageList() : SwatchImageList(kSwatches) {}

// The span does not own the table, so a caller's array and its key strings must outlive this list;
// the built-in table is static and does.
SwatchImageList::SwatchImageList(std::span<const Swatch> swatches)
    : images_(std::make_shared<SwatchImages>(swatches)), swatches_(swatches) {}

QColor SwatchImageList::swatchColor(const std::string& key) const {
    for (const Swatch& s : swatches_)
        if (key == s.key) return QColor(s.color);
    return {};
}

const MemberTable& SwatchImageList::memberTable() const {
    static const MemberTable table("ImageList", {getter<&SwatchImageList::ListImages>("ListImages")});
    return table;
}

}  // namespace kestravo3
