#pragma once
// The main window's image lists: the picture of an image key ("Save" of "imlToolbarIcons"),
// and the window's own picture. A key without a picture gives an empty icon.
#include <QIcon>

#include <string_view>

namespace kestravo3 {

QIcon ImageListIcon(std::string_view imageList, std::string_view key);
QIcon ProgramWindowIcon();

}  // namespace kestravo3
