/*
 * Builds the table of slab stresses for every axle type and load group at one time index. A first
 * loop over the load groups collects what does not depend on the axle type: load radius,
 * finite-slab factors, load transfer at both joints and superposition factors, with the curling
 * stresses taken once. A second loop scales the load stress by the axle adjustment and adds the
 * scaled curling stress. The radius of relative stiffness must be known before either loop. After
 * each step that can fail the shared error state is checked, and the first failure ends the run.
 */
#include "engine/longterm/pccstress/SlabStressDriver.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "engine/longterm/pccstress/LoadGeometry.h"
#include "engine/longterm/pccstress/LoadTransfer.h"
#include "engine/longterm/pccstress/StressSuperposition.h"
#include "engine/longterm/pccstress/Westergaard.h"
#include "engine/longterm/types/LongTermListing.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/longterm/types/LongTermUnits.h"
#include "engine/models/ModelSupport.h"

namespace orfkv3 {

namespace {

constexpr const char* kRoutine = "ltpccstrs_drv";
constexpr const char* kPreproc = "preproc_pccstrs";

constexpr double kPoisson = 0.15;
constexpr double kDualSpacing = 13.0;  // in
constexpr double kAxleSpacing = 52.0;  // in
constexpr double kLongitudinalFactor = 0.894;
constexpr double kMidslabFactor = 1.0;
constexpr double kReferenceWheelLoad = 9500.0;  // lb
// So small that the test amounts to exact equality. It holds for group 10 because half of 19,000
// is exactly 9500 in double.
constexpr double kEqualityTolerance = DBL_MIN;

bool convert(int32_t from, int32_t to, double& value) { return models::convert(from, to, value, kPreproc); }

}  // namespace

int32_t LTPCCSTRS_DRV(std::span<const double, 2> d_jntopn, double d_tempdiff, double d_cte,
                      const lt_analysis_info& t_ltinfo, const general& t_gen, const layer_group* t_lyrgrp,
                      const slab_support& t_suprt, const traffic_loading& dt_trfld, const construction& t_cnstr,
                      const toplayer_properties& t_toplyr, const season_record& t_season, stress_table& d_stresses,
                      std::span<double, 2> strlte_9k, std::span<double, 2> strsedge, std::span<double, 2> strscurl,
                      std::span<double, 2> adjlen, std::span<double, 2> adjwid, std::span<double, 2> supps,
                      std::span<double, 3> sts4crk) {
    const double d_reldesignfct = t_ltinfo.x_reldesignfct;
    // Checked before the listing exists, so this exit bypasses the failure path below.
    if (!debug_level_defined(t_gen)) {
        LOG_ORFERR("undefined t_gen%i_dbug_prt index", kRoutine, kRoutineError, SeveritySomeFailure);
        return 3;
    }
    lt_listing listing;
    // The common way out after a failed step: adds this routine to the trail, closes the listing
    // with an error and gives the return code. The lambda refers to the listing, so it must follow
    // its declaration.
    const auto failed = [&]() {
        APPEND_TRAIL(kRoutine);
        listing.error_exit(kCalledSubError);
        return 3;
    };
    if (t_gen.i_dbug_prt == 3) {
        listing.open(t_gen, kRoutine, t_ltinfo.i_cumseason, t_ltinfo.i_curtimeidx);
        if (ORF_ERR()) return failed();
    }

    // The slab, its support and the tire pressure in lb, in and psi.
    const double e = t_toplyr.x_topmodulus;
    const double h = t_toplyr.x_topthick;
    const double k = t_suprt.x_kcomposite;
    // A local copy, as the conversion works in place and the loading record is read-only; LTE_DRV
    // converts the pressure again for itself.
    double p = dt_trfld.x_tirepress;
    if (!convert(dt_trfld.i_tirepressunit, lt_units::kPsi, p)) return failed();
    const geometric_layers* pcclayer = top_pcc_layer(t_lyrgrp, t_toplyr, kPreproc);
    if (pcclayer == nullptr) return failed();
    double slab[2];
    for (int j = 0; j < 2; ++j) {
        slab[j] = pcclayer->x_jointspace[j];
        if (!convert(pcclayer->i_jointspaceunit[j], lt_units::kInches, slab[j])) return failed();
    }
    const std::span<const double, 2> dims(slab);

    double axleload[kLoadGroups];
    for (int g = 1; g <= kLoadGroups; ++g) axleload[g - 1] = load_group_axle_load(g);
    // Returns above this line leave the caller's table as it was; later ones leave zeros wherever
    // nothing was computed.
    d_stresses = stress_table{};

    double l = 0.0;
    JCP_RELTSTIFF(e, h, kPoisson, k, l);
    if (ORF_ERR()) return failed();

    // What depends on the load group alone is taken once per group (the axle type changes only
    // the axle adjustment), the curling stresses once for all; in the order of the first axle
    // type's pass, so that a failure stops the table where it always did.
    struct group_terms {
        // The digit in the finite-slab factors is the slab dimension they were computed from; the
        // index in the arrays is the joint or dimension less one.
        double wheel = 0.0, r = 0.0, fl1 = 0.0, fl2 = 0.0, fw1 = 0.0, fw2 = 0.0, ax1 = 0.0;
        double lte1[2] = {}, lte7[2] = {}, f[2] = {};
    };
    std::array<group_terms, kLoadGroups> groups;
    lte_results lte;
    int32_t lteunits[kLteResults];
    double interior[2], edge[2];
    for (int g = 1; g <= kLoadGroups; ++g) {
        group_terms& t = groups[static_cast<std::size_t>(g - 1)];
        // The wheel load is half the axle load of the group, whatever the axle type.
        t.wheel = 0.5 * axleload[g - 1];
        t.r = GETLOADRADIUS(t.wheel, p);
        t.fl1 = STRESSADJ_FINITELENGTH(slab[0], t.r, l);
        if (ORF_ERR()) return failed();
        t.fl2 = STRESSADJ_FINITELENGTH(slab[1], t.r, l);
        if (ORF_ERR()) return failed();
        t.fw2 = STRESSADJ_FINITEWIDTH(slab[1], t.r, l);
        if (ORF_ERR()) return failed();
        t.fw1 = STRESSADJ_FINITEWIDTH(slab[0], t.r, l);
        if (ORF_ERR()) return failed();
        STRESS_AXLEADJ(1, kDualSpacing, kAxleSpacing, t.r, l, t.ax1);
        if (ORF_ERR()) return failed();
        // The same result table serves every group, so the values needed later are copied out
        // before the next call.
        LTE_DRV(d_reldesignfct, d_jntopn, t.wheel, t_lyrgrp, t_suprt, dt_trfld, t_cnstr, t_toplyr, t_season, lte,
                lteunits);
        if (ORF_ERR()) return failed();
        for (int j = 0; j < 2; ++j) {
            t.lte1[j] = lte(1, j + 1);
            t.lte7[j] = lte(7, j + 1);
        }
        // Curling does not depend on the load. It runs inside the first group, after load transfer
        // and before superposition, which fixes which failure is met first.
        if (g == 1) {
            CURL_WSTGDBRDBRY(dims, e, kPoisson, l, d_tempdiff, d_cte, interior, edge);
            if (ORF_ERR()) return failed();
        }
        // Its range check uses only thickness, support and l, so it fails at the first group or at
        // none.
        STRESS_SUPERPOS(dims, h, kPoisson, d_cte, d_tempdiff, e, k, t.wheel, t.r, l, t.f);
        if (ORF_ERR()) return failed();
    }

    for (int a = 1; a <= kAxleColumns; ++a) {
        for (int g = 1; g <= kLoadGroups; ++g) {
            const group_terms& t = groups[static_cast<std::size_t>(g - 1)];
            double ax = t.ax1;
            // Axle type 1 was adjusted in the first loop; the others need their own factor for
            // each load radius.
            if (a != 1) {
                STRESS_AXLEADJ(a, kDualSpacing, kAxleSpacing, t.r, l, ax);
                if (ORF_ERR()) return failed();
            }
            const double s1 = t.lte7[0];
            const double s2 = t.lte7[1];
            // The stress at joint 1 takes the length factor of dimension 2 and the width factor of
            // dimension 1; the line for joint 2 mirrors this. Curling is added after the load
            // factors, so the axle adjustment does not touch it.
            const double t1 = s1 * t.fl2 * t.fw1 * ax + edge[0] * t.f[0];
            const double t2 = ax * (s2 * t.fl1 * t.fw2) + edge[1] * t.f[1];
            // The factor applies to load and curling stress together: a sum of 200 psi becomes
            // 178.8.
            const double s_l = t1 * kLongitudinalFactor;
            const double s_t = t2 * kMidslabFactor;

            // Met once, at group 10 of the first axle type. That pass makes no call that can fail,
            // so the reference results are complete even if a later axle type fails.
            if (a == 1 && std::abs(t.wheel - kReferenceWheelLoad) < kEqualityTolerance) {
                for (int j = 0; j < 2; ++j) {
                    strlte_9k[j] = t.lte1[j];
                    strsedge[j] = t.lte7[j];
                    strscurl[j] = edge[j];
                    supps[j] = t.f[j];
                }
                // Ordered by joint rather than by dimension: entry j of both arrays holds the
                // factors used in the stress of that joint.
                adjlen[0] = t.fl2;
                adjlen[1] = t.fl1;
                adjwid[0] = t.fw1;
                adjwid[1] = t.fw2;
                sts4crk[0] = 0.0;
                sts4crk[1] = s_t;
                sts4crk[2] = s_l;
            }
            d_stresses(a, g, location::corner) = 0.0;
            d_stresses(a, g, location::midslab) = s_t;
            d_stresses(a, g, location::longitudinal) = s_l;
        }
    }
    listing.text(kExitNoError);
    return 1;
}

int32_t LTPCCSTRS_DRV(std::span<const double, 2> d_jntopn, double d_tempdiff, double d_cte,
                      const lt_analysis_info& t_ltinfo, const general& t_gen, const layer_group* t_lyrgrp,
                      const slab_support& t_suprt, const traffic_loading& dt_trfld, const construction& t_cnstr,
                      const toplayer_properties& t_toplyr, const season_record& t_season, stress_table& d_stresses,
                      stress_reference& ref) {
    // Picked by the number of arguments; the arrays of the record are passed as spans, so the
    // results land directly in the caller's record.
    return LTPCCSTRS_DRV(d_jntopn, d_tempdiff, d_cte, t_ltinfo, t_gen, t_lyrgrp, t_suprt, dt_trfld, t_cnstr, t_toplyr,
                         t_season, d_stresses, ref.strlte_9k, ref.strsedge, ref.strscurl, ref.adjlen, ref.adjwid,
                         ref.supps, ref.sts4crk);
}

}  // namespace orfkv3
