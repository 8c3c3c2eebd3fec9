// The keyed collection of the selected stations' map shapes.
#include <gtest/gtest.h>

#include "app/views/design/colMapShapes.h"

namespace kestravo3 {
namespace {

using platform::map::MapShape;
using platform::map::ShapeKind;

// The x coordinate serves as a mark by which the tests recognise a shape after it has moved to
// another position.
colMapShapes::Shape point(double x) {
    return std::make_shared<const MapShape>(ShapeKind::Point, std::vector{platform::map::MapPoint{x, 0}});
}

// Add returns the shape it stored, or null when it refuses. The refused cases are a null shape, an
// empty id and an id already in use, and none of them changes the count.
TEST(colMapShapes, AddRefusesMissingShapesEmptyIdsAndKeysPresent) {
    colMapShapes shapes;
    const auto a = point(1);
    EXPECT_EQ(shapes.Add(a, "00001"), a);
    struct Refused {
        colMapShapes::Shape shape;
        const char* id;
    };
    const Refused refused[] = {{nullptr, "00002"}, {point(2), ""}, {point(3), "00001"}};
    for (const Refused& r : refused) EXPECT_EQ(shapes.Add(r.shape, r.id), nullptr) << r.id;
    EXPECT_EQ(shapes.Count(), 1);
    EXPECT_EQ(shapes.Item("00001"), a);  // the first one stays
}

TEST(colMapShapes, LookupRemovalAndOrder) {
    colMapShapes shapes;
    shapes.Add(point(1), "00001");
    shapes.Add(point(2), "00002");
    shapes.Add(point(3), "00003");
    EXPECT_TRUE(shapes.Exists("00002"));
    EXPECT_FALSE(shapes.Exists("99999"));  // a missing key is no error
    // A number is a position counted from 1 and a string is a key. A position past the end gives
    // null.
    EXPECT_EQ(shapes.Item(99), nullptr);
    EXPECT_EQ(shapes.Item(2)->vertices[0].x, 2);
    shapes.Remove("00002");
    shapes.Remove("99999");
    shapes.Remove(7);
    std::vector<std::string> order;
    for (const auto& [id, shape] : shapes) order.push_back(id);
    EXPECT_EQ(order, (std::vector<std::string>{"00001", "00003"}));
    // Only "00001" and "00003" are left, so removing position 1 moves the shape with x = 3 from
    // position 2 to position 1.
    shapes.Remove(1);
    EXPECT_EQ(shapes.Item(1)->vertices[0].x, 3);
    shapes.Clear();
    EXPECT_EQ(shapes.Count(), 0);
}

}  // namespace
}  // namespace kestravo3
