// The message pump: one call lets every pending event of the user-interface thread run.
#include "numeric/pump/OVpumplib.h"

#include "platform/system/YieldHook.h"

extern "C" __attribute__((visibility("default"))) int32_t ui_doevent(void) {
    // The hook (the program's event processing) runs the handlers, including those that post
    // further events, and leaves a quit request queued for the program's own loop: the pump
    // only reports it.
    try {
        return platform::system::yieldEvents();
    } catch (...) {
        // A handler's exception must not cross into the engine that called the pump.
        return 0;
    }
}
