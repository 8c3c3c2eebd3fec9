#pragma once
// Inside the temperature model: one run (`TMP_CAL`) as an object over the run's arguments and
// the module storage, with one member per step, and the closed forms of the surface that the
// steps share. Only the model's sources and its tests include this.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/models/orf_tmp.h"
#include "engine/models/orf_tmp_state.h"

namespace orfkv3::tmp {

// What one run reads and writes: the argument list of TMP_CAL.
struct RunArgs {
    int32_t kind;
    int32_t leapflag;
    int32_t day;
    double& dt;  // d_timeincr_sec, s
    tmp_hourly_input sbmois;
    tmp_hourly_input sgmois;
    const general& gen;
    std::span<cement, 5> cmnt;
    std::span<pcc_material, 5> pcc;
    std::span<const subbase_subgrade, 5> sbsg;
    const geolayer_general& geogen;
    std::span<const master_layertable, 10> mlyr;
    std::span<const layer_group, 3> lyrgrp;
    std::span<const aggregate, 5> agg;
    const construction& cnstr;
    const hourly_weatherdata& hrly;
    tmp_hourly_input airtemp_degr;
    tmp_hourly_input windspd_mph;
    int32_t& i_totalnodes;
    double& d_avgsettemp;
    tmp_history& hist;
    tmp_snapshots& snaps;
    tmp_layer_info& lyrinfo;
};

class Run {
public:
    explicit Run(const RunArgs& args);

    // The whole run in its order; failures are in the error state.
    void TMP_CAL();

    // The steps, each ending with the error state set on failure (trail: the step, then
    // "tmp_cal" is added by TMP_CAL).
    void COPY_INPUTS_TO_LOCALS();
    void PREPROCESS();
    void ANALYSIS_SETUP();
    void INI_TEMP_PROFILE();
    // Increment i: run hour, hour of the year (wrapped and unwrapped), hours after placement.
    void begin_increment(int32_t i);
    void ASSIGN_INITEMP();
    void PCC_MATURITY();
    void THERMAL_PROP_ADJUST();
    void BOUNDARY_CONDITIONS();
    void STABILITY_CHECK();
    bool finite_increment(bool surface);
    void NEW_TEMPERATURES_CAL();
    void TEMPERATURE_CALCULATION();
    void TIMESTEP_POSTPROCESS();
    void POST_PROCESS();
    // The convection coefficient of fresh concrete by the two methods (W/m2/degC).
    void EARLYAGE_PCC_CONVCOEF_BY_KV24(double& h);
    void EARLYAGE_PCC_CONVCOEF_BY_ASHRAEBASED(double& h);

    // Run hour of the placement moment: the run starts at the start of the day before.
    double placement_hour() const { return a_.cnstr.i_cnstrhour + 24.0; }
    bool placed() const { return placement_hour() <= s_.d_hour; }

private:
    const geometric_layers& geolayer_of(const nodal_properties& node) const;
    const layer_thermal_info& layer_info_of(const nodal_properties& node) const;
    bool in_curing_window() const;
    void set_temperatures();
    void debug_text(std::string_view text) const;
    void debug_stars() const;
    void debug_timing() const;
    void debug_layer_info() const;
    void debug_profile(const char* title) const;
    void close_debug();

    RunArgs a_;
    TmpState& s_;
};

// True for the concrete layer types (4, 5), whose early-age nodes hydrate.
constexpr bool is_concrete(int32_t type) { return type == 4 || type == 5; }
constexpr bool hydrating(const nodal_properties& node) { return is_concrete(node.i_layertype) && node.i_ifea == 1; }

// Nearest integer, halves away from zero.
int32_t nearest_integer(double x);

// Logs a failure with its code and severity 2; false, for `return failed(...)`.
bool failed(std::string_view message, std::string_view routine, int32_t code);

// Wind speeds (mph) below this are taken as this in the logarithmic forms of curing methods 6
// and 7, so a calm hour gives a finite coefficient.
inline constexpr double kMinLogWindMph = 0.1;

// The coefficient x 0.36 of the polynomial (or logarithmic) convection form of a curing method
// at wind speed V (mph); false for a method outside 1 to 7.
bool kv24_form(int32_t method, bool inWindow, double V, double& value);

// Bare-surface convection coefficient of the ASHRAE-based method: surface T1, air Ta (degC),
// wind V (m/s).
double ashrae_bare_surface(double T1, double Ta, double V);

// Sky emissivity of the clear sky (the integral over the 22 heights) from the air temperature
// Ta (degC, TR degrees Rankine), relative humidity RH (percent) and pressure P (mbar).
double clear_sky_emissivity(double Ta, double TR, double RH, double P);

// The cloud term of the sky emissivity: 0.2 (single) x cover / 10 x ((Ta - 12 + 273) / (T1 + 273))^4.
double cloud_term(double Ta, double T1, double skycover);

// The sky temperature (degC) of a sky emissivity at air temperature Ta.
double sky_temperature(double eps_sky, double Ta);

// Largest stable increment (s) of the surface node: dz, alpha, k of node 1 and H, the surface's
// exchange coefficient (W/m2/degC): the update keeps the sign of a surface disturbance only
// while 2 alpha dt / dz^2 (1 + H dz / k) <= 1.
double surface_time_limit(double dz, double alpha, double k, double H);

// How much the long-wave irradiation flux into the surface falls per degree the surface warms
// (W/m2/degC) by irradiation method (1 the linear form, 2 the sky-temperature form), with the
// surface emissivity eps; 0 for a method without a flux.
double radiation_coefficient(int32_t method, double eps, double Ta, double T1);

}  // namespace orfkv3::tmp
