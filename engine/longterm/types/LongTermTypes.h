#pragma once
// The records the long-term analysis carries from season to season and from step to step: the
// season record (accumulators), the distress vector of a season, the stress table of a time
// index, the per-axle tables of the fatigue step and the season step's table of temperature
// differences. The driver owns them and zeroes them at the start of every run.
#include <cstdint>

#include "engine/frame/records/EngineRecords.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

inline constexpr int kLoadGroups = 45;
inline constexpr int kAxleColumns = 6;
inline constexpr int kStressLocations = 3;
inline constexpr int kSeasons = 4;
inline constexpr int kTimeIndices = 4;

#pragma pack(push, 4)

// Nine singles, accumulated by the season step.
struct season_record {
    float x_traffact;           // traffic factor of the latest time index
    float x_traffactacum;       // accumulated traffic factor since the start of the run
    float eq_ageday;            // accumulated equivalent age, days
    float shrnk;                // largest shrinkage strain so far (microstrain)
    float x_damage_jcpmidslab;  // accumulated fatigue damage per crack type
    float x_damage_jcplong;
    float x_damage_jcpcorner;
    float x_traffactlastfault;  // x_traffactacum when faulting was last computed
    float x_lastfault;          // faulting of the previous season, inch
};
static_assert(sizeof(season_record) == 36);

#pragma pack(pop)

// The nine distresses of a season, by 1-based position: 1 faulting (inch), 2 spalling (not
// computed), 3 corner, 4 mid-slab, 5 longitudinal cracking (percent slabs), 6 IRI (in/mile),
// 7 PSI; 8 and 9 are not written.
struct distress_vector {
    double value[9] = {};
    double& operator()(int position) { return value[position - 1]; }
    double operator()(int position) const { return value[position - 1]; }
};

namespace distress {
inline constexpr int x_fault = 1;
inline constexpr int spalling = 2;
inline constexpr int x_cornrcrack = 3;
inline constexpr int x_midslabcrack = 4;
inline constexpr int x_longcrack = 5;
inline constexpr int x_iri = 6;
inline constexpr int x_psi = 7;
}  // namespace distress

// Locations of the stress table.
namespace location {
inline constexpr int corner = 1;
inline constexpr int midslab = 2;
inline constexpr int longitudinal = 3;
}  // namespace location

// A value per axle type a (1 to 6) and load group g (1 to 45), the axle type running fastest:
// the load counts of a time index and one location's slice of the stress table.
struct axle_load_table {
    double value[kLoadGroups][kAxleColumns] = {};
    double& operator()(int a, int g) { return value[g - 1][a - 1]; }
    double operator()(int a, int g) const { return value[g - 1][a - 1]; }
};

// Stresses (psi) per axle type a, load group g and location k (1 corner, 2 mid-slab,
// 3 longitudinal), a running fastest, then g.
struct stress_table {
    axle_load_table location[kStressLocations];
    double& operator()(int a, int g, int k) { return location[k - 1](a, g); }
    double operator()(int a, int g, int k) const { return location[k - 1](a, g); }
};
static_assert(sizeof(stress_table) == 6 * 45 * 3 * sizeof(double));

// Equivalent linear temperature differences (degrees C) per season index s and time index t,
// s running fastest.
struct tempdiff_table {
    double value[kTimeIndices][kSeasons] = {};
    double& operator()(int s, int t) { return value[t - 1][s - 1]; }
    double operator()(int s, int t) const { return value[t - 1][s - 1]; }
};

// The PCC layer's entry of the layer groups (three are passed), located by the group and layer
// indices of the top-layer record. Indices outside the arrays record "toplayer group or layer
// index is not within range" (101, severity 2, trail routine) and give nullptr.
inline const geometric_layers* top_pcc_layer(const layer_group* t_lyrgrp, const toplayer_properties& t_toplyr,
                                             const char* routine) {
    const int32_t group = t_toplyr.i_topgrpidx;
    const int32_t layer = t_toplyr.i_toplyridx;
    if (group < 1 || group > 3 || layer < 1 || layer > 5) {
        LOG_ORFERR("toplayer group or layer index is not within range", routine, kRoutineError, SeveritySomeFailure);
        return nullptr;
    }
    return &t_lyrgrp[group - 1].t_geolyr[layer - 1];
}

}  // namespace orfkv3
