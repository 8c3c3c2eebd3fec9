#pragma once
// The storage of the early-age analysis of jointed plain concrete and bonded overlays: loop
// counters, method copies, material values in fixed units, position nodes, the position-state
// and bond records of every point and step, and the plot array of the run. It is held in the
// engine's context and set back at the start of every run (the stand-in routines a test
// installed stay).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/frame/records/EngineRecords.h"
#include "engine/models/orfcreep.h"
#include "engine/models/orf_tmp_types.h"

namespace orfkv3 {

inline constexpr int32_t i_max_eadatapnts = 73;   // early-age points, hours 0 to 72
inline constexpr int32_t i_eacreepfreq = 10;      // temperature steps per early-age point
inline constexpr int32_t i_max_eatmpsteps = 721;  // temperature steps of 0.1 h, hours 0 to 72

// The state of one position (1 top, 2 middle, 3 bottom) at one point or step; 49 singles.
struct ea_posstate {
    float x_hour;
    float x_coord;
    float x_poisson;
    float x_cte;
    float x_strng[4];
    float x_brgstng;
    float x_restrn[2];
    float x_jntopen[2];
    float x_shrnkstrn;
    float x_shrnkstrn_inc;
    float x_astrain[2];
    float x_astrain_inc[2];
    float x_tmpdif;
    float x_tmpdif_inc;
    float x_curstrn[2];
    float x_curstrn_inc[2];
    float x_ttstrain[2];
    float x_crpstrn[2];
    float x_ttstrain_inc[2];
    float x_modnocrp[2];
    float x_modulus[2];
    float x_stress[2];
    float x_strngadj;
    float x_strsadj[2];
    float x_brgstrs[2];
    float x_brgstngadj;
    float x_brgstrsadj[2];
    float x_jntspcadj[2];
    float x_crpstress[2];
};
static_assert(sizeof(ea_posstate) == 49 * 4);

// The interface of a bonded overlay at one point or step; 8 singles.
struct ea_bondstate {
    float x_bndshrstng;
    float x_bndshrstngadj;
    float x_bndshrstrs;
    float x_bndshrstrsadj;
    float x_bndtenstng;
    float x_bndtenstngadj;
    float x_bndtenstrs;
    float x_bndtenstrsadj;
};
static_assert(sizeof(ea_bondstate) == 8 * 4);

// Position records of n points or steps, addressed (position 1..3, point 1..n).
class ea_state_table {
public:
    explicit ea_state_table(int32_t points) : rows_(static_cast<std::size_t>(points)) {}
    ea_posstate& operator()(int l, int p) {
        return rows_[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(l - 1)];
    }
    const ea_posstate& operator()(int l, int p) const {
        return rows_[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(l - 1)];
    }
    int32_t points() const { return static_cast<int32_t>(rows_.size()); }
    void clear() {
        for (auto& row : rows_) row = {};
    }

private:
    std::vector<std::array<ea_posstate, 3>> rows_;
};

class EapccRun;

// One call of the slip model as the delamination makes it: the end-restraint flag, the length,
// the pairs (new layer, existing slab) and the eleven-value profiles, top first.
struct ea_slip_call {
    int32_t restrained = 0;
    double length = 0.0;
    double thick[2] = {}, emod[2] = {}, poisson[2] = {}, cte[2] = {};
    std::vector<double> tmp_new, set_new, tmp_old, set_old, shrink_new, shrink_old;
    double kvalue = 0.0;
};

// The routines of the run a test can replace with a stand-in. Empty entries run the built-in
// routines.
struct ea_services {
    // Fills the run's temperature results (as the temperature model's driver does).
    std::function<int32_t(EapccRun&)> temperature;
    // Fills the four hourly moisture arrays of the run.
    std::function<void(EapccRun&)> moisture;
    // The two analysis loops.
    std::function<void(EapccRun&)> compliance_loop;
    std::function<void(EapccRun&)> noncompliance_loop;
    // The delamination of bonded overlays at the current point or step.
    std::function<void(EapccRun&)> delaminate;
    // The slip model: 1 with the largest shear and normal tractions in result, or 3.
    std::function<int32_t(const ea_slip_call&, double result[2])> slip_model;
};

struct EapccState {
    // Loop counters and the current step.
    int32_t gi_crpstep = 0;
    int32_t gi_tmpstep = 0;
    int32_t gi_ststep = 0;
    int32_t i_eahour = 0;
    int32_t i_eahouryear = 0;
    int32_t i_plotindex = 0;

    // Run flags and method copies.
    bool gl_dbugfiles = false;
    bool gl_dumphdr = false;
    int32_t i_leapflag = 0;
    int32_t i_respmthdflag = 0;
    int32_t i_curltmpgrdflg = 0;
    int32_t i_totalstrainflg = 0;
    int32_t i_rstrneffsw = 0, i_shrnkeffsw = 0, i_axstrneffsw = 0, i_curleffsw = 0;
    int32_t i_strnopt1 = 0, i_strnopt2 = 0;
    int32_t i_maturityflg = 0;

    // Node indices.
    int32_t i_pccnode[3] = {};
    int32_t i_oldpccnode[3] = {};
    int32_t i_numpccnodes = 0;
    int32_t i_pccidx = 0, i_pcclyridx = 0, i_pcclyrgpidx = 0;
    int32_t i_aggidx = 0, i_cmntidx = 0;
    int32_t i_oldpccidx = 0, i_oldpcclyridx = 0, i_oldpcclyrgpidx = 0;

    // Results of the temperature model.
    int32_t i_totalnodes = 0;
    double d_avgsettemp = 0.0;
    std::unique_ptr<tmp_history> history;      // 721 records, about 16 MB
    std::unique_ptr<tmp_snapshots> snapshots;  // not read by this analysis
    tmp_layer_info t_lyrinfo{};

    // Material, geometry and support values.
    float x_pccthick = 0.0f;
    double d_pccthick = 0.0;
    double d_jntspc[2] = {};
    double d_jntspcin[2] = {};
    double d_strng28[4] = {};
    double d_pccmod28 = 0.0;
    int32_t i_pcccteflg = 0;
    double d_pcccteusr = 0.0;
    int32_t i_aggtype = 0, i_aggcteflg = 0;
    double d_aggcte = 0.0;
    double d_coarseaggrcnt = 0.0, d_fineaggrcnt = 0.0;
    int32_t i_ultshrnkflg = 0;
    double d_ultshrnk = 0.0;
    int32_t i_shrnkcalflg = 0;
    double d_shrnkfactors[3] = {};
    int32_t i_cmnttype = 0;
    int32_t i_curetype = 0;
    double d_openhrs = 0.0;
    int32_t i_suprtlyrtype = 0, i_rstrnflg = 0;
    double d_rstrnforce = 0.0, d_rstrnmove = 0.0, d_rstrnslope = 0.0;
    double d_critdeghydr[2] = {};
    double d_deghydr28 = 0.0;
    double d_critdhset = 0.0;
    double d_matsu = 0.0, d_mattau = 0.0, d_matbeta = 0.0;
    double d_dwldiam = 0.0, d_dwlmod = 0.0, d_dwlspc = 0.0, d_dwlpoisson = 0.0;
    double d_dwlsuprtmod = 0.0, d_dwlsuprtratio = 0.0;
    double d_oldpccthick = 0.0, d_oldpcccte = 0.0, d_oldpccpoisson = 0.0, d_oldpccstrng = 0.0, d_oldpccmod = 0.0;
    double d_bndshr28 = 0.0, d_bndten28 = 0.0;
    double d_oldsettemp[3] = {};
    double d_strnglossfct = 0.0;

    // Per-position work values of the material properties.
    double d_posdeghydr = 0.0;
    double d_poseqage = 0.0;
    double d_pcccte = 0.0;
    double d_bndshrnow = 0.0, d_bndtennow = 0.0;

    // Position states and bond records.
    ea_state_table t_eacmplstate{i_max_eadatapnts};
    ea_state_table t_eancstate{i_max_eatmpsteps};
    ea_state_table t_eacmploldstate{i_max_eadatapnts};
    ea_state_table t_eancoldstate{i_max_eatmpsteps};
    std::vector<ea_bondstate> t_eacmplbond = std::vector<ea_bondstate>(i_max_eadatapnts);
    std::vector<ea_bondstate> t_eancbond = std::vector<ea_bondstate>(i_max_eatmpsteps);

    // Further storage of the loops.
    double d_kcomposite = 0.0;
    double d_postmp[3] = {}, d_postmpprev[3] = {}, d_possettmp[3] = {}, d_posshrnk[3] = {}, d_oldpostmp[3] = {};
    double d_rstrnfct[2] = {};
    double d_zstemp[2][3] = {};  // [layer][position]
    double d_zstime[2][3] = {};
    double d_zsfactor = 0.0;
    creep_input t_crpinput{};

    // Work arrays of the run (released by the driver on both exits).
    std::vector<double> d_nodesettemp, d_nodetempnow, d_nodetempprev;
    std::vector<creep_state> t_crpstate[2];   // 3 positions per direction
    std::vector<creep_history> t_crphist[2];  // 3 x 73 per direction, position fastest

    // Plot data: the run's plot array (one of the two, by analysis type) and the compressive
    // strengths of the rows.
    std::shared_ptr<eajpcp_plot_array> jpcp_plot;
    std::shared_ptr<eabco_plot_array> bco_plot;
    double d_comprstrng[i_max_eadatapnts] = {};

    // Debug units (-1: not open).
    int32_t i_dbugunit = -1;
    int32_t i_eatmpunit[3] = {-1, -1, -1};
    int32_t i_eastunit[3] = {-1, -1, -1};
    int32_t i_detailunit = -1;
    int32_t i_eatmpoldunit[3] = {-1, -1, -1};
    int32_t i_bcostunit = -1;

    // Stand-ins a test installed (kept across runs).
    ea_services installed;

    // The start of a run: everything but the stand-ins back to its initial value.
    void begin_run() {
        ea_services keep = std::move(installed);
        *this = EapccState{};
        installed = std::move(keep);
    }
};

}  // namespace orfkv3
