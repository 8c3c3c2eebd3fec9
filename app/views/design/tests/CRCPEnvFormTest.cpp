// The post-72-hour temperatures page on the template's early-age CRCP strategy: the window of the
// coldest day's date, the estimated date, the unit switch and the estimate.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "SampleStrategy.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/design/frm_CRCPEnv.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::forms::DatePicker;
using platform::forms::OptionButton;
using platform::forms::TextBox;
using namespace kv3dom;

constexpr int32_t kDegreesC = 33, kDegreesF = 35;

Variant date(int y, int m, int d) { return Variant::fromDate(platform::automation::DateSerial(y, m, d)); }

class CRCPEnvFormTest : public testing::SampleStrategyTest {
protected:
    void SetUp() override {
        SampleStrategyTest::SetUp();
        env = std::dynamic_pointer_cast<clsEAEnvironment>(strategy("KV3ST1")->eaEnvironment());
        ASSERT_TRUE(env);
        form.Load();
        form.setClsEAEnvironment(env);
    }
    void TearDown() override {
        form.Unload();
        SampleStrategyTest::TearDown();
    }
    DatePicker* picker() { return form.control<DatePicker>("dtpMinTempDate"); }
    QString box(int i) { return form.control<TextBox>("txtCRCPEnv", i)->text(); }
    QString unitText(int i) { return form.control<QLabel>("lblTempUnit", i)->text(); }

    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont{8};  // the twips hold at the design font
    testing::ScopedHosts hosts;
    std::shared_ptr<clsEAEnvironment> env;
    frm_CRCPEnv form;
};

TEST_F(CRCPEnvFormTest, ShowsTheTemperaturesAndItsTitle) {
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Post 72-hour Air Temperatures");
    // The designed minimum, or wider where this font's captions pushed the controls right of them along.
    EXPECT_GE(form.xMinWidth(), 5350);
    EXPECT_FLOAT_EQ(form.xMinHeight(), 6132);
    EXPECT_EQ(form.control<QPushButton>("cmdDatabase")->height(), 42);
    EXPECT_EQ(box(1).toStdString(), platform::automation::Format(env->GetPropValue(sCriticalMinTemp), "0.0"));
    EXPECT_EQ(form.control<QLabel>("lblEndDate")->text().toStdString(),
              env->GetPropValue(sDaysBeforeFullStrength).toString());
    EXPECT_FALSE(unitText(0).isEmpty());
    EXPECT_EQ(unitText(3), unitText(0));
    EXPECT_EQ(eventsText(), "");
}

TEST_F(CRCPEnvFormTest, TheColdestDayLiesFrom28DaysToAYearAfterConstruction) {
    env->SetPropValue(dConstructionDate, date(2026, 5, 1));
    EXPECT_EQ(picker()->minDate(), QDate(2026, 5, 29));
    EXPECT_EQ(picker()->maxDate(), QDate(2027, 4, 30));
    // A stored date before the window is shown at its first day; a refresh stores nothing.
    env->SetPropValue(dMinTempDate, date(2026, 5, 10));
    EXPECT_EQ(picker()->value(), QDate(2026, 5, 29));
    form.LoadAllData();
    EXPECT_DOUBLE_EQ(env->GetPropValue(dMinTempDate).toDate(), date(2026, 5, 10).toDate());
    // A construction date a year earlier moves the window before the stored date: the date the
    // picker then shows, the window's last day, is stored.
    env->SetPropValue(dMinTempDate, date(2026, 12, 1));
    env->SetPropValue(dConstructionDate, date(2025, 5, 1));
    EXPECT_EQ(picker()->value(), QDate(2026, 4, 30));
    EXPECT_DOUBLE_EQ(env->GetPropValue(dMinTempDate).toDate(), date(2026, 4, 30).toDate());
    env->SetPropValue(dConstructionDate, date(2026, 5, 1));
    // The end day follows property 6, which moves only the earliest date.
    env->SetPropValue(sDaysBeforeFullStrength, Variant("35"));
    EXPECT_EQ(form.control<QLabel>("lblEndDate")->text(), "35");
    EXPECT_EQ(picker()->minDate(), QDate(2026, 6, 5));
}

// Loading and binding the page write nothing into the strategy: an analysed strategy whose
// stored date lies outside the window stays analysed.
TEST_F(CRCPEnvFormTest, BindingAnAnalysedStrategyKeepsItAnalysed) {
    const auto crcp = strategy("KV3ST1");
    env->SetPropValue(dConstructionDate, date(2026, 5, 1));
    env->SetPropValue(dMinTempDate, date(2027, 9, 1));  // after the window
    crcp->SetPropValue(kv3dom::iStatus, Variant(int32_t{kv3dom::StatusAnalyzed}));
    for (int pass = 0; pass < 2; ++pass) {
        frm_CRCPEnv page;
        page.Load();
        page.setClsEAEnvironment(env);
        page.LoadAllData();
        EXPECT_EQ(page.control<DatePicker>("dtpMinTempDate")->value(), QDate(2027, 4, 30));
        page.Unload();
    }
    form.setClsEAEnvironment(env);
    EXPECT_DOUBLE_EQ(env->GetPropValue(dMinTempDate).toDate(), date(2027, 9, 1).toDate());
    EXPECT_EQ(crcp->GetPropValue(kv3dom::iStatus).toLong(), kv3dom::StatusAnalyzed);
}

TEST_F(CRCPEnvFormTest, WithTheEstimatedDateThePickerIsOffAndTheEstimateShown) {
    env->SetPropValue(dMinTempDateEstimated, date(2027, 1, 15));
    QTest::mouseClick(form.control<OptionButton>("optDate", 0), Qt::LeftButton);
    EXPECT_TRUE(env->GetPropValue(bEstimateDate).toBoolean());
    EXPECT_FALSE(env->GetPropValue(bUserDefinedDate).toBoolean());
    EXPECT_FALSE(picker()->isEnabled());
    EXPECT_EQ(form.control<QLabel>("Label1", 6)->text().toStdString(), date(2027, 1, 15).toString());
    QTest::mouseClick(form.control<OptionButton>("optDate", 1), Qt::LeftButton);
    EXPECT_TRUE(env->GetPropValue(bUserDefinedDate).toBoolean());
    EXPECT_TRUE(picker()->isEnabled());
}

TEST_F(CRCPEnvFormTest, TheUnitSwitchConvertsAllFourOrOnlyRenamesThem) {
    env->SetUnit(sCriticalMinTemp, kDegreesF, true);
    env->SetUnit(sCriticalMaxTemp, kDegreesF, true);
    env->SetUnit(sNonCriticalMinTemp, kDegreesF, true);
    env->SetUnit(sNonCriticalMaxTemp, kDegreesF, true);
    for (const int32_t id : {sCriticalMinTemp, sCriticalMaxTemp, sNonCriticalMinTemp, sNonCriticalMaxTemp})
        env->SetPropValue(id, Variant("50"));
    form.LoadAllData();
    const QString fahrenheit = unitText(0);
    auto selector = form.unitSelector("unitControl");
    selector->SetbConvert(false);
    selector->Change.raise(kDegreesC);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(box(i), "50.0") << i;
    EXPECT_NE(unitText(0), fahrenheit);
    EXPECT_EQ(env->GetPropUDT(sNonCriticalMaxTemp).iUnit, kDegreesC);
    selector->SetbConvert(true);
    selector->Change.raise(kDegreesF);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(box(i), "122.0") << i;
    EXPECT_EQ(unitText(2), fahrenheit);
}

TEST_F(CRCPEnvFormTest, EstimateReplacesTypedTemperatures) {
    auto* typed = form.control<TextBox>("txtCRCPEnv", 1);
    typed->selectAll();
    platform::forms::testing::typeAndCommit(*typed, "-33");
    EXPECT_EQ(env->GetPropValue(sCriticalMinTemp).toString(), "-33");
    QTest::mouseClick(form.control<QPushButton>("cmdDatabase"), Qt::LeftButton);
    EXPECT_NE(env->GetPropValue(sCriticalMinTemp).toString(), "-33") << eventsText();
    EXPECT_EQ(box(1).toStdString(), platform::automation::Format(env->GetPropValue(sCriticalMinTemp), "0.0"));
}

}  // namespace
}  // namespace kestravo3
