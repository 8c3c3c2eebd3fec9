// One time increment of the temperature model: hydration of the early-age concrete, thermal
// properties of every node, the stability of the explicit scheme, the finite-difference update
// and the set temperatures.
#include <cmath>
#include <string>

#include "engine/models/MachineNumbers.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/orf_pcchyd.h"
#include "engine/models/orf_therm.h"
#include "engine/models/orf_tmp_run.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3::tmp {

namespace {

// Advances the node table by one increment with an explicit finite-difference scheme. Hydration is
// worked out from the previous temperatures, the thermal properties then use the degree of
// hydration, and the stability check compares the increment with the limits those properties give.
// Only then are new temperatures computed, from previous ones alone, and the set temperatures
// updated from the result. The steps share the live node table and depend on this order; the
// stability check also stores the absorptivity that the surface balance reads. Each step stops at
// its first failure and leaves it in the error state.
constexpr double kPropertyFloor = 1e-7;

std::string node_number(int32_t node) { return std::to_string(node); }

}  // namespace

// With dz = 0.0254 m, alpha = 1e-6 m2/s, k = 2 and H = 20, the conduction limit of 322.6 s is
// divided by 1.254 and becomes 257 s. With H = 0 it equals the limit of the interior nodes.
double surface_time_limit(double dz, double alpha, double k, double H) {
    return 0.5 * dz * dz / alpha / (1.0 + H * dz / k);
}

// Method 2 is the derivative of eps x sigma x T^4 with T in kelvin: eps = 0.9 at 20 degC gives
// about 5.13. Method 1 depends on the air temperature only: eps = 0.9 at 25 degC gives 0.9 x 6.3 =
// 5.67.
double radiation_coefficient(int32_t method, double eps, double Ta, double T1) {
    constexpr double kStefanBoltzmann = 5.67e-8;
    if (method == 1) return eps * (4.8 + 0.075 * (Ta - 5.0));
    if (method == 2) return 4.0 * eps * kStefanBoltzmann * std::pow(T1 + 273.0, 3);
    return 0.0;
}

void Run::PCC_MATURITY() {
    constexpr const char* kRoutine = "pcc_maturity";
    if (a_.kind < 1 || a_.kind > 3) {
        failed("i_analysistype is undefined", kRoutine, 104);
        return;
    }
    if (a_.kind == kTmpLongTermDay || !placed()) return;
    for (int32_t i = 0; i < a_.i_totalnodes; ++i) {
        nodal_properties& p = s_.t_nodlprp[static_cast<std::size_t>(i)];
        // The test is on the early-age flag and not on the layer type. ANALYSIS_SETUP has checked
        // the material index of each early-age layer, so the lookup below stays in range.
        if (p.i_ifea != 1) continue;
        const pcc_material& pcc = a_.pcc[static_cast<std::size_t>(p.i_matlidx - 1)];
        double alpha = 0.0, Q = 0.0;
        const double Es = pcc.x_acteng;
        // The temperature passed is that of the end of the last increment, so hydration lags the
        // temperatures by one increment. Equivalent age and maturity are the node's own running
        // values and have to persist between calls.
        HYDRATION_DRV(a_.dt, p.d_tempprev, pcc.x_datumtemp, Es, pcc.t_mixprprtn, pcc.t_hydrparam, p.d_eqage,
                      p.d_maturtmpti, p.d_equage4strng, p.d_acteng, alpha, Q);
        if (models::failed_in(kRoutine)) return;
        // The results reach the node only after the call has succeeded.
        p.d_acteng4trng = Es;
        p.d_deghydr = alpha;
        p.d_hthydr = Q;
    }
}

void Run::THERMAL_PROP_ADJUST() {
    constexpr const char* kRoutine = "thermal_prop_adjust";
    // Logs the message under this routine with code 103; the cast to void at the uses lets one
    // statement both log and leave.
    auto stop = [&](const std::string& message) { return failed(message, kRoutine, 103); };
    for (int32_t i = 0; i < a_.i_totalnodes; ++i) {
        nodal_properties& p = s_.t_nodlprp[static_cast<std::size_t>(i)];
        const thermal_properties& th = geolayer_of(p).t_therm;
        const layer_thermal_info& li = layer_info_of(p);
        const auto number = [i] { return node_number(i + 1); };  // only a message needs it
        const int32_t type = p.i_layertype;
        // Asphalt layers accept input values only, so each of the three flags has to be 1.
        if (type >= 1 && type <= 3) {
            if (th.i_spcweightflg == 1) p.d_spcwt = li.d_densityini;
            else if (th.i_spcweightflg == 2)
                return (void)stop("idx_specwt_default for hma layers is not implemented yet");
            else return (void)stop("undefined i_spcweightflg for node: " + number());
            if (th.i_thrmcndut_flg == 1) p.d_thrmcndt = li.d_thrmcndtini;
            else if (th.i_thrmcndut_flg == 2)
                return (void)stop("idx_thermcndt_adj_default for hma layers is not implemented yet");
            else return (void)stop("i_thrmcndut_flg is not applicable to hma layers");
            if (th.i_spcheat_flg == 1) p.d_spcheat = li.d_spcheatini;
            else if (th.i_spcheat_flg == 2)
                return (void)stop("idx_specheat_default for hma layers is not implemented yet");
            else if (th.i_spcheat_flg == 3)
                return (void)stop("idx_specheat_von_breugel is not applicable to hma layers");
            else return (void)stop("undefined i_spcheat_flg ");
        } else if (type >= 4 && type <= 7 && p.i_ifea != 1) {
            p.d_spcwt = li.d_densityini;
            p.d_thrmcndt = li.d_thrmcndtini;
            p.d_spcheat = li.d_spcheatini;
        } else if (type >= 4 && type <= 7) {
            if (th.i_spcweightflg == 1) p.d_spcwt = li.d_densityini;
            else if (th.i_spcweightflg == 2) return (void)stop("idx_specwt_default for pcc mat is not implemented yet");
            else return (void)stop("undefined i_spcweightflg for node: " + number());
            const pcc_material& pcc = a_.pcc[static_cast<std::size_t>(p.i_matlidx - 1)];
            const int32_t aggtype = a_.agg[static_cast<std::size_t>(pcc.i_aggidx - 1)].i_aggtype;
            const double factors[2] = {th.x_thrmcndtadj[0], th.x_thrmcndtadj[1]};
            // Conductivity and specific heat follow the degree of hydration, so PCC_MATURITY must
            // already have run for this increment.
            THRMCNDTADJ_PCC_DRVSI(th.i_thrmcndut_flg, aggtype, p.d_deghydr, li.d_thrmcndtini, factors, p.d_thrmcndt);
            if (models::failed_in(kRoutine)) return;
            SPCHEATADJ_PCC_DRVSI(th.i_spcheat_flg, aggtype, li.d_densityini, p.d_tempprev, p.d_deghydr, li.d_spcheatini,
                                 pcc.t_mixprprtn, p.d_spcheat);
            if (models::failed_in(kRoutine)) return;
        } else if (type == 8 || type == 9) {
            const int32_t aashto = a_.sbsg[static_cast<std::size_t>(p.i_matlidx - 1)].i_aashtoidx;
            // The hour of the year counts from 1, while the moisture series are indexed from 0.
            const auto hour = static_cast<std::size_t>(s_.i_houridx_year - 1);
            const double moisture = type == 8 ? a_.sbmois[hour] : a_.sgmois[hour];
            double rho = 0.0, k = 0.0, c = 0.0;
            // The material values are computed whatever the flags choose, so a failure here stops
            // the step even if the input values would be used.
            THRMADJ_SBSG_DRVSI(false, aashto, moisture, rho, k, c);
            if (models::failed_in(kRoutine)) return;
            if (th.i_spcweightflg == 1) p.d_spcwt = li.d_densityini;
            else if (th.i_spcweightflg == 2) p.d_spcwt = rho;
            if (th.i_thrmcndut_flg == 1) p.d_thrmcndt = li.d_thrmcndtini;
            else if (th.i_thrmcndut_flg == 2) p.d_thrmcndt = k;
            else return (void)stop("i_thrmcndut_flg is not applicable to grnsb-sg layers");
            if (th.i_spcheat_flg == 1) p.d_spcheat = li.d_spcheatini;
            else if (th.i_spcheat_flg == 2) p.d_spcheat = c;
            else if (th.i_spcheat_flg == 3)
                return (void)stop("idx_specheat_von_breugel is not applicable to grnsb-sg layers");
            else return (void)stop("undefined i_spcheat_flg ");
        } else {
            return (void)stop("layer type t_nodlprp(i_node)%i_layertype is undefined");
        }
    }
    for (int32_t i = 0; i < a_.i_totalnodes; ++i) {
        nodal_properties& p = s_.t_nodlprp[static_cast<std::size_t>(i)];
        const auto number = [i] { return node_number(i + 1); };
        // The floor is tested before the division below, so neither density nor specific heat can
        // be zero there.
        if (p.d_thrmcndt < kPropertyFloor)
            return (void)failed("t_nodlprp(i_node)%d_thrmcndt is not correct for node :" + number(), kRoutine, 101);
        if (p.d_spcwt < kPropertyFloor)
            return (void)stop("t_nodlprp(i_node)%d_spcwt is not correct for node :" + number());
        if (p.d_spcheat < kPropertyFloor)
            return (void)stop("t_nodlprp(i_node)%d_spcheat is not correct for node :" + number());
        // For k = 2, 2400 kg/m3 and 1000 J/kg/degC this is 8.33e-7 m2/s.
        p.d_diffusivity = p.d_thrmcndt / (p.d_spcwt * p.d_spcheat);
        if (p.d_diffusivity <= 0.0) return (void)stop("t_nodlprp(i_node)%d_diffusivity <= 0.d0 for node :" + number());
    }
}

void Run::STABILITY_CHECK() {
    constexpr const char* kRoutine = "stability_check";
    const double dt = a_.dt;
    const int32_t n = a_.i_totalnodes;
    // A stopped run starts again from cleared accumulators.
    auto stop = [&](const char* message, int32_t code) {
        // Maturity has already been advanced for this increment when the check runs, so the three
        // running values are cleared over the whole table.
        for (auto& node : s_.t_nodlprp) node.d_eqage = node.d_equage4strng = node.d_maturtmpti = 0.0;
        failed(message, kRoutine, code);
    };
    // Starts at the second node, as the surface has its own stricter limit below. An element of
    // 0.0254 m with a diffusivity of 8.33e-7 m2/s allows about 387 s, so an increment of 360 s
    // passes.
    for (int32_t i = 1; i < n; ++i) {
        const nodal_properties& p = s_.t_nodlprp[static_cast<std::size_t>(i)];
        if (dt > 0.5 * p.d_elemsize * p.d_elemsize / p.d_diffusivity) return stop("unstable due to diffusivity", 991);
    }
    // The surface balance linearised in the surface temperature: convection and long-wave
    // radiation both take heat away as the surface warms; solar gain does not depend on it.
    const nodal_properties& top = s_.t_nodlprp[0];
    const auto hour = static_cast<std::size_t>(s_.i_houridx_year - 1);
    const thermal_properties& th = geolayer_of(top).t_therm;
    // Kept in the state for the solar term of NEW_TEMPERATURES_CAL, which must therefore run after
    // this check.
    s_.d_absorp = th.x_absorpcnst;
    // The convection coefficient and the emissivity are read as they stand, so both must already
    // hold the values of this increment.
    const double H =
        top.d_convcoef + radiation_coefficient(th.i_irradflg, s_.d_emissivity, s_.d_airtemp[hour], top.d_tempprev);
    if (dt > surface_time_limit(top.d_elemsize, top.d_diffusivity, top.d_thrmcndt, H))
        return stop("unstable due to boundary_condition ", 992);
}

void Run::NEW_TEMPERATURES_CAL() {
    constexpr const char* kRoutine = "new_temperatures_cal";
    const double dt = a_.dt;
    const int32_t n = a_.i_totalnodes;
    auto& t = s_.t_nodlprp;
    const auto hour = static_cast<std::size_t>(s_.i_houridx_year - 1);

    // Surface node: conduction to node 2 and the surface heat flux into the pavement.
    nodal_properties& top = t[0];
    const double T1 = top.d_tempprev;
    // Each term counts as positive when it heats the pavement; convection turns negative once the
    // surface is warmer than the air.
    const double qs = top.d_convcoef * (s_.d_airtemp[hour] - T1) + s_.d_absorp * s_.d_skyfactor * s_.d_solarrad[hour] +
                      top.d_evapflux + top.d_irradflux;
    // The surface node stands for half an element, which gives the factor 2. The second node
    // exists because the set-up gives the first layer at least one element and so two nodes.
    top.d_temptr = T1 + 2.0 * top.d_diffusivity * dt * (t[1].d_tempprev - T1) / (top.d_elemsize * top.d_elemsize) +
                   2.0 * top.d_diffusivity * dt * qs / (top.d_thrmcndt * top.d_elemsize);

    if (a_.kind < 1 || a_.kind > 3) {
        failed("i_analysistype was not defined", kRoutine, 101);
        return;
    }
    // Start values: the hydration heat of the increment in the hydrating concrete after placement.
    const bool heat = a_.kind != kTmpLongTermDay && placed();
    for (int32_t i = 0; i < n; ++i) {
        nodal_properties& p = t[static_cast<std::size_t>(i)];
        // The surface already has its new temperature, so only the nodes below it start from the
        // previous one. This must precede the heat and the flows, which are added on top.
        if (i > 0) p.d_temptr = p.d_tempprev;
        if (!heat) continue;
        if (p.i_layertype < 1 || p.i_layertype > 9) {
            failed("layer type t_nodlprp(i_node)%i_layertype is undefined", kRoutine, 103);
            return;
        }
        // A rise in degC needs the heat rate per volume: 1000 W/m3 over 360 s in concrete of 2400
        // kg/m3 and 1000 J/kg/degC adds 0.15 degC.
        if (hydrating(p)) p.d_temptr += p.d_hthydr * dt / (p.d_spcwt * p.d_spcheat);
    }

    // Interior nodes: the element above node i has the size and conductivity of node i; the cell
    // around node i holds the mean heat capacity of nodes i and i + 1 over half the two elements.
    for (int32_t i = 1; i < n - 1; ++i) {
        const nodal_properties& up = t[static_cast<std::size_t>(i - 1)];
        nodal_properties& p = t[static_cast<std::size_t>(i)];
        const nodal_properties& down = t[static_cast<std::size_t>(i + 1)];
        // Both differences use previous temperatures, so the nodes updated earlier in this loop do
        // not affect the later ones.
        const double flow = (p.d_thrmcndt / p.d_elemsize) * (up.d_tempprev - p.d_tempprev) +
                            (down.d_thrmcndt / down.d_elemsize) * (down.d_tempprev - p.d_tempprev);
        // With equal elements and properties this reduces to alpha x dt / dz^2 x (up - 2 x node +
        // down). The general form keeps the heat balance right where two layers meet.
        p.d_temptr += 4.0 * dt * flow /
                      ((p.d_spcwt * p.d_spcheat + down.d_spcwt * down.d_spcheat) * (p.d_elemsize + down.d_elemsize));
    }

    // Bottom node: no heat flows through the bottom.
    if (n >= 2) {
        nodal_properties& bottom = t[static_cast<std::size_t>(n - 1)];
        // The half cell at the bottom exchanges heat with the node above only, hence the factor 2
        // and a single difference; the hydration heat added earlier is kept.
        bottom.d_temptr += 2.0 * bottom.d_thrmcndt * dt *
                           (t[static_cast<std::size_t>(n - 2)].d_tempprev - bottom.d_tempprev) /
                           (bottom.d_spcwt * bottom.d_spcheat * bottom.d_elemsize * bottom.d_elemsize);
    }
}

void Run::set_temperatures() {
    constexpr const char* kStep = "set_temperature";
    if (a_.kind < 1 || a_.kind > 3) {
        failed("i_analysistype was not defined", kStep, 101);
        return;
    }
    if (a_.kind == kTmpLongTermDay) return;
    for (int32_t i = 0; i < a_.i_totalnodes; ++i) {
        nodal_properties& p = s_.t_nodlprp[static_cast<std::size_t>(i)];
        if (p.i_layertype < 1 || p.i_layertype > 9) {
            failed("layer type t_nodlprp(i_node)%i_layertype is undefined", kStep, 103);
            return;
        }
        if (!hydrating(p)) continue;
        // The set values follow the node until the final critical degree of hydration.
        const double critical = a_.pcc[static_cast<std::size_t>(p.i_matlidx - 1)].t_hydrparam.x_critdoh[1];
        // The values are overwritten in each increment below the critical degree and then stay
        // frozen, so the last write before it is reached gives the set temperature.
        if (p.d_deghydr < critical) {
            p.d_settemp = p.d_temptr;
            // Set time counts in hours from placement, and the equivalent age is converted from
            // seconds to hours.
            p.d_settime = s_.d_hour - placement_hour();
            p.d_seteqage = p.d_eqage / 3600.0;
        }
    }
}

void Run::TEMPERATURE_CALCULATION() {
    constexpr const char* kRoutine = "temperature_calculation";
    NEW_TEMPERATURES_CAL();
    if (models::failed_in(kRoutine)) return;
    // Needs the new temperatures, so it runs only when the update has succeeded.
    set_temperatures();
    if (models::failed_in(kRoutine)) return;
}

}  // namespace orfkv3::tmp
