#pragma once
// An image list of small colour swatches under keys, reached by the grid the way it reaches any
// image list: ListImages, its default member Item (key), Picture. The result forms' list holds
// their series colours ("blue", "red", "yellow", "aqua", "black", "magenta", "lt"); a form whose
// pictures stand for other colours passes its own table.
#include <QColor>

#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/forms/StdPicture.h"

namespace kestravo3 {

struct Swatch {
    const char* key;
    QRgb color;
};

class SwatchImageList : public platform::automation::Dispatch {
public:
    SwatchImageList();  // the result forms' swatches
    explicit SwatchImageList(std::span<const Swatch> swatches);
    std::shared_ptr<platform::automation::Dispatch> ListImages() const { return images_; }
    // The swatch colour of a key (the series colour it stands for); invalid for an unknown key.
    QColor swatchColor(const std::string& key) const;

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::shared_ptr<platform::automation::Dispatch> images_;
    std::span<const Swatch> swatches_;
};

}  // namespace kestravo3
