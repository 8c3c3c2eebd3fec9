// Sample state outlines and interstate lines for the map, made from the sample stations and
// counties: each state is the convex hull of its stations and county cells with a margin, and
// each interstate joins the middles of the states it crosses. Both are rough sketches for the
// sample map and say so in their names.
#include <algorithm>
#include <map>
#include <stdexcept>

#include "data/stations/generator/StationFiles.h"
#include "platform/map/ShapeFiles.h"

namespace stations {

namespace {

using Point = std::pair<double, double>;

double cross(const Point& o, const Point& a, const Point& b) {
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
}

// Andrew's monotone chain; the hull counter-clockwise, without repeating the first point.
std::vector<Point> convexHull(std::vector<Point> points) {
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return points;
    std::vector<Point> hull(2 * points.size());
    std::size_t k = 0;
    for (const Point& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

// Every place of a state, each widened to a small square so that a state of one place is drawn.
std::map<std::string, std::vector<Point>> placesByState(const std::vector<Station>& stations,
                                                        const std::vector<County>& counties) {
    constexpr double margin = 0.5;
    std::map<std::string, std::vector<Point>> places;
    auto add = [&](const std::string& state, double x, double y) {
        auto& p = places[state];
        for (double dx : {-margin, margin})
            for (double dy : {-margin, margin}) p.emplace_back(x + dx, y + dy);
    };
    for (const Station& s : stations) add(s.state, s.site.longitude, s.site.latitude);
    for (const County& c : counties) add(c.state, c.longitude, c.latitude);
    return places;
}

void write(const std::string& basePath, const platform::map::LayerFile& layer) {
    std::string error;
    if (!platform::map::writeLayer(basePath, layer, error)) throw std::runtime_error(error);
}

// A few interstates, by the states they run through in order.
struct Route {
    const char* name;
    std::vector<const char*> states;
};
const Route kRoutes[] = {
    {"I-5", {"CA", "OR", "WA"}},
    {"I-10", {"CA", "AZ", "NM", "TX", "LA", "MS", "AL", "FL"}},
    {"I-35", {"TX", "OK", "KS", "MO", "IA", "MN"}},
    {"I-70", {"UT", "CO", "KS", "MO", "IL", "IN", "OH", "PA", "MD"}},
    {"I-80", {"CA", "NV", "UT", "WY", "NE", "IA", "IL", "IN", "OH", "PA", "NJ"}},
    {"I-90", {"WA", "ID", "MT", "WY", "SD", "MN", "WI", "IL", "IN", "OH", "PA", "NY", "MA"}},
    {"I-95", {"FL", "GA", "SC", "NC", "VA", "MD", "DE", "NJ", "NY", "CT", "RI", "MA", "NH", "ME"}},
};

}  // namespace

void writeStateLayer(const std::vector<Station>& stations, const std::vector<County>& counties,
                     const std::string& basePath) {
    platform::map::LayerFile layer{platform::map::ShapeKind::Polygon, {{"NAME", 40}, {"STATE", 2}}, {}};
    for (const auto& [state, places] : placesByState(stations, counties)) {
        const std::vector<Point> hull = convexHull(places);
        if (hull.size() < 3) continue;
        layer.features.push_back({hull, {state + " (sample outline)", state}});
    }
    write(basePath, layer);
}

void writeInterstateLayer(const std::vector<Station>& stations, const std::vector<County>& counties,
                          const std::string& basePath) {
    std::map<std::string, Point> middle;
    for (const auto& [state, places] : placesByState(stations, counties)) {
        Point sum{0, 0};
        for (const Point& p : places) sum = {sum.first + p.first, sum.second + p.second};
        middle[state] = {sum.first / static_cast<double>(places.size()),
                         sum.second / static_cast<double>(places.size())};
    }
    platform::map::LayerFile layer{platform::map::ShapeKind::Line, {{"ROUTE", 20}}, {}};
    for (const Route& r : kRoutes) {
        std::vector<Point> line;
        for (const char* state : r.states)
            if (const auto it = middle.find(state); it != middle.end()) line.push_back(it->second);
        if (line.size() >= 2) layer.features.push_back({line, {std::string(r.name) + " (sample)"}});
    }
    write(basePath, layer);
}

}  // namespace stations
