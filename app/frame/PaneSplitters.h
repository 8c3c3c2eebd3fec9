#pragma once
// The two splitters of the main window's contents pane, as they follow a drag (pixels, the
// cursor's screen position): the top one between the strategy list and the contents tree, the
// bottom one between the tree and the validation pane.
namespace kestravo3 {

struct PaneSplitters {
    int topTop = 0;  // the top splitter's top and height
    int topHeight = 4;
    int bottomTop = 0;  // the bottom splitter's top and height
    int bottomHeight = 4;
    int paneHeight = 0;  // the pane's inner height
    bool dragging = false;
    int lastTopY = 0;  // the last accepted cursor positions
    int lastBottomY = 0;

    void beginTop(int cursorY) {
        dragging = true;
        lastTopY = cursorY;
    }
    void beginBottom(int cursorY) {
        dragging = true;
        lastBottomY = cursorY;
    }
    void end() { dragging = false; }

    // The bottom splitter stays 6 pixels above the pane's bottom and 12 below the top splitter.
    void dragBottom(int cursorY) {
        if (!dragging) return;
        bottomTop += cursorY - lastBottomY;
        if (bottomTop + bottomHeight + 6 > paneHeight) bottomTop = paneHeight - bottomHeight - 6;
        else if (bottomTop - 12 >= topTop) lastBottomY = cursorY;
        else bottomTop = topTop + 12;
    }
    // The top splitter stays 25 pixels below the pane's top and 6 above the bottom splitter
    // (also while the bottom one is hidden with the validation pane).
    void dragTop(int cursorY) {
        if (!dragging) return;
        topTop += cursorY - lastTopY;
        if (topTop + topHeight + 6 > bottomTop) topTop = bottomTop - topHeight - 6;
        else if (topTop >= 25) lastTopY = cursorY;
        else topTop = 25;
    }
};

}  // namespace kestravo3
