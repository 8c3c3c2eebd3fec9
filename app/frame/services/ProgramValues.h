#pragma once
// The pavement program's program-wide values that the child forms read. The start-up state
// (gsTitle, gsPathApp, gApplication, gWindowLibrary, giTwipsPerPixelX/Y and the rest) is the
// frame's, in ProgramState.h; the values of the main window's navigation and scrolling are here.
// The frame sets them while it runs; the forms only read them.
#include <cstdint>

#include "app/frame/services/ProgramState.h"

namespace kestravo3 {

// True only while a scroll-bar event of the main window moves the shown child form.
extern bool gbScrolling;
// The view the main window shows: 0 none, 1 project, 2 strategies, 3 comparisons.
extern int32_t giCurrentView;
// The strategy type chosen in the navigation bar (an eStrategyTypes value).
extern int32_t giStrategyType;

inline constexpr const char* kProgramTitle = "Kestravo II";

}  // namespace kestravo3
