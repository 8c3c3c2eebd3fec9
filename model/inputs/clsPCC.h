#pragma once
// The concrete inputs: the 28-day strength of one test type with the derived strengths, the
// 28-day modulus (entered or predicted by the engine bridge), thermal expansion, shrinkage,
// maturity data, the mix with its totals and ratios and the existing concrete; with the
// strength-gain and mix charts.
#include <memory>

#include "model/core/clsPlotData.h"
#include "model/inputs/InputCharts.h"
#include "model/inputs/InputObject.h"

namespace kv3dom {

enum ePropsPCC : int32_t {
    MixCalculations = -1,
    sTensileStrength = 1,
    sCompStrength = 2,
    iPCCStrengthType = 5,
    s28DayStrength = 6,
    bEstimate28DayModulus = 7,
    bUserDefined28DayModulus = 8,
    s28DayModulus = 9,
    bEstimatePCCCTE = 10,
    bUserDefinedPCCCTE = 11,
    sPCCCTE = 12,
    bEstimateShrinkage = 13,
    bUserDefinedShrinkage = 14,
    sShrinkage = 15,
    bDefaultStrengthGain = 16,
    bMaturity = 17,
    bPlotVersusMaturity = 18,
    bPlotVersusAge = 19,
    sNumMaturityPoints = 20,
    iMaturityStrengthType = 21,
    sDatumTemp = 22,
    sMaturityAges = 23,
    sMaturityValues = 24,
    sMaturityStrengths = 25,
    sConstituents = 26,
    sWaterCementRatio = 27,
    sWaterCementitousRatio = 28,
    sContentsTotal = 29,
    sExistingPCCCTE = 30,
    sExistingInSituStrength = 31,
    bEstimateInSituModulus = 32,
    bUserDefinedInSituModulus = 33,
    sInSituModulus = 34,
    sActivationEnergy = 35,
    iFlyAsh = 36,
    iAdmixtures = 37,
    sTensileA = 38,
    sTensileB = 39,
    sCompressiveA = 40,
    sCompressiveB = 41,
    bEstimateStrengthCoeff = 42,
    bUserDefinedStrengthCoeff = 43,
    iAggType = 44,
    bUserDefinedAggCTE = 45,
    sAggCTE = 46,
    sPCCStrengthCV = 47,
};

enum eKV3StrengthTypes : int32_t {
    str3rdPointFlexural = 1,
    strCenterPointFlexural = 2,
    strCompressive = 3,
    strIndirectTensile = 4,
};

// The default strength coefficients of a test type, as stored texts (none outside 1 to 4).
struct StrengthCoefficients {
    const char* tensileA;
    const char* tensileB;
    const char* compressiveA;
    const char* compressiveB;
};
const StrengthCoefficients* DefaultStrengthCoefficientsOf(int32_t strengthType);

// The ProgID of the engine bridge's input marshaller, which predicts the 28-day modulus.
inline constexpr const char* kModulusPredictorProgID = "KV3WrapperZEHA.Wrapper";

class clsPCC : public InputObject {
public:
    clsPCC();

    void SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) override;

    void InitStrengthGainChart(int32_t iData, std::optional<ChartPtr> ao_Chart = std::nullopt);
    bool PlotStrengthGain(int32_t iData, std::optional<ChartPtr> ao_Chart = std::nullopt);
    void InitPCCMixChart(std::optional<ChartPtr> ao_Chart = std::nullopt);
    bool PlotPCCMix(std::optional<ChartPtr> ao_Chart = std::nullopt);
    // Recomputes the mix total and the two ratios; always Empty.
    Variant PCCMixCalculations();

    std::shared_ptr<clsPlotData> mixPlot() const { return mixPlot_; }
    std::shared_ptr<clsPlotData> strengthGainPlot() const { return strengthPlot_; }

    const platform::automation::MemberTable& memberTable() const override;

protected:
    // The follow-ups of a changed scalar, by data type and id.
    void afterChange(int32_t id, const Variant& value, std::optional<int32_t> iIndex) override;
    // A changed mix content recomputes the totals before the element's event.
    void afterElementChange(int32_t id, int32_t iIndex) override;

private:
    void DefaultStrengthCoefficients();
    void CalcStrengths();
    void PredictModulus();
    bool estimatesModulus() const;

    std::shared_ptr<clsPlotData> mixPlot_ = std::make_shared<clsPlotData>();
    std::shared_ptr<clsPlotData> strengthPlot_ = std::make_shared<clsPlotData>();
};

}  // namespace kv3dom
