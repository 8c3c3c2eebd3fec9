/*
 * Works out how much of a wheel load's deflection and stress crosses each of the two joints of a
 * slab, and what stays on the loaded side. LTE_DRV gathers the load, slab, support and traffic
 * once, converts their units and decides which joints have dowels. The joint step then adds the
 * opening, saw cut and bar of one joint and runs the model, JCP_LTE, on the filled record. The
 * model converts nothing, so every unit must be right before it is called. Failures travel through
 * the shared error state, which the driver checks after each joint.
 */
#include "engine/longterm/pccstress/LoadTransfer.h"

#include <algorithm>
#include <cmath>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/longterm/types/LongTermUnits.h"

namespace orfkv3 {

namespace {

constexpr const char* kDriver = "lte_drv";
constexpr const char* kJointStep = "ltedrv_curjnt";

constexpr float kPiSingle = 3.1415927f;

using lt_units::convert_single;
using lt_units::kInches;
using lt_units::kPsi;
using lt_units::kPsiPerInch;

// Result 12 of a pass, limited to 300 to 100,000.
void limit_total_stiffness(float (&r)[kLteResults]) { r[11] = std::clamp(r[11], 300.0f, 100000.0f); }

// What the joint step works on: the driver's arguments and the common fields of the joint.
struct joint_step {
    std::span<const double, 2> d_jntopn;
    const geometric_layers& pcclayer;
    const construction& t_cnstr;
    lte_joint common;
    lte_results& results;
    int32_t (&units)[kLteResults];
};

// The joint step for joint j: one pass, and for a doweled joint a second pass on aggregate
// interlock alone, merged result by result.
void LTEDRV_CURJNT(joint_step& step, int j, int32_t i_dowelflg) {
    // Works on a copy, so that the bar data and flags of one joint do not carry over to the next.
    lte_joint joint = step.common;
    joint.i_dowelflg = i_dowelflg;
    joint.x_jntopening = static_cast<float>(step.d_jntopn[j - 1]);
    joint.i_interlockflg = 1;
    // The saw depth is a percentage of the thickness: 25 on a 10 in slab gives a 2.5 in cut.
    joint.x_sawcut = step.t_cnstr.x_sawdepth[j - 1] * 0.01f * joint.x_thick;
    if (i_dowelflg == 1) {
        // With 2 the interlock still counts in the transfer of deflection and stress, but result
        // 12 holds the dowel stiffness alone.
        joint.i_interlockflg = 2;
        const steelbar& bar = step.pcclayer.t_loadtransfer[j - 1];
        joint.x_dowdiam = bar.x_bardiameter;
        joint.x_dowspacing = bar.x_barspacing;
        joint.x_dowpoisson = 0.3f;
        joint.x_dowmod = bar.x_steelmodulus;
        joint.x_dowsupport = step.pcclayer.x_dowelsupport;
        // The values convert in place. The first failure returns before any result of this joint
        // is written, and the driver learns of it from ORF_ERR().
        if (!convert_single(bar.i_bardiameterunit, kInches, joint.x_dowdiam, kJointStep) ||
            !convert_single(bar.i_barspacingunit, kInches, joint.x_dowspacing, kJointStep) ||
            !convert_single(bar.i_steelmodulusunit, kPsi, joint.x_dowmod, kJointStep) ||
            !convert_single(step.pcclayer.i_dowelsupportunit, kPsiPerInch, joint.x_dowsupport, kJointStep))
            return;
    }

    float first[kLteResults];
    JCP_LTE(joint, first);
    limit_total_stiffness(first);
    for (int i = 0; i < kLteResults; ++i) {
        step.results(i + 1, j) = first[i];
        step.units[i] = kLteResultUnits[i];
    }
    if (i_dowelflg != 1) return;

    // The bar fields stay filled in this copy; the model reads them only when i_dowelflg is 1.
    lte_joint interlock = joint;
    interlock.i_dowelflg = 2;
    interlock.i_interlockflg = 1;
    float second[kLteResults];
    JCP_LTE(interlock, second);
    limit_total_stiffness(second);
    for (int i = 1; i <= kLteResults; ++i) {
        // Each result is picked on its own, so the column can mix the two passes: results 4 and 5
        // need not add up to result 6, as they do within one pass.
        const bool larger = i <= 3 || i >= 10;  // transfer ratios and stiffnesses; the rest smaller
        const double v = second[i - 1];
        double& kept = step.results(i, j);
        kept = larger ? std::max(kept, v) : std::min(kept, v);
    }
}

}  // namespace

// Dowel and interlock stiffness are joined into the dimensionless jt, from which fitted curves
// give the transferred deflection and stress. The loaded side is what remains of the free-edge
// values.
int32_t JCP_LTE(const lte_joint& t, float (&x)[kLteResults]) {
    const float mu = t.x_poisson;
    const float h = t.x_thick;
    const float k = t.x_kvalue;
    const float P = t.x_wheelload;
    const float z = t.x_jntopening;
    const float N = t.x_traffic;
    const bool dowels = t.i_dowelflg == 1;

    // Looseness of the dowels.
    const float omega = (dowels && t.i_looseflg == 1) ? 0.00019f * std::pow(0.048f * N, 0.185f) : 0.0f;

    // Load size against the radius of relative stiffness.
    const float a = std::sqrt((P / kPiSingle) / t.x_tirepress);
    // The fourth root of E h^3 / (12 (1 - mu^2) k). With h = 10, E = 4,000,000, mu = 0.15 and k =
    // 100, l is about 43 in; a load radius of 5 in then gives A of about 0.12.
    const float l = std::pow(h * (h * h) * t.x_pccmod / 12.0f / (1.0f - mu * mu) / k, 0.25f);
    const float A = a / l;

    // Dowels: a beam on an elastic foundation.
    float ds = 0.0f;
    if (dowels) {
        const float d = t.x_dowdiam;
        const float es = t.x_dowmod;
        // Second moment of area of a round bar, pi d^4 / 64.
        const float inertia = d * d * d * d * kPiSingle * 0.015625f;
        const float shear_area = d * d * 0.7853982f * 0.9f;
        const float g = 0.5f * es / (t.x_dowpoisson + 1.0f);
        const float phi = 12.0f * es * inertia / g / shear_area / (z * z);
        const float beta = std::pow(t.x_dowsupport * d * 0.25f / es / inertia, 0.25f);
        const float bz = 1.0f + beta * z;
        const float u = (bz * bz + 1.0f) / (beta * beta * beta) + z * z * z * (1.0f + phi) / 6.0f;
        const float stiffness = 2.0f * es * inertia / u;
        ds = stiffness / t.x_dowspacing;
    }

    // Aggregate interlock below the saw cut.
    const float delta = h - t.x_sawcut;
    float a1, a2;
    // The two pieces nearly meet at 7 in: a1 is about 122 from either formula and a2 about 0.0153.
    if (delta <= 7.0f) {
        a1 = 0.1267f * std::pow(delta, 3.5309f);
        a2 = 1.935e-08f * std::pow(delta, 6.9814f);
    } else {
        a1 = 61.6f * delta - 309.0f;
        a2 = 0.01533f * delta - 0.092f;
    }
    // b is the interlock before traffic wears it; it falls as the joint opens.
    const float b = std::exp(-38.0f * z) * a1;
    // c is the part that traffic does not wear away, never more than b. The test on z keeps a
    // closed joint from dividing by zero.
    const float c = z < 0.0003f ? b : std::min(std::exp((1.0f / 7.0f) / z) * a2, b);
    // Without traffic the sum is at least b, so m equals b; with growing N it falls towards c.
    const float m = std::min(c + b * std::exp(-(0.048f * N) / 70000.0f), b);
    // A cut through the full slab leaves no interlock. The test also drops the NaN that pow gives
    // for a negative delta.
    const float jagg = delta > 0.0f ? m * k * l : 0.0f;

    // Joint stiffness, dimensionless and per unit length.
    const bool interlock_in_total = t.i_interlockflg == 1;
    float jt, jtl;
    if (dowels) {
        jt = ds / k / l + jagg / k / l;
        jtl = interlock_in_total ? ds + jagg : ds;
    } else {
        jt = jagg / k / l;
        jtl = interlock_in_total ? jagg : 0.0f;
    }

    // Deflection transfer.
    float ld = 0.0f;
    // The logarithm of jt needs a positive value; without stiffness the transfer stays 0.
    if (jt > 0.0f) {
        const float f1 = (jt - 0.6367f * std::log10(jt + 1.0f)) / (4.6516f * jt + 1.821f);
        const float f2 = (0.0441f * std::log10(jt + 1.0f) + 0.6984f - 0.00655f * std::pow(jt, 0.24f)) * f1;
        ld = f1 - f2 * A + 0.008f * A * A * (std::log10(jt) + 1.0f);
    }
    const float w1 = std::max(ld * P / k / (l * l), 0.0f);
    const float w2 = std::max(w1 - omega, 0.0f);

    // Stress transfer.
    const float q1 = 0.07205f * std::log10(jt + 1.0f) + 0.03316f + (0.00773f * std::sqrt(jt) - 0.0336f) / (jt + 1.0f);
    // The limit keeps the base of the power positive: at jt = 0.001 it is about 0.33, but close to
    // zero the last term would make it negative.
    const float q2 = jt > 0.001f ? std::pow(0.08281f * jt + 0.479f - 0.000149f / jt, 1.0f / 4.209f) * q1 : 0.0f;
    float q3 = 0.0f;
    if (jt > 0.0f) {
        const float lj = std::log10(jt);
        q3 = std::exp(2.2805f * lj - 5.0908f - 0.1577f * lj * lj);
    }
    const float ls = q1 - q2 * A + 0.5f * q3 * A * A;
    // The fit dips slightly below zero for a joint without stiffness: at jt = 0, ls is about
    // -0.00044, which the limit turns into 0.
    const float sigma1 = std::max(24.0f * (1.0f - mu * mu) / kPiSingle * ls * P / (h * h), 0.0f);
    // Without a transferred deflection nothing is transferred (w2 / w1 has no value there).
    const float sigma2 = w1 > 0.0f ? sigma1 * w2 / w1 : 0.0f;

    // The free edge (Westergaard).
    const float r = std::sqrt(2.0f + 1.2f * mu) / std::sqrt(12.0f * (1.0f - mu * mu));
    const float cc = (0.4f * mu + 0.76f) * r;
    const float we = (r - cc * A + 0.25f * (cc * cc / r) * A * A) * P / k / (l * l);
    const float se = (12.0f * (1.0f + mu) / kPiSingle / (mu + 3.0f)) *
                     ((0.1159f - std::log(A) + (1.0f - mu) * 0.25f * 0.5f) +
                      (2.98398f * A * A + 1.30259f) * ((3.0f - mu) * 0.25f - 0.9544f + 0.3822f * A)) *
                     P / (h * h);

    // The ratios use w2, after looseness, while results 4 and 5 use w1, before it. If w2 is a
    // third of we, the deflection ratio is 0.5 and the efficiency 0.667.
    x[0] = w2 / (we - w2);
    x[1] = sigma2 / (se - sigma2);
    x[2] = 2.0f * w2 / (w2 + (we - w2));
    x[3] = we - w1;
    x[4] = w1;
    x[5] = we;
    x[6] = se - sigma1;
    x[7] = sigma1;
    x[8] = se;
    x[9] = ds;
    x[10] = jagg;
    x[11] = jtl;
    return 1;
}

void LTE_DRV(double d_reldesignfct, std::span<const double, 2> d_jntopn, double d_wheelload,
             const layer_group* t_lyrgrp, const slab_support& t_suprt, const traffic_loading& dt_trfld,
             const construction& t_cnstr, const toplayer_properties& t_toplyr, const season_record& t_season,
             lte_results& d_lteresults, int32_t (&i_lteunits)[kLteResults]) {
    lte_joint common{};
    common.x_wheelload = static_cast<float>(d_wheelload);
    common.i_looseflg = 2;  // the long-term analysis never takes the looseness deflection
    common.x_pccmod = t_toplyr.x_topmodulus;
    common.x_thick = t_toplyr.x_topthick;
    common.x_poisson = 0.15f;
    common.x_tirepress = dt_trfld.x_tirepress;
    common.x_kvalue = t_suprt.x_kcomposite;
    if (!convert_single(dt_trfld.i_tirepressunit, kPsi, common.x_tirepress, kDriver) ||
        !convert_single(t_suprt.i_kvalueunit, kPsiPerInch, common.x_kvalue, kDriver))
        return;
    // Multiplied in double and narrowed once, so the product is rounded to single precision only
    // at the end.
    common.x_traffic = static_cast<float>(static_cast<double>(dt_trfld.x_annualesal) *
                                          static_cast<double>(t_season.x_traffactacum) * d_reldesignfct);

    const geometric_layers* pcclayer = top_pcc_layer(t_lyrgrp, t_toplyr, kDriver);
    if (pcclayer == nullptr) return;
    const int32_t type = pcclayer->i_loadtransfer;
    if (type < 1 || type > 4) {
        LOG_ORFERR("un-defined i_loadtransfer", kDriver, kRoutineError, SeveritySomeFailure);
        return;
    }
    joint_step step{d_jntopn, *pcclayer, t_cnstr, common, d_lteresults, i_lteunits};
    for (int j = 1; j <= 2; ++j) {
        // Dowels at joint 1 for types 2 and 4, at joint 2 for types 3 and 4.
        const bool doweled = j == 1 ? (type == 2 || type == 4) : (type == 3 || type == 4);
        LTEDRV_CURJNT(step, j, doweled ? 1 : 2);
        // A failure at joint 2 leaves the column of joint 1 already written.
        if (ORF_ERR()) {
            APPEND_TRAIL(kDriver);
            return;
        }
    }
}

}  // namespace orfkv3
