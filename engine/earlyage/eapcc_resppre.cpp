// The response pre-processing of the early-age run: the analysis loop from the response method,
// the method flags, the material, geometry, support, dowel and bonded-overlay inputs in fixed
// units, the maturity fit of the user's strength data and the slip-model hour flags.
#include <algorithm>
#include <vector>

#include "engine/earlyage/eapcc_run.h"
#include "engine/frame/math/MaturityFit.h"
#include "engine/models/MachineNumbers.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/UnitIds.h"
#include "engine/models/mech_prop.h"

namespace orfkv3 {

namespace {

// Fills the shared run state s with the inputs the analysis loops read, so that they need no unit
// handling of their own. RESP_PREPROCESS first finds the concrete layers through the nodes of the
// temperature history, then copies and converts their records with the small helpers above it, and
// finally picks the hours for the slip model. It therefore runs after the temperature model has
// filled the history and the position nodes. Later steps build on earlier ones, so their order
// matters.
constexpr const char* kRoutine = "resp_preprocess";

// Equal units leave the value untouched to the last digit, and the error state is asked only after
// a real conversion.
bool convert_single(int32_t from, int32_t to, float& value) {
    if (from == to) return true;
    orf_unitcv::UNCV_DRVSP(from, to, value);
    return !models::failed_in(kRoutine);
}

bool convert(int32_t from, int32_t to, double& value) { return models::convert(from, to, value, kRoutine); }

// A value of a record widened and converted to the unit `to`.
bool converted(float stored, int32_t from, int32_t to, double& value) {
    // Widening comes first, so the conversion itself is done in double precision and the record
    // keeps its stored value.
    value = stored;
    return convert(from, to, value);
}

// Record indices count from 1, so an index that passes can be used as index - 1; 0 is rejected.
bool index_in(int32_t index, int32_t count) { return index >= 1 && index <= count; }

}  // namespace

// Stops at the first failure it tests for and leaves the members set so far as they are, so the
// caller must look at the error state before using s.
void EapccRun::RESP_PREPROCESS() {
    // Step 2.
    s.i_respmthdflag = a.eainfo.i_respmthdflag;
    s.i_curltmpgrdflg = a.eainfo.i_curltmpgrdflg;
    s.i_totalstrainflg = a.eainfo.i_totalstrainflg;
    // The flag is written back to the caller's record. compliance_records() reads it, so this
    // choice decides whether 73 points or 721 steps are used later on.
    if (s.i_respmthdflag == 1) {
        a.eainfo.i_cmplncflg = 1;
    } else if (s.i_respmthdflag >= 2 && s.i_respmthdflag <= 4) {
        a.eainfo.i_cmplncflg = 2;
    } else {
        models::fail("i_respmthdflag is not defined correctly", kRoutine);
        return;
    }

    // Step 3: the records of the new layer (and of the existing slab).
    const nodal_properties& top = node(1, 1);
    // The new layer is recognised by the surface node of the first record. The range test must
    // come before new_pcc() and new_layer(), which subtract 1 from these indices without checking
    // them.
    s.i_pccidx = top.i_matlidx;
    s.i_pcclyridx = top.i_lyridx;
    s.i_pcclyrgpidx = top.i_lyrgpidx;
    if (!index_in(s.i_pccidx, 5) || !index_in(s.i_pcclyridx, 5) || !index_in(s.i_pcclyrgpidx, 3)) {
        models::fail("the surface node is not in a concrete layer of the layer groups", kRoutine);
        return;
    }
    const pcc_material& pcc = new_pcc();
    s.i_aggidx = pcc.i_aggidx;
    s.i_cmntidx = pcc.i_cmntidx;
    if (!index_in(s.i_aggidx, 5) || !index_in(s.i_cmntidx, 5)) {
        models::fail("t_pcc%i_aggidx or t_pcc%i_cmntidx is not within range", kRoutine);
        return;
    }
    // Both pointers stay null unless this is an overlay, so any use of them belongs inside an
    // a.overlay branch.
    const pcc_material* old = nullptr;
    const geometric_layers* oldlayer = nullptr;
    if (a.overlay) {
        // The middle node stands for the existing slab, as the surface node does for the new
        // layer.
        const nodal_properties& mid = node(1, s.i_oldpccnode[1]);
        s.i_oldpccidx = mid.i_matlidx;
        s.i_oldpcclyridx = mid.i_lyridx;
        s.i_oldpcclyrgpidx = mid.i_lyrgpidx;
        if (!index_in(s.i_oldpccidx, 5) || !index_in(s.i_oldpcclyridx, 5) || !index_in(s.i_oldpcclyrgpidx, 3)) {
            models::fail("the existing slab is not a concrete layer of the layer groups", kRoutine);
            return;
        }
        old = &a.pcc[static_cast<std::size_t>(s.i_oldpccidx - 1)];
        oldlayer = &a.lyrgrp[static_cast<std::size_t>(s.i_oldpcclyrgpidx - 1)].t_geolyr[s.i_oldpcclyridx - 1];
    }
    const geometric_layers& layer = new_layer();

    // Step 4.
    s.x_pccthick = layer.x_thickness;
    // This single-precision thickness serves the dowel routine; step 13 converts the same record
    // again in double precision, so the two may differ in the last digits.
    if (!convert_single(layer.i_thicknessunit, units::kInch, s.x_pccthick)) return;

    // Steps 5 and 6.
    s.d_critdeghydr[0] = pcc.t_hydrparam.x_critdoh[0];
    s.d_critdeghydr[1] = pcc.t_hydrparam.x_critdoh[1];
    s.d_deghydr28 = pcc.t_hydrparam.x_doh28;
    s.i_maturityflg = pcc.i_maturityflg;
    if (s.i_maturityflg == 2) {
        if (pcc.i_maturstrngtype != idx_strng_indtens) {
            models::fail("maturity strength type should have been converted to indirect tensile", kRoutine);
            return;
        }
        if (pcc.i_maturityfunctype == 1) {
            models::fail("idx_matur_temperaturetime should not be an option now", kRoutine);
            return;
        }
        if (pcc.i_maturityfunctype != 2) {
            models::fail("t_pcc(i_pccidx)%i_maturityfunctype is undefined", kRoutine);
            return;
        }
        // A count of 25 uses the first 20 points and a negative one uses none.
        const int n = std::clamp(pcc.i_nummatpts, 0, 20);
        std::vector<double> ages(static_cast<std::size_t>(n)), strengths(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            ages[static_cast<std::size_t>(i)] = pcc.t_maturity[i].x_eqage;
            strengths[static_cast<std::size_t>(i)] = pcc.t_maturity[i].x_maturstrng;
        }
        // The units of the first point are applied to the whole set, so all points must share
        // them: ages of 1, 3 and 7 days become 24, 72 and 168 hours. With no points there is no
        // unit to read and the fit gets empty arrays.
        if (n > 0) {
            if (pcc.t_maturity[0].i_eqageunit != units::kHours) {
                orf_unitcv::UNCV_ARDRVDP(pcc.t_maturity[0].i_eqageunit, units::kHours, ages);
                if (models::failed_in(kRoutine)) return;
            }
            if (pcc.t_maturity[0].i_maturstrngunit != units::kPsi) {
                orf_unitcv::UNCV_ARDRVDP(pcc.t_maturity[0].i_maturstrngunit, units::kPsi, strengths);
                if (models::failed_in(kRoutine)) return;
            }
        }
        MATURFIT(n, ages, strengths, s.d_matsu, s.d_mattau, s.d_matbeta);
        if (models::failed_in(kRoutine)) return;
    } else if (s.i_maturityflg != 1) {
        models::fail("undefined i_maturityflg", kRoutine);
        return;
    }

    // Step 7.
    std::vector<double> strng28(pcc.x_strng28d, pcc.x_strng28d + 4);
    if (pcc.i_strng28dunit != units::kPsi) {
        orf_unitcv::UNCV_ARDRVDP(pcc.i_strng28dunit, units::kPsi, strng28);
        if (models::failed_in(kRoutine)) return;
    }
    std::copy(strng28.begin(), strng28.end(), s.d_strng28);

    // Step 8.
    if (a.overlay) {
        if (!converted(old->x_exstrng, old->i_exstrngunit, units::kPsi, s.d_oldpccstrng)) return;
        // Flag 1 derives the 28-day bond strengths from the surface preparation and bonding agent;
        // flag 2 takes the entered values as they stand. MECH_MAT_PROPS scales either pair by
        // hydration.
        if (a.bcobond.i_bondsrtngflg == 1) {
            BCO_28DBONDSTRNG(a.bcobond.i_surfprepmthd, a.bcobond.i_bondagent, s.d_bndshr28, s.d_bndten28);
            if (models::failed_in(kRoutine)) return;
        } else if (a.bcobond.i_bondsrtngflg == 2) {
            s.d_bndshr28 = a.bcobond.x_bondshear28d;
            s.d_bndten28 = a.bcobond.x_bondtens28d;
        } else {
            models::fail("undefined t_bcobnd%i_bondsrtngflg", kRoutine);
            return;
        }
    }

    // Step 9: the existing slab's modulus by option 1 is tested with the next step's test.
    s.d_pccmod28 = pcc.x_mod28d;
    if (a.overlay) {
        if (old->i_exmodflg == 1) {
            // Relies on step 8 having already converted the slab's strength to psi.
            PCCSTRNG28D_TO_MOD28D(1, idx_strng_indtens, s.d_oldpccstrng, s.d_oldpccmod);
        } else if (old->i_exmodflg == 2) {
            if (!converted(old->x_exmod, old->i_exmodunit, units::kPsi, s.d_oldpccmod)) return;
        }
    }

    // Step 10: dowels of a jointed slab.
    if (dowels() && a.gen.i_analysistype == 1 && !ORF_ERR()) {
        const steelbar& dowel = layer.t_loadtransfer[0];
        if (!converted(dowel.x_bardiameter, dowel.i_bardiameterunit, units::kInch, s.d_dwldiam)) return;
        if (!converted(dowel.x_steelmodulus, dowel.i_steelmodulusunit, units::kPsi, s.d_dwlmod)) return;
        if (!converted(dowel.x_barspacing, dowel.i_barspacingunit, units::kInch, s.d_dwlspc)) return;
        s.d_dwlpoisson = dowel.x_steelpoisson;
        if (!converted(layer.x_dowelsupport, layer.i_dowelsupportunit, units::kPsiPerInch, s.d_dwlsuprtmod)) return;
        // Keeps the support in proportion to the concrete modulus: 1,500,000 over 4,000,000 gives
        // 0.375, which DOWELBAR_CURLING multiplies by the current modulus. The 28-day modulus from
        // step 9 must be set and not zero.
        s.d_dwlsuprtratio = s.d_dwlsuprtmod / s.d_pccmod28;
    }

    // Step 11: CTE inputs.
    const aggregate& agg = a.agg[static_cast<std::size_t>(s.i_aggidx - 1)];
    s.i_pcccteflg = pcc.i_pcccteflg;
    s.i_aggtype = agg.i_aggtype;
    s.i_aggcteflg = agg.i_aggcteflg;
    const int32_t mixunit = pcc.t_mixprprtn.i_mixunit;
    if (!converted(pcc.t_mixprprtn.x_coarseagg, mixunit, units::kLbPerYd3, s.d_coarseaggrcnt)) return;
    if (!converted(pcc.t_mixprprtn.x_fineagg, mixunit, units::kLbPerYd3, s.d_fineaggrcnt)) return;
    // An entered CTE is converted only when its flag selects it, so an unused value with an
    // undefined unit cannot stop the run. The flag values differ: 1 selects the concrete's entry,
    // 2 the aggregate's.
    if (s.i_pcccteflg == 1 && !converted(pcc.x_pcccte, pcc.i_pcccteunit, units::kMicroPerDegC, s.d_pcccteusr)) return;
    if (s.i_aggcteflg == 2 && !converted(agg.x_aggcte, agg.i_aggcteunit, units::kMicroPerDegC, s.d_aggcte)) return;

    // Step 12.
    if (a.overlay) {
        if (!converted(old->x_excte, old->i_excteunit, units::kMicroPerDegC, s.d_oldpcccte)) return;
        s.d_oldpccpoisson = widened(0.15f);
    }

    // Step 13.
    if (!converted(layer.x_thickness, layer.i_thicknessunit, units::kInch, s.d_pccthick)) return;
    s.i_curetype = a.cnstr.i_curetype;
    s.i_cmnttype = new_cement().i_cmnttype;
    s.i_suprtlyrtype = a.suprt.i_layertype;
    s.i_rstrnflg = a.suprt.i_axrstrnflg;
    s.i_ultshrnkflg = pcc.i_ultshrnkflg;
    s.i_shrnkcalflg = pcc.i_shrnkfactflg;

    // Step 14.
    if (!converted(layer.x_jointspace[1], layer.i_jointspaceunit[1], units::kFeet, s.d_jntspc[1])) return;
    if (!converted(layer.x_jointspace[0], layer.i_jointspaceunit[0], units::kFeet, s.d_jntspc[0])) return;

    // Step 15.
    s.d_ultshrnk = pcc.x_ultshrnk;
    for (int i = 0; i < 3; ++i) s.d_shrnkfactors[i] = pcc.x_shrnkfact[i];
    if (!converted(a.suprt.x_axrstrnfrc, a.suprt.i_axrstrnfrcunit, units::kPsi, s.d_rstrnforce)) return;
    if (!converted(a.suprt.x_axrstrnmov, a.suprt.i_axrstrnmovunit, units::kInch, s.d_rstrnmove)) return;
    s.d_rstrnslope = a.suprt.x_axrstrnslope;
    s.d_openhrs = a.cnstr.i_openhours;

    // Step 16.
    if (a.overlay) {
        if (!converted(oldlayer->x_thickness, oldlayer->i_thicknessunit, units::kInch, s.d_oldpccthick)) return;
        // The same spacings as in step 14, now in inches and in a separate member: 15 feet is held
        // as 15 there and as 180 here.
        for (int k = 0; k < 2; ++k)
            if (!converted(layer.x_jointspace[k], layer.i_jointspaceunit[k], units::kInch, s.d_jntspcin[k])) return;
        // The record of the bottom's set time (the history has no record 0 or beyond 721).
        const int k = std::clamp(nearest_int(10.0 * last(s.i_pccnode[2]).d_settime), 1, i_max_eatmpsteps);
        // A set time of 6.24 hours selects record 62; 0 is raised to record 1, and 80 hours is
        // held at record 721.
        for (int j = 0; j < 3; ++j) s.d_oldsettemp[j] = node(k, s.i_oldpccnode[j]).d_temptr;
    }

    // Step 17.
    s.d_critdhset = pcc.t_hydrparam.x_critdoh[1];

    // Step 18: the slip-model hour flags of bonded overlays.
    if (!a.overlay) return;
    int32_t* flag = a.eainfo.i_skipkavel;  // flag p at flag[p - 1]
    // Points 1 and 73 get their flags separately, and neighbours outside the range are dropped.
    // Without the test, hour index 2 with a window of 4 would write before the start of the array.
    const auto set = [&](int p) {
        if (p >= 2 && p <= 72) flag[p - 1] = 2;
    };
    int window = 0;
    // Value 2 marks a chosen point and 1 the rest. Level 1 chooses all 73; levels 2 and 3 choose
    // the neighbourhood of temperature reversals, 4 or 1 points to each side of a peak.
    switch (a.gen.i_analysis_level) {
    case 1: std::fill(flag, flag + i_max_eadatapnts, 2); return;
    case 2: window = 4; break;
    case 3: window = 1; break;
    default: models::fail("undefined t_gen%i_analysis_level", kRoutine); return;
    }
    std::vector<int> peaks, troughs;
    // These limits keep the records read within the history: h = 2 starts at record 11 and h = 71
    // ends at record 720.
    for (int h = 2; h <= 71; ++h) {
        const double d1 = node(10 * h, s.i_pccnode[1]).d_temptr - node(10 * h - 9, s.i_pccnode[1]).d_temptr;
        const double d2 = node(10 * h + 10, 1).d_temptr - node(10 * h, 1).d_temptr;
        // A reversal needs changes of opposite sign: a rise of 1.5 followed by a fall of 0.4 gives
        // -0.6 and counts as a peak. If either change is zero, nothing is recorded.
        if (d1 * d2 < 0.0) (d1 > 0.0 ? peaks : troughs).push_back(h);
    }
    // Must come before the marking below, which only ever writes 2 and would otherwise be wiped
    // out.
    std::fill(flag, flag + i_max_eadatapnts, 1);
    flag[0] = 2;
    flag[72] = 2;
    // A peak at 14 with a window of 4 marks points 10 to 18.
    for (int h : peaks) {
        set(h);
        for (int j = 1; j <= window; ++j) {
            set(h - j);
            set(h + j);
        }
    }
    // Troughs take one point to each side whatever the window: 14 marks 13 to 15. Overlap with a
    // peak does no harm, as both write the same value.
    for (int h : troughs) {
        set(h - 1);
        set(h);
        set(h + 1);
    }
}

}  // namespace orfkv3
