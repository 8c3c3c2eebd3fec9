/*
 * Puts cracking, spalling, faulting, age and a site factor into one roughness value, and relates
 * roughness (IRI) to serviceability (PSI). The driver gathers the season's inputs from the
 * records, checks their units, runs the model in m/km and stores the in/mile value back in the
 * distress vector, so the vector must already hold the season's cracks, spalling and faulting.
 * Failures return 3 with the error state set.
 */
#include "engine/longterm/pccdistrs/Roughness.h"

#include <cmath>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/longterm/types/LongTermUnits.h"

namespace orfkv3 {

namespace {

constexpr const char* kDriver = "jcp_iri_drv";

using namespace lt_units;
constexpr int32_t idx_gradpass = 1;

// Shared by both conversions, which keeps them exact inverses of each other.
constexpr double kPsiRate = -0.23191;

int32_t fail(const char* message, const char* routine) {
    LOG_ORFERR(message, routine, kRoutineError, SeveritySomeFailure);
    return 3;
}

}  // namespace

int32_t JCP_IRI(double d_iri0, double d_crk, double d_spall, double d_tfault, double d_age, double d_frzidx,
                double d_p200, double& d_iri) {
    // An age of 0.25, a freezing index of 100 and 30 percent passing give 101^1.5 x 0.25 x 31 x
    // 1e-6, about 0.0079.
    const double sf = std::pow(1.0 + d_frzidx, 1.5) * d_age * (1.0 + d_p200) * 1.0e-6;
    d_iri = d_iri0 + 0.013 * d_crk + 0.007 * d_spall + 0.001 * d_tfault + 0.03 * sf;
    return 1;
}

int32_t JCP_IRI2PSI(double d_iri, double& d_psi) {
    d_psi = 5.0 * std::exp(kPsiRate * d_iri);
    return 1;
}

int32_t JCP_PSI2IRI(double d_psi, double& d_iri) {
    d_iri = 0.0;
    if (d_psi <= 0.0) return fail("d_jcppsi <= 0.d0", "jcp_psi2iri");
    d_iri = std::log(d_psi / 5.0) / kPsiRate;
    return 1;
}

int32_t JCP_PSI(int32_t i_jcptype, double d1, double d2, double d3, double d_psi0, double& d_psi) {
    double p = 0.0;
    switch (i_jcptype) {
    case 1: p = 4.356 - 0.0182 * d1 - 0.00313 * d2 - 0.00162 * d3; break;
    case 2: p = 4.333 - 0.0539 * d1 - 0.00372 * d2 - 0.00425 * d3; break;
    default: return fail("i_jcptype should be 1 or 2 for psi analysis", "jcp_psi");
    }
    // The regressions are shifted by the gap between 5.0 and the initial PSI: 4.5 lowers the
    // result by 0.5.
    double psi = p - (5.0 - d_psi0);
    if (psi < 1.5) psi = 1.5;
    if (psi > 5.0) psi = 5.0;
    d_psi = psi;
    return 1;
}

int32_t JCP_IRI_DRV(double d_iri0, const lt_analysis_info& t_ltinfo, const layer_group* t_lyrgrp,
                    const subbase_subgrade* t_sbsg, const enviroment_info& t_env, const toplayer_properties& t_toplyr,
                    distress_vector& d_distress, double& d_iri) {
    const double crk =
        d_distress(distress::x_cornrcrack) + d_distress(distress::x_midslabcrack) + d_distress(distress::x_longcrack);
    const double spall = d_distress(distress::spalling);

    const geometric_layers* pcclayer = top_pcc_layer(t_lyrgrp, t_toplyr, kDriver);
    if (pcclayer == nullptr) return 3;
    // The joints of a kilometre of lane: the transverse joint spacing (the first spacing holds the
    // lane width).
    if (pcclayer->i_jointspaceunit[1] != kFeet) return fail("i_jointspaceunit /= UnitFeet", kDriver);
    // A spacing of 15 ft gives 1000 / 4.572, about 218.7 joints; a fault of 0.1 inch then totals
    // about 556 mm per kilometre.
    const double joints = 1000.0 / (static_cast<double>(pcclayer->x_jointspace[1]) * 0.3048);
    const double tfault = d_distress(distress::x_fault) * 25.4 * joints;
    const double age = t_ltinfo.i_cumseason * 0.25;

    if (t_env.i_frzidxunit != kDegreeCDays) return fail("i_frzidxunit /= UnitDegreeCDays", kDriver);
    const double frzidx = t_env.x_frzidx;
    const subbase_subgrade& subgrade = t_sbsg[1];
    if (subgrade.i_passrtnidx != idx_gradpass) return fail("i_passrtnidx /= idx_gradpass", kDriver);
    const double p200 = subgrade.x_sieve[12];

    double iri = 0.0;
    JCP_IRI(d_iri0, crk, spall, tfault, age, frzidx, p200, iri);
    // Saved before the conversion below, which overwrites the local value with in/mile.
    d_iri = iri;
    orf_unitcv::UNCV_DRVDP(kMetersPerKM, kInchesPerMile, iri);
    if (ORF_ERR()) {
        APPEND_TRAIL(kDriver);
        return 3;
    }
    d_distress(distress::x_iri) = iri;
    return 1;
}

}  // namespace orfkv3
