#pragma once
// The platform's 3D edges: an edge is an outer and an inner one-pixel line along each side drawn,
// in the 3D system colours. Outer raised: 3D light top and left, 3D dark shadow bottom and right;
// inner raised: 3D highlight and button shadow; the sunken forms swap the two colours of each.
// The rectangle's right and bottom edges are exclusive, as the platform's rectangles are.
#include <QPainter>
#include <QRect>

namespace platform::forms {

namespace edges {
inline constexpr int BDR_RAISEDOUTER = 1;
inline constexpr int BDR_SUNKENOUTER = 2;
inline constexpr int BDR_RAISEDINNER = 4;
inline constexpr int BDR_SUNKENINNER = 8;
inline constexpr int EDGE_RAISED = 5;
inline constexpr int EDGE_SUNKEN = 10;
inline constexpr int EDGE_ETCHED = 6;
inline constexpr int EDGE_BUMP = 9;

inline constexpr int BF_LEFT = 1;
inline constexpr int BF_TOP = 2;
inline constexpr int BF_RIGHT = 4;
inline constexpr int BF_BOTTOM = 8;
inline constexpr int BF_TOPLEFT = BF_TOP | BF_LEFT;
inline constexpr int BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
inline constexpr int BF_RECT = BF_TOPLEFT | BF_BOTTOMRIGHT;
}  // namespace edges

// rect: left, top, right, bottom with right and bottom exclusive.
void drawEdge(QPainter& painter, int left, int top, int right, int bottom, int edge, int flags);

}  // namespace platform::forms
