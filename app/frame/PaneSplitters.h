#pragma once
#include <algorithm>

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
    bool draggingBottom = false;
    int lastTopY = 0;  // the last accepted cursor positions
    int lastBottomY = 0;
    int chosenBelow = -1;  // the validation pane's height the user dragged to (-1: none yet)

    void beginTop(int cursorY) {
        dragging = true;
        draggingBottom = false;
        lastTopY = cursorY;
    }
    void beginBottom(int cursorY) {
        dragging = true;
        draggingBottom = true;
        lastBottomY = cursorY;
    }
    // A drag of the bottom splitter that ends leaves the validation pane at the height the user chose.
    void end() {
        if (dragging && draggingBottom) chosenBelow = paneHeight - bottomTop - bottomHeight;
        dragging = false;
        draggingBottom = false;
    }

    // A pane of a new height, or a validation pane that needs another height (pixels below the
    // bottom splitter): the bottom splitter moves so that the pane below it keeps that height,
    // within the drag limits; where the tree between the splitters would get less than treeMin,
    // the list above gives up room first (down to its limit), then the validation pane.
    void fit(int newPaneHeight, int below, int treeMin) {
        paneHeight = newPaneHeight;
        bottomTop = paneHeight - bottomHeight - std::max(below, 6);
        if (bottomTop - topTop - topHeight < treeMin) topTop = std::max(25, bottomTop - topHeight - treeMin);
        bottomTop = std::min(std::max(bottomTop, topTop + topHeight + treeMin), paneHeight - bottomHeight - 6);
        bottomTop = std::max(bottomTop, topTop + 12);
    }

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
