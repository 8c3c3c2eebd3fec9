#pragma once
// The pavement program's program-wide values that the child forms and the frame share (one
// copy each). The frame sets them at start-up and while it runs; the forms only read them.
#include <cstdint>
#include <memory>
#include <string>

namespace kv3dom {
class Application;
class clsDefinitions;
}  // namespace kv3dom
namespace ovutillib {
class clsOVWindowLibrary;
}

namespace kestravo3 {

// The program's title, "Kestravo II" (message box titles).
extern std::string gsTitle;
// The program folder, ending with a separator (help file).
extern std::string gsPathApp;
// The document model's root; nothing before start-up made it.
extern std::shared_ptr<kv3dom::Application> gApplication;
// gApplication; raises Object variable not set (91) before start-up made it.
kv3dom::Application& TheApplication();
// The application's definitions; raises Object variable not set (91) when there are none yet.
std::shared_ptr<kv3dom::clsDefinitions> TheDefinitions();
// The window library of the shared components (showing windows without focus, redraw).
extern std::shared_ptr<ovutillib::clsOVWindowLibrary> gWindowLibrary;
// Screen twips per pixel, whole numbers (15 at 96 dots per inch).
extern int32_t giTwipsPerPixelX;
extern int32_t giTwipsPerPixelY;
// True only while a scroll-bar event of the main window moves the shown child form.
extern bool gbScrolling;
// The view the main window shows: 0 none, 1 project, 2 strategies, 3 comparisons.
extern int32_t giCurrentView;
// The strategy type chosen in the navigation bar (an eStrategyTypes value).
extern int32_t giStrategyType;

inline constexpr const char* kProgramTitle = "Kestravo II";

}  // namespace kestravo3
