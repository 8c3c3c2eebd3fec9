#pragma once
// The state of the dispatch: drivers a test installed in place of the built-in ones. Held in
// the engine's context, so a reset returns to the built-in drivers.
#include <optional>

#include "engine/frame/entry/AnalysisDrivers.h"

namespace orfkv3 {

struct DispatchState {
    std::optional<analysis_drivers> installed;
};

}  // namespace orfkv3
