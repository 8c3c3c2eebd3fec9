#pragma once
// A layer of the map: the shapes and attribute records of one shape file, with its name, visible
// flag and symbol; searches near a point and an equality lookup of an attribute.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/map/MapGeometry.h"

namespace platform::map {

// How a layer or a shape is drawn. The geometry decides what the numbers mean:
// - points: a marker of Size pixels (default 6); Style 0 circle, 1 square, 2 triangle, 3 cross;
// - lines: a pen of Size pixels (at least 1); Style 0 solid, 1 dashed, 2 dotted;
// - polygons: SymbolType 2 (fill) fills them (Style 0 solid, any other style outline only)
//   with a thin darker border; any other symbol type draws the outline alone, Size pixels wide.
struct MapSymbol {
    int32_t Color = 0;  // OLE colour (0x00BBGGRR)
    int16_t SymbolType = 0;
    int16_t Style = 0;
    int16_t Size = 0;  // 0: the geometry's default
};

// Features found by a search: record numbers of the layer, nearest first for points; fields by
// position, of the first record unless a record is named.
class MapRecordset {
public:
    MapRecordset() = default;
    MapRecordset(std::shared_ptr<const class MapLayer> layer, std::vector<int> records);

    int Count() const { return static_cast<int>(records_.size()); }
    const std::vector<int>& records() const { return records_; }
    // Field `field` of the found record `row` (0 the first); "" outside the set or the fields.
    std::string Field(int field, int row = 0) const;

private:
    std::shared_ptr<const class MapLayer> layer_;
    std::vector<int> records_;
};

class MapLayer : public std::enable_shared_from_this<MapLayer> {
public:
    // Opens the shape, index and dBASE files of a base name, given with or without the ".shp" or
    // ".dbf" extension. Nullptr, with the reason in `error`, when they cannot be read.
    static std::shared_ptr<MapLayer> open(const std::string& fileName, std::string& error);
    // A layer of shapes and records made in memory (tests, generated data).
    MapLayer(ShapeKind kind, std::vector<std::string> fieldNames, std::vector<MapShape> shapes,
             std::vector<std::vector<std::string>> records);

    std::string Name;
    bool Visible = true;
    MapSymbol Symbol;
    std::string Tag;

    ShapeKind kind() const { return kind_; }
    int recordCount() const { return static_cast<int>(shapes_.size()); }
    const MapShape& shape(int record) const { return shapes_.at(static_cast<std::size_t>(record)); }
    const std::vector<std::string>& fieldNames() const { return fieldNames_; }
    // Field `field` of a record; "" outside the records or fields. Text is trimmed of the
    // padding dBASE adds.
    std::string field(int record, int field) const;
    // The extent of all shapes (negative size for an empty layer).
    const MapRectangle& Extent() const { return extent_; }

    // The features within `distance` of a point: points by their distance (nearest first),
    // lines by their distance to the nearest segment, polygons holding the point (after a
    // bounding-box test).
    MapRecordset SearchByDistance(const MapPoint& point, double distance) const;
    // The shape of the first record whose field (by name, case ignored) equals the value
    // exactly; nullptr when there is none. The value is compared as data, so no character in
    // it can change what is looked up.
    std::shared_ptr<const MapShape> FindEqual(const std::string& fieldName, const std::string& value) const;

private:
    ShapeKind kind_;
    std::vector<std::string> fieldNames_;
    std::vector<MapShape> shapes_;
    std::vector<std::vector<std::string>> records_;
    MapRectangle extent_{0, -1, -1, 0};
};

// The layers of a map, drawn from the last to the first: position 0 is the layer added last
// (on top).
class MapLayers {
public:
    int Count() const { return static_cast<int>(layers_.size()); }
    void Add(std::shared_ptr<MapLayer> layer);
    void Clear() { layers_.clear(); }
    // Nullptr for a position outside 0..Count-1 or a name no layer has (case ignored).
    std::shared_ptr<MapLayer> Item(int position) const;
    std::shared_ptr<MapLayer> Item(const std::string& name) const;
    // The position of a layer by name; -1 for none.
    int indexOf(const std::string& name) const;
    void Remove(int position);
    // The extent of every layer together.
    MapRectangle extent() const;

private:
    std::vector<std::shared_ptr<MapLayer>> layers_;  // in the order added
};

}  // namespace platform::map
