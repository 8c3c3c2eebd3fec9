/*
 * Builds icons from the program's embedded picture resources, using the list name as folder and
 * the key as file name.
 */
#include "app/frame/ImageLists.h"

#include <QString>

namespace kestravo3 {
namespace {

QIcon pictureAt(const QString& path) {
    QIcon icon(path);
    // An icon made from a path need not be null when no picture was found, so the available sizes
    // decide.
    return icon.availableSizes().isEmpty() ? QIcon() : icon;
}

}  // namespace

QIcon ImageListIcon(std::string_view imageList, std::string_view key) {
    return pictureAt(QStringLiteral(":/kestravo3/%1/%2.xpm")
                         .arg(QString::fromUtf8(imageList.data(), static_cast<qsizetype>(imageList.size())),
                              QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))));
}

QIcon ProgramWindowIcon() { return pictureAt(QStringLiteral(":/kestravo3/kestravo3.xpm")); }

}  // namespace kestravo3
