/*
 * Tests a run's input records value by value and logs a failure at the first one that is not a
 * positive, finite number. check_run_inputs goes through the layers, the top layer's concrete, the
 * slab support and then the checks of the analysis type; each of these tests its values through
 * require_positive. A false result is passed straight up, so one call logs at most one failure.
 * Indices, flags and types outside the handled values are passed over here, not failed.
 */
#include "engine/models/RunInputChecks.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3::models {

namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string layer_name(int32_t row) { return " of layer " + std::to_string(row); }

}  // namespace

bool require_positive(double value, std::string_view what) {
    // NaN fails the comparison and infinity fails isfinite, so both are refused along with 0 and
    // negative values.
    if (value > 0.0 && std::isfinite(value)) return true;
    LOG_ORFERR(std::string(what) + " = " + number(value) + ": must be greater than 0", kInputCheck, kRoutineError,
               SeveritySomeFailure);
    return false;
}

// The caller must pass at least one group: the first is taken without a test of the span's size.
const geometric_layers& top_layer(std::span<const layer_group> groups) { return groups[0].t_geolyr[0]; }

bool check_layer_inputs(const geolayer_general& geogen, std::span<const master_layertable> table,
                        std::span<const layer_group> groups, bool thermal) {
    // The smaller count bounds the loop: 8 layers with a table of 5 rows checks 5, and a count of
    // 0 or less checks none.
    const int32_t rows = std::min<int32_t>(geogen.i_totalnumlayers, static_cast<int32_t>(table.size()));
    for (int32_t row = 0; row < rows; ++row) {
        const master_layertable& entry = table[static_cast<std::size_t>(row)];
        if (entry.i_lyrgpidx < 1 || entry.i_lyrgpidx > static_cast<int32_t>(groups.size()) || entry.i_lyridx < 1 ||
            entry.i_lyridx > 5)
            continue;  // the models report a layer they cannot find themselves
        const geometric_layers& layer =
            groups[static_cast<std::size_t>(entry.i_lyrgpidx - 1)].t_geolyr[entry.i_lyridx - 1];
        // The message numbers a layer by its row in the master table, not by its place in its
        // group.
        const std::string of = layer_name(row + 1);
        if (!require_positive(layer.x_thickness, "Thickness" + of)) return false;
        if (!thermal) continue;
        const thermal_properties& t = layer.t_therm;
        // A flag other than 1 leaves its property untested, so a 0 there does not stop the run.
        if (t.i_spcweightflg == 1 && !require_positive(t.x_spcweight, "Specific weight" + of)) return false;
        if (t.i_spcheat_flg == 1 && !require_positive(t.x_spcheat, "Specific heat" + of)) return false;
        if (t.i_thrmcndut_flg == 1 && !require_positive(t.x_thrmcndtini, "Thermal conductivity" + of)) return false;
    }
    return true;
}

bool check_concrete_inputs(const pcc_material& pcc) {
    if (!require_positive(pcc.x_thickcorr, "Thickness Correction (developer input)")) return false;
    // The type selects the entry of x_strng28d; with a type outside 1 to 4 no strength is tested.
    if (pcc.i_strngtype >= 1 && pcc.i_strngtype <= 4 &&
        !require_positive(pcc.x_strng28d[pcc.i_strngtype - 1], "28-day strength of the concrete"))
        return false;
    return true;
}

bool check_support_inputs(const slab_support& support) {
    // Only the value that the type selects is tested; a type other than 1 or 2 passes.
    if (support.i_stiffnesstype == 1) return require_positive(support.x_kvalue, "K Value of the slab support");
    if (support.i_stiffnesstype == 2) return require_positive(support.x_sbmodulus, "Subgrade Modulus");
    return true;
}

bool check_jointed_slab_inputs(const geometric_layers& slab, const horizontal_geometry& geometry) {
    return require_positive(slab.x_jointspace[1], "Transverse joint spacing") &&
           require_positive(geometry.x_lanewidth, "Lane width");
}

bool check_crcp_inputs(const geometric_layers& slab, const pcc_material& pcc, const slab_support& support) {
    const steelbar& bar = slab.t_reinforce;
    return require_positive(slab.x_bondstiff, "CRCP Bond Slip Stiffness (developer input)") &&
           require_positive(slab.x_pulloffinv, "CRCP Inverse Pull Out Coeff (developer input)") &&
           require_positive(bar.x_bardiameter, "Bar diameter of the reinforcement") &&
           require_positive(bar.x_barspacing, "Bar spacing of the reinforcement") &&
           require_positive(bar.x_steelmodulus, "Steel modulus") &&
           require_positive(pcc.x_mod28d, "28-day modulus of the concrete") &&
           require_positive(support.x_axrstrnmov, "Movement at sliding of the slab support");
}

bool check_run_inputs(const run_input_records& r) {
    const int32_t type = r.analysis_type;
    const bool early = type >= 1 && type <= 4;
    if (!check_layer_inputs(r.geogen, r.table, r.groups, early)) return false;
    const geometric_layers& top = top_layer(r.groups);
    // The top layer's concrete; a material index the models cannot use is theirs to report.
    const pcc_material* pcc = top.i_matlidx >= 1 && top.i_matlidx <= static_cast<int32_t>(r.pcc.size())
                                  ? &r.pcc[static_cast<std::size_t>(top.i_matlidx - 1)]
                                  : nullptr;
    if (pcc != nullptr && !check_concrete_inputs(*pcc)) return false;
    if (!check_support_inputs(r.support)) return false;
    if ((type == 1 || type == 5) && !check_jointed_slab_inputs(top, r.geometry)) return false;
    // Without a usable concrete record this check is skipped whole, the bar and bond values
    // included.
    if (type == 2 && pcc != nullptr && !check_crcp_inputs(top, *pcc, r.support)) return false;
    return true;
}

}  // namespace orfkv3::models
