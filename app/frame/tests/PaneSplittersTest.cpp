// The contents pane's splitters stop at their limits and follow again once the cursor is back
// past the last accepted place.
#include <gtest/gtest.h>

#include "app/frame/PaneSplitters.h"

namespace kestravo3 {
namespace {

PaneSplitters pane() {
    PaneSplitters s;
    s.topTop = 100;
    s.topHeight = 4;
    s.bottomTop = 300;
    s.bottomHeight = 4;
    s.paneHeight = 400;
    return s;
}

TEST(Kv3PaneSplittersTest, TheBottomSplitterStopsAboveThePaneBottomAndBelowTheTopOne) {
    PaneSplitters s = pane();
    s.beginBottom(500);
    s.dragBottom(550);  // 350: accepted
    EXPECT_EQ(s.bottomTop, 350);
    EXPECT_EQ(s.lastBottomY, 550);
    s.dragBottom(600);  // 400 + 4 + 6 > 400: the limit 390
    EXPECT_EQ(s.bottomTop, 390);
    EXPECT_EQ(s.lastBottomY, 550);
    s.dragBottom(580);  // from the limit by 30: still beyond
    EXPECT_EQ(s.bottomTop, 390);
    s.dragBottom(540);  // back past the last accepted place: follows again
    EXPECT_EQ(s.bottomTop, 380);
    EXPECT_EQ(s.lastBottomY, 540);
    s.dragBottom(200);  // far up: 12 below the top splitter
    EXPECT_EQ(s.bottomTop, 112);
    s.end();
    s.dragBottom(600);  // not dragging: nothing
    EXPECT_EQ(s.bottomTop, 112);
}

TEST(Kv3PaneSplittersTest, TheTopSplitterStopsBelowThePaneTopAndAboveTheBottomOne) {
    PaneSplitters s = pane();
    s.beginTop(200);
    s.dragTop(120);  // 20: the limit 25
    EXPECT_EQ(s.topTop, 25);
    EXPECT_EQ(s.lastTopY, 200);
    s.dragTop(230);  // 55: accepted
    EXPECT_EQ(s.topTop, 55);
    EXPECT_EQ(s.lastTopY, 230);
    s.dragTop(600);  // beyond the bottom splitter: 6 above it
    EXPECT_EQ(s.topTop, 290);
}

TEST(Kv3PaneSplittersTest, TheTopLimitIsTheBottomSplittersPlaceAlsoWhileItIsHidden) {
    PaneSplitters s = pane();
    s.bottomTop = 150;  // the hidden pane's splitter keeps its place
    s.beginTop(0);
    s.dragTop(100);
    EXPECT_EQ(s.topTop, 140);
}

TEST(Kv3PaneSplittersTest, AResizedPaneGivesTheTreeTheRoomTheValidationPaneDoesNotNeed) {
    PaneSplitters s = pane();
    // Enlarged: the validation pane below keeps its 60 pixels, the tree grows.
    s.fit(900, 60, 50);
    EXPECT_EQ(s.bottomTop, 900 - 4 - 60);
    EXPECT_EQ(s.topTop, 100);
    // Smaller: the list gives up room before the tree gets less than its minimum, down to its limit.
    s.fit(200, 60, 50);
    EXPECT_EQ(s.bottomTop, 200 - 4 - 60);
    EXPECT_EQ(s.topTop, 136 - 4 - 50);
    s.fit(120, 60, 50);
    EXPECT_EQ(s.topTop, 25);
    EXPECT_EQ(s.bottomTop, 25 + 4 + 50);  // then the validation pane gives up room
    // Never past the drag limits: 6 above the pane's bottom, 12 below the top splitter.
    s.fit(60, 0, 0);
    EXPECT_EQ(s.bottomTop, 60 - 4 - 6);
    s.fit(30, 0, 0);
    EXPECT_EQ(s.bottomTop, s.topTop + 12);
}

TEST(Kv3PaneSplittersTest, ADraggedValidationPaneHeightIsKept) {
    PaneSplitters s = pane();
    s.beginTop(0);
    s.dragTop(10);
    s.end();
    EXPECT_EQ(s.chosenBelow, -1);  // the top splitter chooses nothing below
    s.beginBottom(500);
    s.dragBottom(450);  // 250: 146 below
    s.end();
    EXPECT_EQ(s.chosenBelow, 400 - 250 - 4);
}

}  // namespace
}  // namespace kestravo3
