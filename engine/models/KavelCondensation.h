#pragma once
// The slip model's system solved by condensation: every layer of eight-node elements is
// eliminated onto its nodes on the interface (once per layer, kept in the engine context), and
// the interface elements with the condensed layers form a small dense system. The same
// equations as the band solution, at a fraction of its work when only the moduli change
// between runs.
#include <array>
#include <vector>

#include "engine/models/orfKAVEL.h"

namespace orfkv3::kavel {

enum class condensed_outcome {
    solved,          // the interface equations of `r` hold their displacements
    failed,          // the matrix is not positive definite or the solution not finite
    not_applicable,  // a boundary condition on the interface, a prescribed displacement other
                     // than 0 or a node in no element: the band solution serves
};

// One interface element's stiffness inputs: its length and shear and normal constants.
using slip_stiffness = std::array<double, 3>;

// Solves the system of the mesh with the material table, the boundary conditions and the
// interface elements' stiffnesses; `r` holds the loads of every equation (1-based equations
// 2n - 1, 2n of node n at 2n - 2, 2n - 1). On `solved` the equations of the interface elements'
// nodes hold the displacements; the others are left unsolved.
condensed_outcome solve_condensed(const mesh& m, const std::vector<material>& mat,
                                  const std::vector<boundary_node>& bnd, const std::vector<slip_stiffness>& slips,
                                  std::vector<double>& r);

}  // namespace orfkv3::kavel
