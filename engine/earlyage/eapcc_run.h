#pragma once
// One early-age run: the driver's arguments, the early-age storage of the engine's context and
// the run's moisture arrays, with one member per internal routine of the analysis. The routines
// take no arguments of their own; failures go to the error state with the routine trail.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/earlyage/eapcc_state.h"
#include "engine/frame/records/EngineRecords.h"

namespace orfkv3 {

struct eapcc_arguments {
    int32_t& host_version;
    bool overlay;    // analysis types 3 and 4
    bool crcp_base;  // analysis type 4
    ea_analysis_info& eainfo;
    general& gen;
    horizontal_geometry& hzgeo;
    geolayer_general& geolyrgen;
    std::span<master_layertable, 10> mlyr;
    std::span<layer_group, 3> lyrgrp;
    slab_support& suprt;
    std::span<aggregate, 5> agg;
    std::span<cement, 5> cmnt;
    std::span<pcc_material, 5> pcc;
    std::span<subbase_subgrade, 5> sbsg;
    enviroment_info& env;
    monthly_weatherdata& mnthenv;
    hourly_weatherdata& hourly;
    bco_bond& bcobond;
    construction& cnstr;
};

class EapccRun {
public:
    EapccRun(const eapcc_arguments& args, EapccState& state);

    // The driver's steps; 1 finished, 2 cancelled, 3 failed.
    int32_t run();

    const eapcc_arguments a;
    EapccState& s;
    std::vector<double> sbmois, sgmois, sbsuct, sgsuct;  // hourly moisture of the run

    // The routines of the analysis.
    void INITIALIZE();
    int32_t run_temperature_model();
    void EATMP_POSTPROC();
    void RESP_PREPROCESS();
    void UPDATE_PLOTS();
    void DUMP_EASTATES();
    void RELIABILITY();
    void MECH_MAT_PROPS();
    bool PASS_CRITDEGHYDR() const;
    void DOWELBAR_CURLING();
    void CMPLNCTYPE_ANALYSIS();
    void CMPLNCETYPE_PREPROCESS();
    void CMPLNCETYPE_STRAINCALS();
    void CMPLNCETYPE_STRESSMODCAL();
    void NONCMPLNCTYPE_ANALYSIS();
    void NONCMPLNCETYPE_STRAINCALS();
    void NONCMPLNCETYPE_MODCAL();
    void NONCMPLNCETYPE_STRESSCAL();
    // The delamination of bonded overlays: the slip model's interface stresses at the chosen
    // hours, else the previous ones (a stand-in a test installed takes its place).
    void DELAMINATE();

    // Node n (1-based) of temperature record k (1 to 721), and of the last record.
    const nodal_properties& node(int k, int n) const {
        return s.history->t_recnode[k - 1][static_cast<std::size_t>(n - 1)];
    }
    const nodal_properties& last(int n) const { return node(i_max_eatmpsteps, n); }
    double rechour(int k) const { return s.history->d_rechour[k - 1]; }

    // The analysis-info record selects the compliance-type records (1) or the others.
    bool compliance_records() const { return a.eainfo.i_cmplncflg == 1; }
    // The position record of the current point or step, and its bond record.
    ea_posstate& current(int l);
    ea_bondstate& current_bond();
    // The new layer's concrete, cement and layer records.
    pcc_material& new_pcc() const { return a.pcc[static_cast<std::size_t>(s.i_pccidx - 1)]; }
    const geometric_layers& new_layer() const;
    // The cement of the new concrete.
    const cement& new_cement() const { return a.cmnt[static_cast<std::size_t>(s.i_cmntidx - 1)]; }

    bool dowels() const { return a.eainfo.i_dowelflg == 1; }

    // Pieces both strain routines share (false after a failure left in the error state):
    // the shrinkage strain at t, never below the previous value `floor`;
    bool shrinkage_at(double t, double floor, double& esh);
    // the sawcut joint spacings and restraint factors of both directions into the records of
    // the current point or step, with the restraint switch applied to d_rstrnfct;
    bool restraint(ea_posstate* const cur[3], double t, const double eamax[2], double esh, double Emean, double H);
    // the temperature difference of the node profiles and the curling strains of the positions
    // of the new layer (and of the existing slab) by direction.
    bool curling(ea_posstate* const cur[3], double Emean, double H, double nu, double alpha, double& dT,
                 double curl[3][2], double oldcurl[3][2]);
    // The start of a point or step of either loop: the hour, the hour of the year and x_hour
    // of the record `record` at temperature step gi_tmpstep, the material properties and the
    // bond strengths of the overlay. False after a failure.
    bool point_properties(ea_state_table& states, std::vector<ea_bondstate>& bonds, int record);
    // The node profiles at step k and k - 10 for the temperature difference.
    void node_profiles(int k);
};

// Nearest integer, halves away from zero.
int32_t nearest_int(double value);

}  // namespace orfkv3
