// Surface boundary of the temperature model: sky factor, long-wave irradiation, evaporative
// cooling and the convection coefficient of the surface node for the hour of the increment.
#include <cmath>

#include "engine/models/MachineNumbers.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/orf_therm.h"
#include "engine/models/orf_tmp_run.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3::tmp {

namespace {

// Sets the heat exchange of the surface node for one time increment: long-wave flux, evaporative
// flux and convection coefficient, with the sky factor and emissivity kept in the run state.
// BOUNDARY_CONDITIONS picks the methods from flags in the surface layer's thermal properties; free
// functions hold the formulas, and two Run members add the effect of curing. It relies on the hour
// index and elapsed time set by begin_increment and on the previous surface temperature. A failure
// is logged and ends the routine early, so the caller has to test the error state.
constexpr const char* kBoundary = "boundary_conditions";
constexpr double kStefanBoltzmann = 5.67e-8;
// Heights (m) of the integration of the sky's emissivity.
constexpr double kSkyHeights[22] = {2,   10,  25,  50,   75,   100,  200,  300,  400,  500,  600,
                                    700, 800, 900, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500};

double pow4(double x) { return x * x * x * x; }

// Saturation pressure (psia) from the air temperature in degrees Rankine, over water when the
// air is above 0 degC and over ice otherwise.
double saturation_pressure(double Ta, double TR) {
    const double lnTR = std::log(TR);
    // Ta only selects the branch, and exactly 0 degC takes the ice form. The pressure itself
    // depends on TR alone, so both arguments must describe the same air temperature.
    if (Ta > 0.0)
        return std::exp(-10440.397 / TR - 11.29465 - 0.027022355 * TR + 1.289036e-5 * TR * TR -
                        2.4780681e-9 * TR * TR * TR + 6.5459673 * lnTR);
    return std::exp(-10214.165 / TR - 4.8932428 - 0.0053765794 * TR + 1.9202377e-7 * TR * TR +
                    3.5575832e-10 * TR * TR * TR - 9.034469000820597e-14 * TR * TR * TR * TR + 4.1635019 * lnTR);
}

}  // namespace

// Adds up the sky's emissivity height by height. Each gain over the height below is weighted by
// the fourth power of the absolute air temperature there relative to the air at the ground, so the
// colder upper air counts for less.
double clear_sky_emissivity(double Ta, double TR, double RH, double P) {
    const double e = RH / 100.0 * saturation_pressure(Ta, TR) * 68.94757 * 0.001019716 / 1000.0;
    // Pressure relative to 1013.25, the standard atmosphere in millibars, so Pr is 1 at that
    // pressure and P has to arrive in the same unit.
    const double Pr = P / 1013.25;
    double previous = 0.0, sum = 0.0;
    for (double z : kSkyHeights) {
        // The air cools by 6 degrees per 1000 m. With Ta = 20 it is 14 degrees at 1000 m, and the
        // weight r is (287 / 293)^4, about 0.92.
        const double Tz = Ta - 0.006 * z;
        const double Pz = Pr * std::exp(-1.2e-4 * z);
        // With a relative humidity of 0, w is 0: the negative powers below become infinite, their
        // reciprocal is 0 and the two exponentials cancel, so eps is 0 and not NaN.
        const double w = Pz * 1.8 * e / 4.5e-6 * (1.0 - std::exp(-4.5e-4 * z));
        const double r = pow4((Tz + 273.0) / (Ta + 273.0));
        const double eps =
            1.0 / (1.00937171802117 + 0.293912488098104 * std::pow(w, -0.5) + 3.73511440697764e-5 * std::pow(w, -1.5)) +
            0.185 * (std::exp(-1.7 * w) - std::exp(-6.7 * w));
        // Only the increase since the previous height is weighted. If every r were 1 the terms
        // would telescope to the eps of the last height.
        sum += (eps - previous) * r;
        previous = eps;
    }
    return sum;
}

// Emissivity added by clouds, taken to be 12 degrees colder than the air and related to the
// surface temperature T1. It grows linearly with the sky cover, and a cover of 0 adds nothing.
double cloud_term(double Ta, double T1, double skycover) {
    return widened(0.2f) * skycover / 10.0 * pow4((Ta - 12.0 + 273.0) / (T1 + 273.0));
}

// Temperature of a black body that radiates as much as the sky. The constant cancels, so eps_sky =
// 1 gives back Ta; with 0.8 and Ta = 27 the result is 300 * 0.8^0.25 - 273, about 10.7 degC.
double sky_temperature(double eps_sky, double Ta) {
    return std::pow(eps_sky * kStefanBoltzmann * pow4(Ta + 273.0) / kStefanBoltzmann, 0.25) - 273.0;
}

// Picks the wind formula by curing method, with V in mph. Methods 1 to 4 ignore the curing window;
// 5 to 7 have their own form inside it and fall back to method 2 outside. An unknown method
// returns false and leaves value untouched.
bool kv24_form(int32_t method, bool inWindow, double V, double& value) {
    auto method2 = [V] { return 1.9084 + 0.6398 * V - 0.0021 * V * V; };
    // The logarithmic forms of methods 6 and 7 are bounded below in the wind speed.
    const double logV = std::log(std::max(V, kMinLogWindMph));
    switch (method) {
    case 1: value = 1.9521 + 0.6522 * V - 0.0022 * V * V; return true;
    case 2: value = method2(); return true;
    case 3: value = 1.8647 + 0.6274 * V - 0.002 * V * V; return true;
    case 4: value = 1.821 + 0.6151 * V - 0.0019 * V * V; return true;
    case 5: value = inWindow ? 1.98546 + 0.365 * V - 0.0051 * V * V : method2(); return true;
    case 6: value = inWindow ? 1.1132 + 0.223 * logV : method2(); return true;
    case 7: value = inWindow ? 0.5913 + 0.0425 * logV : method2(); return true;
    default: return false;
    }
}

double ashrae_bare_surface(double T1, double Ta, double V) {
    // This is the mean of surface and air temperature turned into degF: 30 and 20 degC give 0.9 *
    // 50 + 32 = 77. It must be positive for the power below, which both callers test first.
    const double F = 0.9 * (T1 + Ta) + 32.0;
    // A surface warmer than the air gets about twice the factor of a cooler one. At equal
    // temperatures the difference term is 0, and so is the whole result, whatever the wind.
    const double C = T1 > Ta ? 1.79 : 0.89;
    return 3.727 * C * std::pow(F, -0.181) * std::pow(std::abs(T1 - Ta), 0.266) * std::sqrt(1.0 + 2.857 * V);
}

// Writes h only on success; with an unknown curing method it keeps its earlier value and the error
// is logged. In still air, method 1 gives 1.9521 / 0.36, about 5.42.
void Run::EARLYAGE_PCC_CONVCOEF_BY_KV24(double& h) {
    const double V = a_.windspd_mph[static_cast<std::size_t>(s_.i_houridx_year - 1)];
    double value = 0.0;
    if (!kv24_form(a_.cnstr.i_curetype, in_curing_window(), V, value)) {
        failed("curing method index is not within range", "earlyage_pcc_convcoef_by_kv24", 112);
        return;
    }
    h = value / 0.36;
}

// Starts from the bare-surface coefficient h0. Methods 1 to 4 scale it by a fixed factor, while 5
// to 7 put one or two insulation layers in series with it during the curing window.
void Run::EARLYAGE_PCC_CONVCOEF_BY_ASHRAEBASED(double& h) {
    constexpr const char* kRoutine = "earlyage_pcc_convcoef_by_ashraebased";
    const std::size_t hour = static_cast<std::size_t>(s_.i_houridx_year - 1);
    const double T1 = s_.t_nodlprp[0].d_tempprev, Ta = s_.d_airtemp[hour];
    // The film term of the correlation is raised to a negative power: below zero (a mean of
    // surface and air below -17.8 C) it has no real value.
    if (0.9 * (T1 + Ta) + 32.0 < kEpsilonDouble) {
        failed("the 1st temp term is close to zero", kRoutine, 104);
        return;
    }
    const double h0 = ashrae_bare_surface(T1, Ta, s_.d_windspd[hour]);
    const int32_t method = a_.cnstr.i_curetype;
    switch (method) {
    case 1: h = h0; return;
    case 2: h = 0.98 * h0; return;
    case 3: h = 0.96 * h0; return;
    case 4: h = 0.94 * h0; return;
    case 5:
    case 6:
    case 7: break;
    default: failed("curing method index is not within range", kRoutine, 112); return;
    }
    // Outside the window the insulation does not count, and the surface is treated like method 2,
    // with the same factor 0.98.
    if (!in_curing_window()) {
        h = 0.98 * h0;
        return;
    }
    // Insulation in series with the bare surface: thickness (mm) and conductivity of each layer.
    struct Layer {
        double t, k;
    };
    Layer layers[2];
    int32_t count = 0;
    const int32_t flag = a_.cnstr.i_insulyrpropflg;
    if (flag != 1 && flag != 2) {
        models::fail("t_cnstr%i_insulyrpropflg is not within range", kRoutine);
        return;
    }
    // Flag 1 uses fixed properties, flag 2 the values stored by COPY_INPUTS_TO_LOCALS, already in
    // mm and W/m degC.
    const Layer first = flag == 1 ? Layer{1.0, 0.043} : Layer{s_.d_insulthick[0], s_.d_insulcndt[0]};
    const Layer second = flag == 1 ? Layer{25.0, 0.042} : Layer{s_.d_insulthick[1], s_.d_insulcndt[1]};
    // Method 5 takes the first layer, 6 the second and 7 both, so the two places in layers are
    // enough.
    if (method == 5 || method == 7) layers[count++] = first;
    if (method == 6 || method == 7) layers[count++] = second;
    // h0 is exactly 0 when surface and air have the same temperature, and the reciprocal below
    // would then divide by zero.
    if (h0 == 0.0) {
        h = 0.0;  // no convection at all: the series of resistances is open
        return;
    }
    double resistance = 1.0 / h0;
    // Thickness goes from mm to m before the division by conductivity. With h0 = 20, flag 1 and
    // method 7 the sum is 0.05 + 0.001 / 0.043 + 0.025 / 0.042, about 0.669, so h falls to about
    // 1.5.
    for (int32_t j = 0; j < count; ++j) resistance += layers[j].t / 1000.0 / layers[j].k;
    h = 1.0 / resistance;
}

// Works on node 0 only, with its temperature from the previous increment. The parts run in a fixed
// order, and a stop in one leaves the later quantities at their earlier values.
void Run::BOUNDARY_CONDITIONS() {
    const std::size_t hour = static_cast<std::size_t>(s_.i_houridx_year - 1);
    nodal_properties& top = s_.t_nodlprp[0];
    const thermal_properties& th = geolayer_of(top).t_therm;
    const double Ta = s_.d_airtemp[hour], T1 = top.d_tempprev, skycover = s_.d_skycover[hour];

    s_.d_skyfactor = 1.0 - 0.01 * skycover;

    // Irradiation.
    constexpr const char* kIrradiation = "irradiation_heatflux";
    // Returns nothing, so a branch can log, extend the trail and leave in a single return
    // statement.
    auto stop = [](std::string_view message, const char* step, int32_t code) {
        failed(message, step, code);
        APPEND_TRAIL(kBoundary);
    };
    switch (th.i_emiscnst_flg) {
    case 1: s_.d_emissivity = 0.88; break;
    case 2: s_.d_emissivity = th.x_emiscnst; break;
    default: return stop("i_emiscnst_flg is undefined ", kIrradiation, 101);
    }
    const double eps = s_.d_emissivity;
    if (th.i_irradflg == 1) {
        // Positive flux warms the surface, here and in the second method. With eps = 0.88, Ta = 25
        // and T1 = 15 the flux is 0.88 * 6.3 * 10, about 55.
        top.d_irradflux = eps * (4.8 + 0.075 * (Ta - 5.0)) * (Ta - T1);
    } else if (th.i_irradflg == 2) {
        double eps_sky = clear_sky_emissivity(Ta, a_.airtemp_degr[hour], s_.d_relhum[hour], s_.d_atmpress[hour]) +
                         cloud_term(Ta, T1, skycover);
        // Clear sky and clouds together can pass 1, which would make the sky warmer than the air;
        // the cap holds Tsky at Ta or below.
        if (eps_sky > 1.0) eps_sky = 1.0;
        const double Tsky = sky_temperature(eps_sky, Ta);
        top.d_irradflux = -eps * kStefanBoltzmann * (pow4(T1 + 273.0) - pow4(Tsky + 273.0));
    } else {
        return stop("irradiation method was not defined", kIrradiation, 111);
    }

    // Evaporative cooling, only after the placement moment.
    if (th.i_evapcoolflg == 1) {
        top.d_evapflux = 0.0;
        // begin_increment holds the elapsed time at 0 until placement, so this test keeps the flux
        // at the 0 set above until then.
        if (s_.d_elapsedhr > 0.0) {
            const float* row = a_.hrly.x_data[hour];
            EVAPCOOL(th.i_evapmethod, a_.cnstr.i_curetype, s_.d_elapsedhr, a_.cnstr.x_cureon, a_.cnstr.x_cureoff,
                     row[0], T1, row[2], row[3], th.x_evapcuring, th.x_evapnum, th.x_evapexp, top.d_evapflux);
            if (ORF_ERR()) {
                APPEND_TRAIL("evapcool_heatflux");
                APPEND_TRAIL(kBoundary);
                return;
            }
        }
    } else if (th.i_evapcoolflg == 2) {
        top.d_evapflux = 0.0;
    } else {
        return stop("ib_evapcool is incorrect", "evapcool_heatflux", 101);
    }

    // Convection.
    constexpr const char* kConvection = "convection_coefficient";
    if (a_.kind < 1 || a_.kind > 3) return stop("i_analysistype was not defined", kConvection, 101);
    switch (top.i_layertype) {
    case 4:
    case 5:
        // Only layer types 4 and 5 have convection formulas. A long-term day takes the
        // bare-surface forms directly, while the other kinds go through the curing method.
        if (a_.kind != kTmpLongTermDay) {
            if (th.i_convcoef_flg == 1) EARLYAGE_PCC_CONVCOEF_BY_KV24(top.d_convcoef);
            else if (th.i_convcoef_flg == 2) EARLYAGE_PCC_CONVCOEF_BY_ASHRAEBASED(top.d_convcoef);
            else return stop("convection flag is not defined properly", kConvection, 103);
            if (ORF_ERR()) {
                APPEND_TRAIL(kBoundary);
                return;
            }
        } else if (th.i_convcoef_flg == 1) {
            // The bare-surface form of the first curing method.
            double value = 0.0;
            // The result needs no test, since method 1 is always accepted and does not look at the
            // window.
            kv24_form(1, false, a_.windspd_mph[hour], value);
            top.d_convcoef = value / 0.36;
        } else if (th.i_convcoef_flg == 2) {
            // The formula is called directly here, without the member that normally tests the film
            // term, so the test is repeated.
            if (0.9 * (T1 + Ta) + 32.0 < kEpsilonDouble)
                return stop("the 1st temp term is close to zero", kConvection, 104);
            top.d_convcoef = ashrae_bare_surface(T1, Ta, s_.d_windspd[hour]);
        } else {
            return stop("convection flag is not defined properly", kConvection, 103);
        }
        return;
    case 1:
    case 2: return stop("convection coefficients for hma layers is not implemeted yet", kConvection, 111);
    case 3:
    case 6:
    case 7: return stop("convection coefficients for stb layers is not implemeted yet", kConvection, 111);
    case 8:
    case 9: return stop("convection coefficients for grnsb-sg layers is not implemeted yet", kConvection, 111);
    default: return stop("layer type t_nodlprp(i_node)%i_layertype is undefined", kConvection, 103);
    }
}

}  // namespace orfkv3::tmp
