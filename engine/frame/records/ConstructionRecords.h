#pragma once
// Construction of the slab and the bond of a bonded overlay.
#include "engine/frame/records/RecordBasics.h"

namespace orfkv3 {

#pragma pack(push, 4)

// One insulation layer; two inside `construction`.
struct insulation_layers {
    float x_insulthick;
    unit_id i_insulthickunit;
    float x_insulcond;
    unit_id i_insulcondunit;
};
static_assert(sizeof(insulation_layers) == 16);

// `t_cnstr`: how and when the slab is built.
struct construction {
    std::int32_t i_cnstrlyrtype;
    std::int32_t i_cnstrhour;    // hour of the day
    std::int32_t i_cnstrhouryr;  // hour of the year on the 366-day row scale
    std::int32_t i_openhours;
    std::int32_t i_mixtempflg;
    float x_mixtemp;
    std::int32_t i_supptempflg;
    float x_supptemp;
    unit_id i_cnstrtempunit;
    std::int32_t i_curetype;
    std::int32_t i_insulyrpropflg;
    insulation_layers t_insullyr[2];
    float x_cureon;   // hours
    float x_cureoff;  // hours
    std::int32_t i_optsawcutflg[2];
    float x_sawage[2];
    std::int32_t i_skipsawflg[2];
    float x_skiptiming[2];
    std::int32_t i_skipjoints[2];
    float x_sawdepth[2];
    float x_iri0;
    unit_id i_iri0unit;
    float x_psi0;
};
static_assert(sizeof(construction) == 144);

// `t_bcobnd`: bond between a bonded concrete overlay and the existing concrete.
struct bco_bond {
    std::int32_t i_bondsrtngflg;
    std::int32_t i_surfprepmthd;
    std::int32_t i_bondagent;
    float x_bondshear28d;
    float x_bondtens28d;
};
static_assert(sizeof(bco_bond) == 20);

#pragma pack(pop)

}  // namespace orfkv3
