#pragma once
// The image list of the result forms: small colour swatches under the keys the grids' heading
// pictures name ("blue", "red", "yellow", "aqua", "black", "magenta", "lt"), reached by the grid
// the way it reaches any image list: ListImages, its default member Item (key), Picture.
#include <QColor>

#include <map>
#include <memory>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/forms/StdPicture.h"

namespace kestravo3 {

class SwatchImageList : public platform::automation::Dispatch {
public:
    SwatchImageList();
    std::shared_ptr<platform::automation::Dispatch> ListImages() const { return images_; }
    // The swatch colour of a key (the series colour it stands for).
    static QColor swatchColor(const std::string& key);

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::shared_ptr<platform::automation::Dispatch> images_;
};

}  // namespace kestravo3
