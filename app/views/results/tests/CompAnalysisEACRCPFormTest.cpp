// The early-life CRCP comparison analysis page on a comparison object the test fills (the
// model's object carries no values yet): the empty comparison, the summary and distribution
// grids with their swatches and holes, the unit switch's calls, and pictures.
#include <gtest/gtest.h>

#include <QDir>

#include <cmath>

#include "app/views/design/tests/TemplateProjectForms.h"
#include "app/views/results/frm_CompAnalysisEACRCP.h"
#include "model/core/PropertyRecords.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::forms::OptionButton;

constexpr int32_t kInches = 1, kFeet = 2, kPSI = 16;

bool hasPicture(OVIGrid::OVIGrid& grid, int32_t row, int32_t col) {
    grid.flex().SetRow(row);
    grid.flex().SetCol(col);
    return grid.flex().CellPicture()->Handle() != 0;
}

// An early-life CRCP comparison object with values: five distribution classes, the five summary
// arrays and one distribution per strategy; it records its unit changes and doubles the values
// of a changed property, so a refill shows.
class FilledEACRCP : public kv3dom::clsComparisonEACRCP {
public:
    FilledEACRCP(int32_t strategies, int32_t series) {
        add(scalar(Variant(1)));  // iAnalysis
        add(array(kFeet, {2, 4, 6, 8, 10}));
        const int32_t units[] = {kFeet, kFeet, kInches, kPSI, kInches};
        for (int32_t id = 3; id <= 7; ++id) {
            std::vector<float> v;
            for (int32_t j = 0; j < strategies; ++j) v.push_back(static_cast<float>(id * 10 + j));
            add(array(units[id - 3], v));
        }
        for (int32_t j = 0; j < series; ++j) add(array(0, {1.0f + j, 2, -9999, 4, 5}));
    }
    void SetUnit(int32_t id, int32_t unit, bool convert) override {
        calls.push_back(std::to_string(id) + " " + std::to_string(unit) + (convert ? " convert" : ""));
        propertyAt(id).iUnit = unit;
        for (float& x : arrayAt(id).xSingle)
            if (x != -9999) x *= 2;
    }
    // The five result arrays without elements.
    void dropResults() {
        for (int32_t id = 3; id <= 7; ++id) arrayAt(id) = kv3dom::tArray{};
    }
    std::vector<std::string> calls;

private:
    static std::pair<kv3dom::tProperty, kv3dom::tArray> scalar(const Variant& v) {
        kv3dom::tProperty p;
        p.vValue = v;
        return {p, kv3dom::tArray{}};
    }
    static std::pair<kv3dom::tProperty, kv3dom::tArray> array(int32_t unit, const std::vector<float>& values) {
        kv3dom::tProperty p;
        p.bIsArray = true;
        p.bHasUnits = unit != 0;
        p.iDataType = kv3dom::DataTypeSingle;
        p.iUnit = unit;
        kv3dom::tArray a;
        a.xSingle = values;
        a.iNumElements = static_cast<int32_t>(values.size());
        a.iUpperBound = a.iNumElements - 1;
        return {p, a};
    }
    void add(std::pair<kv3dom::tProperty, kv3dom::tArray> record) {
        properties_.push_back(std::move(record.first));
        arrays_.push_back(std::move(record.second));
        iNumProperties_ = static_cast<int32_t>(properties_.size()) - 1;  // record 0 is not a property
    }
};

class CompAnalysisEACRCPForm : public testing::TemplateProjectForms {
protected:
    void SetUp() override {
        TemplateProjectForms::SetUp();
        giStrategyType = 1;
        giTwipsPerPixelX = giTwipsPerPixelY = 15;
        keys = {"KV3ST1"};
        for (int i = 0; i < 3; ++i) keys.push_back(addStrategyLike("KV3ST1")->sKey());
        for (std::size_t j = 0; j < keys.size(); ++j)
            strategy(keys[j])->SetPropValue(kv3dom::sTitle, Variant("CRCP " + std::to_string(j + 1)));
        comparison = project->colComparisons()->Item(Variant("COMP2"));
        const kv3dom::tArray stored = comparison->GetArrayUDT(kv3dom::compSelectedStrategies);
        for (int32_t i = stored.iNumElements - 1; i >= 0; --i)
            comparison->RemoveStrategy(stored.sString[static_cast<std::size_t>(i)]);
        comparison->SetPropValue(kv3dom::compStrategyType, Variant(1));
    }
    void TearDown() override {
        giStrategyType = 0;
        TemplateProjectForms::TearDown();
    }
    // n strategies compared, `series` distributions in the object, status analysed.
    void bind(frm_CompAnalysisEACRCP& page, int32_t n, int32_t series) {
        for (int32_t j = 0; j < n; ++j) comparison->AddStrategy(keys[static_cast<std::size_t>(j)]);
        object = std::make_shared<FilledEACRCP>(n, series);
        comparison->setClsComparisonCurrent(object);
        comparison->SetPropValue(kv3dom::compStatus, Variant(4));
        page.Load();
        page.resize(8544 / 15, 6492 / 15);
        page.setColStrategies(project->colStrategies());
        page.setClsComparison(comparison);
    }
    std::string cell(int grid, int r, int c) const { return form.grdAnalysis(grid).flex().TextMatrix(r, c); }
    // The chart's x and y axis titles.
    std::pair<std::string, std::string> axisTitles() const {
        platform::chart::Chart& c = *form.chartAnalysis()->chart();
        return {c.axis(platform::chart::AxisId::X).Title()->Text(), c.axis(platform::chart::AxisId::Y).Title()->Text()};
    }

    frm_CompAnalysisEACRCP form;
    std::shared_ptr<kv3dom::clsComparison> comparison;
    std::shared_ptr<FilledEACRCP> object;
    std::vector<std::string> keys;
};

TEST_F(CompAnalysisEACRCPForm, NoneComparedShowsTheLabelsWithoutUnits) {
    bind(form, 0, 0);
    auto& summary = form.grdAnalysis(0);
    EXPECT_EQ(summary.Rows(), 6);
    EXPECT_EQ(summary.Cols(), 2);
    EXPECT_EQ(cell(0, 0, 1), "Unit");
    EXPECT_EQ(cell(0, 1, 0), "Crack Spacing Average");
    EXPECT_EQ(cell(0, 5, 0), "Bond Development Length");
    EXPECT_EQ(cell(0, 1, 1), "");
    EXPECT_EQ(form.grdAnalysis(1).Cols(), 1);
    EXPECT_EQ(cell(1, 0, 0), "Average Crack Spacing (ft)");
    // The empty chart names its axes with their units all the same.
    EXPECT_EQ(axisTitles(), std::make_pair(std::string("Crack Spacing (ft)"), std::string("Frequency (%)")));
    // Seven properties or fewer: no unit chosen from the data (the design state stays).
    EXPECT_TRUE(form.control<OptionButton>("optUnits", 0)->value());
}

TEST_F(CompAnalysisEACRCPForm, FourStrategiesFillBothGridsAndHolesStayEmpty) {
    bind(form, 4, 4);
    auto& summary = form.grdAnalysis(0);
    EXPECT_EQ(summary.Cols(), 6);
    EXPECT_EQ(cell(0, 0, 2), "CRCP 1");  // no swatch in the summary
    EXPECT_EQ(cell(0, 0, 5), "CRCP 4");
    EXPECT_EQ(cell(0, 1, 1), "ft");
    EXPECT_EQ(cell(0, 4, 1), "psi");
    EXPECT_EQ(cell(0, 1, 2), "30.00");
    EXPECT_EQ(cell(0, 5, 5), "73.00");
    auto& dist = form.grdAnalysis(1);
    EXPECT_EQ(dist.Rows(), 6);
    EXPECT_EQ(dist.Cols(), 5);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(cell(1, 0, c), "      CRCP " + std::to_string(c));
    EXPECT_EQ(cell(1, 1, 0), "2.00");
    EXPECT_EQ(cell(1, 1, 2), "2.00");
    EXPECT_EQ(cell(1, 3, 1), "");  // the hole
    // The swatches lie in the distribution's columns 1 to 4 only.
    for (int c = 1; c <= 4; ++c) EXPECT_TRUE(hasPicture(dist, 0, c)) << c;
    for (int c = 0; c <= 5; ++c) EXPECT_FALSE(hasPicture(summary, 0, c)) << c;
}

TEST_F(CompAnalysisEACRCPForm, AStrategyWithoutADistributionKeepsItsCellsEmpty) {
    bind(form, 2, 1);
    EXPECT_EQ(cell(1, 1, 1), "1.00");
    EXPECT_EQ(cell(1, 1, 2), "");
    EXPECT_EQ(cell(1, 0, 2), "      CRCP 2");
}

// A comparison whose result arrays hold no element for its strategies (the comparison object
// writes none; a project keeps what it was given) shows empty cells, never a zero.
TEST_F(CompAnalysisEACRCPForm, ResultsWithoutElementsShowEmptyCellsNotZeros) {
    bind(form, 2, 0);
    object->dropResults();
    form.FillResults();
    for (int r = 1; r <= 5; ++r)
        for (int c = 2; c <= 3; ++c) EXPECT_EQ(cell(0, r, c), "") << r << " " << c;
    EXPECT_EQ(cell(0, 1, 1), "ft");  // the units stay
}

TEST_F(CompAnalysisEACRCPForm, TheUnitSwitchConvertsSixPropertiesInOrderAndRefills) {
    bind(form, 2, 2);
    EXPECT_TRUE(object->calls.empty());  // the refresh selected the option without writing
    form.control<OptionButton>("optUnits", 1)->setValue(true);
    EXPECT_EQ(object->calls, (std::vector<std::string>{"2 7 convert", "7 6 convert", "3 7 convert", "4 7 convert",
                                                       "5 6 convert", "6 19 convert"}));
    EXPECT_EQ(cell(0, 1, 1), "m");
    EXPECT_EQ(cell(0, 1, 2), "60.00");
    EXPECT_EQ(cell(1, 0, 0), "Average Crack Spacing (m)");
    EXPECT_EQ(cell(1, 1, 0), "4.00");
    EXPECT_EQ(axisTitles(), std::make_pair(std::string("Crack Spacing (m)"), std::string("Frequency (%)")));
}

TEST_F(CompAnalysisEACRCPForm, PicturesWithTwoAndFourStrategies) {
    const auto folder = ovtest::freshFolder("CompAnalysisEACRCPPictures");
    for (int compared : {2, 4}) {
        for (int points : {0, 14}) {
            platform::forms::testing::ApplicationFontPoints font(points);
            const kv3dom::tArray stored = comparison->GetArrayUDT(kv3dom::compSelectedStrategies);
            for (int32_t i = stored.iNumElements - 1; i >= 0; --i)
                comparison->RemoveStrategy(stored.sString[static_cast<std::size_t>(i)]);
            frm_CompAnalysisEACRCP page;
            bind(page, compared, compared);
            page.resize(static_cast<int>(std::ceil(8544.0 * page.xMinWidth() / 8544 / 15)),
                        static_cast<int>(std::ceil(6492.0 * page.xMinWidth() / 8544 / 15)));
            page.show();
            const std::string name =
                "frm_CompAnalysisEACRCP_" + std::to_string(compared) + "_" + std::to_string(points) + ".png";
            const QPixmap shot = page.grab();
            ASSERT_TRUE(shot.save(QString::fromStdString((folder / name).string())));
            if (const char* keep = std::getenv("KV3_PICTURES"))
                shot.save(QDir(keep).filePath(QString::fromStdString(name)));
        }
    }
}

}  // namespace
}  // namespace kestravo3
