#pragma once
// Plan view and layer stack: geometry, master layer table, layer groups and their layers
// with the nested bar and thermal records.
#include "engine/frame/records/RecordBasics.h"

namespace orfkv3 {

#pragma pack(push, 4)

// One kind of steel in a concrete layer (dowel bars, tie bars or CRCP reinforcement).
struct steelbar {
    std::int32_t i_barmaterial;
    float x_bardiameter;
    unit_id i_bardiameterunit;
    float x_barlength;
    unit_id i_barlengthunit;
    float x_barspacing;
    unit_id i_barspacingunit;
    std::int32_t i_numbarmats;
    float x_steelgrade;
    unit_id i_steelgradeunit;
    float x_steelmodulus;
    unit_id i_steelmodulusunit;
    float x_steelcte;
    unit_id i_steelcteunit;
    float x_steelpoisson;
};
static_assert(sizeof(steelbar) == 60);

// `t_therm`: how the temperature model obtains the thermal properties of a layer.
struct thermal_properties {
    std::int32_t i_spcweightflg;
    float x_spcweight;
    unit_id i_spcweightunit;
    std::int32_t i_spcheat_flg;
    float x_spcheat;
    unit_id i_spcheatunit;
    std::int32_t i_thrmcndut_flg;
    float x_thrmcndtini;
    unit_id i_thrmcndtunit;
    float x_thrmcndtadj[2];
    std::int32_t i_absorpcnst_flg;
    float x_absorpcnst;
    std::int32_t i_emiscnst_flg;
    float x_emiscnst;
    std::int32_t i_convcoef_flg;
    float x_convcoef;
    std::int32_t i_irradflg;
    std::int32_t i_evapcoolflg;
    std::int32_t i_evapmethod;
    float x_evapcuring;
    float x_evapnum;
    float x_evapexp;
};
static_assert(sizeof(thermal_properties) == 92);

// Shoulder, lane width and edge drain.
struct horizontal_geometry {
    std::int32_t i_shouldertype;
    float x_shoulderwidth;
    unit_id i_shoulderwidthunit;
    float x_lanewidth;
    unit_id i_lanewidthunit;
    std::int32_t i_edgedrainflg;
};
static_assert(sizeof(horizontal_geometry) == 24);

// `t_geogen`: counts of layer groups and layers, depth to bedrock.
struct geolayer_general {
    std::int32_t i_numlayergrps;    // 1 to 3
    std::int32_t i_totalnumlayers;  // 1 to 10
    float x_bedrockdepth;
    unit_id i_bedrockdepthunit;
};
static_assert(sizeof(geolayer_general) == 16);

// `t_mlyrtbl`: one row per layer from the surface down (10 rows are passed).
struct master_layertable {
    std::int32_t i_lyrgpidx;  // group 1 to 3
    std::int32_t i_lyridx;    // layer 1 to 5 within the group
    std::int32_t i_lyrtype;
    std::int32_t i_matlidx;
};
static_assert(sizeof(master_layertable) == 16);

// `t_geolyr`: one layer of a layer group.
struct geometric_layers {
    std::int32_t i_lyrtype;
    std::int32_t i_matlidx;
    std::int32_t i_topflg;
    std::int32_t i_eaflg;
    float x_thickness;
    unit_id i_thicknessunit;
    std::int32_t i_jcptype;
    float x_jointspace[2];  // (1) longitudinal, (2) transverse
    unit_id i_jointspaceunit[2];
    std::int32_t i_sealanttype;
    float x_dowelsupport;
    unit_id i_dowelsupportunit;
    float x_bondstiff;
    unit_id i_bondstiffunit;
    float x_pulloffinv;
    unit_id i_pulloffinvunit;
    float x_settemp[10];  // written back by the early-age JPCP analysis
    unit_id i_settmp3psunit;
    float x_settime[10];  // written back by the early-age JPCP analysis
    std::int32_t i_loadtransfer;
    steelbar t_loadtransfer[2];  // (1) dowel bars, (2) tie bars
    steelbar t_reinforce;
    thermal_properties t_therm;
};
static_assert(sizeof(geometric_layers) == 432);

// `t_lyrgrp`: a layer group with its 5 layer records (3 groups are passed).
struct layer_group {
    std::int32_t i_grptype;
    std::int32_t i_numlayers;  // 1 to 5
    geometric_layers t_geolyr[5];
};
static_assert(sizeof(layer_group) == 2168);

#pragma pack(pop)

}  // namespace orfkv3
