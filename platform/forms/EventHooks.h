#pragma once
// The platform's event hooks set to Qt's event processing on this (the GUI) thread: yielding
// runs pending events, waiting blocks until events came and ran or another thread woke it.
namespace platform::forms {

// Sets the hooks (installed) or restores the no-ops.
void installEventHooks(bool installed);

}  // namespace platform::forms
