#pragma once
// The mix engine's context: every piece of module state the library keeps, in one object,
// reset at the start of every export call.
#include <optional>

#include "mix/engine/EngineRoutines.h"
#include "mix/engine/ProjectCalls.h"

namespace orf_vanto {

struct VantoContext {
    // The local data folder fetched by each export, 128 characters, blank-padded.
    char trialbatch_folder[kFolderLength];
    char pccmixopt_folder[kFolderLength];
    // Where a traceback goes: "0traceback.txt" in the fetched folder (empty before it is known).
    std::string traceback_path;
    // The response models of the last fitting and their statistics.
    model_coefficients x_modelcoef;
    t_regstat regstat[kResponses];
    // The number of regressor terms the last fitting counted.
    int32_t i_nregressor = 0;
    // The grid of the last virtual-mix run: the eight levels of each factor, the level number
    // of each factor for each virtual mix, and the virtual mixes themselves.
    t_propfactor t_vtlevels[kPropFactors];
    int32_t i_vtindex[kVirtualMixes][kPropFactors];
    t_mix t_vtmixes[kVirtualMixes];
    // Tests only: the statistics of this response (1 to 3) fail as the library's would; 0 none.
    int32_t failing_statistics_response = 0;
    // The degree the last polynomial fit used.
    int32_t polycurvfit_degree = 1;
    // Routines a test installed in place of the built-in ones; kept across resets.
    std::optional<EngineRoutines> installed;

    VantoContext();
    // The state of a freshly loaded library, but for installed routines: folders blank, no
    // traceback file, no models, the first fit's degree, open units closed.
    void reset();
    // The routines the frame calls.
    EngineRoutines routines() const;
};

VantoContext& vanto_context();

}  // namespace orf_vanto
