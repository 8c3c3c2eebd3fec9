#pragma once
// Early-life CRCP results: five result sets (one per time period) with the crack-spacing
// distribution and five summary values, the limits they are judged against, progress, and the
// crack-spacing chart.
#include <array>
#include <memory>
#include <optional>

#include "model/core/PropertyTableObject.h"
#include "model/results/ResultSupport.h"
#include "model/results/clsAnalysisEvap.h"

namespace kv3dom {

enum eKV3AnalysisEACRCP : int32_t {
    eacrcpProgress = -1,  // event id only
    eacrcpCRCPTimePeriod = 8,
    eacrcpPlotType = 9,
    eacrcpLimitCrackSpacingMin = 10,
    eacrcpLimitCrackWidth = 11,
    eacrcpLimitGrade = 12,
    eacrcpLimitCrackSpacingMax = 13,
};

enum eKV3AnalysisEACRCPData : int32_t {
    crcpXData = 1,
    crcpYDataIncrementalCrackSpacing = 2,
    crcpYDataCumulativeCrackSpacing = 3,
    crcpCrackSpacingAverage = 4,
    crcpCrackSpacingSD = 5,
    crcpCrackWidthAverage = 6,
    crcpMaxSteelStress = 7,
    crcpBondDevelopmentLength = 8,
};

enum eKV3CRCPTimePeriod : int32_t { crcpDay1 = 0, crcpDay2 = 1, crcpDay3 = 2, crcpDayCritical = 3, crcpYear = 4 };

class clsAnalysisEACRCPData : public PropertyTableObject {
public:
    // Only the text-typed summaries are set: the value, given in the property's US customary
    // default unit, is converted into its current unit and stored as a Single; the hole value
    // (-9999) is stored as an empty text.
    void SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex = std::nullopt) override;
    void SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) override;
    void InitData();
    void SetDataArray(int32_t ai_ID, Variant& av_Array);
    DispatchPtr Parent() const { return nullptr; }  // never set

    void LoadPropertyNodes(const std::optional<platform::xml::NodeList>& nodes, bool bLoadValues) {
        LoadProperties(nodes, bLoadValues);
    }
    void ConvertXUnit(int32_t iNewUnit);

    const platform::automation::MemberTable& memberTable() const override;
};

class clsAnalysisEACRCP : public PropertyTableObject {
public:
    clsAnalysisEACRCP();
    static std::shared_ptr<clsAnalysisEACRCP> create();

    // Virtual, as SetXUnit, so that a recording double can stand in for the results in tests.
    virtual std::shared_ptr<clsAnalysisEACRCPData> clsAnalysisEACRCPDataAt(int32_t ai_Index) const;
    void UpdateProgress(float ai_Progress);
    Variant GetPropValue(int32_t ai_ID, std::optional<int32_t> iIndex = std::nullopt) const override;
    void SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex = std::nullopt) override;
    void SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) override;
    void InitData();
    void Plot();
    virtual void SetXUnit(int32_t ai_NewUnit);
    void InitAnalysisChart();
    void Chart(const DispatchPtr& chart) { chart_ = results::chartOf(chart); }
    std::shared_ptr<clsAnalysisEvap> clsAnalysisEvapObject() const { return evap_; }
    DispatchPtr Parent() const { return parent_.lock(); }

    void LoadPropertyNodes(const std::optional<platform::xml::NodeList>& nodes, bool bLoadValues) {
        LoadProperties(nodes, bLoadValues);
    }
    results::ChartPtr GetChart() const { return chart_; }
    void SetParent(const DispatchPtr& strategy) { parent_ = strategy; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    const clsAnalysisEACRCPData& selectedSet() const;
    void drawLimitLines(platform::chart::Chart& chart, const clsAnalysisEACRCPData& set);

    std::array<std::shared_ptr<clsAnalysisEACRCPData>, 5> sets_;
    std::shared_ptr<clsAnalysisEvap> evap_;
    results::ChartPtr chart_;
    std::weak_ptr<platform::automation::Dispatch> parent_;
};

// The axis titles of a crack-spacing distribution chart: the classes in their unit (0: none
// yet, the title has no unit) against the frequency.
std::string crackSpacingAxisTitle(int32_t unit);
inline constexpr const char* kFrequencyAxisTitle = "Frequency (%)";

}  // namespace kv3dom
