#pragma once
// The fifteen objects a strategy owns besides its own table: which class fills each slot, and
// the relay of their changes into the strategy (status, project, long-term invalidation), as
// one table.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/automation/Dispatch.h"

namespace kv3dom {

class clsStrategy;

// The children in the order the strategy creates them (its validation result, created between
// the steel and the developer inputs, is held apart).
enum class StrategyChild : int {
    EAConstruction,
    SlabSupport,
    StrategyInfo,
    Geometry,
    LTDesign,
    Cement,
    PCC,
    EAEnvironment,
    TrafficLoading,
    AnalysisEAJPCP,
    AnalysisLTJPCP,
    AnalysisEACRCP,
    Steel,
    DevInputs,
};
inline constexpr int kStrategyChildCount = 14;

// The class name of a slot ("clsGeometry" ...), which is also the strategy's member name.
std::string_view strategyChildName(StrategyChild child);

// How a slot's object is made and linked. A class that is not part of the model yet stands in
// as an empty input object of its name; its own part, or a test, puts the real class in.
struct StrategyChildClass {
    std::function<std::shared_ptr<platform::automation::Dispatch>()> create;
    // Gives the object its back-reference to the strategy (none to clear it); empty for a
    // class without one.
    std::function<void(platform::automation::Dispatch&, const std::shared_ptr<clsStrategy>&)> setParent;
    // Drops the object's link to the project environment (the early-age environment only).
    std::function<void(platform::automation::Dispatch&)> clearProjectEnv;
};
// The class the strategies make for a slot from now on.
void registerStrategyChild(StrategyChild child, StrategyChildClass cls);
const StrategyChildClass& strategyChildClass(StrategyChild child);
// Puts back the model's own classes in every slot (tests).
void resetStrategyChildClasses();

// What a child's DataChange does to its strategy.
struct StrategyRelay {
    bool status = false;           // iStatus becomes StatusModified
    bool project = false;          // the project is marked changed
    bool invalidate = false;       // the long-term strategies naming this one are invalidated
    bool estimateTraffic = false;  // ... and their traffic estimated again
};
// The relay of a change of property iPropID of a child; nothing for the analysis objects.
StrategyRelay strategyRelay(StrategyChild child, int32_t iPropID);

}  // namespace kv3dom
