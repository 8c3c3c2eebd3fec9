// The plumbing every control uses: the property bag, the site's marks and ambient properties,
// picture and font objects, colour resolution and 3D edges.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/forms/ControlSite.h"
#include "platform/forms/DrawEdge.h"
#include "platform/forms/OleColors.h"
#include "platform/forms/PropertyBag.h"
#include "platform/forms/StdFont.h"
#include "platform/forms/StdPicture.h"
#include "platform/forms/tests/QtTestApp.h"

namespace forms = platform::forms;
namespace automation = platform::automation;
using automation::Variant;

namespace {

struct Plumbing : forms::testing::WithApplication, ::testing::Test {};

TEST_F(Plumbing, BagStoresOnlyValuesThatDifferFromTheirDefaults) {
    forms::PropertyBag bag;
    bag.WriteProperty("Rows", Variant(int32_t{2}), Variant(int32_t{2}));
    bag.WriteProperty("Cols", Variant(int32_t{5}), Variant(int32_t{2}));
    bag.WriteProperty("Enabled", Variant(true), Variant(true));
    bag.WriteProperty("Caption", Variant(""), Variant(""));
    bag.WriteProperty("Tip", Variant("hello"), Variant(""));
    EXPECT_EQ(bag.keys(), (std::vector<std::string>{"Cols", "Tip"}));
    // A missing key reads as the default; keys compare without regard to case.
    EXPECT_EQ(bag.ReadProperty("rows", Variant(int32_t{7})).toLong(), 7);
    EXPECT_EQ(bag.ReadProperty("COLS", Variant(int32_t{2})).toLong(), 5);
    // Writing a key's default again removes what was stored.
    bag.WriteProperty("cols", Variant(int32_t{2}), Variant(int32_t{2}));
    EXPECT_FALSE(bag.contains("Cols"));
    // A colour code and a number compare as numbers; a text and a number never match.
    bag.WriteProperty("BackColor", Variant(static_cast<int32_t>(0x8000000F)),
                      Variant(static_cast<int32_t>(0x8000000F)));
    bag.WriteProperty("Text", Variant("0"), Variant(int32_t{0}));
    EXPECT_EQ(bag.keys(), (std::vector<std::string>{"Tip", "Text"}));
}

TEST_F(Plumbing, BagComparesFontsByValueAndPicturesByHandle) {
    forms::PropertyBag bag;
    auto a = std::make_shared<forms::StdFont>(QFont("Sans", 10));
    auto b = std::make_shared<forms::StdFont>(QFont("Sans", 10));
    bag.WriteProperty("Font", Variant(std::shared_ptr<automation::Dispatch>(a)),
                      Variant(std::shared_ptr<automation::Dispatch>(b)));
    EXPECT_FALSE(bag.contains("Font"));
    b->SetSize(14);
    bag.WriteProperty("Font", Variant(std::shared_ptr<automation::Dispatch>(a)),
                      Variant(std::shared_ptr<automation::Dispatch>(b)));
    EXPECT_TRUE(bag.contains("Font"));
    // An empty picture is nothing; a real one is stored.
    const Variant nothing{std::shared_ptr<automation::Dispatch>()};
    bag.WriteProperty("Picture", Variant(std::shared_ptr<automation::Dispatch>(forms::StdPicture::empty())), nothing);
    EXPECT_FALSE(bag.contains("Picture"));
    QImage img(3, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    bag.WriteProperty("Picture", Variant(std::shared_ptr<automation::Dispatch>(forms::StdPicture::bitmap(img))),
                      nothing);
    EXPECT_TRUE(bag.contains("Picture"));
}

TEST_F(Plumbing, PicturesCarryTypeHandleAndHiMetricSize) {
    QImage img(9, 5, QImage::Format_RGB32);
    img.fill(Qt::green);
    auto bmp = forms::StdPicture::bitmap(img);
    EXPECT_EQ(bmp->Type(), forms::pictureTypes::Bitmap);
    EXPECT_GE(bmp->Handle(), automation::firstHandle);
    EXPECT_EQ(bmp->Width(), 238);  // 9 px at 2540 / 96 HiMetric per pixel
    EXPECT_EQ(bmp->Height(), 132);
    EXPECT_EQ(forms::hiMetricToPixels(bmp->Width()), 9);
    auto ico = forms::StdPicture::icon(img);
    EXPECT_EQ(ico->Type(), forms::pictureTypes::Icon);
    EXPECT_NE(ico->Handle(), bmp->Handle());
    auto none = forms::StdPicture::empty();
    EXPECT_EQ(none->Type(), 0);
    EXPECT_EQ(none->Handle(), 0);
    EXPECT_FALSE(forms::hasPicture(none));
    // Late bound, as callers read a picture.
    EXPECT_EQ(bmp->invoke("Type", automation::CallKind::PropertyGet).toLong(), 1);
    // The handle goes with the picture.
    const auto h = bmp->Handle();
    bmp.reset();
    EXPECT_EQ(automation::resolveHandle<QImage>(h), nullptr);
}

TEST_F(Plumbing, SiteMarksChangesAndSharesOneAmbientFont) {
    forms::ControlSite site;
    std::vector<std::string> seen;
    auto c = site.Changed.connect([&](const std::string& n) { seen.push_back(n); });
    site.PropertyChanged("Rows");
    site.PropertyChanged("Autonewrow");
    EXPECT_EQ(site.changes(), (std::vector<std::string>{"Rows", "Autonewrow"}));
    EXPECT_EQ(seen, site.changes());
    EXPECT_TRUE(site.ambient().UserMode);
    EXPECT_EQ(site.ambientFont(), site.ambientFont());
    // A font object is shared: a change through one holder is seen by every other.
    auto font = site.ambientFont();
    int changed = 0;
    auto fc = font->Changed.connect([&] { ++changed; });
    site.ambient().Font->SetSize(14);
    EXPECT_FLOAT_EQ(font->Size(), 14);
    EXPECT_EQ(changed, 1);
}

TEST_F(Plumbing, SystemColoursResolveThroughOneScheme) {
    namespace sc = automation::sysColor;
    EXPECT_EQ(forms::toQColor(sc::ButtonFace), QColor(240, 240, 240));
    EXPECT_EQ(forms::toQColor(sc::Highlight3D), QColor(255, 255, 255));
    EXPECT_EQ(forms::toQColor(sc::ButtonShadow), QColor(160, 160, 160));
    EXPECT_EQ(forms::toQColor(sc::DarkShadow3D), QColor(105, 105, 105));
    EXPECT_EQ(forms::toQColor(automation::rgb(18, 52, 86)), QColor(18, 52, 86));
    EXPECT_EQ(forms::toQColor(static_cast<int32_t>(0x800000FF)), QColor(0, 0, 0));  // unknown index
}

TEST_F(Plumbing, EdgesDrawTheirLinePairs) {
    QImage img(10, 8, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        forms::drawEdge(p, 0, 0, 10, 8, forms::edges::EDGE_BUMP, forms::edges::BF_RECT);
    }
    const QRgb light = qRgb(227, 227, 227), dark = qRgb(105, 105, 105);
    EXPECT_EQ(img.pixel(4, 0), light);  // outer raised: light top
    EXPECT_EQ(img.pixel(0, 4), light);
    EXPECT_EQ(img.pixel(4, 7), dark);  // dark bottom and right
    EXPECT_EQ(img.pixel(9, 4), dark);
    EXPECT_EQ(img.pixel(4, 1), dark);  // inner sunken: dark top, light bottom
    EXPECT_EQ(img.pixel(1, 4), dark);
    EXPECT_EQ(img.pixel(4, 6), light);
    EXPECT_EQ(img.pixel(8, 4), light);
    EXPECT_EQ(img.pixel(4, 4), qRgb(0, 0, 0));  // the inside stays
    // Only the sides asked for are drawn.
    img.fill(Qt::black);
    {
        QPainter p(&img);
        forms::drawEdge(p, 0, 0, 10, 8, forms::edges::EDGE_RAISED, forms::edges::BF_TOPLEFT);
    }
    EXPECT_EQ(img.pixel(4, 0), light);
    EXPECT_EQ(img.pixel(4, 1), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(4, 7), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(9, 4), qRgb(0, 0, 0));
}

}  // namespace
