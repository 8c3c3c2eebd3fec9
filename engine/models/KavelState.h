#pragma once
// The slip model's element terms of its last run, which the next run takes over for every
// element whose coordinates and material are the same to the last bit (the existing slab of an
// overlay, whose geometry and material stay through an analysis), and whose Jacobians it takes
// over when only the material changed. The terms are a function of those inputs alone, so a
// run gives the same results with or without them. Held in the engine's context and cleared
// at the start of every run.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/models/orfKAVEL.h"

namespace orfkv3 {

namespace kavel {

// What the stiffness and the thermal load of an eight-node element take from its geometry and
// material, per Gauss point (3 x 3, row by row): the Jacobian, the sum of the two normal-strain
// rows of D B and the integration weight; and the element stiffness.
struct element_terms {
    std::array<jacobian, 9> jac;
    std::array<std::array<double, 16>, 9> normal_db;
    std::array<double, 9> dv;
    element_matrix ke;
};

// One element's terms with the inputs they were computed from.
struct cached_element {
    std::array<double, 8> xe{}, ye{};
    material mat{};
    int32_t type = 0;
    bool geometry = false;  // the Jacobians are those of xe, ye
    bool terms = false;     // every term is that of xe, ye, mat and type
    element_terms t;
};

}  // namespace kavel

struct KavelState {
    std::vector<kavel::cached_element> elements;  // by element of the last run's mesh
};

}  // namespace orfkv3
