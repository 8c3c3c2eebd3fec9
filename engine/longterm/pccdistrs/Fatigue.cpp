/*
 * Accumulates fatigue damage over the axle types and load groups of one time index and turns the
 * total into percent of slabs cracked. JCP_FATIGUE checks its inputs, walks the groups and hands
 * each loaded one with a positive stress to FATIGUE_DAMAGE, which adds to the caller's running
 * damage through a reference. Because that total carries over from call to call, the caller must
 * pass in the damage reached before.
 */
#include "engine/longterm/pccdistrs/Fatigue.h"

#include <cmath>
#include <string>

#include "engine/frame/debug/FortranFormat.h"
#include "engine/longterm/types/LongTermListing.h"
#include "engine/models/MachineNumbers.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

namespace {

constexpr const char* kRoutine = "jcp_fatigue";
constexpr const char* kDamage = "fatigue_damage";

// Exponents of the fatigue equations, single-precision constants.
constexpr double kExpProbabilistic = widened(-5.367f);
// Widened floats are not the same numbers as the double literals; changing the type shifts results
// in the last digits.
constexpr double kExpReliability = widened(0.2276f);
constexpr double kExpStressRatio = widened(-1.2f);
constexpr double kExpTransfer = widened(-1.66f);

// What FATIGUE_DAMAGE reads of its caller: the arguments and the current group.
struct fatigue_group {
    int32_t i_fatiguemethod;
    const general& t_gen;
    double d_flexstrength;
    const axle_load_table& d_stress;
    const axle_load_table& num_loads;
    double& fatgdamage;
    double& d_loads_to_fail;
    int a;
    int g;
};

// The damage of one axle type and load group; false with the error recorded.
bool FATIGUE_DAMAGE(fatigue_group& c) {
    // JCP_FATIGUE has already refused a strength near zero, so the division is defined.
    const double sr = c.d_stress(c.a, c.g) / c.d_flexstrength;
    double n = 0.0;
    switch (c.i_fatiguemethod) {
    case 1: {
        const double p = 1.0 - 0.01 * static_cast<double>(c.t_gen.x_reliability);
        // Here 1 - p is the reliability as a fraction. At 50 percent and a stress ratio of 1, the
        // base is 0.30103 / 0.0032 = 94.07, x is about 2.81 and n about 650 loads. Above 100
        // percent the logarithm turns positive, the base negative, and the power becomes NaN.
        const double x = std::pow(-(std::pow(sr, kExpProbabilistic) * std::log10(1.0 - p) / 0.0032), kExpReliability);
        n = std::pow(10.0, x);
        break;
    }
    // A ratio of 0.5 allows about 78,000 loads, a ratio of 1 only about 135.
    case 2: n = std::pow(10.0, 2.13 * std::pow(sr, kExpStressRatio)); break;
    default: LOG_ORFERR("undefined i_fatiguemethod", kDamage, kRoutineError, SeveritySomeFailure); return false;
    }
    c.d_loads_to_fail = n;
    // A reliability level outside 0 to 100 percent leaves no number of applications (NaN): it is
    // refused like too few, so the damage stays a number.
    if (!(n >= kEpsilonDouble)) {
        LOG_ORFERR("d_loads_to_fail < epsilon(1.d0)", kDamage, kRoutineError, SeveritySomeFailure);
        return false;
    }
    // Miner's sum: 100 loads where 78,000 are allowed add about 0.0013.
    c.fatgdamage += c.num_loads(c.a, c.g) / n;
    return true;
}

std::string group_line(int a, int g, double loads, double damage, double percent, double stress, double nf) {
    std::string line = debug::format_i(a, 5) + " " + debug::format_i(g, 5) + " ";
    for (double v : {loads, damage, percent, stress, nf}) line += debug::format_e(v, 9, 3) + "  ";
    return line;
}

}  // namespace

// A damage of 1 gives 100 / 2.41 = 41.5 percent, and 0.01 gives about 0.03. At 0 the power is
// infinite and the quotient 0, so no special case is needed.
double fatigue_crack(double d_damage) { return 100.0 / (1.0 + 1.41 * std::pow(d_damage, kExpTransfer)); }

int32_t JCP_FATIGUE(int32_t i_fatiguemethod, const lt_analysis_info& t_ltinfo, const general& t_gen,
                    double d_flexstrength, const axle_load_table& d_stress, const axle_load_table& num_loads,
                    double& fatgdamage, double& fatgcrack) {
    // Leaves before either output is touched.
    if (!debug_level_defined(t_gen)) {
        LOG_ORFERR("undefined t_gen%i_dbug_prt index", kRoutine, kRoutineError, SeveritySomeFailure);
        return 3;
    }
    lt_listing listing;
    if (t_gen.i_dbug_prt == 3) {
        listing.open(t_gen, kRoutine, t_ltinfo.i_cumseason, t_ltinfo.i_curtimeidx);
        if (ORF_ERR()) {
            APPEND_TRAIL(kRoutine);
            return 3;
        }
    }
    fatgcrack = 0.0;
    double d_loads_to_fail = 0.0;
    if (d_flexstrength < kEpsilonDouble) {
        LOG_ORFERR("d_flexstrength < epsilon(1.d0)", kRoutine, kRoutineError, SeveritySomeFailure);
        listing.error_exit(kCurrentSubError);
        return 3;
    }
    listing.line(std::string("axle  ldgp  num_loads  fatgdamage  fatgcrack  stress    nf"));

    fatigue_group group{i_fatiguemethod, t_gen, d_flexstrength, d_stress, num_loads, fatgdamage, d_loads_to_fail, 0, 0};
    for (int a = 1; a <= kAxleColumns; ++a) {
        for (int g = 1; g <= kLoadGroups; ++g) {
            // Groups without loads are skipped before their stress is looked at, so they cannot
            // cause an error.
            if (num_loads(a, g) < kEpsilonDouble) continue;
            group.a = a;
            group.g = g;
            // Zero or compressive stress does no damage, and the equations would have no usable
            // ratio for it.
            if (d_stress(a, g) > 0.0 && !FATIGUE_DAMAGE(group)) {
                // Earlier groups may already have raised fatgdamage, so after a return of 3 the
                // caller must not use it.
                APPEND_TRAIL(kRoutine);
                listing.error_exit(kCalledSubError);
                return 3;
            }
            fatgcrack = fatigue_crack(fatgdamage);
            // The test spares the cost of building the line when no table is wanted.
            if (listing.is_open())
                listing.line(group_line(a, g, num_loads(a, g), fatgdamage, fatgcrack, d_stress(a, g), d_loads_to_fail));
        }
    }
    // A time index without loads reports the cracking of the damage reached so far.
    fatgcrack = fatigue_crack(fatgdamage);
    listing.text(kExitNoError);
    return 1;
}

}  // namespace orfkv3
