#pragma once
// Points, rectangles and shapes of the map, in map units (degrees of longitude and latitude;
// north is up, so a rectangle's top is its larger latitude).
#include <vector>

namespace platform::map {

struct MapPoint {
    double x = 0;  // longitude
    double y = 0;  // latitude
    bool operator==(const MapPoint&) const = default;
};

struct MapRectangle {
    double left = 0, top = 0, right = 0, bottom = 0;

    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
    MapPoint Center() const { return {(left + right) / 2, (top + bottom) / 2}; }
    bool empty() const { return Width() <= 0 || Height() <= 0; }
    // Moves every side inwards by dx (left and right) and dy (top and bottom); negative values
    // grow the rectangle.
    void Inset(double dx, double dy);
    // The same size about another centre.
    void moveCenterTo(const MapPoint& centre);
    bool contains(const MapPoint& p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
    bool intersects(const MapRectangle& r) const {
        return r.left <= right && r.right >= left && r.bottom <= top && r.top >= bottom;
    }
    // The smallest rectangle holding both (an empty rectangle takes the other).
    MapRectangle united(const MapRectangle& r) const;
    bool operator==(const MapRectangle&) const = default;
};

enum class ShapeKind { Point, Line, Polygon };

// One feature's geometry: a point, a line's vertices or a polygon's outer ring (closed).
struct MapShape {
    ShapeKind kind = ShapeKind::Point;
    std::vector<MapPoint> vertices;
    MapRectangle bounds;

    MapShape() = default;
    MapShape(ShapeKind k, std::vector<MapPoint> v);
};

// Whether a polygon's ring holds the point (even-odd rule; a point on an edge may go either way).
bool ringContains(const std::vector<MapPoint>& ring, const MapPoint& p);
// The distance from a point to the nearest segment of a line (or to its only vertex).
double distanceToLine(const std::vector<MapPoint>& line, const MapPoint& p);
double distance(const MapPoint& a, const MapPoint& b);

}  // namespace platform::map
