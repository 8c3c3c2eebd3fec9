#pragma once
// Start-up of the embedded browser engine. Call once, before the QApplication is made: it
// registers the res: scheme and sets the engine's environment (Chromium's background
// networking, component updates and sync off; the sandbox off when running as root, where
// Chromium refuses to start with it).
namespace platform::browser {

void initBrowserEngine();

}  // namespace platform::browser
