#pragma once
// Slab support and the top-layer record of the main routine.
#include "engine/frame/records/RecordBasics.h"

namespace orfkv3 {

#pragma pack(push, 4)

// `t_suprt`: what the slab rests on; the support model writes the composite k-value back.
struct slab_support {
    std::int32_t i_layertype;      // base type 1 to 8
    std::int32_t i_stiffnesstype;  // 1 k-value, 2 subgrade modulus
    float x_kvalue;
    unit_id i_kvalueunit;  // also the unit of x_kcomposite
    float x_kcomposite;    // written back by the support model
    float x_sbmodulus;
    unit_id i_sbmodulusunit;
    float x_sbthick;
    unit_id i_sbthickunit;
    std::int32_t i_axrstrnflg;
    float x_axrstrnfrc;
    unit_id i_axrstrnfrcunit;
    float x_axrstrnmov;
    unit_id i_axrstrnmovunit;
    float x_axrstrnslope;
};
static_assert(sizeof(slab_support) == 60);

// `t_toplyrprop`: indices and fixed-unit properties of the top concrete layer.
struct toplayer_properties {
    std::int32_t i_topgrpidx;
    std::int32_t i_toplyridx;
    std::int32_t i_toppccidx;
    std::int32_t i_topaggidx;
    std::int32_t i_topcmntidx;
    float x_topthick;         // inches
    float x_topmodulus;       // psi
    float x_topflexstrength;  // psi
};
static_assert(sizeof(toplayer_properties) == 32);

#pragma pack(pop)

}  // namespace orfkv3
