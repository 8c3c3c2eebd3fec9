#pragma once
// Shape and dBASE files of map layers (shapelib): writing a layer of points, lines or polygons with
// text attributes, and reading a layer back. Map units are degrees of longitude and latitude.
#include <string>
#include <utility>
#include <vector>

#include "platform/map/MapGeometry.h"

namespace platform::map {

struct AttributeField {
    std::string name;  // at most 10 characters, as dBASE allows
    int width = 0;     // characters
};

struct MapFeature {
    // One point, a line's vertices, or the outer ring of a polygon (closed by the writer when it
    // is not; a reader takes a polygon's first ring).
    std::vector<std::pair<double, double>> vertices;  // (longitude, latitude)
    std::vector<std::string> attributes;              // one per field, in field order
};

struct LayerFile {
    ShapeKind kind = ShapeKind::Point;
    std::vector<AttributeField> fields;
    std::vector<MapFeature> features;
};

// Writes base + ".shp", ".shx" and ".dbf". False, with the reason in `error`, when a field or
// feature does not fit the layer or a file cannot be written.
bool writeLayer(const std::string& basePath, const LayerFile& layer, std::string& error);

// Reads a layer (base path without extension). False, with the reason, when it cannot.
bool readLayer(const std::string& basePath, LayerFile& layer, std::string& error);

}  // namespace platform::map
