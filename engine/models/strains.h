#pragma once
// Module ORF_STRAINS: the strain ingredients of the early-age and long-term analyses. The axial
// restraint factor of a jointed slab on a friction base and its joint opening; the joint spacing
// that acts at an age after the sawcut options; the curling strain of a finite slab; the drying
// shrinkage of the concrete by the JH and BP models. Strains in microstrain, positive for
// contraction. Integer routines return 1 on success and 3 after a failure left in the error
// state with their name in the trail.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/frame/records/ConstructionRecords.h"
#include "engine/frame/records/EnvironmentRecords.h"
#include "engine/frame/records/LayerRecords.h"
#include "engine/frame/records/MaterialRecords.h"
#include "engine/frame/records/SupportRecords.h"

namespace orfkv3 {

// ---- Axial restraint ----------------------------------------------------------------------

// Restraint factor R (0.001 to 1) and joint opening w (in) of a slab of modulus E (psi),
// thickness H (in) and joint spacing L (ft) under the free strain of the axial and shrinkage
// strains (microstrain; 1 microstrain when not positive), by shooting on the centre strain of
// half the slab on its friction curve: flag 1 the defaults of the base type, 2 the user force F
// (psi) and movement d (in), 3 also the curve exponent c. E <= 0 gives R 0.01, L >= 500 ft
// gives R 1, both with w 0. The friction parameters used go to the optional outputs.
int32_t RSTRN_FCTR(int32_t option, int32_t i_axrstrnflg, int32_t i_basetype, double d_axialstrn, double d_shrnkstrn,
                   double E, double H, double L, double F, double d, double c, double& w, double& R,
                   double* forceUsed = nullptr, double* movementUsed = nullptr, double* exponentUsed = nullptr);

// Restraint factors (in the order of the top layer's two joint spacings) and joint openings
// (crosswise: the opening of the first spacing is entry 2) of the top layer of the long-term
// analysis. A load-transfer device flag of 3 or 4 sets opening entry 2 to 0.02.
int32_t RSTRNFCTR_DRV(double d_axialstrn, double d_shrnkstrn, std::span<const layer_group> t_lyrgrp,
                      const slab_support& t_suprt, const toplayer_properties& t_toplyrprop,
                      std::span<double, 2> d_jointopen, std::span<double, 2> d_rstrnfctr);

// ---- Sawcut, curling and shrinkage --------------------------------------------------------

// Joint spacing (ft) acting at age t (h) in direction k (1 or 2) by the sawcut option (1 as
// cut, 2 uncut until the sawcut age then skipped joints until the skip timing, 3 never cut);
// an uncut slab is 48 ft long in direction 1 and 999 ft in direction 2.
int32_t SAWCUT_EFFECTS(int32_t k, int32_t i_optsawcutflg, int32_t i_skipsawflg, int32_t i_skipjoints, double t,
                       double L, double sawage, double skiptiming, double& Leff);

// Curling strains (microstrain) of the two directions of a slab with joint spacings (ft),
// thickness (in), CTE (1e-6/degree), Poisson's ratio, k-value (pci) and modulus (psi) under the
// equivalent temperature difference dT. 1; 0 with both strains 0 when E <= 0; 3 on a failure.
int32_t CURL_STRAIN(std::span<const double, 2> jointspace, double h, double cte, double nu, double k, double E,
                    double dT, std::span<double, 2> strains);

// The header of the CRCP model's shrinkage trace file "crcpmcshrnk": the arguments of
// PCC_SHRNK_JHBP in order, then its result. Its rows are written by PCC_SHRNK_JHBP_DRV.
inline constexpr const char* kShrinkageTraceHeader =
    "shkf ushnk cmnt cure  elaps   settim  curermv   thick     width water_pcf aggcaor   aggfin    cmnt   silfum   "
    "flyash     gslag   settemp relhumd cstrng28d ultshrnk shnkfct1 shnkfct2 shnkfct3 efthikfct shrnkstrn";

// Drying shrinkage (microstrain) at t (h after placement) of the top layer's concrete, with the
// relative humidity of the hour of the year (1-based row of the hourly weather). With a trace
// unit (an open debug file), one row of the trace is written per call.
int32_t PCC_SHRNK_JHBP_DRV(int32_t i_houryear, double t, double settime, double settemp, double fc28,
                           const horizontal_geometry& t_hrzgeo, std::span<const cement> t_cmnt,
                           std::span<const pcc_material> t_pcc, const hourly_weatherdata& t_hrlyenvdata,
                           const construction& t_cnstr, const toplayer_properties& t_toplyrprop, double& shrinkage,
                           std::optional<int32_t> traceFlag = std::nullopt,
                           std::optional<int32_t> traceUnit = std::nullopt);

// The shrinkage models: drying begins at set (curing types 1 to 4) or at the end of curing (5 to
// 7); the larger of the JH value (evaluated for w/c above 0.5, else the value of its last
// evaluation in the run) and the BP value. Times in h, thickness in, lane width ft, contents
// lb/ft**3, relative humidity percent, strength psi. The ultimate shrinkage is replaced by the
// model's estimate for ultshrnkflg 1.
int32_t PCC_SHRNK_JHBP(int32_t i_shrnkfactflg, int32_t i_ultshrnkflg, int32_t i_cmntype, int32_t i_curetype, double t,
                       double settime, double cureend, double thick, double lanewidth, double water, double coarse,
                       double fine, double cementcnt, double silfum, double flyash, double slag, double settemp,
                       double relhum, double fc28, double& ultshrnk, std::span<const double> factors, double thickcorr,
                       double& shrinkage);

}  // namespace orfkv3
