#pragma once
// The slip model's element terms of its last run, which the next run takes over for every
// element whose coordinates and material are the same to the last bit (the existing slab of an
// overlay, whose geometry and material stay through an analysis), and whose Jacobians it takes
// over when only the material changed, and the condensed layers of its latest runs. The terms
// are a function of those inputs alone, so a run gives the same results with or without them.
// Held in the engine's context and cleared at the start of every run.
#include <array>
#include <cstdint>
#include <memory>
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
    bool geometry = false;   // the Jacobians are those of xe, ye
    bool terms = false;      // the load terms (normal_db, dv) are those of xe, ye, mat and type
    bool stiffness = false;  // and so is ke
    element_terms t;
};

// A layer of the mesh (eight-node elements joined by their nodes) condensed onto the equations
// of its nodes on the interface: its other equations ("interior", in band order) are
// eliminated once, and every run with the same layer adds its condensed stiffness to a small
// dense system of the interface. The terms are a function of `key` alone (the layer's
// elements, coordinates, materials and boundary conditions); a layer of one material without
// springs is condensed at unit modulus and scaled by its material's modulus, so that a new
// modulus reuses it.
// One coupling term of a condensed layer: the stiffness between an interior and an interface
// equation (positions in `interior` and `shared`).
struct layer_coupling {
    int32_t interior = 0, shared = 0;
    double value = 0.0;
};

struct condensed_layer {
    std::vector<double> key;
    bool scalable = false;
    int32_t material = 0;              // 0-based row of the material table of a scalable layer
    std::vector<int32_t> interior;     // 0-based equations eliminated
    std::vector<int32_t> shared;       // 0-based equations on the interface, ascending
    int32_t subdiagonals = 0;          // of the interior band
    std::vector<double> factor;        // Cholesky factor of the interior band
    std::vector<layer_coupling> coupling;  // the terms that are not 0
    std::vector<double> schur;         // condensed stiffness over `shared`, column-major
};

}  // namespace kavel

struct KavelState {
    std::vector<kavel::cached_element> elements;  // by element of the last run's mesh
    // The layers of the latest runs, newest last (shared: a run keeps those it uses).
    std::vector<std::shared_ptr<const kavel::condensed_layer>> layers;
};

}  // namespace orfkv3
