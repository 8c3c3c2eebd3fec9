// Delamination of bonded overlays: at the chosen hours the slip model of the new layer bonded
// to the existing slab gives the largest interface shear and tensile stresses of the current
// point or step; between them the previous maxima carry forward.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/earlyage/eapcc_run.h"
#include "engine/frame/math/PolyCurveFit.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/orfKAVEL.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

namespace {

constexpr const char* kRoutine = "delaminate";
constexpr int kProfilePoints = 11;
// Temperatures may lie below 0 degC, down to absolute zero; strains keep 0 as their floor.
constexpr double kLowestTemperature = -273.15;
constexpr double kHighestValue = 10000.0;

// The eleven-value profile over depths 0, 0.1t, ..., t of a layer of thickness t from the
// values at its top, middle and bottom (a least-squares line), limited to low..10000.
bool layer_profile(const double values[3], double t, double low, std::vector<double>& out) {
    const std::array<double, 3> depth = {0.0, t / 2, t};
    std::array<double, kProfilePoints> at{};
    for (int i = 0; i < kProfilePoints; ++i) at[static_cast<std::size_t>(i)] = 0.1 * i * t;
    out.assign(kProfilePoints, 0.0);
    // Equal values are their own line (the fit refuses ordinates without spread).
    if (values[0] == values[1] && values[1] == values[2]) {
        std::fill(out.begin(), out.end(), std::clamp(values[0], low, kHighestValue));
        return true;
    }
    POLYCURVFIT(depth, std::span<const double>(values, 3), at, out, low, kHighestValue);
    return !models::failed_in(kRoutine);
}

}  // namespace

void EapccRun::DELAMINATE() {
    if (s.installed.delaminate) {
        s.installed.delaminate(*this);
        return;
    }
    const bool cmpl = compliance_records();
    std::vector<ea_bondstate>& bonds = cmpl ? s.t_eacmplbond : s.t_eancbond;
    const int record = cmpl ? s.gi_crpstep : s.gi_ststep;
    ea_bondstate& bond = bonds[static_cast<std::size_t>(record - 1)];

    // Between the chosen hours (and between whole hours) the previous maxima carry forward.
    const int p = s.i_eahour + 1;
    const bool skip_hour = p >= 1 && p <= i_max_eadatapnts && a.eainfo.i_skipkavel[p - 1] == 1;
    const bool between_hours = !cmpl && std::abs(rechour(s.gi_tmpstep) - nearest_int(rechour(s.gi_tmpstep))) >= 0.05;
    if (skip_hour || between_hours) {
        if (record > 1) {
            const ea_bondstate& previous = bonds[static_cast<std::size_t>(record - 2)];
            bond.x_bndshrstrs = previous.x_bndshrstrs;
            bond.x_bndtenstrs = previous.x_bndtenstrs;
        }
        return;
    }
    ++a.eainfo.i_kavelruns;

    // The two layers: the new one from the current records, the existing slab as given.
    double modulus = 0.0, poisson = 0.0, cte = 0.0;
    for (int l = 1; l <= 3; ++l) {
        const ea_posstate& r = current(l);
        modulus += (static_cast<double>(r.x_modulus[0]) + static_cast<double>(r.x_modulus[1])) / 2;
        poisson += r.x_poisson;
        cte += r.x_cte;
    }
    const double per_degF = 1e-6 * 5.0 / 9.0;
    ea_slip_call call;
    call.thick[0] = s.d_pccthick, call.thick[1] = s.d_oldpccthick;
    call.emod[0] = modulus / 3, call.emod[1] = s.d_oldpccmod;
    call.poisson[0] = poisson / 3, call.poisson[1] = s.d_oldpccpoisson;
    call.cte[0] = cte / 3 * per_degF, call.cte[1] = s.d_oldpcccte * per_degF;
    call.kvalue = s.d_kcomposite;
    if (!layer_profile(s.d_postmp, s.d_pccthick, kLowestTemperature, call.tmp_new)) return;
    if (!layer_profile(s.d_possettmp, s.d_pccthick, kLowestTemperature, call.set_new)) return;
    if (!layer_profile(s.d_posshrnk, s.d_pccthick, 0.0, call.shrink_new)) return;
    for (double& e : call.shrink_new) e *= 1e-6;
    if (!layer_profile(s.d_oldpostmp, s.d_oldpccthick, kLowestTemperature, call.tmp_old)) return;
    if (!layer_profile(s.d_oldsettemp, s.d_oldpccthick, kLowestTemperature, call.set_old)) return;
    call.shrink_old.assign(kProfilePoints, 0.0);

    auto slip_model = [&](int32_t restrained, double length, double result[2]) {
        call.restrained = restrained;
        call.length = length;
        if (s.installed.slip_model) s.installed.slip_model(call, result);
        else
            KAVEL_DRV(restrained, length, call.thick, call.emod, call.poisson, call.cte, call.tmp_new, call.set_new,
                      call.tmp_old, call.set_old, call.shrink_new, call.shrink_old, call.kvalue, result);
        return !models::failed_in(kRoutine);
    };
    constexpr int32_t kTrue = -1, kFalse = 0;
    double shear = 0.0, tensile = 0.0;
    if (!a.crcp_base) {
        double r[2] = {};
        if (!slip_model(kFalse, s.d_jntspcin[0], r)) return;
        shear = r[0] * 1.4142135623730951;
        tensile = r[1] * 2.0;
    } else {
        double r1[2] = {}, r2[2] = {};
        if (!slip_model(kTrue, s.d_jntspcin[0], r1)) return;
        if (!slip_model(kFalse, s.d_jntspcin[1], r2)) return;
        shear = std::sqrt(r1[0] * r1[0] + r2[0] * r2[0]);
        tensile = r1[1] + r2[1];
    }
    bond.x_bndshrstrs = static_cast<float>(shear);
    bond.x_bndtenstrs = static_cast<float>(tensile);
}

}  // namespace orfkv3
