/*
 * Does the plane geometry behind drawing and searching: rectangles, shape bounds, and point tests
 * against rings and lines. A rectangle of negative size stands for nothing; shapes without
 * vertices get one, and united() skips it, so bounds can be merged without special cases.
 * Distances are plain Euclidean in map units.
 */
#include "platform/map/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::map {

void MapRectangle::Inset(double dx, double dy) {
    left += dx;
    right -= dx;
    top -= dy;
    bottom += dy;
}

void MapRectangle::moveCenterTo(const MapPoint& centre) {
    // Both sizes are read first, because the assignments below change the sides they come from.
    const double w = Width(), h = Height();
    left = centre.x - w / 2;
    right = centre.x + w / 2;
    bottom = centre.y - h / 2;
    top = centre.y + h / 2;
}

// Only a negative size counts as nothing. A single point's bounds have size zero and still widen
// the result.
MapRectangle MapRectangle::united(const MapRectangle& r) const {
    if (Width() < 0 || Height() < 0) return r;
    if (r.Width() < 0 || r.Height() < 0) return *this;
    return {std::min(left, r.left), std::max(top, r.top), std::max(right, r.right), std::min(bottom, r.bottom)};
}

MapShape::MapShape(ShapeKind k, std::vector<MapPoint> v) : kind(k), vertices(std::move(v)) {
    if (vertices.empty()) {
        bounds = {0, -1, -1, 0};  // nothing: negative size
        return;
    }
    bounds = {vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
    for (const MapPoint& p : vertices) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::min(bounds.bottom, p.y);
        bounds.top = std::max(bounds.top, p.y);
    }
}

// Counts the edges crossed by a ray running from p towards larger x; an odd count means inside.
// The test on y also leaves out horizontal edges, so the division never meets a zero height. An
// empty ring gives false.
bool ringContains(const std::vector<MapPoint>& ring, const MapPoint& p) {
    bool inside = false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const MapPoint& a = ring[i];
        const MapPoint& b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

double distance(const MapPoint& a, const MapPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

double distanceToLine(const std::vector<MapPoint>& line, const MapPoint& p) {
    if (line.empty()) return std::numeric_limits<double>::infinity();
    if (line.size() == 1) return distance(line[0], p);
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < line.size(); ++i) {
        const MapPoint& a = line[i - 1];
        const MapPoint& b = line[i];
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        // t is the nearest position along the segment, clamped to its ends: for (0,0)-(10,0) and p
        // = (13,4), t is cut from 1.3 to 1 and the distance is 5. Repeated vertices have no length
        // and use t = 0.
        const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, distance(p, {a.x + t * dx, a.y + t * dy}));
    }
    return best;
}

}  // namespace platform::map
