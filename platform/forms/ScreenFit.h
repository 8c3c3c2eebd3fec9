#pragma once
// A first window fitted to its screen: shrunk to the screen's available area (the desktop's
// panels left free) and moved inside it, its frame included, so that a large font or a stored
// place from a larger screen never leaves part of it off screen.
class QWidget;

namespace platform::forms {

// A maximised or full-screen window stays as it is; one that fits stays where it is.
void fitWindowToScreen(QWidget& window);

}  // namespace platform::forms
