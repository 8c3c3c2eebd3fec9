// Layers and their searches: opening by base name, fields by position, searches near a point
// by geometry, the equality lookup, and the layer collection's positions.
#include <gtest/gtest.h>

#include <shapefil.h>

#include <filesystem>

#include "platform/map/MapLayer.h"
#include "platform/map/ShapeFiles.h"
#include "testsupport/TestSupport.h"

namespace platform::map {
namespace {

// Record numbers follow the order of the shapes: 0 West, 1 East, 2 Wedge. The squares share the
// edge at longitude -99, so the searches use points well inside one of them.
std::shared_ptr<MapLayer> cells() {
    // Two counties: 1 by 1 degree squares side by side, and a triangle.
    std::vector<MapShape> shapes{
        MapShape(ShapeKind::Polygon, {{-100, 40}, {-99, 40}, {-99, 41}, {-100, 41}, {-100, 40}}),
        MapShape(ShapeKind::Polygon, {{-99, 40}, {-98, 40}, {-98, 41}, {-99, 41}, {-99, 40}}),
        MapShape(ShapeKind::Polygon, {{-90, 30}, {-88, 30}, {-90, 32}, {-90, 30}}),
    };
    return std::make_shared<MapLayer>(ShapeKind::Polygon, std::vector<std::string>{"NAME"}, shapes,
                                      std::vector<std::vector<std::string>>{{"West"}, {"East"}, {"Wedge"}});
}

// The values are picked for the tests: ALPHA carries trailing blanks as a padded dBASE field
// would, one STATIONID holds a quote, and the first two stations lie 0.3 degrees apart on one
// latitude while the third is far away.
std::shared_ptr<MapLayer> stations() {
    std::vector<MapShape> shapes{MapShape(ShapeKind::Point, {{-99.5, 40.5}}),
                                 MapShape(ShapeKind::Point, {{-99.2, 40.5}}), MapShape(ShapeKind::Point, {{-95, 35}})};
    return std::make_shared<MapLayer>(ShapeKind::Point, std::vector<std::string>{"NAME", "STATIONID", "STATE"}, shapes,
                                      std::vector<std::vector<std::string>>{
                                          {"ALPHA  ", "00001", "NE"}, {"BETA", "0'2", "NE"}, {"GAMMA", "00003", "OK"}});
}

TEST(MapLayer, PolygonsAreFoundByContainment) {
    const auto layer = cells();
    struct Case {
        MapPoint at;
        std::vector<int> found;
    };
    // The triangle's slanted side runs where longitude + latitude = -58. (-89.5, 30.5) sums to -59
    // and is inside; (-88.5, 31.8) sums to -56.7 and is outside, though its bounding box holds it.
    const Case cases[] = {
        {{-99.5, 40.5}, {0}},  // inside the west square
        {{-98.5, 40.9}, {1}},  // inside the east square
        {{-89.5, 30.5}, {2}},  // inside the triangle
        {{-88.5, 31.8}, {}},   // in the triangle's bounding box, outside the triangle
        {{-101, 40.5}, {}},    // outside everything
    };
    for (const Case& c : cases) {
        // The distance of 0.01 is far smaller than the gap between any test point and a border, so
        // the result rests on containment alone.
        const MapRecordset found = layer->SearchByDistance(c.at, 0.01);
        EXPECT_EQ(found.records(), c.found) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(layer->SearchByDistance({-99.5, 40.5}, 0.01).Field(0), "West");
}

TEST(MapLayer, PointsAreFoundByDistanceNearestFirst) {
    const auto layer = stations();
    // Field(field, row) counts both from 0, and the row defaults to the first record found, which
    // is the nearest one.
    const MapRecordset both = layer->SearchByDistance({-99.3, 40.5}, 0.5);
    ASSERT_EQ(both.Count(), 2);
    EXPECT_EQ(both.Field(0), "BETA");      // 0.1 away, before ALPHA at 0.2
    EXPECT_EQ(both.Field(0, 1), "ALPHA");  // padding trimmed
    EXPECT_EQ(both.Field(2, 1), "NE");
    EXPECT_EQ(both.Field(7), "");     // no such field
    EXPECT_EQ(both.Field(0, 5), "");  // no such row
    // 0.15 lies between the two distances 0.1 and 0.2, so BETA alone remains.
    EXPECT_EQ(layer->SearchByDistance({-99.3, 40.5}, 0.15).Count(), 1);
    EXPECT_EQ(layer->SearchByDistance({-97, 38}, 0.5).Count(), 0);
    // A recordset made without a search is empty and may be asked for its count.
    EXPECT_EQ(MapRecordset().Count(), 0);
}

TEST(MapLayer, LinesAreFoundByTheirNearestSegment) {
    const std::vector<MapShape> shapes{MapShape(ShapeKind::Line, {{-100, 40}, {-90, 40}, {-90, 30}})};
    const auto road = std::make_shared<MapLayer>(ShapeKind::Line, std::vector<std::string>{"ROUTE"}, shapes,
                                                 std::vector<std::vector<std::string>>{{"I-00"}});
    // The point is 0.2 from the first leg but 5 degrees from the nearest vertex, so measuring to
    // vertices would miss it.
    EXPECT_EQ(road->SearchByDistance({-95, 40.2}, 0.3).Count(), 1);
    // This point lies 0.2 east of the line's bounding box. A test of the bounds before the
    // geometry must therefore widen them by the search distance.
    EXPECT_EQ(road->SearchByDistance({-89.8, 35}, 0.3).Count(), 1);
    EXPECT_EQ(road->SearchByDistance({-95, 35}, 0.3).Count(), 0);  // inside the bend, far from both legs
}

TEST(MapLayer, EqualityLookupTakesTheValueAsData) {
    const auto layer = stations();
    const auto gamma = layer->FindEqual("stationid", "00003");  // field name case ignored
    ASSERT_TRUE(gamma);
    EXPECT_EQ(gamma->vertices.front(), (MapPoint{-95, 35}));
    // The value is compared as it stands and needs no escaping of the quote.
    ASSERT_TRUE(layer->FindEqual("STATIONID", "0'2"));  // a quote finds its own station
    // Text that reads like a condition is one value that equals no station number, so nothing is
    // found.
    EXPECT_FALSE(layer->FindEqual("STATIONID", "0' OR '1'='1"));
    EXPECT_FALSE(layer->FindEqual("STATIONID", "0000"));  // whole values only
    EXPECT_FALSE(layer->FindEqual("NOFIELD", "00003"));
}

TEST(MapLayer, OpensByEitherFileNameAndRefusesMissingFiles) {
    const auto dir = ovtest::freshTestFolder();
    LayerFile file{ShapeKind::Point, {{"NAME", 10}}, {{{{-97, 30}}, {"A"}}, {{{-96, 31}}, {"B"}}}};
    std::string error;
    ASSERT_TRUE(writeLayer((dir / "ws").string(), file, error)) << error;
    // The extension is dropped whatever its case and the base name is opened, so each spelling
    // leads to the same files. "ws.DBF" need not exist under that exact name.
    for (const char* name : {"ws.dbf", "ws.shp", "ws", "ws.DBF"}) {
        const auto layer = MapLayer::open((dir / name).string(), error);
        ASSERT_TRUE(layer) << name << ": " << error;
        EXPECT_EQ(layer->recordCount(), 2);
        // The members of MapRectangle run left, top, right, bottom, so the larger latitude comes
        // second.
        EXPECT_EQ(layer->Extent(), (MapRectangle{-97, 31, -96, 30}));
    }
    EXPECT_FALSE(MapLayer::open((dir / "none.dbf").string(), error));
    EXPECT_FALSE(error.empty());

    // A line layer goes through the same calls, to show that the kind and both vertices survive
    // the files.
    LayerFile road{ShapeKind::Line, {{"ROUTE", 6}}, {{{{-97, 30}, {-90, 35}}, {"I-00"}}}};
    ASSERT_TRUE(writeLayer((dir / "roads").string(), road, error)) << error;
    const auto lines = MapLayer::open((dir / "roads.shp").string(), error);
    ASSERT_TRUE(lines) << error;
    EXPECT_EQ(lines->kind(), ShapeKind::Line);
    EXPECT_EQ(lines->shape(0).vertices.size(), 2u);
    LayerFile dot{ShapeKind::Line, {{"ROUTE", 6}}, {{{{-97, 30}}, {"I-01"}}}};
    EXPECT_FALSE(writeLayer((dir / "dot").string(), dot, error));  // a line needs two vertices
}

// A point layer of the environment data folder with a null record (no vertices): the layer
// opens, and no search finds the null record wherever it looks, around the origin too, where its
// empty bounds lie.
TEST(MapLayer, NullRecordsAreNeverFound) {
    const auto dir = ovtest::freshTestFolder();
    const std::string base = (dir / "ws").string();
    {
        // Written with shapelib directly, to put a null shape into a layer whose type is point.
        SHPHandle shp = SHPCreate(base.c_str(), SHPT_POINT);
        DBFHandle dbf = DBFCreate(base.c_str());
        ASSERT_TRUE(shp && dbf);
        ASSERT_EQ(DBFAddField(dbf, "NAME", FTString, 10, 0), 0);
        double x = -0.4, y = -0.4;
        SHPObject* null = SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr);
        SHPObject* point = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
        // Entity -1 appends, and the call returns the new record's number: 0 for the null shape, 1
        // for the real point.
        EXPECT_EQ(SHPWriteObject(shp, -1, null), 0);
        EXPECT_EQ(SHPWriteObject(shp, -1, point), 1);
        SHPDestroyObject(null);
        SHPDestroyObject(point);
        // A dBASE row belongs to the shape with the same number, so rows 0 and 1 must be written
        // in the order of the shapes.
        DBFWriteStringAttribute(dbf, 0, 0, "NULL");
        DBFWriteStringAttribute(dbf, 1, 0, "REAL");
        // Closing completes the headers and the index on disk; both files must be closed before
        // the layer is opened.
        SHPClose(shp);
        DBFClose(dbf);
    }
    std::string error;
    const auto layer = MapLayer::open(base + ".shp", error);
    ASSERT_TRUE(layer) << error;
    ASSERT_EQ(layer->recordCount(), 2);
    EXPECT_TRUE(layer->shape(0).vertices.empty());
    // The real point at (-0.4, -0.4) is about 0.14, 0.57 and 0.72 from the first three places and
    // out of reach of the last. The loop accepts an empty result and objects only to record 0.
    for (const MapPoint at : {MapPoint{-0.5, -0.5}, MapPoint{0, 0}, MapPoint{-1, 0}, MapPoint{50, 50}}) {
        const MapRecordset found = layer->SearchByDistance(at, 1.0);
        for (int record : found.records()) EXPECT_EQ(record, 1) << at.x << "," << at.y;
    }
    // Guards the loop above against passing because nothing is ever found: the point is 0.14 away,
    // within 0.2.
    EXPECT_EQ(layer->SearchByDistance({-0.5, -0.5}, 0.2).records(), std::vector<int>{1});
    // The attribute row matches, but there is no shape to return, so the lookup fails as if the
    // value were absent.
    EXPECT_FALSE(layer->FindEqual("NAME", "NULL"));
    EXPECT_TRUE(layer->FindEqual("NAME", "REAL"));
    // The null record adds nothing to the extent; counting its empty bounds would stretch it to
    // the origin.
    EXPECT_EQ(layer->Extent(), (MapRectangle{-0.4, -0.4, -0.4, -0.4}));
}

TEST(MapLayers, PositionZeroIsTheLastAdded) {
    MapLayers layers;
    auto a = cells(), b = stations();
    a->Name = "CountyLayer";
    b->Name = "WSLayer";
    layers.Add(a);
    layers.Add(b);
    layers.Add(nullptr);  // nothing is added
    ASSERT_EQ(layers.Count(), 2);
    // Each Add takes position 0 and moves the earlier layers down by one. Positions outside the
    // collection give null.
    EXPECT_EQ(layers.Item(0), b);
    EXPECT_EQ(layers.Item(1), a);
    EXPECT_EQ(layers.Item(2), nullptr);
    EXPECT_EQ(layers.Item(-1), nullptr);
    // Layers are also found by name, ignoring case, with null for an unknown name.
    EXPECT_EQ(layers.Item("wslayer"), b);
    EXPECT_EQ(layers.Item("StateLayer"), nullptr);
    // The union of both layers. The stations lie within -100 to -88 and 30 to 41, so the cells
    // alone set all four sides.
    EXPECT_EQ(layers.extent(), (MapRectangle{-100, 41, -88, 30}));
    // Removes the stations, and the cells move up to position 0.
    layers.Remove(0);
    EXPECT_EQ(layers.Item(0), a);
    layers.Clear();
    EXPECT_EQ(layers.Count(), 0);
}

TEST(MapRectangle, InsetShrinksAndGrowsAboutTheCentre) {
    MapRectangle r{-100, 50, -80, 30};  // 20 x 20
    // A negative inset grows the rectangle on every side: 0.22 x 20 = 4.4 at each edge, so 20 + 2
    // x 4.4 = 28.8. Both arguments are worked out before the call changes the rectangle.
    r.Inset(-0.22 * r.Width(), -0.22 * r.Height());
    EXPECT_DOUBLE_EQ(r.Width(), 28.8);
    EXPECT_DOUBLE_EQ(r.Height(), 28.8);
    EXPECT_EQ(r.Center(), (MapPoint{-90, 40}));
    r.moveCenterTo({0, 0});
    // Moving the centre keeps the size, so the edges lie 28.8 / 2 = 14.4 from the new centre.
    EXPECT_DOUBLE_EQ(r.left, -14.4);
    EXPECT_DOUBLE_EQ(r.top, 14.4);
}

}  // namespace
}  // namespace platform::map
