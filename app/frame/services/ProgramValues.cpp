/*
 * Defines the values that the frame and the child forms share, with defaults that hold before
 * start-up. The two accessors turn a missing object into error 91, so callers need no null test.
 */
#include "app/frame/services/ProgramValues.h"

#include "model/core/Application.h"
#include "platform/automation/ComError.h"

namespace kestravo3 {

std::string gsTitle = kProgramTitle;
std::string gsPathApp;
std::shared_ptr<kv3dom::Application> gApplication;
std::shared_ptr<ovutillib::clsOVWindowLibrary> gWindowLibrary;
int32_t giTwipsPerPixelX = 15;
int32_t giTwipsPerPixelY = 15;
bool gbScrolling = false;
int32_t giCurrentView = 0;
int32_t giStrategyType = 0;

kv3dom::Application& TheApplication() {
    if (!gApplication) throw platform::automation::ComError(91, "", "Object variable or With block variable not set");
    return *gApplication;
}

// A missing application and missing definitions raise the same error. The returned pointer shares
// ownership.
std::shared_ptr<kv3dom::clsDefinitions> TheDefinitions() {
    auto d = gApplication ? gApplication->clsDefinitions() : nullptr;
    if (!d) throw platform::automation::ComError(91, "", "Object variable or With block variable not set");
    return d;
}

}  // namespace kestravo3
