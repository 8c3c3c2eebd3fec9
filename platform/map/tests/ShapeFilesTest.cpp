/*
 * Writes small layers with writeLayer and reads them back with readLayer to show that kind,
 * fields, coordinates and text survive the files. A second test hands both functions layers and
 * paths they must refuse.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/map/ShapeFiles.h"
#include "testsupport/TestSupport.h"

namespace platform::map {
namespace {

std::filesystem::path folder() { return ovtest::freshTestFolder(); }

TEST(ShapeFiles, PointsAndPolygonsReadBackAsWritten) {
    const auto dir = folder();
    LayerFile points{ShapeKind::Point, {{"NAME", 20}, {"ID", 5}}, {}};
    points.features.push_back({{{-97.5, 30.25}}, {"Austin (sample)", "00001"}});
    points.features.push_back({{{-104.75, 39.75}}, {"Denver (sample)", "00002"}});
    std::string error;
    ASSERT_TRUE(writeLayer((dir / "ws").string(), points, error)) << error;
    LayerFile back;
    ASSERT_TRUE(readLayer((dir / "ws").string(), back, error)) << error;
    EXPECT_EQ(back.kind, ShapeKind::Point);
    ASSERT_EQ(back.fields.size(), 2u);
    EXPECT_EQ(back.fields[1].name, "ID");
    ASSERT_EQ(back.features.size(), 2u);
    EXPECT_EQ(back.features[1].vertices[0], (std::pair<double, double>{-104.75, 39.75}));
    EXPECT_EQ(back.features[1].attributes[1], "00002");  // text, leading zeros kept

    LayerFile cells{ShapeKind::Polygon, {{"FIPS", 5}}, {}};
    cells.features.push_back({{{-87, 32}, {-86, 32}, {-86, 33}, {-87, 33}}, {"01001"}});
    ASSERT_TRUE(writeLayer((dir / "counties").string(), cells, error)) << error;
    // `back` still holds the two points read above. The read has to replace kind and features, or
    // the checks below would see the old layer.
    ASSERT_TRUE(readLayer((dir / "counties").string(), back, error)) << error;
    EXPECT_EQ(back.kind, ShapeKind::Polygon);
    // Four corners were given; the writer repeats the first as the fifth.
    EXPECT_EQ(back.features[0].vertices.size(), 5u);  // closed
}

TEST(ShapeFiles, BadLayersAreRefused) {
    const auto dir = folder();
    std::string error;
    // The text has 8 characters and the field holds 3. The layer is refused rather than the text
    // cut.
    LayerFile wide{ShapeKind::Point, {{"NAME", 3}}, {{{{0, 0}}, {"too wide"}}}};
    EXPECT_FALSE(writeLayer((dir / "a").string(), wide, error));
    EXPECT_NE(error.find("wider"), std::string::npos);
    // Eleven characters, one above the dBASE limit. There are no features, so the name alone
    // causes the refusal.
    LayerFile longName{ShapeKind::Point, {{"ELEVENCHARS", 3}}, {}};
    EXPECT_FALSE(writeLayer((dir / "b").string(), longName, error));
    LayerFile missing;
    EXPECT_FALSE(readLayer((dir / "none").string(), missing, error));
    EXPECT_FALSE(writeLayer((dir / "no/such/folder/c").string(), LayerFile{}, error));
}

}  // namespace
}  // namespace platform::map
