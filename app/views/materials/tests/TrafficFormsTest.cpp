// The traffic pages on the template's long-term strategy, all bound to its one clsTrafficLoading,
// converting through the real traffic library: general (mode, ESALs, tire pressure).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cmath>

#include "app/views/design/tests/TemplateProjectForms.h"
#include "app/views/materials/frm_TLGeneral.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/mod_Traffic.h"
#include "platform/forms/Controls.h"
#include "shared/unitcontrol/ovUnitControl.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::forms::OptionButton;
using platform::forms::TextBox;
namespace tl = kv3dom;

// Closes every message box as soon as it is shown, keeping its text.
class BoxCloser {
public:
    BoxCloser() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    texts.push_back(box->text().toStdString());
                    box->done(QMessageBox::Ok);
                }
        });
        timer_.start();
    }
    std::vector<std::string> texts;

private:
    QTimer timer_;
};

class TrafficForms : public testing::TemplateProjectForms {
protected:
    void SetUp() override {
        TemplateProjectForms::SetUp();
        kv3dom::sharedState().traffic.library.setPath(AXLECONV_PATH);
        kv3dom::InitTrafficVehicles2();
        traffic = std::dynamic_pointer_cast<kv3dom::clsTrafficLoading>(strategy("KV3ST3")->trafficLoading());
        ASSERT_TRUE(traffic);
        info = strategy("KV3ST3")->strategyInfo();
    }
    // Both early-age strategies chosen (the template's early-age JPCP) or the base one left out.
    void chooseStrategies(bool base) {
        info->SetPropValue(kv3dom::sEAStrategyKeyBase, Variant(base ? "KV3ST2" : ""));
        info->SetPropValue(kv3dom::sEAStrategyKeyComparison, Variant("KV3ST2"));
    }
    void setMode(bool estimate) {
        traffic->SetPropValue(tl::bEnterSpectra, Variant(!estimate));
        traffic->SetPropValue(tl::bEstimateSpectra, Variant(estimate));
    }
    std::string element(int32_t id, int32_t i) const { return traffic->GetPropValue(id, i).toString(); }

    std::shared_ptr<kv3dom::clsTrafficLoading> traffic;
    std::shared_ptr<kv3dom::clsStrategyInfo> info;
};

// --- general ----------------------------------------------------------------------------------

class GeneralForm : public TrafficForms {
protected:
    void SetUp() override {
        TrafficForms::SetUp();
        form.Load();
    }
    TextBox& esals() { return *form.control<TextBox>("txtESALs", 1); }
    bool esalRowEnabled() { return esals().isEnabled() && form.controlWidget("Label2", 1)->isEnabled(); }
    frm_TLGeneral form;
};

TEST_F(GeneralForm, LoadingConvertsNothingAndTheModeSetsTheESALRow) {
    chooseStrategies(false);  // a conversion would fail and warn
    setMode(true);
    traffic->SetPropValue(tl::sTandemSingleAxleLoad, Variant("77"), 0);
    clearEvents();
    BoxCloser boxes;
    form.setClsTrafficLoading(traffic);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(events().empty()) << eventsText();
    EXPECT_EQ(element(tl::sTandemSingleAxleLoad, 0), "77");
    EXPECT_TRUE(esalRowEnabled());
    EXPECT_TRUE(form.control<OptionButton>("optTLS", 1)->value());
    EXPECT_FALSE(form.control<OptionButton>("optTLS", 0)->value());
    EXPECT_EQ(esals().text().toStdString(), traffic->GetPropValue(tl::sAnnualESALs).toString());
    EXPECT_EQ(form.control<TextBox>("txtESALs", 0)->text().toStdString(),
              traffic->GetPropValue(tl::sTirePressure).toString());
    const auto selector = form.unitSelector("unitControls");
    EXPECT_EQ(selector->iUnitListData(static_cast<int16_t>(selector->currentIndex())),
              traffic->GetPropUDT(tl::sTirePressure).iUnit);
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Traffic Loading - General");
    EXPECT_FLOAT_EQ(form.xMinWidth(), 5592);
    EXPECT_FLOAT_EQ(form.xMinHeight(), 2112);

    // User-defined spectra: the option writes 1 True and 2 False, greys the row, converts nothing.
    form.control<OptionButton>("optTLS", 0)->click();
    EXPECT_TRUE(traffic->GetPropValue(tl::bEnterSpectra).toBoolean());
    EXPECT_FALSE(traffic->GetPropValue(tl::bEstimateSpectra).toBoolean());
    EXPECT_FALSE(esalRowEnabled());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(element(tl::sTandemSingleAxleLoad, 0), "77");
}

TEST_F(GeneralForm, EachTypedChangeConvertsInEstimateModeOnly) {
    chooseStrategies(true);
    setMode(true);
    form.setClsTrafficLoading(traffic);
    int replaced = 0;
    auto c = traffic->DataChange.connect([&](int32_t id, const Variant&, const Variant&) { replaced += id == -1; });
    BoxCloser boxes;
    esals().clear();
    QTest::keyClicks(&esals(), "12000");
    EXPECT_EQ(traffic->GetPropValue(tl::sAnnualESALs).toString(), "12000");
    // User-defined: typing into the tire pressure box writes it; nothing converts.
    form.control<OptionButton>("optTLS", 0)->click();
    replaced = 0;
    auto& pressure = *form.control<TextBox>("txtESALs", 0);
    pressure.clear();
    QTest::keyClicks(&pressure, "95");
    EXPECT_EQ(traffic->GetPropValue(tl::sTirePressure).toString(), "95");
    EXPECT_EQ(replaced, 0);
}

// Disabled: the box shown during keyClicks is not closed by BoxCloser under offscreen Qt (hangs).
TEST_F(GeneralForm, DISABLED_AFailingConversionWarnsOncePerRunAndLogsTheCause) {
    chooseStrategies(false);
    setMode(true);
    form.setClsTrafficLoading(traffic);
    esals().clear();
    clearEvents();
    BoxCloser boxes;
    QTest::keyClicks(&esals(), "12000");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
              "ESAL to Spectra conversion could be not performed.\r\nPlease view the Event Log for more information.");
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events().back().source, "clsTrafficLoading.EstimateTraffic");
    EXPECT_NE(events().back().description.find("base early-age strategy"), std::string::npos);

    QTest::keyClicks(&esals(), "3");
    EXPECT_EQ(boxes.texts.size(), 1u);
    // So do a new mode and a new binding.
    form.control<OptionButton>("optTLS", 0)->click();
    form.control<OptionButton>("optTLS", 1)->click();
    EXPECT_EQ(boxes.texts.size(), 2u);
    form.setClsTrafficLoading(traffic);
    QTest::keyClicks(&esals(), "4");
    EXPECT_EQ(boxes.texts.size(), 3u);
}

TEST_F(GeneralForm, TheUnitSelectorSetsTheTirePressureUnit) {
    form.setClsTrafficLoading(traffic);
    auto selector = form.unitSelector("unitControls");
    const int32_t before = traffic->GetPropUDT(tl::sTirePressure).iUnit;
    ASSERT_GE(selector->iNumUnits(), 2);
    EXPECT_EQ(selector->iUnitListData(static_cast<int16_t>(selector->currentIndex())), before);
    int32_t other = -1;
    for (int16_t i = 0; i < selector->iNumUnits(); ++i)
        if (selector->iUnitListData(i) != before) other = selector->iUnitListData(i);
    ASSERT_NE(other, -1);
    selector->Change.raise(other);
    EXPECT_EQ(traffic->GetPropUDT(tl::sTirePressure).iUnit, other);
}

// --- pictures ---------------------------------------------------------------------------------

void shoot(ChildForm& form, const std::filesystem::path& folder, const std::string& name) {
    form.resize(static_cast<int>(std::ceil(form.xMinWidth() / 15)), static_cast<int>(std::ceil(form.xMinHeight() / 15)));
    form.show();
    const QPixmap shot = form.grab();
    ASSERT_TRUE(shot.save(QString::fromStdString((folder / (name + ".png")).string())));
    if (const char* keep = std::getenv("KV3_PICTURES")) shot.save(QDir(keep).filePath(QString::fromStdString(name + ".png")));
    const QRect room = form.rect().adjusted(0, 0, 1, 1);
    for (const auto& c : form.Controls()) {
        // The shared unit selector draws wider than its designed width (a known kit matter).
        if (!c.widget || c.name == "cmdTab" || c.name == "unitControls" || c.widget->parentWidget() != &form) continue;
        EXPECT_TRUE(room.contains(c.widget->geometry())) << name << " " << c.name << "(" << c.index << ")";
    }
}

TEST_F(TrafficForms, PicturesInBothModesAtTheDefaultFontAndAtFourteenPoints) {
    const auto folder = ovtest::freshFolder("TrafficFormsPictures");
    chooseStrategies(true);
    for (int points : {0, 14}) {
        platform::forms::testing::ApplicationFontPoints font(points);
        const std::string size = "_" + std::to_string(points);
        for (bool estimate : {false, true}) {
            setMode(estimate);
            const std::string mode = estimate ? "_estimate" : "_user";
            frm_TLGeneral general;
            general.Load();
            general.setClsTrafficLoading(traffic);
            shoot(general, folder, "frm_TLGeneral" + mode + size);
        }
    }
}

}  // namespace
}  // namespace kestravo3
