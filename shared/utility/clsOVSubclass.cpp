/*
 * Links automation clients with the shared subclassing bookkeeping. clsOVSubclass forwards each
 * call to mod_OVSubclass, adding only its null checks, and IOVSubclass supplies the default
 * answers that clients override.
 */
#include "shared/utility/clsOVSubclass.h"

#include "shared/utility/mod_OVSubclass.h"

namespace ovutillib {
using namespace platform::automation;

int32_t IOVSubclass::WindowProc(int32_t, int32_t, int32_t, int32_t) { return 0; }

const MemberTable& IOVSubclass::memberTable() const {
    // The entries bind private adapters that convert the enum to a plain integer and call the
    // virtual methods, so an override in a derived client is reached through this same table.
    static const MemberTable table("IOVSubclass", {
                                                      getter<&IOVSubclass::getResponse>("MsgResponse"),
                                                      letter<&IOVSubclass::letResponse>("MsgResponse"),
                                                      method<&IOVSubclass::callWindowProc>("WindowProc"),
                                                  });
    return table;
}

void clsOVSubclass::AttachMessage(const std::shared_ptr<IOVSubclass>& iwp, int32_t hWnd, int32_t iMsg) {
    // A null client is refused here, while DetachMessage ignores one. Past this check only the
    // plain pointer is handed on, not the shared ownership.
    if (!iwp) throw ComError(errors::ObjectRequired, "ovutillib.WindowProc", "Object required");
    mod_OVSubclass::attach(iwp.get(), hWnd, iMsg);
}

void clsOVSubclass::DetachMessage(const std::shared_ptr<IOVSubclass>& iwp, int32_t hWnd, int32_t iMsg) {
    if (iwp) mod_OVSubclass::detach(iwp.get(), hWnd, iMsg);
}

// Read from the shared bookkeeping, so it does not depend on which instance is asked.
int32_t clsOVSubclass::CurrentMessage() const { return mod_OVSubclass::currentMessage(); }

int32_t clsOVSubclass::CallOldWindowProc(int32_t hWnd, int32_t iMsg, int32_t wParam, int32_t lParam) {
    return mod_OVSubclass::callOldWindowProc(hWnd, iMsg, wParam, lParam);
}

const MemberTable& clsOVSubclass::memberTable() const {
    static const MemberTable table("clsOVSubclass", {
                                                        method<&clsOVSubclass::AttachMessage>("AttachMessage"),
                                                        method<&clsOVSubclass::DetachMessage>("DetachMessage"),
                                                        getter<&clsOVSubclass::CurrentMessage>("CurrentMessage"),
                                                        method<&clsOVSubclass::CallOldWindowProc>("CallOldWindowProc"),
                                                    });
    return table;
}

}  // namespace ovutillib
