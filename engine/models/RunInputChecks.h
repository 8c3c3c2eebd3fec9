#pragma once
// The inputs a run's models divide by, take a root or a logarithm of, or raise to a fractional
// power, checked at the entry of each analysis before any model runs. A value of zero or of the
// wrong sign fails the run (code 101, severity 2, routine "input_check") with a message that
// names the input, its value and the allowed range.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/frame/records/EngineRecords.h"

namespace orfkv3::models {

inline constexpr const char* kInputCheck = "input_check";

// False (and the failure logged) unless value > 0; `what` names the input as the user knows it.
bool require_positive(double value, std::string_view what);

// The layers of the master table: thickness of every layer; for early-age runs also the given
// density, specific heat and conductivity of each layer that takes them as given (flag 1).
bool check_layer_inputs(const geolayer_general& geogen, std::span<const master_layertable> table,
                        std::span<const layer_group> groups, bool thermal);
// The hydrating or long-term concrete: thickness correction and 28-day strength of its type.
bool check_concrete_inputs(const pcc_material& pcc);
// The slab support: the k-value or the subgrade modulus, whichever the support is given by.
bool check_support_inputs(const slab_support& support);
// The transverse joint spacing and the lane width of a jointed slab.
bool check_jointed_slab_inputs(const geometric_layers& slab, const horizontal_geometry& geometry);
// The CRCP crack model: bond-slip stiffness, inverse pull-out coefficient, bar diameter and
// spacing, steel modulus, the concrete's 28-day modulus and the movement at sliding.
bool check_crcp_inputs(const geometric_layers& slab, const pcc_material& pcc, const slab_support& support);

// The layer record of the top layer (group 1, layer 1).
const geometric_layers& top_layer(std::span<const layer_group> groups);

// Every check that analysis type (1 early-age JPCP, 2 early-life CRCP, 3 and 4 the other
// early-age runs, 5 long-term JPCP) needs, in that order; false at the first failing input.
struct run_input_records {
    int32_t analysis_type;
    const geolayer_general& geogen;
    std::span<const master_layertable> table;
    std::span<const layer_group> groups;
    std::span<const pcc_material> pcc;
    const slab_support& support;
    const horizontal_geometry& geometry;
};
bool check_run_inputs(const run_input_records& r);

}  // namespace orfkv3::models
