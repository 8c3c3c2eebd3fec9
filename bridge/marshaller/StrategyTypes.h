#pragma once
// Strategy types of the document model and the engine's analysis types: two enums, mapped in
// this one table.
#include <cstdint>

namespace KV3WrapperZEHA {

// eStrategyTypes of the document model.
enum class eStrategyTypes : int32_t { EA_CRCP = 1, EA_BCO_CRCP = 2, EA_JPCP = 3, EA_BCO_JPCP = 4, LT_JPCP = 5 };

// The engine's analysis types (the general record's i_analysistype); 0 is none.
enum class AnalysisType : int32_t {
    None = 0,
    EarlyAgeJPCP = 1,
    EarlyLifeCRCP = 2,
    BondedOverlayJPCP = 3,
    BondedOverlayCRCP = 4,
    LongTermJPCP = 5,
};

// Elements of the callback object's ArrayPointers.
enum class PlotArray : int32_t { None = -1, EarlyAgeJPCP = 0, BondedOverlay = 1, EarlyLifeCRCP = 2, LongTermJPCP = 3 };

// How a strategy type is run.
struct StrategyRun {
    eStrategyTypes strategy;
    AnalysisType analysis;  // what the general record asks for (None: the engine refuses the run)
    PlotArray plot;         // the plot array the engine writes
    bool crcp;              // the early-life CRCP inputs are filled
    bool longTerm;          // two early-age runs of the strategy's base case and comparison
    bool persistResults;    // the early-age results the engine wrote back are stored
};

inline constexpr StrategyRun kStrategyRuns[] = {
    {eStrategyTypes::EA_CRCP, AnalysisType::EarlyLifeCRCP, PlotArray::EarlyLifeCRCP, true, false, false},
    {eStrategyTypes::EA_BCO_CRCP, AnalysisType::None, PlotArray::None, false, false, false},
    {eStrategyTypes::EA_JPCP, AnalysisType::EarlyAgeJPCP, PlotArray::EarlyAgeJPCP, false, false, true},
    {eStrategyTypes::EA_BCO_JPCP, AnalysisType::None, PlotArray::None, false, false, false},
    {eStrategyTypes::LT_JPCP, AnalysisType::LongTermJPCP, PlotArray::LongTermJPCP, false, true, false},
};

// The run of a strategy type; nullptr for a value outside 1 to 5.
constexpr const StrategyRun* strategyRun(int32_t strategyType) {
    for (const StrategyRun& run : kStrategyRuns)
        if (static_cast<int32_t>(run.strategy) == strategyType) return &run;
    return nullptr;
}

}  // namespace KV3WrapperZEHA
