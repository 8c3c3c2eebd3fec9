// The map window off screen: the extent fitted to the window, conversions between control units
// and map units, interactive panning, drawing of layers and of the owner's shapes after a draw,
// flashing, the tooltip and the custom pointers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "platform/map/MapControl.h"
#include "platform/map/MapMouseIcons.h"

namespace platform::map {
namespace {

// QApplication keeps a reference to argc and uses argv for as long as it lives, so all three are
// static. The object is created on the first call and never deleted, so no destructor of it runs
// at exit.
QApplication& app() {
    static int argc = 1;
    static char name[] = "ov_map_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Each test starts with a 400 x 200 pixel window showing one 10 x 5 degree county. Both have the
// ratio 2, so the extent fits without widening and the expected numbers below rest on 400 / 10 =
// 40 pixels a degree.
class MapControlTest : public ::testing::Test {
protected:
    // Qt needs the application before any widget exists. The fixture's `map` member is built
    // before SetUp() runs, so creating the application there would be too late.
    static void SetUpTestSuite() { app(); }
    void SetUp() override {
        map.resize(400, 200);
        std::vector<MapShape> shapes{MapShape(ShapeKind::Polygon, {{-100, 40}, {-90, 40}, {-90, 45}, {-100, 45}})};
        auto county = std::make_shared<MapLayer>(ShapeKind::Polygon, std::vector<std::string>{"NAME"}, shapes,
                                                 std::vector<std::vector<std::string>>{{"Square"}});
        county->Name = "CountyLayer";
        county->Symbol = {0x00FF00, 2, 0, 0};  // solid green fill
        map.Layers().Add(county);
        // Comes after the layer is added, because the full extent is taken from the layers: here
        // -100 to -90 and 40 to 45.
        map.setExtent(map.FullExtent());
    }
    QImage picture() { return map.grab().toImage(); }
    // sendEvent delivers at once, so a test can check the map on the next line. `held` is the
    // button state after the event: a press includes its own button, a release does not.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, at, map.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&map, &e);
    }
    MapControl map;
};

TEST_F(MapControlTest, ExtentKeepsTheWindowsAspectAboutItsCentre) {
    // A 10 x 5 degree extent in a 400 x 200 window fits exactly; a 10 x 10 one is widened.
    EXPECT_EQ(map.Extent(), (MapRectangle{-100, 45, -90, 40}));
    // Centre (-95, 45), 10 x 10 degrees. The window is twice as wide as high, so the height of 10
    // stays and the width becomes 20.
    map.setExtent({-100, 50, -90, 40});
    const MapRectangle shown = map.Extent();
    EXPECT_DOUBLE_EQ(shown.Width(), 20);
    EXPECT_DOUBLE_EQ(shown.Height(), 10);
    EXPECT_EQ(shown.Center(), (MapPoint{-95, 45}));
    map.setExtent({-1, 1, -1, 1});  // an empty rectangle is refused
    EXPECT_EQ(map.Extent(), shown);
    map.setExtent(map.FullExtent());
    EXPECT_EQ(map.Extent(), (MapRectangle{-100, 45, -90, 40}));
}

TEST_F(MapControlTest, ControlUnitsAreTwipsOfTheWindow) {
    // 40 pixels per degree; 15 twips per pixel.
    EXPECT_EQ(map.ToMapPoint(0, 0), (MapPoint{-100, 45}));
    // 200 x 15 = 3000 and 100 x 15 = 1500 twips are the middle of the window, hence the centre of
    // the extent. Control y grows downwards while latitude grows upwards.
    EXPECT_EQ(map.ToMapPoint(200 * 15, 100 * 15), (MapPoint{-95, 42.5}));
    // 600 twips / 15 = 40 pixels, which is one degree.
    EXPECT_DOUBLE_EQ(map.ToMapDistance(600), 1.0);
    EXPECT_EQ(map.toPixels({-95, 42.5}), QPointF(200, 100));
    // Centring moves the extent and keeps its scale, so the width is still 10 degrees.
    map.CenterAt(0, 0);
    EXPECT_EQ(map.ToMapPoint(200 * 15, 100 * 15), (MapPoint{0, 0}));
    EXPECT_DOUBLE_EQ(map.Extent().Width(), 10);
}

TEST_F(MapControlTest, PanningFollowsTheMouseUntilTheButtonIsReleased) {
    // Panning is started by the owner from inside the MouseDown handler, so Pan() has to work
    // while the press is still being handled.
    QObject::connect(&map, &MapControl::MouseDown, &map, [this](int button, int, double, double) {
        if (button == 1) map.Pan();
    });
    mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(map.panning());
    // The map is dragged 40 pixels right and 20 up: the centre moves 1 degree west, 0.5 south.
    mouse(QEvent::MouseMove, {140, 80}, Qt::NoButton, Qt::LeftButton);
    // 40 pixels / 40 = 1 degree and 20 / 40 = 0.5 degree, taken from the starting centre (-95,
    // 42.5).
    EXPECT_EQ(map.Extent().Center(), (MapPoint{-96, 42}));
    mouse(QEvent::MouseButtonRelease, {140, 80}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(map.panning());
    // A move after the release must leave the extent alone, or the map would stick to the pointer.
    mouse(QEvent::MouseMove, {200, 80}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(map.Extent().Center(), (MapPoint{-96, 42}));
}

TEST_F(MapControlTest, MouseEventsCarryButtonsAndTwips) {
    std::vector<std::tuple<int, double, double>> ups;
    QObject::connect(&map, &MapControl::MouseUp, &map,
                     [&](int button, int, double x, double y) { ups.emplace_back(button, x, y); });
    // The releases come without a press before them and are still reported. (10, 20) pixels become
    // (150, 300) twips; the left button is 1 and the right is 2.
    mouse(QEvent::MouseButtonRelease, {10, 20}, Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonRelease, {10, 20}, Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0], std::make_tuple(1, 150.0, 300.0));
    EXPECT_EQ(std::get<0>(ups[1]), 2);
}

TEST_F(MapControlTest, LayersAndTheOwnersShapesAreDrawn) {
    const MapShape marker(ShapeKind::Point, {{-92, 41}});
    // DrawShape takes effect only while AfterDraw is being emitted, so an owner redraws its shapes
    // from this signal at every paint. The colour 0x0000FF comes out as red: the low byte is the
    // red part.
    QObject::connect(&map, &MapControl::AfterDraw, &map, [&] { map.DrawShape(marker, {0x0000FF, 0, 0, 10}); });
    map.DrawShape(marker, {0x0000FF, 0, 0, 10});  // outside the event: nothing
    const int before = map.drawCount();
    const QImage image = picture();
    EXPECT_GT(map.drawCount(), before);
    // (-96, 43) falls on pixel (160, 80), well away from the marker at pixel (320, 160), so the
    // fill is seen without the marker over it.
    EXPECT_EQ(image.pixelColor(map.toPixels({-96, 43}).toPoint()), QColor(0, 255, 0));  // the fill
    EXPECT_EQ(image.pixelColor(map.toPixels({-92, 41}).toPoint()), QColor(255, 0, 0));  // the red marker

    map.Layers().Item(0)->Visible = false;
    EXPECT_NE(picture().pixelColor(map.toPixels({-96, 43}).toPoint()), QColor(0, 255, 0));
    map.setBackColor(QColor(132, 193, 255));
    // Pixel (5, 5) lies inside the county, so the background shows there only because the layer is
    // hidden.
    EXPECT_EQ(picture().pixelColor(5, 5), QColor(132, 193, 255));
}

TEST_F(MapControlTest, FlashTooltipAndPointers) {
    int flashes = 0;
    QObject::connect(&map, &MapControl::ShapeFlashed, &map, [&] { ++flashes; });
    map.FlashShape(MapShape(ShapeKind::Point, {{-95, 42}}));
    // Read straight after the call, so the signal has to be emitted before FlashShape returns.
    EXPECT_EQ(flashes, 1);

    map.setToolTipText("Lincoln, NE");
    EXPECT_EQ(map.toolTip(), "Lincoln, NE");
    map.setToolTipText("");
    EXPECT_TRUE(map.ToolTipText().isEmpty());

    // A plain widget, since the pointer functions serve any widget and not just the map.
    QWidget box;
    EXPECT_FALSE(holdsCustomPointer(box));
    setCustomPointer(box, MapMouseIcon::ZoomIn);
    EXPECT_TRUE(holdsPointer(box, MapMouseIcon::ZoomIn));
    EXPECT_FALSE(holdsPointer(box, MapMouseIcon::Select));
    // Qt reports this shape for a cursor made from a picture.
    EXPECT_EQ(box.cursor().shape(), Qt::BitmapCursor);
    setDefaultPointer(box);
    EXPECT_FALSE(holdsCustomPointer(box));
    for (MapMouseIcon icon : {MapMouseIcon::Select, MapMouseIcon::ZoomIn, MapMouseIcon::Pan}) {
        const QImage i = mapMouseIcon(icon).toImage();
        EXPECT_EQ(i.size(), QSize(32, 32));
        EXPECT_EQ(i.pixelColor(31, 0).alpha(), 0);  // transparent corner
    }
}

}  // namespace
}  // namespace platform::map
