// The geography page on the template project with the sample stations, climate files and map
// layers of the build: the list, the map's layers and tools, the mouse, setting the site by the
// button and by a click (with the weather question answered each way), the station weights and
// the header sorting, station selections from the model, the markers in the picture, and the
// page drawn at the design font and at 14 points.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <cmath>
#include <filesystem>

#include "TemplateProjectForms.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/views/design/frm_Geography.h"
#include "app/views/design/tests/FormPictures.h"
#include "model/core/SharedState.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsWSList.h"
#include "model/inputs/clsWeatherStation.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/database/AdoObjects.h"
#include "app/frame/services/ProgramValues.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ListView.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/MousePointer.h"
#include "shared/datalib/clsDBFunctions.h"

namespace kestravo3 {
namespace {

namespace fs = std::filesystem;
namespace mb = platform::forms::msgbox;
using platform::automation::Variant;
using platform::map::MapMouseIcon;
using platform::map::MapPoint;

// Root of the sample data: the weather folder, the station database and the map layers are all
// addressed from here.
const fs::path kProgramFolder = KV3_PROGRAM_FOLDER;

// SetUp prepares the application, the options and the project's environment, and open() then
// builds a form on them. The environment belongs to the fixture and not to the form, so a site set
// through one form is still in the model when a test calls open() again. Tests act through the
// mouse, the controls or the model and compare what the form, the model and the recording pop-up
// host then hold.
class GeographyFormTest : public testing::TemplateProjectForms {
protected:
    void SetUp() override {
        TemplateProjectForms::SetUp();
        // The messages name the inputs by their captions.
        ASSERT_TRUE(application->LoadLanguage((kv3dom::testing::kProgramFolder / "Languages" / "English.xml").string()));
        using namespace platform::database;
        // The creators are registered by class name before the station database is loaded below,
        // so that a request for one of these names finds its class.
        platform::automation::registerClass("ADODB.Connection", [] { return std::make_shared<AdoConnection>(); });
        platform::automation::registerClass("ADODB.Recordset", [] { return std::make_shared<AdoRecordset>(); });
        platform::automation::registerClass("projOVDataLibrary.clsDBFunctions",
                                            [] { return std::make_shared<ovdatlib::clsDBFunctions>(); });
        kv3dom::sharedState().stationPickLibrary.setPath(ORF_WSP_PATH);
        application->setSEnvDatabasePath((kProgramFolder / "EnvData" / "Weather Data").string() + "/");
        ASSERT_TRUE(application->LoadWeatherStations((kProgramFolder / "wstation.mdb").string()));
        // useLayers writes through this global, so the options have to exist before it is called;
        // TearDown drops them again.
        gOptions = std::make_unique<clsKV3Options>();
        useLayers(kProgramFolder / "EnvData");
        environment = std::dynamic_pointer_cast<kv3dom::clsProjectEnv>(project->clsProjectEnv());
        ASSERT_TRUE(environment);
        // The collection counts from 1. Strategies of another type, or without an environment of
        // the expected class, are passed over, so earlyAgeJPCP is exactly the number of strategies
        // listened to.
        for (int32_t i = 1; i <= project->colStrategies()->Count(); ++i) {
            auto s = project->colStrategies()->Item(Variant(i));
            auto ea = std::dynamic_pointer_cast<kv3dom::clsEAEnvironment>(s->eaEnvironment());
            if (!ea || s->GetPropValue(kv3dom::iStrategyType).toLong() != 3) continue;
            ++earlyAgeJPCP;
            hourly.push_back(ea->DataChange.connect([this](int32_t id, const Variant& v, const Variant&) {
                // Loads are written into the same list in which the pop-up host records its own
                // calls, so a test can check that they happened between "show" and "hide".
                if (id == kv3dom::HourlyDataLoaded) hosts.popUp.calls.push_back("hourly " + v.toString());
            }));
        }
    }
    // The form goes first, while the options and the project it was working with still exist; the
    // listeners follow, since they write into this fixture. The base class comes last.
    void TearDown() override {
        form.reset();
        hourly.clear();
        gOptions.reset();
        TemplateProjectForms::TearDown();
    }
    // The path ends in a slash, and the layer files are looked for in "Layers" below it. A test
    // that wants other layers calls this before open().
    void useLayers(const fs::path& envData) { gOptions->sEnvDataPath(envData.string() + "/"); }

    // The form loaded, bound, shown at its minimum size.
    frm_Geography& open() {
        // The new form is built before the previous one is destroyed, and a reference from an
        // earlier open() is dangling afterwards. Tests that open twice have to take the new
        // reference.
        form = std::make_unique<frm_Geography>();
        form->Load();
        // Binding the environment is what brings the model's values into the controls, so anything
        // a test sets in the model before open() is on display when it returns.
        form->setClsEnvironment(environment);
        form->show();
        // Form sizes count 15 units to a pixel. A minimum width of 7044 gives 469.6, rounded up to
        // 470, and with the margin of 40 the form is 510 pixels wide.
        form->resize(static_cast<int>(std::ceil(form->xMinWidth() / 15)) + 40,
                     static_cast<int>(std::ceil(form->xMinHeight() / 15)) + 40);
        // The events from showing and resizing are handled before the extent is set, so that the
        // map has its size by then.
        settle();
        // The lower 48 states, where the tests place their sites.
        map().setExtent({-125, 50, -66, 24});
        return *form;
    }
    // Flashed shapes are drawn highlighted for a moment.
    static void waitForFlashes() { QTest::qWait(400); }
    static void settle() {
        // Several passes, so that work posted while one pass is handled gets its turn too.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    platform::map::MapControl& map() { return form->mapEnv(); }
    // Mouse events on the map at a map point (pixel centres, so markers are drawn on whole pixels).
    QPointF at(const MapPoint& p) {
        // A position of 100.8 becomes 100.5, so a click can land up to half a pixel from `p`.
        // Tests that click therefore compare the latitude with moSitePoint() and not with the
        // point they asked for.
        const QPointF px = map().toPixels(p);
        return {std::floor(px.x()) + 0.5, std::floor(px.y()) + 0.5};
    }
    // The event is sent and not posted: the map has handled it when this returns, and expectations
    // can follow at once. On a release no button counts as held any more, as Qt reports it for a
    // real mouse.
    void mouse(QEvent::Type type, QPointF px, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent e(type, px, map().mapToGlobal(px), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(&map(), &e);
    }
    void click(const MapPoint& p) {
        const QPointF px = at(p);
        // The pointer moves there first, as a real one would, so whatever the form derives from
        // hovering, such as the station tooltip, belongs to the point that is pressed.
        mouse(QEvent::MouseMove, px, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, px);
        mouse(QEvent::MouseButtonRelease, px);
    }
    // Answers the next message box with `answer`, keeping its title and text.
    void answerNextBox(int32_t answer) {
        // This has to be called before the action that raises the box, because that action blocks
        // until the box is closed. The timer fires in the box's own event loop. If no box comes,
        // it finds no modal window and leaves the kept title and text as they were.
        QTimer::singleShot(0, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            boxTitle = box->windowTitle().toStdString();
            boxText = box->text().toStdString();
            boxIcon = box->icon();
            for (QAbstractButton* b : box->buttons())
                if (platform::forms::answerOfButton(b) == answer) b->click();
        });
    }
    // The first item is removed until none is left. With no strategies, setting a site raises no
    // weather question, so tests about the map can click without answering a box.
    void removeStrategies() {
        while (project->colStrategies()->Count() > 0) project->colStrategies()->Remove(Variant(int32_t{1}));
    }
    // A county's middle that has no station near it (the site away from every station), with
    // at least `around` stations within 4 degrees (so that a pick finds several); `skip` such
    // counties passed over first.
    MapPoint countyAwayFromStations(int around = 0, int skip = 0) {
        const auto counties = map().Layers().Item("CountyLayer");
        const auto stations = map().Layers().Item("WSLayer");
        for (int i = 0; i < counties->recordCount(); ++i) {
            // The middle of the county's bounding box, which for an odd shape need not be inside
            // the county itself.
            const MapPoint c = counties->shape(i).bounds.Center();
            if (c.x < -125 || c.y < 24) continue;  // outside the lower 48
            // No station may lie within the near radius, and at least `around` must lie within 4
            // map units. Without a station layer neither condition applies and the first county in
            // range will do.
            if (stations && (stations->SearchByDistance(c, map().ToMapDistance(200)).Count() > 0 ||
                             stations->SearchByDistance(c, 4).Count() < around))
                continue;
            // With `skip` at 0 the first match is returned; with 2 the value goes 2, 1, 0 and the
            // third match is returned.
            if (skip-- <= 0) return c;
        }
        // The failure is recorded but the test runs on with a default point, so later failures in
        // the same test may only follow from this one.
        ADD_FAILURE() << "every county has a station near it";
        return {};
    }
    // `record` counts from 0 in the layer's own order, which is neither the list's row order nor
    // the model's numbering from 1.
    MapPoint stationPoint(int record) { return map().Layers().Item("WSLayer")->shape(record).vertices.front(); }
    // The weight column from top to bottom, without the blank cells. The size is therefore the
    // number of stations that carry a weight, and the order is the list's current sorting.
    std::vector<std::string> weights() {
        std::vector<std::string> out;
        auto& lv = form->lvStations();
        for (int i = 0; i < lv.count(); ++i)
            if (!lv.subItem(i, 2).isEmpty()) out.push_back(lv.subItem(i, 2).toStdString());
        return out;
    }
    std::string latitude() { return environment->GetPropValue(kv3dom::sLatitude).toString(); }
    int hourlyCount() {
        int n = 0;
        // Finding the prefix at position 0 means "starts with"; the comparison adds 1 or 0.
        for (const auto& c : hosts.popUp.calls) n += c.rfind("hourly ", 0) == 0;
        return n;
    }

    std::shared_ptr<kv3dom::clsProjectEnv> environment;
    std::unique_ptr<frm_Geography> form;
    std::vector<platform::automation::Event<int32_t, const Variant&, const Variant&>::Connection> hourly;
    int earlyAgeJPCP = 0;
    // These keep the last box's content until a test clears them, so an empty title proves that no
    // box came only if it was empty before.
    std::string boxTitle, boxText;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
};

TEST_F(GeographyFormTest, LoadFillsTheListTheUnitsAndTheLayersInOrder) {
    auto& f = open();
    // The designed minimum, or wider where this font's captions pushed the controls right of them along.
    EXPECT_GE(f.xMinWidth(), 7044);
    EXPECT_EQ(f.xMinHeight(), 1980 + 2900);
    f.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Geography");

    const auto list = application->clsWSList();
    auto& lv = f.lvStations();
    ASSERT_EQ(lv.count(), list->iNumStations());
    EXPECT_EQ(lv.columnHeaders(), (QStringList{"Station", "State", "Weight (%)"}));
    // The station list counts from 1 while rows count from 0, and sorting may have put its first
    // station on any row. The row is therefore found by its key, "WS" and the trimmed station ID.
    const int first = lv.findKey("WS" + QString::fromStdString(list->sStationID(1)).trimmed());
    ASSERT_GE(first, 0);
    EXPECT_EQ(lv.text(first).toStdString(), list->sDescription(1));
    EXPECT_EQ(lv.subItem(first, 1).toStdString(), list->sState(1));

    auto& units = *f.control<platform::forms::ComboBox>("cboUnits");
    ASSERT_EQ(units.count(), 2);
    EXPECT_EQ(units.itemDataAt(0), 2);
    EXPECT_EQ(units.itemDataAt(1), 7);

    // open() left the map on the lower 48 states, so the fit is needed before anything is compared
    // with the full extent.
    f.setBButtonZoomFit(true);
    const auto& layers = map().Layers();
    ASSERT_EQ(layers.Count(), 4);
    const char* names[] = {"WSLayer", "InterstateLayer", "StateLayer", "CountyLayer"};
    for (int p = 0; p < 4; ++p) EXPECT_EQ(layers.Item(p)->Name, names[p]);
    EXPECT_EQ(layers.Item(3)->Symbol.Color, 8164689);
    EXPECT_EQ(layers.Item(0)->Symbol.Color, 255);
    EXPECT_NEAR(map().Extent().Center().x, map().FullExtent().Center().x, 1e-9);
    EXPECT_NEAR(map().Extent().Center().y, map().FullExtent().Center().y, 1e-9);
    // Every layer's features lie inside the control, clear of its edges.
    for (int p = 0; p < 4; ++p) {
        const auto e = layers.Item(p)->Extent();
        const QPointF topLeft = map().toPixels({e.left, e.top});
        const QPointF bottomRight = map().toPixels({e.right, e.bottom});
        // Map y grows upwards and pixel y downwards: the layer's top is measured from the
        // control's upper edge, its bottom against the control's height.
        EXPECT_GT(topLeft.x(), 4) << names[p];
        EXPECT_GT(topLeft.y(), 4) << names[p];
        EXPECT_LT(bottomRight.x(), map().width() - 4) << names[p];
        EXPECT_LT(bottomRight.y(), map().height() - 4) << names[p];
    }
    // Fitting acts once and leaves none of the lasting tools switched on.
    EXPECT_FALSE(f.bButtonSelect() || f.bButtonZoomIn() || f.bButtonPan());
}

TEST_F(GeographyFormTest, ZoomOutGrowsAboutTheCentreZoomInShrinksAboutTheClickFitReturns) {
    auto& f = open();
    f.setBButtonZoomFit(true);
    const auto full = map().Extent();
    // Each step out multiplies both sides by 1.44, so a width of 100 becomes 144 and then 207.36.
    // A step in gives 0.56 of the width, which does not undo a step out (1.44 x 0.56 = 0.8064);
    // only the fit brings the full extent back.
    f.setBButtonZoomOut(true);
    auto e = map().Extent();
    EXPECT_NEAR(e.Width(), 1.44 * full.Width(), 1e-9);
    EXPECT_NEAR(e.Height(), 1.44 * full.Height(), 1e-9);
    EXPECT_NEAR(e.Center().x, full.Center().x, 1e-9);
    f.setBButtonZoomOut(true);  // every True zooms again
    EXPECT_NEAR(map().Extent().Width(), 1.44 * 1.44 * full.Width(), 1e-9);

    f.setBButtonZoomFit(true);
    EXPECT_NEAR(map().Extent().Width(), full.Width(), 1e-9);
    f.setBButtonZoomIn(true);
    EXPECT_TRUE(platform::map::holdsPointer(f.picMap(), MapMouseIcon::ZoomIn));
    const QPointF px(100.5, 80.5);
    // Read before the click, because the click changes the extent and the same pixel then stands
    // for another place. ToMapPoint takes form units, so pixel 100.5 is passed as 1507.5.
    const MapPoint target = map().ToMapPoint(px.x() * 15, px.y() * 15);
    mouse(QEvent::MouseButtonPress, px);
    mouse(QEvent::MouseButtonRelease, px);
    e = map().Extent();
    EXPECT_NEAR(e.Width(), 0.56 * full.Width(), 1e-9);
    EXPECT_NEAR(e.Height(), 0.56 * full.Height(), 1e-9);
    EXPECT_NEAR(e.Center().x, target.x, 1e-9);
    EXPECT_NEAR(e.Center().y, target.y, 1e-9);
    mouse(QEvent::MouseButtonRelease, px, Qt::RightButton);  // another button does nothing
    EXPECT_EQ(map().Extent(), e);

    f.setBButtonPan(true);
    // Zooming in is switched off after panning has been switched on. Switching off the former tool
    // must not take the pointer from the new one.
    f.setBButtonZoomIn(false);
    EXPECT_TRUE(platform::map::holdsPointer(f.picMap(), MapMouseIcon::Pan));
    mouse(QEvent::MouseButtonPress, px);
    EXPECT_TRUE(map().panning());
    mouse(QEvent::MouseButtonRelease, px);
}

TEST_F(GeographyFormTest, WithoutAToolTheMouseShowsStationsButAClickSetsNothing) {
    auto& f = open();
    const std::string before = latitude();
    const MapPoint station = stationPoint(0);
    mouse(QEvent::MouseMove, at(station), Qt::NoButton);
    const auto layer = map().Layers().Item("WSLayer");
    // Fields 10 and 13 of the station's record give the start and the end of the tooltip. Only the
    // name's first letter is compared, in upper case, which leaves the casing of the rest open.
    const QString name = QString::fromStdString(layer->field(0, 10));
    EXPECT_TRUE(map().ToolTipText().endsWith(", " + QString::fromStdString(layer->field(0, 13))));
    EXPECT_EQ(map().ToolTipText().left(1), name.left(1).toUpper());
    EXPECT_TRUE(platform::map::holdsCustomPointer(f.picMap()));
    click(station);
    EXPECT_EQ(latitude(), before);
    EXPECT_FALSE(f.moSitePoint() && f.moSiteStation());
    mouse(QEvent::MouseMove, at(countyAwayFromStations()), Qt::NoButton);
    EXPECT_TRUE(map().ToolTipText().isEmpty());

    f.setBButtonSelect(true);  // over a county the select icon, elsewhere the default pointer
    mouse(QEvent::MouseMove, at(countyAwayFromStations()), Qt::NoButton);
    EXPECT_TRUE(platform::map::holdsPointer(f.picMap(), MapMouseIcon::Select));
    // This place is west of the extent open() asks for, so its pixel may be outside the control;
    // the event is sent straight to the map and arrives all the same.
    mouse(QEvent::MouseMove, at({-140, 30}), Qt::NoButton);  // the Pacific
    EXPECT_FALSE(platform::map::holdsCustomPointer(f.picMap()));
}

TEST_F(GeographyFormTest, TheWeatherQuestionDecidesAboutTheStrategiesHourlyData) {
    // With no such strategy every expected count of loads would be 0 and the Yes case would prove
    // nothing.
    ASSERT_GT(earlyAgeJPCP, 0);
    struct Case {
        int32_t answer;
        bool siteSet;
        int hourlyLoads;  // per early-age JPCP strategy
    };
    // Cancel leaves site and weights alone, No sets the site without loading, and Yes also loads
    // four times for each strategy: with two strategies, 8 entries.
    const Case cases[] = {{mb::Cancel, false, 0}, {mb::No, true, 0}, {mb::Yes, true, 4}};
    int skip = 0;
    for (const Case& c : cases) {
        auto& f = open();
        // Cleared after the form is open, so that the list holds only what the button causes.
        hosts.popUp.calls.clear();
        const std::string before = latitude();
        const auto weightsBefore = weights();
        // The site set by one case stays in the model for the next. At the same county, the Yes
        // case would find its latitude there already and could not show that it had been set.
        const MapPoint site = countyAwayFromStations(0, skip++);  // a new place each time
        f.control<platform::forms::TextBox>("txtLatitude")->setText(QString::number(site.y, 'f', 6));
        f.control<platform::forms::TextBox>("txtLongitude")->setText(QString::number(site.x, 'f', 6));
        answerNextBox(c.answer);
        f.btnSet_Click();
        EXPECT_EQ(boxTitle, "Weather Data");
        EXPECT_EQ(boxText, frm_Geography::kWeatherDataQuestion);
        EXPECT_EQ(boxIcon, QMessageBox::Question);
        if (c.siteSet) {
            EXPECT_NEAR(platform::automation::Val(latitude()), site.y, 1e-4) << c.answer;
            EXPECT_FALSE(weights().empty());
        } else {
            EXPECT_EQ(latitude(), before);
            EXPECT_EQ(weights(), weightsBefore);
        }
        EXPECT_EQ(hourlyCount(), c.hourlyLoads * earlyAgeJPCP) << c.answer;
        if (c.answer == mb::Yes) {
            // Behind the pop-up: page 108 with its status in a 300 x 200 pixel window.
            const auto& calls = hosts.popUp.calls;
            // The first six entries prepare and show the pop-up and the last one hides it, so the
            // hourly loads counted above lie between. The size is checked first because the
            // entries are read by index.
            ASSERT_GE(calls.size(), 6u);
            EXPECT_EQ(calls[0], "page 108");
            EXPECT_EQ(calls[1], "status Updating Weather Data...");
            EXPECT_EQ(calls[2], "toolbar 0");
            EXPECT_EQ(calls[3], "size 4500 3000");
            EXPECT_EQ(calls[4], "caption Please wait...");
            EXPECT_EQ(calls[5], "show");
            EXPECT_EQ(calls.back(), "hide");
            EXPECT_EQ(platform::forms::screenMousePointer(), platform::forms::MousePointer::Default);
        } else {
            EXPECT_TRUE(hosts.popUp.calls.empty());
        }
        // Otherwise a box missing in the next case would go unnoticed behind this title.
        boxTitle.clear();
    }
}

TEST_F(GeographyFormTest, APlaceThatCannotBeIsRefusedWhereItIsTypedBeforeTheQuestion) {
    ASSERT_GT(earlyAgeJPCP, 0);  // with strategies "Set Location" asks about their weather data
    auto& f = open();
    QApplication::setActiveWindow(&f);
    // Qt gives keyboard focus only within the active window, and this test depends on the focus
    // leaving the text box when the button is clicked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto* set = f.control<QPushButton>("btnSet");
    // Text that is no number, an empty box, and numbers out of range: a latitude above 90 and a
    // longitude below -180.
    const struct {
        const char* box;
        const char* typed;
        const char* label;
    } cases[] = {
        {"txtLatitude", "abc", "Latitude"},   {"txtLatitude", "", "Latitude"},     {"txtLatitude", "95", "Latitude"},
        {"txtLongitude", "-200", "Longitude"}, {"txtLongitude", "east", "Longitude"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " \"" + c.typed + "\"");
        auto* box = f.control<platform::forms::TextBox>(c.box);
        // The text before typing, which the box has to show again once the entry is refused.
        const QString shown = box->text();
        const std::string lat = latitude();
        const std::string lon = environment->GetPropValue(kv3dom::sLongitude).toString();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        // Everything is selected first so that the typing replaces the old text. An empty string
        // would send no keys, which is why that case presses Delete.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (*c.typed) QTest::keyClicks(box, c.typed);
        else QTest::keyClick(box, Qt::Key_Delete);
        answerNextBox(mb::Cancel);  // a question, if one came, is answered
        // A real click and not btnSet_Click(), so that the entry is left, and checked, before the
        // button acts.
        QTest::mouseClick(set, Qt::LeftButton, {}, set->rect().center());
        settle();
        EXPECT_TRUE(boxTitle.empty()) << boxTitle;
        EXPECT_EQ(box->text(), shown);
        EXPECT_EQ(latitude(), lat);
        EXPECT_EQ(environment->GetPropValue(kv3dom::sLongitude).toString(), lon);
        auto* message = f.findChild<QLabel*>("lblInputMessage");
        ASSERT_TRUE(message);
        EXPECT_TRUE(message->isVisible());
        EXPECT_NE(message->text().indexOf(c.label), -1) << message->text().toStdString();
        boxTitle.clear();
    }
    // A place that can be is taken: the question comes.
    answerNextBox(mb::Cancel);
    // The refused entries were put back, so both boxes hold a valid place and the same click now
    // gets as far as the question.
    QTest::mouseClick(set, Qt::LeftButton, {}, set->rect().center());
    settle();
    EXPECT_EQ(boxTitle, "Weather Data");
}

TEST_F(GeographyFormTest, WithoutStrategiesASiteIsSetWithoutAQuestionAndOutsideCountiesNot) {
    removeStrategies();
    auto& f = open();
    f.setBButtonSelect(true);
    // Outside every county (and no station tooltip): nothing is written, no box is shown.
    const std::string before = latitude();
    const auto weightsBefore = weights();
    answerNextBox(mb::Cancel);  // would cancel a box, if one came
    click({-140, 30});
    EXPECT_EQ(latitude(), before);
    EXPECT_EQ(weights(), weightsBefore);

    const MapPoint site = countyAwayFromStations();
    click(site);
    EXPECT_TRUE(boxTitle.empty());
    EXPECT_NE(latitude(), before);
    ASSERT_TRUE(f.moSitePoint());
    EXPECT_FALSE(f.moSiteStation());
    EXPECT_NEAR(f.moSitePoint()->y, platform::automation::Val(latitude()), 1e-4);
    // The box shows one decimal while the model keeps more: a latitude of 41.8781 reads 41.9.
    EXPECT_EQ(f.control<platform::forms::TextBox>("txtLatitude")->text().toStdString(),
              platform::automation::Format(Variant(latitude()), "###0.0"));
    EXPECT_FALSE(weights().empty());
    // One shape on the map for each selected station.
    EXPECT_EQ(f.mcolMapShapes()->Count(), environment->colWeatherStations()->iNumSelected());
    settle();
    QApplication::processEvents();
}

TEST_F(GeographyFormTest, WeightsReadAsPaddedPercentAndSortByValue) {
    const auto list = application->clsWSList();
    auto stations = environment->colWeatherStations();
    environment->setBCalculating(true);  // a pick of our own: no recomputing on the way
    stations->ClearSelections();
    // Deliberately not in sorted order, so that the list has to sort them. As whole percentages
    // padded to three characters they also sort correctly as text: " 45" comes before "100",
    // whereas "45" would come after it.
    const float weight[] = {0.05f, 1.0f, 0.45f};
    for (int i = 0; i < 3; ++i) {
        auto s = stations->Add("", QString::fromStdString(list->sStationID(i + 1)).trimmed().toStdString());
        ASSERT_TRUE(s);
        s->setBSelected(true);
        s->setXWeight(weight[i]);
    }
    environment->setBCalculating(false);
    auto& f = open();                                                       // the binder shows them
    EXPECT_EQ(weights(), (std::vector<std::string>{"100", " 45", "  5"}));  // descending by value
    auto& lv = f.lvStations();
    EXPECT_TRUE(lv.bold(0) && lv.bold(1) && lv.bold(2));
    // The weighted stations fill the first three rows; the fourth is the first one not selected.
    EXPECT_FALSE(lv.bold(3));
    EXPECT_EQ(lv.sortKey(), 2);
    // The sorted column's header image equals the sort order, 0 for ascending and 1 for
    // descending; -1 means no image.
    EXPECT_EQ(lv.headerImage(2), 1);
    EXPECT_EQ(lv.headerImage(0), -1);

    // Header clicks: the order toggles whichever column was sorted before.
    struct Click {
        int column, order;
    };
    // There is one order for the whole list. It starts descending, so the clicks give 0, 1, 0, 1,
    // even where the column changes.
    const Click clicks[] = {{0, 0}, {0, 1}, {1, 0}, {2, 1}};
    for (const Click& c : clicks) {
        emit lv.columnClick(c.column);
        EXPECT_EQ(lv.sortKey(), c.column);
        EXPECT_EQ(lv.sortOrder(), c.order) << c.column;
        EXPECT_EQ(lv.headerImage(c.column), c.order);
        for (int col = 0; col < 3; ++col)
            if (col != c.column) {
                EXPECT_EQ(lv.headerImage(col), -1);
            }
        for (int i = 1; i < lv.count(); ++i) {
            // Blank weights compare lowest and so end up at the bottom in descending order. Column
            // 0 is the row's own text and no sub-item, so it is compared separately below.
            const int cmp = QString::compare(lv.subItem(i - 1, c.column), lv.subItem(i, c.column), Qt::CaseInsensitive);
            if (c.column == 0)
                EXPECT_TRUE(c.order == 0 ? QString::compare(lv.text(i - 1), lv.text(i), Qt::CaseInsensitive) <= 0
                                         : QString::compare(lv.text(i - 1), lv.text(i), Qt::CaseInsensitive) >= 0);
            else EXPECT_TRUE(c.order == 0 ? cmp <= 0 : cmp >= 0) << c.column << " row " << i;
        }
    }
    EXPECT_EQ(lv.subItem(0, 2), "100");  // the last click sorted by weight, descending
}

TEST_F(GeographyFormTest, SelectionsFromTheModelOutsideAndInsideAPick) {
    removeStrategies();
    auto& f = open();
    f.setBButtonSelect(true);
    // With three stations or more around the site the pick finds several, so one can be deselected
    // without emptying the selection, which would forget the site.
    click(countyAwayFromStations(3));
    auto stations = environment->colWeatherStations();
    ASSERT_GE(stations->iNumSelected(), 2);
    std::vector<std::shared_ptr<kv3dom::clsWeatherStation>> picked;
    for (int32_t i = 1; i <= stations->Count(); ++i)
        if (stations->Item(Variant(i))->bSelected()) picked.push_back(stations->Item(Variant(i)));
    int flashes = 0;
    QObject::connect(&map(), &platform::map::MapControl::ShapeFlashed, &map(), [&] { ++flashes; });

    // Inside a pick only the selections and the shapes change.
    const auto before = weights();
    int refreshes = map().refreshCount();
    environment->setBCalculating(true);
    // While the environment is calculating, a deselection takes the station's shape away at once
    // but does not redraw the map.
    picked[0]->setBSelected(false);
    EXPECT_FALSE(f.mcolMapShapes()->Exists(picked[0]->sStationID()));
    EXPECT_EQ(map().refreshCount(), refreshes);
    picked[0]->setBSelected(true);
    EXPECT_TRUE(f.mcolMapShapes()->Exists(picked[0]->sStationID()));
    // Only the selecting flashed: the station went off and on again, and the count is 1.
    EXPECT_EQ(flashes, 1);
    environment->setBCalculating(false);

    // Outside one: flashed, weights recomputed, the map redrawn.
    picked[0]->setBSelected(false);
    EXPECT_GT(map().refreshCount(), refreshes);
    // A deselected station's weight cell is blank, so exactly one entry drops out.
    EXPECT_EQ(weights().size(), before.size() - 1);
    refreshes = map().refreshCount();
    picked[0]->setBSelected(true);
    EXPECT_EQ(flashes, 2);
    EXPECT_GT(map().refreshCount(), refreshes);
    EXPECT_EQ(weights().size(), before.size());

    // The last deselection forgets the site.
    ASSERT_TRUE(f.moSitePoint());
    // The calculating flag is off here, so each step is an ordinary deselection; the site goes
    // when no selected station is left.
    for (const auto& s : picked) s->setBSelected(false);
    EXPECT_EQ(f.mcolMapShapes()->Count(), 0);
    EXPECT_FALSE(f.moSitePoint());
    EXPECT_FALSE(f.moSiteStation());
}

TEST_F(GeographyFormTest, TheElevationUnitAlwaysConverts) {
    auto& f = open();
    auto& units = *f.control<platform::forms::ComboBox>("cboUnits");
    const double shown =
        platform::automation::Val(f.control<platform::forms::TextBox>("txtElevation")->text().toStdString());
    const int32_t unit = environment->GetPropUDT(kv3dom::sElevation).iUnit;
    // The row of the unit not in use, so that the choice below is a real change.
    const int other = units.itemDataAt(0) == unit ? 1 : 0;
    units.setListIndex(other);
    EXPECT_EQ(environment->GetPropUDT(kv3dom::sElevation).iUnit, units.itemDataAt(other));
    const double converted =
        platform::automation::Val(f.control<platform::forms::TextBox>("txtElevation")->text().toStdString());
    // Zero would stay zero in either unit and cannot be divided by.
    ASSERT_NE(shown, 0);
    // From unit 2 the figure shrinks, 1000 to 304.8; the other way it grows by about 3.28. The
    // tolerance leaves room for the rounding of the displayed text.
    EXPECT_NEAR(converted / shown, unit == 2 ? 0.3048 : 1 / 0.3048, 0.01);
}

// The colour of a marker pixel: the nearest of the marker colours (edges are antialiased).
std::string markerAt(const QImage& image, QPointF px) {
    const QColor c = image.pixelColor(static_cast<int>(std::floor(px.x())), static_cast<int>(std::floor(px.y())));
    struct Named {
        const char* name;
        QColor colour;
    };
    const Named colours[] = {
        {"yellow", QColor(255, 255, 0)}, {"grey-green", QColor(64, 128, 128)}, {"cyan", QColor(0, 255, 255)}};
    std::string best = "other";
    // A limit on the squared distance, 10800, equal to being 60 off in all three channels. A pixel
    // of (20, 240, 250) is 650 from cyan and counts as cyan; white is 65025 from yellow and stays
    // "other".
    int bestDistance = 60 * 60 * 3;
    for (const Named& n : colours) {
        const int d = (c.red() - n.colour.red()) * (c.red() - n.colour.red()) +
                      (c.green() - n.colour.green()) * (c.green() - n.colour.green()) +
                      (c.blue() - n.colour.blue()) * (c.blue() - n.colour.blue());
        if (d < bestDistance) {
            bestDistance = d;
            best = n.name;
        }
    }
    return best;
}

TEST_F(GeographyFormTest, MarkersOfTheSiteAndTheSelectedStations) {
    removeStrategies();
    auto& f = open();
    f.setBButtonSelect(true);
    // A site away from the stations: cyan inside grey-green inside yellow.
    const MapPoint site = countyAwayFromStations(3);
    // Taken before the click and used for the picture too, since selecting a site leaves the
    // extent as it is.
    const QPointF c = at(site);
    click(site);
    waitForFlashes();
    QImage image = map().grab().toImage();
    EXPECT_EQ(markerAt(image, c), "cyan");
    EXPECT_EQ(markerAt(image, c + QPointF(3, 0)), "grey-green");
    EXPECT_EQ(markerAt(image, c + QPointF(4, 0)), "yellow");
    for (const auto& [id, shape] : *f.mcolMapShapes())
        EXPECT_EQ(markerAt(image, at(shape->vertices.front())), "yellow") << id;

    // A site on a station: yellow round grey-green, no cyan.
    const MapPoint station = f.mcolMapShapes()->Item(1)->vertices.front();
    click(station);
    ASSERT_TRUE(f.moSiteStation());
    waitForFlashes();
    image = map().grab().toImage();
    // Measured from the station's exact position and not from the rounded pixel that was clicked,
    // hence the fractional offsets.
    const QPointF s = map().toPixels(station);
    EXPECT_EQ(markerAt(image, s + QPointF(2.5, 0)), "grey-green");
    EXPECT_EQ(markerAt(image, s + QPointF(4.2, 0)), "yellow");
    EXPECT_EQ(markerAt(image, s), "yellow");  // the selected station's own marker on top
}

TEST_F(GeographyFormTest, WithoutTheStationFileNoTooltipsOrMarkersButCountiesStillWork) {
    const auto folder = ovtest::freshTestFolder();
    fs::create_directories(folder / "Layers" / "counties");
    // A shapefile needs all three: the geometry, its index and the attribute table.
    for (const char* ext : {".shp", ".shx", ".dbf"})
        fs::copy_file(kProgramFolder / "EnvData" / "Layers" / "counties" / (std::string("counties") + ext),
                      folder / "Layers" / "counties" / (std::string("counties") + ext));
    useLayers(folder);
    removeStrategies();
    // Queued before open(), because the message about the layers comes up while the form is being
    // opened.
    answerNextBox(mb::OK);
    open();
    // The layers it could not load are named once, with their files.
    EXPECT_EQ(boxTitle, gsTitle);
    for (const char* file : {"states/states.dbf", "interstates/InterstateSystem.shp", "ws/wstation.dbf"})
        EXPECT_NE(boxText.find((folder / "Layers" / file).string()), std::string::npos) << file;
    EXPECT_EQ(boxText.find("counties"), std::string::npos);
    // Emptied so that the second open() can show that the message is not repeated.
    boxText.clear();
    answerNextBox(mb::OK);
    auto& f = open();
    EXPECT_EQ(boxText, "");
    ASSERT_EQ(map().Layers().Count(), 1);
    EXPECT_EQ(map().Layers().Item(0)->Name, "CountyLayer");
    f.setBButtonSelect(true);
    const auto counties = map().Layers().Item(0);
    const MapPoint site = counties->shape(0).bounds.Center();
    mouse(QEvent::MouseMove, at(site), Qt::NoButton);
    EXPECT_TRUE(map().ToolTipText().isEmpty());
    click(site);
    EXPECT_FALSE(weights().empty());  // the stations come from the database
    // The selected stations have weights but no shapes, as their places on the map would come from
    // the absent layer.
    EXPECT_EQ(f.mcolMapShapes()->Count(), 0);
    EXPECT_FALSE(f.moSiteStation());
    EXPECT_TRUE(f.moSitePoint());
}

TEST_F(GeographyFormTest, PicturesAtTheDesignFontAndAtFourteenPoints) {
    removeStrategies();
    for (int points : {8, 14}) {
        // Set before open(), so that the form is built and measured in this font.
        platform::forms::testing::ApplicationFontPoints font(points);
        auto& f = open();
        f.setBButtonSelect(true);
        const MapPoint site = countyAwayFromStations(3);
        click(site);
        mouse(QEvent::MouseMove, at(stationPoint(3)), Qt::NoButton);
        waitForFlashes();
        testing::checkFormPicture(f, "frm_Geography", points);
        // Zoomed in twice at the site, as a user looks at the stations around it.
        f.setBButtonSelect(false);  // as the toolbar's "EnvZoomIn" sets them
        f.setBButtonZoomIn(true);
        // The first click centres the map on the site and the second zooms about the same place,
        // because click() works out the pixel anew from the changed extent. The width ends at 0.56
        // x 0.56, about 0.31 of what it was.
        for (int i = 0; i < 2; ++i) click(site);
        waitForFlashes();
        // A name of its own, so that this picture does not overwrite the one taken before zooming.
        testing::checkFormPicture(f, "frm_Geography_zoomed", points);
    }
}

}  // namespace
}  // namespace kestravo3
