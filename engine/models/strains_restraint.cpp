// The axial restraint factor of module ORF_STRAINS: half a slab, from its centre to the joint, in
// axial equilibrium with the friction of the layer beneath, integrated by forward Euler; the
// centre strain is shot until the joint end is free of stress.
#include <array>
#include <cmath>

#include "engine/models/MachineNumbers.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/UnitIds.h"
#include "engine/models/sbsupport.h"
#include "engine/models/strains.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

namespace {

using namespace models;

constexpr int kSegments = 100;
constexpr int kMaxTrials = 100;
constexpr double kResidualTolerance = 1.0;  // psi
constexpr double kFirstStep = 0.0001;
// A slab this long (ft) or longer is fully restrained.
constexpr double kFullyRestrainedLength = 500.0;

// One shooting trial: displacement u, strain u' and strain gradient u'' at the nodes 0..100.
struct Trial {
    std::array<double, kSegments + 1> u{};
    std::array<double, kSegments + 1> du{};
    std::array<double, kSegments + 1> ddu{};
    double endStrain = 0.0;
};

// Friction stress at displacement u: F0 (u / d0)^(1 / c0) up to the movement at sliding, F0 beyond.
double friction(double u, double F0, double d0, double c0) {
    if (u > d0) return F0;
    if (u <= 0.0) return 0.0;  // the curve's value at rest, also for a movement of 0
    // A linear curve (exponent 1, the usual one) needs no power: x^1 is x exactly.
    if (c0 == 1.0) return F0 * (u / d0);
    return F0 * std::pow(u / d0, 1.0 / c0);
}

void integrate(double g, double dx, double EH, double F0, double d0, double c0, Trial& trial) {
    trial.u[0] = 0.0;
    trial.du[0] = g;
    trial.ddu[0] = 0.0;
    for (int j = 1; j <= kSegments; ++j) {
        trial.du[j] = trial.du[j - 1] + dx * trial.ddu[j - 1];
        trial.u[j] = trial.u[j - 1] + dx * trial.du[j];
        trial.ddu[j] = friction(trial.u[j], F0, d0, c0) / EH;
    }
    // Midway between the last two nodes, then on to the joint.
    const double duMid = 0.5 * (trial.du[kSegments - 1] + trial.du[kSegments]);
    const double dduMid = 0.5 * (trial.ddu[kSegments - 1] + trial.ddu[kSegments]);
    trial.endStrain = duMid + dx * dduMid;
}

}  // namespace

int32_t RSTRN_FCTR(int32_t /*option*/, int32_t i_axrstrnflg, int32_t i_basetype, double d_axialstrn, double d_shrnkstrn,
                   double E, double H, double L, double F, double d, double c, double& w, double& R, double* forceUsed,
                   double* movementUsed, double* exponentUsed) {
    constexpr const char* kRoutine = "rstrn_fctr";
    w = 0.0;
    R = 0.0;
    if (E <= 0.0) {
        R = 0.01;
        return kOk;
    }
    if (L >= kFullyRestrainedLength) {
        R = 1.0;
        return kOk;
    }
    double eps = (d_axialstrn + d_shrnkstrn) * 0.000001;
    if (eps <= 0.0) eps = 0.000001;
    const double halfLength = L * 12.0 * 0.5;

    double F0 = 0.0, d0 = 0.0, c0 = 1.0;
    switch (i_axrstrnflg) {
    case 1:
        // A failure stays in the error state for the caller; the integration goes on.
        SBFRICFLT(i_basetype, F0, d0);
        break;
    case 2:
        F0 = F;
        d0 = d;
        break;
    case 3:
        F0 = F;
        d0 = d;
        c0 = c;
        break;
    default: return fail("undefined i_axrstrnflg", kRoutine);
    }
    if (c0 < kEpsilonSingle) return fail("d_curvature is closed to zero", kRoutine);
    if (forceUsed) *forceUsed = F0;
    if (movementUsed) *movementUsed = d0;
    if (exponentUsed) *exponentUsed = c0;

    const double dx = halfLength / kSegments;
    const double EH = E * H;
    Trial trial;
    double g = 0.0;
    double h = kFirstStep;
    double gl = 0.0;
    for (int n = 1;; ++n) {
        integrate(g, dx, EH, F0, d0, c0, trial);
        const double q = (eps - trial.endStrain) * E;
        if (n == kMaxTrials || std::abs(q) <= kResidualTolerance) break;
        if (q > 0.0) {
            gl = g;
            g += h;
        } else {
            h /= 2.0;
            g = gl + h;
        }
    }
    // The restrained fraction of the free strain next to the centre, and both ends' movement.
    const double stress = (eps - trial.du[1]) * E;
    R = stress / E / eps;
    w = 2.0 * trial.u[kSegments];
    if (R < widened(0.001f)) R = 0.001;
    if (R > 1.0) R = 1.0;
    return kOk;
}

int32_t RSTRNFCTR_DRV(double d_axialstrn, double d_shrnkstrn, std::span<const layer_group> t_lyrgrp,
                      const slab_support& t_suprt, const toplayer_properties& t_toplyrprop,
                      std::span<double, 2> d_jointopen, std::span<double, 2> d_rstrnfctr) {
    constexpr const char* kRoutine = "rstrnfctr_drv";
    auto stop = [&](const char* message) {
        if (message != nullptr) fail(message, kRoutine);
        APPEND_TRAIL(kRoutine);
        return kFail;
    };
    const int32_t group = t_toplyrprop.i_topgrpidx;
    const int32_t layer = t_toplyrprop.i_toplyridx;
    if (group < 1 || static_cast<std::size_t>(group) > t_lyrgrp.size() || layer < 1 || layer > 5)
        return stop("the top layer is not a layer of the layer groups");
    const geometric_layers& top = t_lyrgrp[static_cast<std::size_t>(group - 1)].t_geolyr[layer - 1];

    constexpr const char* kSpacingUnit = "x_jointspace unit should be UnitFeet here";
    if (t_suprt.i_axrstrnmovunit != units::kInch) return stop("t_suprt%i_axrstrnmovunit /= UnitInches");
    if (top.i_jointspaceunit[0] != units::kFeet) return stop(kSpacingUnit);
    if (t_suprt.i_axrstrnfrcunit != units::kPsi) return stop("t_suprt%i_axrstrnfrcunit /= UnitPSI");

    // One direction: the opening and factor of a joint spacing.
    auto direction = [&](double spacing, double& w, double& R) {
        return RSTRN_FCTR(2, t_suprt.i_axrstrnflg, t_suprt.i_layertype, d_axialstrn, d_shrnkstrn,
                          t_toplyrprop.x_topmodulus, t_toplyrprop.x_topthick, spacing, t_suprt.x_axrstrnfrc,
                          t_suprt.x_axrstrnmov, t_suprt.x_axrstrnslope, w, R) == kOk &&
               !ORF_ERR();
    };
    if (!direction(top.x_jointspace[0], d_jointopen[1], d_rstrnfctr[0])) return stop(nullptr);
    if (top.i_loadtransfer == 3 || top.i_loadtransfer == 4) d_jointopen[1] = 0.02;
    if (top.i_jointspaceunit[1] != units::kFeet) return stop(kSpacingUnit);
    if (!direction(top.x_jointspace[1], d_jointopen[0], d_rstrnfctr[1])) return stop(nullptr);
    return kOk;
}

}  // namespace orfkv3
