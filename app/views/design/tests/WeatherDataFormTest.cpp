/*
 * Exercises the monthly rainfall form against a template project: how twelve property values
 * become grid text and a total, which rows open for editing, and how option clicks, cell edits and
 * unit changes travel between the form and the environment object. The fixture loads the form
 * before binding the environment, and its helpers raise the grid's own events, so the handlers the
 * form attached do the work. The picture test instead sets the properties before a form exists and
 * renders a new form at each of two font settings.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/design/frm_WeatherData.h"
#include "app/views/design/tests/FormPictures.h"
#include "app/views/design/tests/TemplateObjects.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "controls/grid/tests/GridLegibility.h"
#include "platform/automation/OleColor.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {
namespace {

using platform::automation::Arg;
using platform::automation::Variant;
using platform::forms::OptionButton;
namespace e = kv3dom;

// Text that is no number and empty text both give a blank month and add nothing to the total.
TEST(WeatherGridFillTest, MonthsInOneDecimalAndTheTotalOfWhatIsShown) {
    Variant values[12];
    // Three of the twelve entries are overwritten below, which leaves nine months at 1.0.
    for (auto& v : values) v = Variant("1");
    values[0] = Variant("3.14");
    values[1] = Variant("abc");
    values[2] = Variant("");
    const auto fill = frm_WeatherData::fillOf(values);
    EXPECT_EQ(fill.months[0], "3.1");
    EXPECT_EQ(fill.months[1], "");
    EXPECT_EQ(fill.months[2], "");
    EXPECT_EQ(fill.months[3], "1.0");
    EXPECT_EQ(fill.total, "12.1");  // 3.1 + 9 x 1.0
}

class WeatherDataFormTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp and keeps the test body from running, so the tests may use
    // env without checking it.
    void SetUp() override {
        project = testing::templateEnvironmentProject();
        ASSERT_TRUE(project);
        env = project->env;
        form.Load();
        form.setClsEnvironment(env);
        form.show();
    }
    OVIGrid::OVIGrid& grid() { return *form.grid("grdWeatherData"); }
    std::string cell(int r, int c) { return grid().flex().TextMatrix(r, c); }
    // Raises BeforeEdit for the rainfall column and reports whether the form let the edit go
    // ahead. A handler refuses by setting the by-reference third argument to true, so the value is
    // reset to false before each raise; otherwise an earlier refusal would carry over.
    bool opens(int row) {
        bool cancel = false;
        std::vector<Arg> args{Arg(int32_t{row}), Arg(int32_t{1}), Arg::byRef(cancelValue)};
        cancelValue = Variant(false);
        grid().events().raise(OVIGrid::gridEvents::BeforeEdit, args);
        cancel = cancelValue.toBoolean();
        return !cancel;
    }
    // Raises AfterEdit only and puts no text into the grid itself, so what a cell shows afterwards
    // was written there by the form.
    void edit(int row, const std::string& text) {
        Variant value(text);
        std::vector<Arg> args{Arg(int32_t{row}), Arg(int32_t{1}), Arg::byRef(value)};
        grid().events().raise(OVIGrid::gridEvents::AfterEdit, args);
    }
    void chooseUserDefined() { form.control<OptionButton>("optWeatherData", 1)->click(); }

    // Members are built from top to bottom and destroyed in reverse. Qt widgets need a living
    // application object, so this one must stay above the form.
    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont{8};
    testing::ScopedHosts hosts;
    frm_WeatherData form;
    std::shared_ptr<testing::TemplateEnvironmentProject> project;
    std::shared_ptr<kv3dom::clsProjectEnv> env;
    Variant cancelValue;
};

// Fourteen rows are the heading, twelve months and the total, so month n sits in row n.
TEST_F(WeatherDataFormTest, TheGridLayout) {
    EXPECT_EQ(grid().Rows(), 14);
    EXPECT_EQ(grid().Cols(), 2);
    EXPECT_EQ(cell(1, 0), "January");
    EXPECT_EQ(cell(12, 0), "December");
    EXPECT_EQ(cell(13, 0), "Total");
    EXPECT_EQ(cell(0, 1), "Rainfall");
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Monthly Weather Data");
    // The designed minimum, or more where the grid grew to show its last row and pushed the
    // chart down: every month and the total show whole.
    EXPECT_GE(form.xMinHeight(), 6500);
    std::vector<std::string> cut;
    ASSERT_TRUE(OVIGrid::testing::checkGridCells(*grid().flex().widget(), cut));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(cut.empty()) << cut.front();
    const QRect chart = form.controlWidget("chartMonthlyData")->geometry();
    EXPECT_GT(chart.y(), grid().widget()->geometry().bottom());
}

// Grid rows count from 1 and the property's indexes from 0: row 12 must land in index 11.
TEST_F(WeatherDataFormTest, UserDefinedMonthsAreEditableAndWriteTheirElement) {
    chooseUserDefined();
    EXPECT_FALSE(env->GetPropValue(e::bEstimateWeatherData).toBoolean());
    EXPECT_TRUE(env->GetPropValue(e::bUserDefinedWeatherData).toBoolean());
    EXPECT_TRUE(form.controlWidget("Label1")->isEnabled());
    EXPECT_TRUE(form.unitSelector("unitControls")->Enabled());
    EXPECT_TRUE(opens(1));
    EXPECT_TRUE(opens(12));
    EXPECT_FALSE(opens(13));  // the total never
    edit(1, "3.14");
    // The property keeps the typed text in full, while the cell shows it rounded to one decimal.
    EXPECT_EQ(env->GetPropValue(e::sMonthlyAvgRainfall, 0).toString(), "3.14");
    EXPECT_EQ(cell(1, 1), "3.1");
    edit(12, "2");
    EXPECT_EQ(env->GetPropValue(e::sMonthlyAvgRainfall, 11).toString(), "2");
    // The other ten months come from the template, so the expected total is worked out from the
    // stored values instead of being written as a number.
    Variant values[12];
    for (int i = 0; i < 12; ++i) values[i] = env->GetPropValue(e::sMonthlyAvgRainfall, i);
    EXPECT_EQ(cell(13, 1), frm_WeatherData::fillOf(values).total);
    EXPECT_TRUE(form.writeBackEnabled());
}

TEST_F(WeatherDataFormTest, EstimatedDataGreyTheMonthsAndTheUnit) {
    chooseUserDefined();
    edit(3, "7.5");
    // Item counts from 1, so with 2 events before the click and 4 after it, items 3 and 4 are
    // reported. Events that were logged earlier do not fail the test.
    const int32_t logged = kv3dom::sharedState().eventLog->colEvents()->Count();
    form.control<OptionButton>("optWeatherData", 0)->click();
    for (int32_t i = logged + 1; i <= kv3dom::sharedState().eventLog->colEvents()->Count(); ++i)
        ADD_FAILURE() << kv3dom::sharedState().eventLog->colEvents()->Item(i)->sSource() << ": "
                      << kv3dom::sharedState().eventLog->colEvents()->Item(i)->sDescription();
    EXPECT_TRUE(env->GetPropValue(e::bEstimateWeatherData).toBoolean());
    EXPECT_FALSE(env->GetPropValue(e::bUserDefinedWeatherData).toBoolean());
    EXPECT_FALSE(opens(1));
    EXPECT_FALSE(form.controlWidget("Label1")->isEnabled());
    EXPECT_FALSE(form.unitSelector("unitControls")->Enabled());
    // The typed value gave way to the values computed from the (here: no) stations.
    EXPECT_EQ(cell(3, 1), platform::automation::Format(env->GetPropValue(e::sMonthlyAvgRainfall, 2), "0.0"));
}

TEST_F(WeatherDataFormTest, AUnitChangeConvertsTheTwelveValuesOrOnlyRenamesTheAxis) {
    chooseUserDefined();
    for (int r = 1; r <= 12; ++r) edit(r, "2");
    const auto udt = env->GetPropUDT(e::sMonthlyAvgRainfall);
    ASSERT_GE(udt.iUnitList.size(), 2u);
    // Takes a unit that differs from the current one: the second in the list if the first is
    // current, otherwise the first.
    const int32_t other = udt.iUnitList[0] == udt.iUnit ? udt.iUnitList[1] : udt.iUnitList[0];
    auto selector = form.unitSelector("unitControls");
    auto& chart = *form.control<platform::chart::ChartWidget>("chartMonthlyData")->chart();
    // The rename must come before the conversion. It leaves the number 2 standing under another
    // unit, so converting back to the first unit has to give a different number.
    selector->SetbConvert(false);
    selector->Change.raise(other);
    EXPECT_EQ(cell(5, 1), "2.0");  // the numbers stay
    // Unit numbers count from 1 here and the unit texts from 0.
    const std::string unitText = kv3dom::sharedState().definitions->sUnitText(other - 1);
    EXPECT_NE(chart.axis(platform::chart::AxisId::Y).Title()->Text().find(unitText), std::string::npos);
    selector->SetbConvert(true);
    selector->Change.raise(udt.iUnit);
    EXPECT_NE(cell(5, 1), "2.0");  // converted
    EXPECT_EQ(cell(5, 1), platform::automation::Format(env->GetPropValue(e::sMonthlyAvgRainfall, 4), "0.0"));
}

TEST(WeatherDataFormPicture, RendersAtTheDefaultFontAndAtFourteenPoints) {
    platform::forms::testing::WithApplication app;
    auto project = testing::templateEnvironmentProject();
    ASSERT_TRUE(project);
    auto env = project->env;
    // No option is clicked in this test, so both flags are set by hand to select the user-defined
    // months.
    env->SetPropValue(e::bEstimateWeatherData, Variant(false));
    env->SetPropValue(e::bUserDefinedWeatherData, Variant(true));
    const char* rain[] = {"3.1", "2.9", "3.8", "3.5", "4.6", "4.2", "3.3", "2.8", "3.9", "4.1", "3.4", "3.0"};
    for (int i = 0; i < 12; ++i) env->SetPropValue(e::sMonthlyAvgRainfall, Variant(rain[i]), i);
    // The font setting is in place before each form is constructed, and the form is destroyed
    // before the setting is.
    for (int points : {0, 14}) {
        platform::forms::testing::ApplicationFontPoints font(points);
        frm_WeatherData form;
        form.Load();
        form.setClsEnvironment(env);
        testing::checkFormPicture(form, "frm_WeatherData", points);
    }
}

}  // namespace
}  // namespace kestravo3
