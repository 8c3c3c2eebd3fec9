/*
 * Predicts joint faulting for a season from traffic, joint opening, climate and support.
 * JCP_FAULT_DRV turns the records into flags and consistent units, then calls JCP_FAULT, which has
 * one regression for doweled and one for undoweled joints. Season 1 evaluates the total fault from
 * zero traffic; later seasons add an increment to the previous fault, so seasons must run in order
 * and the caller must carry the fault forward. Errors go to the shared error record, which is
 * tested after the calls, and each level appends its name to the trail.
 */
#include "engine/longterm/pccdistrs/JointFaulting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/frame/debug/FortranFormat.h"
#include "engine/longterm/pccstress/Westergaard.h"
#include "engine/longterm/types/LongTermListing.h"
#include "engine/models/MachineNumbers.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/longterm/types/LongTermUnits.h"
#include "engine/models/ModelSupport.h"

namespace orfkv3 {

namespace {

constexpr const char* kDriver = "jcp_fault_drv";
constexpr const char* kModel = "jcp_fault";
constexpr const char* kCommon = "common_inputs";
constexpr const char* kDoweled = "jointfault_with_dowel";
constexpr const char* kUndoweled = "jointfault_without_dowel";
constexpr const char* kOpening = "jntopn_orv2zeha";

constexpr const char* kBaseTypeMessage = "un-defined base type (1 to 8)";

using namespace lt_units;

constexpr double kWheelLoad = 9000.0;           // lb
constexpr double kLoadRadius = widened(5.64f);  // in
constexpr double kPoisson = 0.15;

// Exponents written as single-precision constants.
constexpr double kExpSpacing = widened(0.6725f);
constexpr double kExpBearing = widened(0.3388f);
constexpr double kExpKvalue = widened(0.05911f);
// Equal to the total exponent 0.528 less 1, because the increment is the derivative of the total.
// The two must be changed together.
constexpr double kExpDoweledIncrement = widened(-0.472f);
constexpr double kExpDoweledTotal = widened(0.528f);
constexpr double kExpErosion = widened(0.2076f);
constexpr double kExpOpening = widened(0.5585f);
constexpr double kExpDeflection = widened(1.7229f);
constexpr double kExpFreezing = widened(1.984f);
// Equal to 0.25 + 0.2076 - 1, from the derivative of the product of the fourth root of traffic and
// the erosion power.
constexpr double kExpErosionIncrement = widened(-0.5424f);

bool fail(const char* message, const char* routine, int32_t code = kRoutineError) {
    LOG_ORFERR(message, routine, code, SeveritySomeFailure);
    return false;
}

// Converts in place and gives the driver's name for a failure, so a caller here only has to stop
// and adds no trail of its own.
bool convert(int32_t from, int32_t to, double& value) { return models::convert(from, to, value, kDriver); }

}  // namespace

// Scales a joint opening by a factor that depends on base type, slab thickness and modulus. For
// base types 1 to 6, thickness 10 and modulus 4,000,000, the factor is 0.84241 - 0.00185 - 0.184 +
// 0.01448 = 0.671, so 0.04 becomes about 0.0268. Types 7 and 8 subtract 0.046 in place of 0.184.
// The output is zeroed first and stays 0 on an error.
int32_t JNTOPN_ORV2ZEHA(int32_t i_basetype, double d_jntopn_in, double d_pccthick, double d_pccmod,
                        double& d_jntopn_out) {
    d_jntopn_out = 0.0;
    double a = 0.0, b = 0.0;
    if (i_basetype >= 1 && i_basetype <= 6) {
        a = 8.0;
        b = 0.01;
    } else if (i_basetype == 7 || i_basetype == 8) {
        a = 4.0;
        b = 0.02;
    } else {
        fail(kBaseTypeMessage, kOpening);
        return 3;
    }
    if (d_pccthick < kEpsilonDouble) {
        fail("d_pccthick < epsilon(1.d0)", kOpening);
        return 3;
    }
    d_jntopn_out = d_jntopn_in * (0.84241 - 0.018459 / d_pccthick - 0.00023 * a / b + 57923.0 / d_pccmod);
    return 1;
}

// With i_form 2 the result is the whole fault for the traffic up to d_esal_end, and d_prevfault is
// not read; any other form adds this season's share to d_prevfault. The error exits all come
// before the fault is computed, so a return of 3 leaves d_fault at 0.
int32_t JCP_FAULT(int32_t i_form, int32_t i_dowels, int32_t i_drainage, int32_t i_shoulder, int32_t i_basetype,
                  int32_t i_aashto, int32_t i_jointopen, double d_jntopn_orv, double d_jointspace_ft, double d_pccthick,
                  double d_pccmod, double d_poisson, double d_pcccte_f, double d_shrinkage, double d_wheelload,
                  double d_kvalue, double d_esal_end, double d_esal_start, double d_anltmprng, double d_doweldiam,
                  double d_dowelmodsuprt, double d_dowelmod, double d_loadshare, double d_frzidx, double d_loadradius,
                  double d_prevfault, double& d_fault) {
    // An error found in a block names the block first; one of a called routine gets it appended.
    const auto own = [](const char* message, const char* block) {
        fail(message, block);
        APPEND_TRAIL(kModel);
        return 3;
    };
    const auto called = [](const char* block) {
        APPEND_TRAIL(block);
        APPEND_TRAIL(kModel);
        return 3;
    };
    // Block "common_inputs".
    d_fault = 0.0;
    // The regressions take traffic in millions of load applications.
    const double n = d_esal_end * 1.0e-6;
    const double n0 = d_esal_start * 1.0e-6;
    const double dn = n - n0;
    // The mean traffic of the season, at which the increment form evaluates its rate.
    const double nm = (n + n0) * 0.5;
    const bool total = i_form == 2;
    // A season without traffic adds no increment (the rates below are infinite at N_m = 0).
    const bool traffic_in_season = dn != 0.0;
    double l = 0.0;
    // The radius of relative stiffness comes back in l; failure shows only in the error record,
    // hence the test on the next line.
    JCP_RELTSTIFF(d_pccmod, d_pccthick, d_poisson, d_kvalue, l);
    if (ORF_ERR()) return called(kCommon);

    double jo = 0.0;
    if (i_jointopen == 1) {
        double c = 0.0;
        if (i_basetype >= 1 && i_basetype <= 6) c = 0.65;
        else if (i_basetype == 7 || i_basetype == 8) c = 0.8;
        else return own(kBaseTypeMessage, kCommon);
        // Half of the annual temperature range acts as the contraction, and shrinkage is added as
        // a strain. With 5.5e-6 per degree, a range of 80 and shrinkage 0.0004, the strain is
        // 0.00062.
        const double strain = d_pcccte_f * d_anltmprng * 0.5 + d_shrinkage;
        // The factor 12 turns feet into inches: 0.65 * 15 * 12 * 0.00062 is about 0.073 in.
        jo = c * d_jointspace_ft * 12.0 * strain;
    } else if (i_jointopen == 2) {
        JNTOPN_ORV2ZEHA(i_basetype, d_jntopn_orv, d_pccthick, d_pccmod, jo);
        if (ORF_ERR()) return called(kCommon);
    } else {
        return own("undefined i_jointopen", kCommon);
    }
    double g = 0.0;
    if (i_aashto >= 1 && i_aashto <= 7) g = 1.0;
    else if (i_aashto < 8 || i_aashto > 12) return own("un-defined AASHTO soil type ", kCommon);
    // These switches are 0 or 1 and enter the regressions with negative signs, so drainage,
    // shoulder support and soil indices 1 to 7 each lower the fault.
    const double d = i_drainage == 1 ? 1.0 : 0.0;
    const double s = i_shoulder == 1 ? 1.0 : 0.0;
    const double p = d_wheelload;
    const double k = d_kvalue;

    if (i_dowels == 1) {
        // Block "jointfault_with_dowel".
        const double r = d_doweldiam / 2.0;
        // Moment of inertia of a round bar, pi / 4 times the radius to the fourth power; a
        // diameter of 1.25 gives about 0.12.
        const double inertia = 0.7853981633974483 * (r * r * r * r);
        // Falls as the slab gets stiffer relative to its support: 0.5 at l = 36, less for a larger
        // l.
        const double f = 24.0 / (l + 12.0);
        // Zero inertia would divide by zero in beta, and zero support would make beta 0, which the
        // bearing stress divides by in its third power.
        if (std::abs(d_dowelmodsuprt * inertia) < kEpsilonDouble) {
            return own("dabs(d_dowelmodsuprt * d_mntinertia) < epsilon(1.d0)", kDoweled);
        }
        const double beta = std::pow(d_dowelmodsuprt * d_doweldiam / (4.0 * d_dowelmod * inertia), 0.25);
        if (std::abs(d_pcccte_f * d_pcccte_f * d_pcccte_f * d_dowelmodsuprt * inertia) < kEpsilonDouble) {
            return own("dabs(d_dowelmodsuprt * d_mntinertia * d_pcccte**3.) < epsilon(1.d0)", kDoweled);
        }
        // The bearing stress between dowel and concrete rises with the joint opening and with the
        // share of the wheel load the dowels carry.
        const double bearing = f * p * d_loadshare * d_dowelmodsuprt * (beta * jo + 2.0) /
                               (beta * beta * beta * 4.0 * d_dowelmod * inertia);
        const double t = 0.1204 + 0.04048 * std::pow(0.001 * bearing, kExpBearing) +
                         0.007353 * std::pow(0.1 * d_jointspace_ft, kExpSpacing) -
                         0.1492 * std::pow(0.01 * k, kExpKvalue) - 0.01868 * d - 0.00879 * s - 0.00959 * g;
        if (total) {
            // At one million loads the fault is t itself, at two million about 1.44 t. A negative
            // t gives 0.
            d_fault = std::max(std::pow(n, kExpDoweledTotal) * t, 0.0);
        } else {
            d_fault = d_prevfault;
            // Derivative of the total at the mean traffic, times the season's traffic. From 1.0 to
            // 1.2 million this is 0.528 * 0.2 * 1.1^-0.472 = 0.101 t, close to the exact
            // difference of the totals.
            if (traffic_in_season) d_fault += 0.528 * dn * t * std::pow(nm, kExpDoweledIncrement);
        }
    } else {
        // Block "jointfault_without_dowel".
        double cb = 0.0;
        // Each value is used only in the sum cb + 0.045456. Even the lowest, -0.006441, leaves
        // that sum positive, so erosion does not change sign.
        switch (i_basetype) {
        case 1:
        case 2: cb = 0.003183; break;
        case 3:
        case 4: cb = -0.003714; break;
        case 5: cb = 0.007279; break;
        case 6: cb = -0.006441; break;
        case 7:
        case 8: cb = 0.05115; break;
        default: return own(kBaseTypeMessage, kUndoweled);
        }
        // Grows with the traffic since the start, so only the total form uses it; the increment
        // form carries the derivative of this term instead. A change to its factors has to be made
        // in both places.
        const double erosion = (cb + 0.045456) * 10.0 * std::pow(n, kExpErosion);
        // The deflection below divides by both l and k, so each is tested first.
        if (std::abs(l) < kEpsilonDouble) {
            return own("dabs(d_radrltstif) < epsilon(1.d0)", kUndoweled);
        }
        if (std::abs(k) < kEpsilonDouble) {
            return own("dabs(d_kvalue) < epsilon(1.d0)", kUndoweled);
        }
        // Westergaard's corner deflection; 1.244496 is 0.88 times the square root of 2. With 9000
        // lb, k = 200, l = 36 and a radius of 5.64, it is about 0.035 in.
        const double deflection = p * (1.2 - 1.244496 * d_loadradius / l) / (k * l * l);
        const double opening = 0.0183 * std::pow(100.0 * jo, kExpOpening);
        const double corner = 0.000619 * std::pow(100.0 * deflection, kExpDeflection);
        const double freezing = 0.04 * std::pow(0.001 * d_frzidx, kExpFreezing);
        if (total) {
            const double t =
                3.8e-05 + opening + corner + freezing + 0.00565 * erosion - 0.0077 * s - 0.00263 * g - 0.00891 * d;
            // The argument order matters: std::max returns its first argument when that is NaN, so
            // a fault that is no number reaches the driver's finite check. With 0.0 first it would
            // turn into a plausible zero.
            d_fault = std::max(std::pow(n, 0.25) * t, 0.0);
        } else {
            // Lacks the erosion term of the total form, because that term varies with traffic and
            // is differentiated separately below; 0.4576 is 0.25 + 0.2076.
            const double t = 3.8e-05 + opening + corner + freezing - 0.0077 * s - 0.00263 * g - 0.00891 * d;
            d_fault = d_prevfault;
            if (traffic_in_season)
                d_fault += dn * (0.25 * t * std::pow(nm, -0.75) +
                                 0.4576 * (0.00565 * 10.0) * (cb + 0.045456) * std::pow(nm, kExpErosionIncrement));
        }
    }
    // Needed for the increment form, where a negative rate can pull the sum below 0. A NaN fails
    // the comparison and passes through.
    if (d_fault < 0.0) d_fault = 0.0;
    return 1;
}

// Validates the codes before they are used, converts the dowel and frost values, and stops at the
// first error. Every exit after the listing is declared closes it. The three local helpers differ
// in the trail: stop adds nothing, stop_own records a new error, and stop_called appends this
// routine to an error from below.
int32_t JCP_FAULT_DRV(const lt_analysis_info& t_ltinfo, const general& t_gen, int32_t i_jointopen, double d_jntopn_orv,
                      double d_cte, const horizontal_geometry& t_hzgeo, const layer_group* t_lyrgrp,
                      const slab_support& t_suprt, const pcc_material* t_pcc, const subbase_subgrade* t_sbsg,
                      const enviroment_info& t_env, const traffic_loading& dt_trfld,
                      const toplayer_properties& t_toplyr, const season_record& t_season, double d_anltmprng,
                      double d_trfacum, double d_dtrfacum, double d_loadshare, double d_prevfault, double& d_fault) {
    if (!debug_level_defined(t_gen)) {
        fail("undefined t_gen%i_dbug_prt index", kDriver);
        return 3;
    }
    lt_listing listing;
    const auto stop = [&]() {
        listing.close();
        return 3;
    };
    const auto stop_own = [&](const char* message, int32_t code = kRoutineError) {
        fail(message, kDriver, code);
        return stop();
    };
    const auto stop_called = [&]() {
        APPEND_TRAIL(kDriver);
        return stop();
    };
    if (t_gen.i_dbug_prt >= 2) {
        const int32_t run = t_ltinfo.i_runidx;
        std::string stem = "ltfault_";
        // The stem has room for one digit: run 3 gives ltfault_3, and a run outside 0 to 9 gives
        // an asterisk, as a one-digit Fortran field would.
        stem += (run >= 0 && run <= 9) ? static_cast<char>('0' + run) : '*';
        listing.open(t_gen, stem, t_ltinfo.i_cumseason, 1, 2);
        if (ORF_ERR()) return stop_called();
    }

    const geometric_layers* pcclayer = top_pcc_layer(t_lyrgrp, t_toplyr, kDriver);
    if (pcclayer == nullptr) return stop();
    int32_t dowels = 0;
    // Reduces four load transfer codes to the two cases of JCP_FAULT, 1 with dowels and 2 without.
    // Other codes are refused here, because JCP_FAULT would treat anything but 1 as undoweled.
    switch (pcclayer->i_loadtransfer) {
    case 2:
    case 4: dowels = 1; break;
    case 1:
    case 3: dowels = 2; break;
    default: return stop_own("un-defined i_loadtransfer");
    }
    int32_t drainage = 0;
    // The numbering is swapped on purpose of the call: JCP_FAULT reads 1 as drained, which is flag
    // 2 here.
    switch (t_hzgeo.i_edgedrainflg) {
    case 1: drainage = 2; break;
    case 2: drainage = 1; break;
    default: return stop_own("un-defined i_edgedrainflg", kFaultEdgeDrainError);
    }
    int32_t shoulder = 0;
    // Only types 2 to 4 get the reduction for shoulder support.
    if (t_hzgeo.i_shouldertype == 1) shoulder = 2;
    else if (t_hzgeo.i_shouldertype >= 2 && t_hzgeo.i_shouldertype <= 4) shoulder = 1;
    else return stop_own("un-defined i_shldrtype", kFaultShoulderError);

    const int32_t basetype = t_suprt.i_layertype;
    const int32_t aashto = t_sbsg[1].i_aashtoidx;
    // The transverse joint spacing; the marshaller gives both spacings in feet.
    const double spacing = pcclayer->x_jointspace[1];
    // JCP_FAULT multiplies the spacing by 12 for inches, so a value in another unit would scale
    // the opening wrongly.
    if (pcclayer->i_jointspaceunit[0] != kFeet)
        return stop_own("x_jointspace unit should be UnitFeet here", kFaultJointSpacingUnitError);

    const double h = t_toplyr.x_topthick;
    const double e = t_toplyr.x_topmodulus;
    // The coefficient arrives in millionths per degree C: 9.0 becomes 5.0e-6 per degree F.
    const double alpha = d_cte * 1.0e-6 * 5.0 / 9.0;  // per degree F
    const int32_t pcc = t_toplyr.i_toppccidx;
    // The index counts from 1 and must be checked before it is used on the material table below.
    if (pcc < 1 || pcc > 5) return stop_own("i_pccidx is not within range");
    // The ultimate shrinkage is only tested for being positive; the opening uses the season's own
    // shrinkage.
    if (static_cast<double>(t_pcc[pcc - 1].x_ultshrnk) < kEpsilonSingle)
        return stop_own("t_pcc(i_pccidx)%x_ultshrnk < epsilon(1.)");
    // The season record keeps the shrinkage in microstrain; the joint opening takes a strain.
    const double shrinkage = static_cast<double>(t_season.shrnk) * 1.0e-6;
    const double k = t_suprt.x_kcomposite;

    // These stay 0 for undoweled joints, whose branch of JCP_FAULT does not read them.
    double diameter = 0.0, support = 0.0, modulus = 0.0, share = 0.0;
    if (dowels == 1) {
        const steelbar& dowel = pcclayer->t_loadtransfer[0];
        diameter = dowel.x_bardiameter;
        support = pcclayer->x_dowelsupport;
        modulus = dowel.x_steelmodulus;
        share = d_loadshare;
        // Each conversion changes its value in place, and the chain stops at the first failure, so
        // only one error is recorded.
        if (!convert(dowel.i_bardiameterunit, kInches, diameter) ||
            !convert(pcclayer->i_dowelsupportunit, kPsiPerInch, support) ||
            !convert(dowel.i_steelmodulusunit, kPsi, modulus))
            return stop();
    }
    double frzidx = t_env.x_frzidx;
    if (!convert(t_env.i_frzidxunit, kDegreeCDays, frzidx)) return stop();

    const double annual = dt_trfld.x_annualesal;
    // The factors are multiples of the annual traffic. With 1,000,000 a year, 0.5 accumulated and
    // 0.25 in this season, the season runs from 250,000 to 500,000.
    const double esal_end = annual * d_trfacum;
    const bool first_season = t_ltinfo.i_cumseason == 1;
    // Season 1 has no earlier fault to build on, so it takes the total form with traffic starting
    // at 0; the increment form serves every later season.
    const int32_t form = first_season ? 2 : 1;
    const double esal_start = first_season ? 0.0 : (d_trfacum - d_dtrfacum) * annual;

    JCP_FAULT(form, dowels, drainage, shoulder, basetype, aashto, i_jointopen, d_jntopn_orv, spacing, h, e, kPoisson,
              alpha, shrinkage, kWheelLoad, k, esal_end, esal_start, d_anltmprng, diameter, support, modulus, share,
              frzidx, kLoadRadius, d_prevfault, d_fault);
    // The return code of JCP_FAULT is not used; the error record decides.
    if (ORF_ERR()) return stop_called();
    // A joint opening below 0 has no real power in the undoweled model: the fault is no number.
    char opening[48];
    std::snprintf(opening, sizeof opening, "(joint opening %g in)", d_jntopn_orv);
    if (!models::require_finite(d_fault, "joint faulting", kDriver,
                                "in season " + std::to_string(t_ltinfo.i_cumseason) + " " + opening)) {
        listing.close();
        return 3;
    }

    if (listing.is_open()) {
        // The column names go out with season 1 only; later seasons write just their row.
        if (first_season)
            listing.line(std::string("season jntopn pccmod poisson cte shrnk kvalue easal anltmprn frzidx fault"));
        std::string line = debug::format_i(t_ltinfo.i_cumseason, 4) + " ";
        // The order has to match the column names above, season first and fault last.
        for (double v : {d_jntopn_orv, e, kPoisson, alpha, shrinkage, k, esal_end, d_anltmprng, frzidx, d_fault})
            line += debug::format_e(v, 9, 3) + " ";
        listing.line(line);
    }
    listing.close();
    return 1;
}

}  // namespace orfkv3
