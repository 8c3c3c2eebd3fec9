// The program-wide values that the child forms read as well.
#include "app/frame/services/ProgramState.h"
#include "model/core/Application.h"
#include "shared/utility/clsOVWindowLibrary.h"

namespace kestravo3 {

std::string gsTitle;
std::string gsPathApp;
int32_t giTwipsPerPixelX = 15;
int32_t giTwipsPerPixelY = 15;
std::shared_ptr<ovutillib::clsOVWindowLibrary> gWindowLibrary;
std::shared_ptr<kv3dom::Application> gApplication;

}  // namespace kestravo3
