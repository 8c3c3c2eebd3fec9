#pragma once
// Module ORF_CREEP: creep of early-age concrete. The creep compliance J(t, t0) (1/psi) by a double
// power law with aging, temperature and mix terms plus a very-early-age term, its aging integral,
// and the step-by-step superposition that turns the restrained-strain history of the three
// positions of a slab (1 top, 2 middle, 3 bottom) into stresses. Ages in hours (equivalent ages),
// strains plain (not microstrain), stresses psi, temperatures degC.
#include <cstdint>
#include <span>

#include "engine/frame/records/ControlRecords.h"

namespace orfkv3 {

inline constexpr int kCreepPositions = 3;
inline constexpr int kCreepPoints = 73;

// Error code of the compliance's failures.
inline constexpr int32_t kCreepError = 9901;

// `creep_input`: the concrete. Contents in any one mass-per-volume unit (only ratios enter).
struct creep_input {
    int32_t i_cmntype = 0;       // cement type 1 to 7
    double d_fc28 = 0.0;         // 28-day compressive strength, psi
    double d_e28 = 0.0;          // 28-day modulus, psi
    double d_cmntcnt = 0.0;      // cement
    double d_mnrladmxcnt = 0.0;  // supplementary cementitious materials
    double d_watercnt = 0.0;
    double d_coarseaggrcnt = 0.0;
    double d_fineaggrcnt = 0.0;
};

// `creep_state`: one position of the slab.
struct creep_state {
    int32_t l_crpstarted = 0;   // logical (true -1): the position carries stress
    int32_t i_crpstartpnt = 0;  // point s at which it started
    double d_crpsetage = 0.0;   // equivalent age at set, h (input)
    double d_crpmod = 0.0;      // effective modulus 1/J of the latest increment, psi (output)
};

// `creep_history`: one position at one point p or history step k = p - s + 1 (the fields marked k).
struct creep_history {
    double d_crpdtime = 0.0;    // k: equivalent-age increment, h (0.01 for k = 1)
    double d_crpeqage = 0.0;    // p: equivalent age, h (input)
    double d_crptemp = 0.0;     // p: temperature, degC (input)
    double d_crptotstrn = 0.0;  // p: total restrained strain (the caller's, not read)
    double d_crpdstrn = 0.0;    // p: restrained-strain increment (input)
    double d_crpelstrn = 0.0;   // p: running sum of the strain increments less earlier creep (output)
    double d_crpdstress = 0.0;  // k: stress increment, psi (output)
    double d_crpstress = 0.0;   // p: accumulated stress, psi (output)
};

// The history of one stress direction: positions x points, the position index running fastest
// (entry (l, p) at (p - 1) x positions + l - 1).
inline creep_history& creep_at(std::span<creep_history> history, int positions, int l, int p) {
    return history[static_cast<std::size_t>((p - 1) * positions + (l - 1))];
}

// The creep exponent n of the mix term x of the compliance (x has 4 subtracted already).
double creep_exponent(double x);

// The aging integral of n (tau - t0)^(n-1) [1 - (t0/tau)^n] from t0 to t (days) as a series of
// at most 100 terms; 0 when t < 1.1 t0.
double BINOMIAL_INTEGRAL(double t, double t0, double n);

// Creep compliance J (1/psi) at age d_t after loading at d_t0 (equivalent ages, h), set age
// d_setage (h), temperature (degC). 1, or 3 (code 9901) with J untouched.
int32_t CREEP_CMPLN(double d_t, double d_t0, double d_setage, double d_temp, const creep_input& t_crpinput,
                    double& d_j);

// The creep superposition at point p (1 to 73) of one stress direction: states of the positions
// and history as positions x points. Results are written back only on success (1); on a failure
// (3) only the started flags of positions already handled may have changed. Debug file
// "creep_drv" when t_gen asks for all (3).
int32_t CREEP_DRV(int32_t p, const general& t_gen, const creep_input& t_crpinput, std::span<creep_state> t_crpstate,
                  std::span<creep_history> t_crphist);

}  // namespace orfkv3
