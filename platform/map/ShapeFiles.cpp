/*
 * Writes and reads a layer as a shape file with its dBASE table, using shapelib. Shape i and table
 * row i belong together, and both directions keep that pairing. The handles sit in unique_ptrs, so
 * each early return closes the files and frees the current shape. Problems are reported as false
 * with a text in error, and reading fills the caller's layer only after everything has succeeded.
 */
#include "platform/map/ShapeFiles.h"

#include <shapefil.h>

#include <memory>

namespace platform::map {

namespace {

// The deleters never see null, because unique_ptr skips them for an empty handle, so a failed open
// needs no special care.
struct ShpCloser {
    void operator()(SHPInfo* h) const { SHPClose(h); }
};
struct DbfCloser {
    void operator()(DBFInfo* h) const { DBFClose(h); }
};
struct ObjectDestroyer {
    void operator()(SHPObject* o) const { SHPDestroyObject(o); }
};
using ShpFile = std::unique_ptr<SHPInfo, ShpCloser>;
using DbfFile = std::unique_ptr<DBFInfo, DbfCloser>;
using ShapeObject = std::unique_ptr<SHPObject, ObjectDestroyer>;

int shapeType(ShapeKind kind) {
    switch (kind) {
    case ShapeKind::Point: return SHPT_POINT;
    case ShapeKind::Line: return SHPT_ARC;
    case ShapeKind::Polygon: break;
    }
    return SHPT_POLYGON;
}

bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

}  // namespace

// The files are created before the features are checked. After a false result they can exist with
// only the records written so far.
bool writeLayer(const std::string& basePath, const LayerFile& layer, std::string& error) {
    ShpFile shp(SHPCreate(basePath.c_str(), shapeType(layer.kind)));
    DbfFile dbf(DBFCreate(basePath.c_str()));
    if (!shp || !dbf) return fail(error, "cannot create the layer files " + basePath);
    for (const AttributeField& f : layer.fields) {
        // A dBASE field name holds at most 10 characters and a character field at most 254 bytes.
        if (f.name.empty() || f.name.size() > 10 || f.width < 1 || f.width > 254)
            return fail(error, "field \"" + f.name + "\" cannot be a dBASE field");
        if (DBFAddField(dbf.get(), f.name.c_str(), FTString, f.width, 0) < 0)
            return fail(error, "cannot add field " + f.name);
    }
    // Counts along with the appended shapes, so the attributes land in the row with the shape's
    // number.
    int record = 0;
    for (const MapFeature& feature : layer.features) {
        if (feature.attributes.size() != layer.fields.size())
            return fail(error, "a feature has the wrong number of attributes");
        std::vector<double> x, y;
        for (const auto& [lon, lat] : feature.vertices) {
            x.push_back(lon);
            y.push_back(lat);
        }
        if (layer.kind == ShapeKind::Point && x.size() != 1) return fail(error, "a point feature needs one vertex");
        if (layer.kind == ShapeKind::Line && x.size() < 2) return fail(error, "a line needs two vertices");
        if (layer.kind == ShapeKind::Polygon) {
            if (x.size() < 3) return fail(error, "a polygon needs three vertices");
            // The format wants closed rings, so an open one gets its first vertex again at the
            // end: a triangle given as 3 vertices is stored as 4.
            if (x.front() != x.back() || y.front() != y.back()) {
                x.push_back(x.front());
                y.push_back(y.front());
            }
        }
        ShapeObject object(
            SHPCreateSimpleObject(shapeType(layer.kind), static_cast<int>(x.size()), x.data(), y.data(), nullptr));
        if (!object) return fail(error, "cannot make a shape");
        // Puts the ring into the vertex order the format expects, clockwise for an outer ring,
        // whichever way the caller listed it.
        if (layer.kind == ShapeKind::Polygon) SHPRewindObject(shp.get(), object.get());
        // Index -1 appends the shape to the file.
        if (SHPWriteObject(shp.get(), -1, object.get()) < 0) return fail(error, "cannot write a shape");
        for (std::size_t f = 0; f < layer.fields.size(); ++f) {
            const std::string& value = feature.attributes[f];
            // Checked beforehand so that a long value is refused with a clear message instead of
            // being cut to the field. The size is in bytes, so a non-ASCII character in UTF-8
            // counts more than once.
            if (value.size() > static_cast<std::size_t>(layer.fields[f].width))
                return fail(error, "\"" + value + "\" is wider than field " + layer.fields[f].name);
            if (!DBFWriteStringAttribute(dbf.get(), record, static_cast<int>(f), value.c_str()))
                return fail(error, "cannot write attribute " + layer.fields[f].name);
        }
        ++record;
    }
    return true;
}

bool readLayer(const std::string& basePath, LayerFile& layer, std::string& error) {
    ShpFile shp(SHPOpen(basePath.c_str(), "rb"));
    DbfFile dbf(DBFOpen(basePath.c_str(), "rb"));
    if (!shp || !dbf) return fail(error, "cannot open the layer " + basePath);
    int entities = 0, type = 0;
    SHPGetInfo(shp.get(), &entities, &type, nullptr, nullptr);
    if (type != SHPT_POINT && type != SHPT_ARC && type != SHPT_POLYGON)
        return fail(error, "unsupported shape type " + std::to_string(type));
    // Rows are matched to shapes by index alone, so unequal counts would leave some without a
    // partner.
    if (DBFGetRecordCount(dbf.get()) != entities) return fail(error, "the shape and dBASE files disagree");
    LayerFile out;
    out.kind = type == SHPT_POINT ? ShapeKind::Point : type == SHPT_ARC ? ShapeKind::Line : ShapeKind::Polygon;
    for (int f = 0; f < DBFGetFieldCount(dbf.get()); ++f) {
        // Room for the longest name shapelib returns, 11 characters, and the terminating zero.
        char name[12] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(dbf.get(), f, name, &width, &decimals);
        out.fields.push_back({name, width});
    }
    for (int i = 0; i < entities; ++i) {
        ShapeObject object(SHPReadObject(shp.get(), i));
        if (!object) return fail(error, "cannot read shape " + std::to_string(i));
        MapFeature feature;
        // A polygon's first ring is its outline; a line's parts are read as one run of vertices.
        const int end =
            out.kind == ShapeKind::Polygon && object->nParts > 1 ? object->panPartStart[1] : object->nVertices;
        // With polygon parts starting at 0 and 5, only vertices 0 to 4 are taken. A null shape has
        // no vertices but is still added as an empty feature, which keeps later record numbers
        // right.
        for (int v = 0; v < end; ++v) feature.vertices.emplace_back(object->padfX[v], object->padfY[v]);
        for (std::size_t f = 0; f < out.fields.size(); ++f) {
            const char* value = DBFReadStringAttribute(dbf.get(), i, static_cast<int>(f));
            // Copied at once, because shapelib reuses the returned buffer on the next read. A null
            // result becomes an empty string, so each feature has one value per field.
            feature.attributes.emplace_back(value ? value : "");
        }
        out.features.push_back(std::move(feature));
    }
    layer = std::move(out);
    return true;
}

}  // namespace platform::map
