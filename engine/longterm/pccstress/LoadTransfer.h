#pragma once
// Load transfer at the two joints of a jointed slab: the share of a wheel load that dowels and
// aggregate interlock carry to the neighbouring slab, and the load stress left on the loaded
// side. The model works in single precision; the drivers pass 64-bit values in and out.
// Units: inch, psi, psi per inch (subgrade and dowel support), pounds.
#include <cstdint>
#include <span>

#include "engine/frame/records/EngineRecords.h"
#include "engine/longterm/types/LongTermTypes.h"

namespace orfkv3 {

// The joint as the load-transfer model reads it (seventeen 4-byte fields).
struct lte_joint {
    int32_t i_dowelflg;      // 1: dowels
    int32_t i_looseflg;      // 1 (with dowels): subtract the dowel looseness deflection
    int32_t i_interlockflg;  // 1: the total stiffness per unit length includes the interlock
    float x_dowdiam;         // d
    float x_dowpoisson;      // nu_s
    float x_dowmod;          // E_s
    float x_dowspacing;      // s
    float x_dowsupport;      // K
    float x_jntopening;      // z
    float x_pccmod;          // E
    float x_poisson;         // mu
    float x_thick;           // h
    float x_sawcut;          // h_s
    float x_wheelload;       // P
    float x_tirepress;       // p
    float x_kvalue;          // k
    float x_traffic;         // N, load applications
};
static_assert(sizeof(lte_joint) == 68);

// The twelve results of a joint, in order: deflection, stress transfer ratios and load transfer
// efficiency; loaded-side, transferred and free-edge deflections; loaded-side, transferred and
// free-edge stresses; dowel, interlock and total stiffness per unit length.
inline constexpr int kLteResults = 12;

// Unit ids the joint step reports for the twelve results.
inline constexpr int32_t kLteResultUnits[kLteResults] = {101, 101, 101, 1, 1, 1, 16, 16, 16, 16, 16, 16};

// The result table of both joints: column j (1 or 2) holds the twelve results of joint j.
struct lte_results {
    double value[2][kLteResults] = {};
    double& operator()(int result, int joint) { return value[joint - 1][result - 1]; }
    double operator()(int result, int joint) const { return value[joint - 1][result - 1]; }
};

// The load-transfer model on one joint. Raises no error; returns 1.
int32_t JCP_LTE(const lte_joint& t_joint, float (&x_results)[kLteResults]);

// Both joints under the wheel load P (lb): the PCC layer's load-transfer type decides which
// joints are doweled (1 none, 2 joint 1, 3 joint 2, 4 both); a doweled joint keeps, result by
// result, the better of its doweled pass and the pass on aggregate interlock alone. The traffic
// is annual ESALs x accumulated traffic factor x reliability design factor. A load-transfer
// type outside 1 to 4 records "un-defined i_loadtransfer" (101, severity 2, trail "lte_drv")
// before joint 1, and nothing is written; a failed unit conversion ends the call with
// "ltedrv_curjnt" (for a joint's bar) and "lte_drv" on the trail.
void LTE_DRV(double d_reldesignfct, std::span<const double, 2> d_jntopn, double d_wheelload,
             const layer_group* t_lyrgrp, const slab_support& t_suprt, const traffic_loading& dt_trfld,
             const construction& t_cnstr, const toplayer_properties& t_toplyr, const season_record& t_season,
             lte_results& d_lteresults, int32_t (&i_lteunits)[kLteResults]);

}  // namespace orfkv3
