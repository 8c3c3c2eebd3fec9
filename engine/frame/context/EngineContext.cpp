/*
 * Holds the one context: reset() moves a fresh one over it, which closes open units, while
 * begin_run() renews only per-run state.
 */
#include "engine/frame/context/EngineContext.h"

namespace orfkv3 {

void EngineContext::reset() { *this = EngineContext{}; }

void EngineContext::begin_run() {
    evapcool = EvapCoolState{};
    kavel = KavelState{};
    shrinkage = ShrinkageState{};
    temperature = TmpState{};
    longterm.begin_run();
    earlyage.begin_run();
    crcpmc.begin_run();
}

EngineContext& engine_context() {
    static EngineContext context;
    return context;
}

}  // namespace orfkv3
