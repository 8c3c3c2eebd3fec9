#pragma once
// Registers the program's views as the main window's view factory (app/frame/Views.h).

namespace kestravo3 {

void RegisterViews();

}  // namespace kestravo3
