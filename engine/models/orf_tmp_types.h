#pragma once
// The records of the pavement temperature model: the node record, the per-layer thermal record
// and the result areas the callers own and read after a run. Layouts are binding: the callers
// read the fields of stored node records directly.
#include <array>
#include <cstdint>

namespace orfkv3 {

// Capacities of the model.
inline constexpr int32_t kTmpMaxNodes = 100;     // nodes of the grid
inline constexpr int32_t kTmpRecords = 721;      // early-age records 0.0 .. 72.0 h, 0.1 h apart
inline constexpr int32_t kTmpSnapshots = 4;      // long-term node tables of the analysis day
inline constexpr int32_t kTmpLayerRecords = 20;  // `t_lyrinfo` records
inline constexpr int32_t kTmpHourlyRows = 8784;  // hours of the hourly arrays

// Run kinds.
inline constexpr int32_t kTmpEarlyAge = 1;         // early analyses: 721 records
inline constexpr int32_t kTmpEarlyAgeNoStore = 2;  // as 1, nothing stored
inline constexpr int32_t kTmpLongTermDay = 3;      // one long-term day: four snapshots

// `nodal_properties`: one node of the grid, node 1 at the surface.
struct nodal_properties {
    int32_t i_glayer;        // geometric layer, 1-based, counted top-down over all groups
    int32_t i_lyrgpidx;      // layer group
    int32_t i_lyridx;        // layer within the group
    int32_t i_layertype;     // 1 to 9 (4, 5 concrete; 8, 9 granular subbase and subgrade)
    int32_t i_matlidx;       // material index into the array of the layer's type
    int32_t i_iftop;         // 1 top layer, else 2
    int32_t i_ifea;          // 1 early-age (hydrating) layer, else 2
    double d_coord;          // depth, m
    double d_elemsize;       // size of the element above the node, m
    int32_t i_elemsizeunit;  // always 7 (metre)
    double d_spcwt;          // density, kg/m3
    double d_diffusivity;    // m2/s
    double d_spcheat;        // J/kg/degC
    double d_thrmcndt;       // W/m/degC
    double d_tempini;        // first hour of Barber's profile, degC
    double d_tempprev;       // at the start of the increment, degC
    double d_temptr;         // at the end of the increment, degC
    double d_deghydr;        // degree of hydration
    double d_hthydr;         // rate of heat of hydration, W/m3
    double d_settemp;        // set (zero-stress) temperature, degC
    double d_settime;        // set time, hours after placement
    double d_seteqage;       // equivalent age at set, hours
    double d_acteng[2];      // activation energies of the hydration model
    double d_eqage;          // equivalent age, s
    double d_acteng4trng;    // activation energy for strength
    double d_equage4strng;   // equivalent age for strength, s
    double d_maturtmpti;     // temperature-time factor, degC s
    double d_convcoef;       // surface convection coefficient, W/m2/degC (node 1)
    double d_irradflux;      // long-wave irradiation flux, W/m2 (node 1)
    double d_evapflux;       // evaporative-cooling flux, W/m2 (node 1)
};
static_assert(sizeof(nodal_properties) == 224);

using tmp_node_table = std::array<nodal_properties, kTmpMaxNodes>;

// `tmp_history` (kind 1): record hours after placement, then the node table of each record.
// About 16 MB: callers allocate it.
struct tmp_history {
    double d_rechour[kTmpRecords];
    tmp_node_table t_recnode[kTmpRecords];
};

// `tmp_snapshots` (kind 3): hour of the analysis day of each snapshot and its node table.
struct tmp_snapshots {
    double d_rechour[kTmpSnapshots];
    tmp_node_table t_recnode[kTmpSnapshots];
};

// `layer_thermal_info`: the thermal set-up of one geometric layer, top-down.
struct layer_thermal_info {
    int32_t i_numelem_layer;
    double d_thick;
    int32_t i_thickunit;  // 7
    double d_elemsize;
    int32_t i_elemsizeunit;  // 7
    double d_thrmcndtini;
    int32_t i_thrmcndtiniunit;  // 76
    double d_spcheatini;
    int32_t i_specheatiniunit;  // 78
    double d_densityini;
    int32_t i_densityiniunit;  // 13
};

// `t_lyrinfo`: the caller's 20 layer records.
using tmp_layer_info = std::array<layer_thermal_info, kTmpLayerRecords>;

}  // namespace orfkv3
