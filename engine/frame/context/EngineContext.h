#pragma once
// The engine's context: every piece of module state the engine keeps between calls, one struct
// per module, in one object per engine. Nothing of the engine lives in file globals; a module
// reaches its own state through engine_context() and adds its struct here as a member.
//
// The main routine sets up its own state at the start of every run; state that a module keeps
// for the life of the process stays until reset() (tests call it to start from a clean engine).
#include "engine/frame/debug/DebugFilesState.h"
#include "engine/frame/debug/ORF_VERSION.h"
#include "engine/frame/entry/DispatchState.h"
#include "engine/frame/entry/MainRoutineState.h"
#include "engine/models/ShrinkageState.h"
#include "engine/frame/survival/SurvivalFitState.h"
#include "engine/models/EvapCoolState.h"
#include "engine/models/KavelState.h"
#include "engine/models/orf_tmp_state.h"
#include "engine/longterm/ltjcp/LongTermState.h"
#include "engine/earlyage/eapcc_state.h"
#include "engine/earlyage/orf_crcpmc_state.h"

namespace orfkv3 {

struct EngineContext {
    debug::DebugFilesState files;   // numbered units and the last built file name
    debug::version_record version;  // the run's version record
    MainRoutineState main;          // what the main routine set up for the run
    DispatchState dispatch;         // drivers a test installed
    ShrinkageState shrinkage;       // the shrinkage model's JH value of the run's last evaluation
    SurvivalFitState survival;      // the last survival curve fit
    EvapCoolState evapcool;         // the evaporative cooling parameters of the run's last call
    KavelState kavel;               // the slip model's element terms and condensed layers
    TmpState temperature;           // the temperature model's node table, weather and run scalars
    LongTermState longterm;         // the long-term driver's storage and its season step's values
    EapccState earlyage;            // the early-age analysis' storage of a run
    CrcpmcState crcpmc;             // the CRCP crack model's tables and its random generator

    // Back to the state of a freshly loaded engine: open units are closed (scratch files
    // removed) and every module's state takes its initial values.
    void reset();

    // The start of a run: state that lives for one run only takes its initial values.
    void begin_run();
};

// The one context of this engine.
EngineContext& engine_context();

}  // namespace orfkv3
