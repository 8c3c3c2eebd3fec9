/*
 * Holds a shape file's features in memory, searches them, and keeps the map's stack of layers.
 * open() reads the file and hands its parts to the constructor, which gives each shape one record
 * and merges the bounds into the extent. From then on a record number indexes shapes and
 * attributes alike, and a search returns such numbers in a recordset that shares ownership of the
 * layer. The stack stores layers in the order added but addresses them from the top.
 */
#include "platform/map/MapLayer.h"

#include <QString>

#include <algorithm>
#include <utility>

#include "platform/map/ShapeFiles.h"

namespace platform::map {

namespace {

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool sameName(const std::string& a, const std::string& b) {
    return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

MapRecordset::MapRecordset(std::shared_ptr<const MapLayer> layer, std::vector<int> records)
    : layer_(std::move(layer)), records_(std::move(records)) {}

// row counts within the found set and is translated to the layer's own record number before the
// lookup.
std::string MapRecordset::Field(int field, int row) const {
    if (!layer_ || row < 0 || row >= Count()) return {};
    return layer_->field(records_[static_cast<std::size_t>(row)], field);
}

// The extension is dropped whatever its case, so "roads.SHP" and "roads" open the same layer. Any
// other ending stays part of the base name. Name and Symbol keep their defaults for the caller to
// set.
std::shared_ptr<MapLayer> MapLayer::open(const std::string& fileName, std::string& error) {
    std::string base = fileName;
    if (base.size() > 4) {
        const std::string ext = QString::fromStdString(base.substr(base.size() - 4)).toLower().toStdString();
        if (ext == ".shp" || ext == ".dbf" || ext == ".shx") base.resize(base.size() - 4);
    }
    LayerFile file;
    if (!readLayer(base, file, error)) return nullptr;
    std::vector<std::string> names;
    for (const AttributeField& f : file.fields) names.push_back(f.name);
    std::vector<MapShape> shapes;
    std::vector<std::vector<std::string>> records;
    for (MapFeature& feature : file.features) {
        std::vector<MapPoint> vertices;
        for (const auto& [x, y] : feature.vertices) vertices.push_back({x, y});
        shapes.emplace_back(file.kind, std::move(vertices));
        records.push_back(std::move(feature.attributes));
    }
    return std::make_shared<MapLayer>(file.kind, std::move(names), std::move(shapes), std::move(records));
}

MapLayer::MapLayer(ShapeKind kind, std::vector<std::string> fieldNames, std::vector<MapShape> shapes,
                   std::vector<std::vector<std::string>> records)
    : kind_(kind), fieldNames_(std::move(fieldNames)), shapes_(std::move(shapes)), records_(std::move(records)) {
    // Evens out the two lists: a shape without a record gets an empty one, whose fields read as
    // "", and surplus records are dropped.
    records_.resize(shapes_.size());
    for (auto& record : records_)
        for (auto& value : record) value = trimmed(value);
    for (const MapShape& s : shapes_) extent_ = extent_.united(s.bounds);
}

std::string MapLayer::field(int record, int field) const {
    if (record < 0 || record >= recordCount() || field < 0) return {};
    const auto& r = records_[static_cast<std::size_t>(record)];
    return static_cast<std::size_t>(field) < r.size() ? r[static_cast<std::size_t>(field)] : std::string();
}

// The layer must be owned by a shared_ptr, or shared_from_this() throws. Polygons ignore the
// distance: only those holding the point are found.
MapRecordset MapLayer::SearchByDistance(const MapPoint& point, double within) const {
    std::vector<std::pair<double, int>> found;
    // A square around the search circle rejects distant shapes cheaply. With a distance of 5, a
    // point offset by (4,4) passes the square but is dropped at 5.66.
    MapRectangle probe{point.x - within, point.y + within, point.x + within, point.y - within};
    for (int i = 0; i < recordCount(); ++i) {
        const MapShape& s = shapes_[static_cast<std::size_t>(i)];
        if (s.vertices.empty()) continue;  // a null record has no place to be found at
        switch (kind_) {
        case ShapeKind::Point:
            if (!probe.intersects(s.bounds)) break;
            if (const double d = distance(s.vertices.front(), point); d <= within) found.emplace_back(d, i);
            break;
        case ShapeKind::Line:
            if (!probe.intersects(s.bounds)) break;
            if (const double d = distanceToLine(s.vertices, point); d <= within) found.emplace_back(d, i);
            break;
        case ShapeKind::Polygon:
            if (s.bounds.contains(point) && ringContains(s.vertices, point)) found.emplace_back(0.0, i);
            break;
        }
    }
    // Stable, so equal distances keep record order; polygons all have distance 0 and stay in file
    // order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> records;
    for (const auto& f : found) records.push_back(f.second);
    return MapRecordset(shared_from_this(), std::move(records));
}

// If several fields share the name, the last one is used. Records without vertices are passed over
// even when their value matches. The result is a copy, so it stays valid without the layer.
std::shared_ptr<const MapShape> MapLayer::FindEqual(const std::string& fieldName, const std::string& value) const {
    int column = -1;
    for (std::size_t f = 0; f < fieldNames_.size(); ++f)
        if (sameName(fieldNames_[f], fieldName)) column = static_cast<int>(f);
    if (column < 0) return nullptr;
    for (int i = 0; i < recordCount(); ++i) {
        const MapShape& s = shapes_[static_cast<std::size_t>(i)];
        if (!s.vertices.empty() && field(i, column) == value) return std::make_shared<const MapShape>(s);
    }
    return nullptr;
}

void MapLayers::Add(std::shared_ptr<MapLayer> layer) {
    if (layer) layers_.push_back(std::move(layer));
}

std::shared_ptr<MapLayer> MapLayers::Item(int position) const {
    if (position < 0 || position >= Count()) return nullptr;
    // Position 0 is the last element: with three layers, positions 0, 1, 2 are indexes 2, 1, 0.
    // Adding a layer therefore moves every existing position up by one.
    return layers_[layers_.size() - 1 - static_cast<std::size_t>(position)];
}

// Searches from the top, so of two layers with the same name the upper one is found.
int MapLayers::indexOf(const std::string& name) const {
    for (int p = 0; p < Count(); ++p)
        if (sameName(Item(p)->Name, name)) return p;
    return -1;
}

// An unknown name gives -1, which the lookup by position answers with nullptr.
std::shared_ptr<MapLayer> MapLayers::Item(const std::string& name) const { return Item(indexOf(name)); }

void MapLayers::Remove(int position) {
    if (position < 0 || position >= Count()) return;
    layers_.erase(layers_.end() - 1 - position);
}

MapRectangle MapLayers::extent() const {
    // Starts as nothing, so the first layer with shapes replaces it. Starting from zeros would
    // pull the point (0,0) into every extent. Without layers the negative size is returned.
    MapRectangle all{0, -1, -1, 0};
    for (const auto& l : layers_) all = all.united(l->Extent());
    return all;
}

}  // namespace platform::map
