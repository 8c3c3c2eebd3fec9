#include "app/frame/services/HintPages.h"

#include "app/frame/services/PopUpWindow.h"
#include "app/frame/services/mod_Main.h"
#include "platform/system/YieldHook.h"

namespace kestravo3 {

void ShowHintPage(int32_t page, const std::string& caption, float width, float height) {
    if (!gPopUp) return;
    gPopUp->ShowResourcePage(page);
    platform::system::yieldEvents();
    gPopUp->EnablePrintButtons(false);
    // Busy while it opens: the pop-up refuses to close until the page is up.
    gPopUp->setBBusy(true);
    platform::system::yieldEvents();
    ShowPopUp(caption, false, width, height);
    platform::system::yieldEvents();
    gPopUp->setBBusy(false);
}

}  // namespace kestravo3
