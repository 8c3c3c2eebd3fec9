// The hourly environment page on the template's early-age JPCP strategy: the grid and its
// times, the re-estimates after a new start hour or date, pastes and typed values, the display
// tools of each variable, the estimate buttons, and the chart editing with the mouse.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <map>
#include <vector>

#include "SampleStrategy.h"
#include "app/frame/services/mod_Utililty.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/design/PickerDates.h"
#include "app/views/design/frm_EAEnvironment.h"
#include "app/views/design/tests/FormPictures.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "model/core/clsDefinitions.h"
#include "platform/automation/Format.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/unitcontrol/ovUnitControl.h"
#include "shared/utility/MessageBoxHook.h"

namespace kestravo3 {
namespace {

using platform::automation::Arg;
using platform::automation::Variant;
using platform::forms::CheckBox;
using platform::forms::ComboBox;
using platform::forms::DatePicker;
using platform::forms::OptionButton;
using namespace kv3dom;

// Drives a form through its controls, grid events and chart mouse, then checks that the model, the
// grid, the chart and the change events tell the same story. Hour h is index h in the model, but
// row h + 1 in the grid and point h + 1 in the chart; most expectations depend on that shift.
// SetUp empties the station list, takes over the message prompts and subscribes to the model
// before it binds and shows the form. The chart tests build on it with a flat curve and a fixed
// axis range, since they turn values into pixels and need a laid-out window that does not rescale.
constexpr int kYes = 6, kNo = 7;

// Packs 73 hourly texts into an array with bounds 0 to 72. The vector must hold at least 73
// entries, as the index is not checked.
platform::automation::SafeArray texts(const std::vector<std::string>& values) {
    platform::automation::SafeArray a(platform::automation::VarType::String, {{0, 72}});
    for (int32_t h = 0; h < 73; ++h) a.set({h}, Variant(values[static_cast<std::size_t>(h)]));
    return a;
}

class EAEnvironmentFormTest : public testing::SampleStrategyTest {
protected:
    void SetUp() override {
        SampleStrategyTest::SetUp();
        env = std::dynamic_pointer_cast<clsEAEnvironment>(strategy("KV3ST2")->eaEnvironment());
        ASSERT_TRUE(env);
        // The template's stations have no climate files here: estimates sum no station.
        auto& cache = *sharedState().wsData;
        while (cache.Count() > 0) cache.Remove(Variant(int32_t{1}));
        // Prompts land in this function instead of opening a box that would wait for a user. The
        // hook that was set before is kept and put back in TearDown.
        savedHook =
            ovutillib::setMessageBoxHook([this](const std::string& prompt, int32_t flags, const std::string& t) {
                asked.push_back(prompt);
                askedFlags = flags;
                askedTitle = t;
                // Read at the moment of the prompt, so a test can change its answer between two
                // steps.
                return answer;
            });
        events = env->DataChange.connect([this](int32_t id, const Variant& v, const Variant& i) {
            if (id == HourlyDataLoaded) loaded.push_back(v.toLong());
            // Keeps the hour of each change, listed by variable. A change that names no hour is
            // recorded as -2, so it cannot be mistaken for hour 0.
            if (id >= 1 && id <= 4) elementEvents[id].push_back(i.isEmpty() ? -2 : i.toLong());
            if (id == dConstructionDate) ++dateEvents;
        });
        form.Load();
        form.setClsEAEnvironment(env);
        // At 15 twips a pixel this is about 7000 x 6500 twips.
        form.resize(467, 433);
        form.show();
        // Lets the show and resize events run, so that the chart has its real size before a test
        // asks it for pixels.
        QApplication::processEvents();
    }
    void TearDown() override {
        // Unloaded while the test's hook is still in place, so a prompt raised on the way out
        // would not open a real box.
        form.Unload();
        ovutillib::setMessageBoxHook(savedHook);
        SampleStrategyTest::TearDown();
    }
    OVIGrid::OVIGrid& grid() { return *form.grid("grdHourly"); }
    OVIGrid::FlexGrid& flex() { return grid().flex(); }
    std::string cell(int r, int c) { return flex().TextMatrix(r, c); }
    platform::chart::Chart& chart() { return *form.chart(); }
    platform::chart::ChartData& data() { return *chart().group(1).Data(); }
    platform::chart::ChartWidget* chartWidget() { return form.control<platform::chart::ChartWidget>("chartHourly"); }
    // Setting the index is enough to make this form act, so no click is emitted. Item data that is
    // not in the list leaves the choice as it was, without a failure.
    void choose(const char* combo, int32_t itemData) {
        auto* c = form.control<ComboBox>(combo);
        for (int i = 0; i < c->count(); ++i)
            if (c->itemDataAt(i) == itemData) c->setListIndex(i);
    }
    void showVariable(int32_t v) { choose("cboSelectedData", v); }
    void setAll(int32_t variable, const std::vector<std::string>& values) {
        env->SetHourlyData(texts(values), variable);
    }
    // Raises the end of an edit in column 2, which holds the variable's values. Only the text goes
    // by reference.
    void edit(int row, const std::string& text) {
        Variant value(text);
        std::vector<Arg> args{Arg(int32_t{row}), Arg(int32_t{2}), Arg::byRef(value)};
        grid().events().raise(OVIGrid::gridEvents::AfterEdit, args);
    }
    // Index 0 moves single points, 1 is the high/low mode and 2 takes the neighbours along.
    void mode(int index) { QTest::mouseClick(form.control<OptionButton>("optTemp", index), Qt::LeftButton); }
    // The chart pixel of an hour's value.
    QPoint pixelOf(int hour, double value) {
        const QPointF p = chart().group(1).toPixel(QPointF(hour, value));
        // Mouse positions are whole pixels, so a value dragged to this point comes back slightly
        // off; the drag tests therefore allow a difference of 1.
        return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
    }
    QPoint pixelOfHour(int hour) { return pixelOf(hour, data().Y(1, hour + 1)); }
    // The marker is the single point of series 2 and is hidden by giving it the hole value. Both
    // sides are compared in single precision, so a hole value that was rounded on the way still
    // matches.
    bool markerShown() { return static_cast<float>(data().Y(2, 1)) != static_cast<float>(data().HoleValue()); }
    std::string stored(int32_t variable, int hour) { return env->GetPropValue(variable, hour).toString(); }

    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont{8};  // the twips hold at the design font
    testing::ScopedHosts hosts;
    std::shared_ptr<clsEAEnvironment> env;
    frm_EAEnvironment form;
    ovutillib::MessageBoxHook savedHook;
    std::vector<std::string> asked;
    int32_t askedFlags = 0;
    std::string askedTitle;
    // No is the default, so a prompt that a test did not expect leads to no estimate.
    int answer = kNo;
    platform::automation::Event<int32_t, const Variant&, const Variant&>::Connection events;
    std::vector<int32_t> loaded;
    std::map<int32_t, std::vector<int32_t>> elementEvents;
    int dateEvents = 0;
};

TEST_F(EAEnvironmentFormTest, TheGridShowsEachHourWithItsClockTime) {
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Environment");
    // 7000 x 6500, or wider where this font's captions pushed the controls right of them along.
    EXPECT_GE(form.xMinWidth(), 7000);
    EXPECT_FLOAT_EQ(form.xMinHeight(), 6500);
    EXPECT_EQ(form.control<QPushButton>("cmdTools", 0)->height(), 42);
    EXPECT_EQ(form.control<QPushButton>("cmdTools", 1)->height(), 42);
    // One heading row and the 73 hours from 0 to 72.
    EXPECT_EQ(grid().Rows(), 74);
    EXPECT_EQ(grid().Cols(), 4);
    // The Type column has no width until the high/low mode opens it.
    const int32_t widths[] = {500, 700, 1300, 0};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(grid().ColWidth(c), widths[c]) << c;
    EXPECT_EQ(cell(0, 0), "Hour");
    EXPECT_EQ(cell(0, 1), "Time");
    EXPECT_EQ(cell(0, 3), "Type");
    EXPECT_TRUE(grid().ColAllowEdit(2));
    EXPECT_FALSE(grid().ColAllowEdit(3));

    env->SetPropValue(iConstructionTime, Variant(int32_t{8}), -1);
    // The clock time is the start hour plus the elapsed hours, modulo 24. From 8, hour 4 gives 12
    // PM, hour 16 gives 24, which is 12 AM, and hour 72 is back at 8 AM three days later.
    const struct {
        int row;
        const char* hour;
        const char* time;
    } rows[] = {{1, "0", "8 AM"}, {5, "4", "12 PM"}, {17, "16", "12 AM"}, {73, "72", "8 AM"}};
    for (const auto& r : rows) {
        EXPECT_EQ(cell(r.row, 0), r.hour) << r.row;
        EXPECT_EQ(cell(r.row, 1), r.time) << r.row;
    }
    EXPECT_EQ(form.control<ComboBox>("cboConstructionTime")
                  ->itemDataAt(form.control<ComboBox>("cboConstructionTime")->listIndex()),
              8);
    EXPECT_TRUE(asked.empty());  // a refresh asks nothing
    EXPECT_EQ(eventsText(), "");
}

TEST_F(EAEnvironmentFormTest, ANewStartHourOrDateReEstimatesAsThePromptSays) {
    auto* prompt = form.control<CheckBox>("chkAutoUpdate");
    EXPECT_EQ(prompt->value(), CheckBox::Checked);
    {
        SCOPED_TRACE("prompt clear: estimated at once");
        prompt->setValue(CheckBox::Unchecked);
        choose("cboConstructionTime", 10);
        EXPECT_EQ(env->GetPropValue(iConstructionTime).toLong(), 10);
        // Nothing has cleared this list since SetUp, so the check also shows that binding the form
        // did not load any hourly data.
        EXPECT_EQ(loaded, (std::vector<int32_t>{1, 2, 3, 4}));
        EXPECT_TRUE(asked.empty());
        loaded.clear();
        auto* picker = form.control<DatePicker>("dtpConstructionDate");
        picker->setValue(picker->value().addDays(3));
        // The picker and the model must agree on the date after the estimate, not just before it.
        EXPECT_EQ(form.control<DatePicker>("dtpConstructionDate")->value(),
                  pickerDate(env->GetPropValue(dConstructionDate)));
        EXPECT_EQ(loaded, (std::vector<int32_t>{1, 2, 3, 4}));
        EXPECT_TRUE(asked.empty());
    }
    {
        SCOPED_TRACE("prompt checked: No keeps the hourly data");
        prompt->setValue(CheckBox::Checked);
        loaded.clear();
        // A flat 55 is easy to recognise: if the declined estimate ran after all, hour 5 would no
        // longer hold it.
        setAll(sHourlyAvgTemp, std::vector<std::string>(73, "55"));
        answer = kNo;
        choose("cboConstructionTime", 14);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], "Do you want all hourly weather data to be estimated using the new Construction Time?");
        EXPECT_EQ(askedTitle, "Weather Data");
        EXPECT_EQ(askedFlags, 4 | 32);
        // No declines only the estimate. The new start hour is stored all the same.
        EXPECT_EQ(env->GetPropValue(iConstructionTime).toLong(), 14);
        EXPECT_TRUE(loaded.empty());
        EXPECT_EQ(stored(sHourlyAvgTemp, 5), "55");
        EXPECT_EQ(cell(1, 1), "2 PM");  // only the hour labels follow
        auto* picker = form.control<DatePicker>("dtpConstructionDate");
        answer = kYes;
        picker->setValue(picker->value().addDays(1));
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[1], "Do you want all hourly weather data to be estimated using the new Construction Date?");
        EXPECT_EQ(loaded, (std::vector<int32_t>{1, 2, 3, 4}));
    }
    {
        SCOPED_TRACE("the stored date neither writes nor asks");
        loaded.clear();
        dateEvents = 0;
        // Sends the picker's change signal while its date equals the stored one, as a mere refresh
        // might.
        emit form.control<DatePicker>("dtpConstructionDate")->change();
        EXPECT_EQ(dateEvents, 0);
        EXPECT_EQ(asked.size(), 2u);
        EXPECT_TRUE(loaded.empty());
    }
    // The form must be writing to the model again after all these refreshes; left off, later edits
    // would be lost.
    EXPECT_TRUE(form.writeBackEnabled());
    EXPECT_EQ(eventsText(), "");
}

TEST_F(EAEnvironmentFormTest, PastesAndTypedValuesAreStoredAndShownInOneDecimal) {
    showVariable(sHourlyAvgHumidity);
    // The paste starts at the current cell, so it is put on hour 0 in the value column first.
    flex().SetRow(1);
    flex().SetCol(2);
    std::string text;
    // The whole part repeats every ten hours: hour 12 and hour 72 both get 42.46, which the checks
    // below read at rows 13 and 73.
    for (int h = 0; h < 73; ++h) text += std::to_string(40 + h % 10) + ".46\r\n";
    elementEvents.clear();
    PasteTextIntoGrid(grid(), text);
    std::vector<int32_t> every(73);
    for (int h = 0; h < 73; ++h) every[static_cast<std::size_t>(h)] = h;
    // One event for each hour, in order from 0 to 72 and without repeats.
    EXPECT_EQ(elementEvents[sHourlyAvgHumidity], every);  // every row, changed or not
    EXPECT_EQ(stored(sHourlyAvgHumidity, 12), "42.46");
    // Rounding concerns the display only: the model keeps 42.46 while the grid shows 42.5.
    EXPECT_EQ(cell(13, 2), "42.5");
    EXPECT_EQ(cell(73, 2), "42.5");
    edit(3, "7.26");
    EXPECT_EQ(stored(sHourlyAvgHumidity, 2), "7.26");
    EXPECT_EQ(cell(3, 2), "7.3");
    // The chart takes the typed number itself, not the rounded text of the cell.
    EXPECT_DOUBLE_EQ(data().Y(1, 3), 7.26);
    EXPECT_TRUE(form.writeBackEnabled());
    EXPECT_EQ(eventsText(), "");
}

TEST_F(EAEnvironmentFormTest, EachVariableHasItsHeadingAndDisplayTools) {
    // Unit numbers start at 1 and the unit texts at 0, hence the subtraction.
    const auto unitText = [&](int32_t v) { return sharedState().definitions->sUnitText(env->GetPropUDT(v).iUnit - 1); };
    const struct {
        int32_t variable;
        std::string heading;
        bool unitSelector, neighbourButton;
    } cases[] = {
        {sHourlyAvgWindSpeed, "Wind (" + unitText(sHourlyAvgWindSpeed) + ")", true, false},
        {sHourlyAvgHumidity, "Humidity (%)", false, false},
        {sHourlyOvercast, "Cloud Cover (%)", false, false},
        {sHourlyAvgTemp, "Temp (" + unitText(sHourlyAvgTemp) + ")", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        showVariable(c.variable);
        EXPECT_EQ(env->GetPropValue(iSelectedVariable).toLong(), c.variable);
        EXPECT_EQ(cell(0, 2), c.heading);
        // The unit selector and the label beside it appear only for variables whose heading
        // carries a changeable unit; the two percentages have neither.
        EXPECT_EQ(form.unitSelector("unitControls")->widget()->isVisible(), c.unitSelector);
        EXPECT_EQ(form.controlWidget("lblTools", 1)->isVisible(), c.unitSelector);
        EXPECT_TRUE(form.controlWidget("optTemp", 0)->isVisible());
        EXPECT_TRUE(form.controlWidget("optTemp", 1)->isVisible());
        // Dragging with neighbours is offered for the temperature alone.
        EXPECT_EQ(form.controlWidget("optTemp", 2)->isVisible(), c.neighbourButton);
        EXPECT_EQ(cell(20, 2), platform::automation::Format(env->GetPropValue(c.variable, 19), "0.0"));
    }
    {
        SCOPED_TRACE("a unit picked without converting keeps the numbers and renames the heading");
        showVariable(sHourlyAvgWindSpeed);
        setAll(sHourlyAvgWindSpeed, std::vector<std::string>(73, "12"));
        const auto udt = env->GetPropUDT(sHourlyAvgWindSpeed);
        ASSERT_GE(udt.iUnitList.size(), 2u);
        // Takes the first listed unit unless that is the current one, then the second. The ASSERT
        // above makes sure there is a second.
        const int32_t other = udt.iUnitList[0] == udt.iUnit ? udt.iUnitList[1] : udt.iUnitList[0];
        auto selector = form.unitSelector("unitControls");
        // Conversion is switched off before the change is raised, so 12 must stay 12 and only the
        // unit named in the heading moves.
        selector->SetbConvert(false);
        selector->Change.raise(other);
        EXPECT_EQ(env->GetPropUDT(sHourlyAvgWindSpeed).iUnit, other);
        EXPECT_EQ(cell(0, 2), "Wind (" + sharedState().definitions->sUnitText(other - 1) + ")");
        EXPECT_EQ(cell(7, 2), "12.0");
        EXPECT_EQ(stored(sHourlyAvgWindSpeed, 6), "12");
    }
    EXPECT_EQ(eventsText(), "");
}

TEST_F(EAEnvironmentFormTest, EstimateReloadsTheShownVariableAndEstimateAllAllFour) {
    showVariable(sHourlyOvercast);
    loaded.clear();
    QTest::mouseClick(form.control<QPushButton>("cmdTools", 0), Qt::LeftButton);
    // The list must hold the shown variable alone; the second button then has to load the four in
    // ascending order.
    EXPECT_EQ(loaded, (std::vector<int32_t>{4}));
    loaded.clear();
    QTest::mouseClick(form.control<QPushButton>("cmdTools", 1), Qt::LeftButton);
    EXPECT_EQ(loaded, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(eventsText(), "");
}

class EAEnvironmentChartTest : public EAEnvironmentFormTest {
protected:
    void SetUp() override {
        EAEnvironmentFormTest::SetUp();
        showVariable(sHourlyAvgTemp);
        // With autoscaling on, the axis could change during a drag, and a pixel worked out
        // beforehand would then stand for another value.
        form.control<CheckBox>("chkAutoscale")->setValue(CheckBox::Unchecked);  // the fixed range
        setAll(sHourlyAvgTemp, std::vector<std::string>(73, "20"));
    }
    void hover(QPoint at) { QTest::mouseMove(chartWidget(), at); }
    // The hover selects the point, and only then do the press and the move act on it. The button
    // stays down on return, so a test can look at the state in mid-drag before it calls release.
    void drag(int hour, double to) {
        hover(pixelOfHour(hour));
        QTest::mousePress(chartWidget(), Qt::LeftButton, {}, pixelOfHour(hour));
        QTest::mouseMove(chartWidget(), pixelOf(hour, to));
    }
    void release(int hour, double at) { QTest::mouseRelease(chartWidget(), Qt::LeftButton, {}, pixelOf(hour, at)); }
};

TEST_F(EAEnvironmentChartTest, AHoverSelectsAndALeftDragWritesThePoint) {
    // Two pixels below the point is still close enough to select it. The selection counts points
    // from 1, so hour 30 is 31.
    hover(pixelOfHour(30) + QPoint(0, 2));
    EXPECT_EQ(form.selectedPoint(), 31);
    EXPECT_TRUE(markerShown());
    EXPECT_DOUBLE_EQ(data().X(2, 1), 30);
    drag(30, 35);
    const double written = platform::automation::Val(stored(sHourlyAvgTemp, 30));
    // The exact value depends on the pixel hit, so it is read back from the model and then used to
    // check the chart and the grid.
    EXPECT_NEAR(written, 35, 1);
    EXPECT_DOUBLE_EQ(data().Y(1, 31), written);
    EXPECT_EQ(cell(31, 2), platform::automation::Format(Variant(static_cast<float>(written)), "0.0"));
    EXPECT_EQ(stored(sHourlyAvgTemp, 29), "20");  // single point: nothing else moves
    release(30, 35);

    // Farther than 2 pixels away the marker goes, and a drag then changes nothing.
    hover(pixelOfHour(40) + QPoint(0, -12));
    // 0 means that no point is selected.
    EXPECT_EQ(form.selectedPoint(), 0);
    EXPECT_FALSE(markerShown());
    QTest::mousePress(chartWidget(), Qt::LeftButton, {}, pixelOfHour(40) + QPoint(0, -12));
    QTest::mouseMove(chartWidget(), pixelOf(40, 40));
    QTest::mouseRelease(chartWidget(), Qt::LeftButton, {}, pixelOf(40, 40));
    EXPECT_EQ(stored(sHourlyAvgTemp, 40), "20");
    EXPECT_EQ(eventsText(), "");
}

TEST_F(EAEnvironmentChartTest, NeighboursFollowADraggedTemperatureAndReachTheGridOnRelease) {
    std::vector<std::string> values(73, "20");
    values[14] = "";  // an emptied hour
    setAll(sHourlyAvgTemp, values);
    mode(2);
    drag(10, 30);
    // The neighbours are worked out from the value really stored, not from the 30 aimed at,
    // because of the rounding to pixels.
    const float v = static_cast<float>(platform::automation::Val(stored(sHourlyAvgTemp, 10)));
    EXPECT_NEAR(v, 30, 1);
    // Point 12 is hour 11 and point 10 is hour 9. With v at 30 the later neighbour goes to 29 and
    // the earlier one only to 28.
    EXPECT_FLOAT_EQ(static_cast<float>(data().Y(1, 12)), 20 + (v - 20) * 0.9f);
    EXPECT_FLOAT_EQ(static_cast<float>(data().Y(1, 10)), 20 + (v - 20) * 0.8f);
    EXPECT_EQ(cell(12, 2), "20.0");  // the grid waits for the release
    EXPECT_EQ(stored(sHourlyAvgTemp, 11), "20");
    release(10, 30);
    EXPECT_EQ(stored(sHourlyAvgTemp, 11), platform::automation::Format(Variant(20 + (v - 20) * 0.9f), "0.0"));
    EXPECT_EQ(cell(12, 2), platform::automation::Format(Variant(20 + (v - 20) * 0.9f), "0.0"));
    // Hour 6 has not moved, yet its text changes from 20 to 20.0: the release writes the curve
    // back in one decimal, including hours that kept their value.
    EXPECT_EQ(stored(sHourlyAvgTemp, 6), "20.0");
    // The emptied hour stays empty, on the chart and in the model.
    EXPECT_EQ(stored(sHourlyAvgTemp, 14), "");
    EXPECT_EQ(cell(15, 2), "");
    // An empty text has no number to plot, so the chart holds the hole value and draws a gap.
    EXPECT_DOUBLE_EQ(data().Y(1, 15), data().HoleValue());
    EXPECT_EQ(eventsText(), "");
}

TEST_F(EAEnvironmentChartTest, TheHighLowModeMarksRefitsAndLeavesCleanly) {
    std::vector<std::string> wave(73);
    // A sine with a period of 24 hours: 28.0 at hour 6, 12.0 at hour 18, and the same again on the
    // next two days.
    for (int h = 0; h < 73; ++h)
        wave[static_cast<std::size_t>(h)] =
            platform::automation::Format(Variant(20 + 8 * std::sin(h * 2 * 3.14159265 / 24)), "0.0");
    wave[9] = "";  // an emptied hour between the High of hour 6 and the Low of hour 18
    setAll(sHourlyAvgTemp, wave);
    mode(1);
    EXPECT_EQ(grid().ColWidth(3), 500);
    // Highs at hours 6, 30 and 54 and Lows at 18, 42 and 66. The first and last hours are not
    // marked, as the hidden rows 1 and 73 show.
    EXPECT_EQ(data().NumPoints(3), 6);
    EXPECT_EQ(cell(7, 3), "High");
    EXPECT_EQ(cell(19, 3), "Low");
    EXPECT_EQ(flex().RowHeight(1), 0);
    EXPECT_EQ(flex().RowHeight(73), 0);
    // Row 8 is hour 7, next to a High but not one itself. Unmarked rows stay in the grid with no
    // height, so the row numbers still match the hours.
    EXPECT_EQ(flex().RowHeight(8), 0);
    EXPECT_GT(flex().RowHeight(7), 0);
    // Indexed by hour from 0, giving the marker's number from 1: hour 6 is the first mark and hour
    // 18 the second.
    EXPECT_EQ(form.markerCount()[6], 1);
    EXPECT_EQ(form.markerCount()[18], 2);

    // Only the marked points can be picked; dragging the High and letting go refits both arcs.
    hover(pixelOfHour(12));
    EXPECT_FALSE(markerShown());
    hover(pixelOfHour(6));
    EXPECT_TRUE(markerShown());
    EXPECT_EQ(form.selectedMarker(), 1);
    drag(6, 34);
    release(6, 34);
    const double high = platform::automation::Val(stored(sHourlyAvgTemp, 6));
    EXPECT_NEAR(high, 34, 1);
    // The arc from hour 6 down to the Low at hour 18, in three decimals.
    hourly::Values expected{};
    // Takes the refitted curve from the chart, so the next check is that chart and model agree and
    // does not repeat the fitting formula.
    for (int h = 0; h < 73; ++h) expected[static_cast<std::size_t>(h)] = static_cast<float>(data().Y(1, h + 1));
    EXPECT_EQ(stored(sHourlyAvgTemp, 12), platform::automation::Format(Variant(expected[12]), "0.000"));
    EXPECT_NE(stored(sHourlyAvgTemp, 12), wave[12]);
    EXPECT_EQ(stored(sHourlyAvgTemp, 9), "");  // the emptied hour stays empty after the refit
    EXPECT_EQ(cell(10, 2), "");
    EXPECT_DOUBLE_EQ(data().Y(3, 1), data().Y(1, 7));  // the marker follows its point

    // A typed value of a marked row is stored and refitted around it as well.
    edit(19, "9");
    // The refit writes its values in three decimals, the typed one included, so 9 is stored as
    // 9.000.
    EXPECT_EQ(stored(sHourlyAvgTemp, 18), "9.000");

    mode(0);
    EXPECT_EQ(grid().ColWidth(3), 0);
    EXPECT_EQ(data().NumPoints(3), 0);
    // Every hour must be visible again, at the height of the heading row.
    for (int r = 1; r <= 73; ++r) EXPECT_EQ(flex().RowHeight(r), flex().RowHeight(0)) << r;
    // Series 3 reads 2 once the mode is left, against 1 while its marks are shown.
    EXPECT_EQ(data().SeriesDisplay(3), 2);
    EXPECT_EQ(eventsText(), "");
}

// The daily wave of the high/low tests: a High at hour 6 and a Low at hour 18 of each day.
std::vector<std::string> dailyWave() {
    std::vector<std::string> wave(73);
    for (int h = 0; h < 73; ++h)
        wave[static_cast<std::size_t>(h)] =
            platform::automation::Format(Variant(20 + 8 * std::sin(h * 2 * 3.14159265 / 24)), "0.0");
    return wave;
}

// A step of the closed unit selector by the keyboard (Down, or Up at the last entry).
void stepUnitByKey(OVUnitControl::ovUnitControl& selector) {
    QWidget* box = selector.widget();
    box->setFocus();
    // Steps to a neighbouring entry, so the unit really changes. With two units and the second
    // selected, 1 + 1 < 2 is false and the key is Up; pressing Down there would change nothing.
    QTest::keyClick(box, selector.currentIndex() + 1 < selector.iNumUnits() ? Qt::Key_Down : Qt::Key_Up);
}

// A unit chosen with the keyboard in the high/low mode converts the curve and finds its highs
// and lows again: they stay listed, shown and draggable.
TEST_F(EAEnvironmentChartTest, AUnitChangeInTheHighLowModeKeepsTheMarksDraggable) {
    setAll(sHourlyAvgTemp, dailyWave());
    mode(1);
    ASSERT_EQ(data().NumPoints(3), 6);
    auto selector = form.unitSelector("unitControls");
    // Conversion is on here, so the stored numbers must change along with the unit.
    selector->SetbConvert(true);
    const int32_t before = env->GetPropUDT(sHourlyAvgTemp).iUnit;
    const double high = platform::automation::Val(stored(sHourlyAvgTemp, 6));
    stepUnitByKey(*selector);
    const int32_t after = env->GetPropUDT(sHourlyAvgTemp).iUnit;
    // Without a new unit the checks below would say nothing about converting, so the test stops
    // here.
    ASSERT_NE(after, before);
    EXPECT_NE(platform::automation::Val(stored(sHourlyAvgTemp, 6)), high);  // converted
    EXPECT_EQ(cell(0, 2), "Temp (" + sharedState().definitions->sUnitText(after - 1) + ")");
    EXPECT_EQ(data().NumPoints(3), 6);
    EXPECT_EQ(data().SeriesDisplay(3), 1);
    EXPECT_EQ(cell(7, 3), "High");
    EXPECT_EQ(flex().RowHeight(8), 0);  // the grid still lists only the marks
    // Mark 1 must lie on hour 6 of the converted curve; a mark left at its old value would float
    // off the line.
    EXPECT_DOUBLE_EQ(data().Y(3, 1), data().Y(1, 7));

    // Moves away to an unmarked hour first, so that the hover on the High is a real movement of
    // the mouse.
    hover(pixelOfHour(12));
    hover(pixelOfHour(6));
    ASSERT_TRUE(markerShown());
    // Set relative to the converted value, as a fixed number would fit only one of the units.
    const double target = data().Y(1, 7) + 4;
    drag(6, target);
    release(6, target);
    EXPECT_NEAR(platform::automation::Val(stored(sHourlyAvgTemp, 6)), target, 1);
    EXPECT_EQ(eventsText(), "");
}

// A value typed into the grid in the neighbour mode moves its neighbours as a drag does, and
// they are stored: chart, grid and model hold the same values.
TEST_F(EAEnvironmentChartTest, ATypedValueInTheNeighbourModeLeavesChartAndModelEqual) {
    form.activateWindow();
    // Key presses reach the grid's editor only in an active window, so the test waits for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    mode(2);
    flex().SetCol(2);
    // Moving the current row also selects the point in the chart, which the next line confirms;
    // the neighbours are taken from around that point.
    flex().SetRow(11);  // hour 10
    ASSERT_EQ(form.selectedPoint(), 11);
    flex().widget()->setFocus();
    // The first digit typed on the closed cell opens the editor and is its first character. The
    // second digit and Return then go to the editor, which makes 30.
    QTest::keyClick(flex().widget(), Qt::Key_3, Qt::NoModifier);
    ASSERT_FALSE(grid().Text1()->isHidden());
    QTest::keyClick(grid().Text1(), Qt::Key_0);
    QTest::keyClick(grid().Text1(), Qt::Key_Return);
    EXPECT_EQ(platform::automation::Val(stored(sHourlyAvgTemp, 10)), 30);
    EXPECT_EQ(stored(sHourlyAvgTemp, 11), "29.0");  // 20 + (30 - 20) x 0.9
    EXPECT_EQ(stored(sHourlyAvgTemp, 9), "28.0");   // 20 + (30 - 20) x 0.8
    // Goes through all 73 hours, so an hour far from the edit that differs in one of the three
    // places is found too.
    for (int h = 0; h < 73; ++h) {
        SCOPED_TRACE(h);
        const std::string s = stored(sHourlyAvgTemp, h);
        EXPECT_FLOAT_EQ(static_cast<float>(data().Y(1, h + 1)), static_cast<float>(platform::automation::Val(s)));
        EXPECT_EQ(cell(h + 1, 2), platform::automation::Format(env->GetPropValue(sHourlyAvgTemp, h), "0.0"));
    }
    EXPECT_EQ(eventsText(), "");
}

// With "Time of Day" chosen the time axis keeps its title when another variable is shown and
// when the unit changes.
TEST_F(EAEnvironmentChartTest, TheTimeAxisKeepsTheChosenTimeDisplay) {
    const auto title = [&] { return chart().axis(platform::chart::AxisId::X).Title()->Text(); };
    QTest::mouseClick(form.control<OptionButton>("optUnitsX", 1), Qt::LeftButton);
    ASSERT_EQ(title(), "Time Of Day");
    showVariable(sHourlyAvgWindSpeed);
    EXPECT_EQ(title(), "Time Of Day");
    // Back to elapsed time first, to show that the title follows the choice in both directions
    // before the unit change is tried.
    QTest::mouseClick(form.control<OptionButton>("optUnitsX", 0), Qt::LeftButton);
    showVariable(sHourlyAvgTemp);
    EXPECT_EQ(title(), "Elapsed Time Since Construction Began (hours)");
    QTest::mouseClick(form.control<OptionButton>("optUnitsX", 1), Qt::LeftButton);
    // A unit change rebuilds part of the display, and the time axis must come out of it with the
    // title chosen before.
    stepUnitByKey(*form.unitSelector("unitControls"));
    EXPECT_EQ(title(), "Time Of Day");
    EXPECT_EQ(eventsText(), "");
}

// Sets no font of its own, unlike the other fixture, because the picture test goes through several
// sizes.
class EAEnvironmentFormPicture : public testing::SampleStrategyTest {
protected:
    platform::forms::testing::WithApplication app;
    testing::ScopedHosts hosts;
};

TEST_F(EAEnvironmentFormPicture, EachModeAtTheDesignFontAndAtFourteenPoints) {
    auto env = std::dynamic_pointer_cast<clsEAEnvironment>(strategy("KV3ST2")->eaEnvironment());
    ASSERT_TRUE(env);
    std::vector<std::string> wave(73);
    for (int h = 0; h < 73; ++h)
        wave[static_cast<std::size_t>(h)] =
            platform::automation::Format(Variant(18 + 7 * std::sin((h - 2) * 2 * 3.14159265 / 24)), "0.0");
    env->SetHourlyData(texts(wave), sHourlyAvgTemp);
    env->SetPropValue(iConstructionTime, Variant(int32_t{8}), -1);
    for (int points : {0, 8, 14}) {  // the platform's default font, the design font, 14 points
        platform::forms::testing::ApplicationFontPoints font(points);
        for (int m = 0; m < 3; ++m) {
            // A new form for each mode, so that no marks, hidden rows or column widths carry over
            // from the mode before. All of them show the same model.
            frm_EAEnvironment form;
            form.Load();
            form.setClsEAEnvironment(env);
            // click() works on a button that is not yet on screen, where a simulated mouse click
            // would need a laid-out form.
            form.control<OptionButton>("optTemp", m)->click();
            testing::checkFormPicture(form, "frm_EAEnvironment_mode" + std::to_string(m), points);
        }
    }
    EXPECT_EQ(eventsText(), "");
}

}  // namespace
}  // namespace kestravo3
