/*
 * Solves a mesh of eight-node elements joined by interface elements, by reducing it to the
 * equations of the interface nodes. The elements are grouped into layers, and each layer's
 * interior is eliminated, which leaves a small dense stiffness and the terms needed to reduce its
 * loads. solve_condensed adds these to the interface elements' stiffness and solves one dense
 * system. The reduced layers are kept in the engine's context under a key of all their inputs, so
 * a later run with the same layer skips the elimination. A layer of one material without springs
 * is reduced at unit modulus and can serve runs with other moduli.
 */
#include "engine/models/KavelCondensation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>

#include "engine/frame/context/EngineContext.h"
#include "engine/models/KavelState.h"
#include "platform/numerics/BandCholesky.h"

namespace orfkv3::kavel {

namespace {

namespace num = platform::numerics;

// The layers the latest runs keep (an overlay on a continuous base alternates two sections).
constexpr std::size_t kKeptLayers = 8;

// What each equation takes from the boundary conditions.
struct constraints {
    std::vector<char> fixed;      // held at 0
    std::vector<double> spring;   // added to the diagonal
    // Kept apart from the value, so that a spring of 0 still counts as one when conflicts with a
    // held equation and scalable layers are decided.
    std::vector<char> has_spring;
};

// The layers: eight-node elements joined by a shared node belong to one layer.
struct layering {
    std::vector<int32_t> of_element, of_node;  // -1 for a node in no element
    int32_t count = 0;
};

// Finds the element that stands for i's group and shortens the path on the way by pointing entries
// at their grandparents. In a chain 3, 2, 1, 0, a call for 3 links 3 to 1, moves to 1 and ends at
// 0.
int32_t root(std::vector<int32_t>& parent, int32_t i) {
    while (parent[static_cast<std::size_t>(i)] != i) {
        parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
        i = parent[static_cast<std::size_t>(i)];
    }
    return i;
}

// Groups elements by merging sets: first remembers the element that reached a node first, and a
// later element at that node joins its set. Slip elements take no part, so two layers tied only
// through them stay separate. Layers are numbered in the order of their lowest element.
layering layers_of(const mesh& m) {
    const auto ne = m.elements.size();
    std::vector<int32_t> parent(ne), first(static_cast<std::size_t>(m.nodes()), -1);
    std::iota(parent.begin(), parent.end(), 0);
    for (std::size_t e = 0; e < ne; ++e)
        for (int32_t n : m.elements[e]) {
            int32_t& f = first[static_cast<std::size_t>(n - 1)];
            if (f < 0) f = static_cast<int32_t>(e);
            else parent[static_cast<std::size_t>(root(parent, static_cast<int32_t>(e)))] = root(parent, f);
        }
    layering l;
    l.of_element.assign(ne, -1);
    std::vector<int32_t> id(ne, -1);
    for (std::size_t e = 0; e < ne; ++e) {
        int32_t& r = id[static_cast<std::size_t>(root(parent, static_cast<int32_t>(e)))];
        if (r < 0) r = l.count++;
        l.of_element[e] = r;
    }
    l.of_node.assign(static_cast<std::size_t>(m.nodes()), -1);
    // Elements that share a node are in one layer by now, so it does not matter which of them
    // writes last.
    for (std::size_t e = 0; e < ne; ++e)
        for (int32_t n : m.elements[e]) l.of_node[static_cast<std::size_t>(n - 1)] = l.of_element[e];
    return l;
}

// The boundary conditions as BOU applies them; false where the condensation does not hold them
// (a condition on an interface node, a prescribed displacement other than 0, a held equation
// with a spring).
bool constraints_of(const std::vector<boundary_node>& bnd, const std::vector<char>& on_interface, int32_t neq,
                    constraints& c) {
    c.fixed.assign(static_cast<std::size_t>(neq), 0);
    c.spring.assign(static_cast<std::size_t>(neq), 0.0);
    c.has_spring.assign(static_cast<std::size_t>(neq), 0);
    for (const boundary_node& b : bnd)
        for (int dir = 0; dir < 2; ++dir) {
            // Other codes put no condition on this direction.
            if (b.code[dir] != 1 && b.code[dir] != 2) continue;
            // The range tests come first because the last one indexes by node. 2 x node > neq is
            // the same as a node number beyond the mesh.
            if (b.node < 1 || 2 * b.node > neq || on_interface[static_cast<std::size_t>(b.node - 1)]) return false;
            // Equations count from 0, two to a node: node 3 has equations 4 and 5.
            const auto eq = static_cast<std::size_t>(2 * b.node - 2 + dir);
            if (b.code[dir] == 1) {
                if (b.value[dir] != 0.0) return false;
                c.fixed[eq] = 1;
            } else {
                // Repeated springs on one equation add up.
                c.spring[eq] += b.value[dir];
                c.has_spring[eq] = 1;
            }
            // Tested after each condition, so the conflict is found whichever of the two comes
            // first in the list.
            if (c.fixed[eq] && c.has_spring[eq]) return false;
        }
    return true;
}

// A layer's elements, nodes and whether it is condensed at unit modulus.
struct layer_inputs {
    std::vector<std::size_t> elements;
    std::vector<int32_t> nodes;  // 1-based, ascending
    bool scalable = false;
    // Counted from 0, and read for scaling only where the layer is scalable.
    int32_t material = 0;
};

std::vector<layer_inputs> inputs_of(const mesh& m, const layering& l, const constraints& c) {
    std::vector<layer_inputs> in(static_cast<std::size_t>(l.count));
    for (std::size_t e = 0; e < m.elements.size(); ++e) in[static_cast<std::size_t>(l.of_element[e])].elements.push_back(e);
    for (int32_t n = 1; n <= m.nodes(); ++n)
        if (const int32_t k = l.of_node[static_cast<std::size_t>(n - 1)]; k >= 0)
            in[static_cast<std::size_t>(k)].nodes.push_back(n);
    for (layer_inputs& li : in) {
        const int32_t first = m.element_material[li.elements.front()];
        const bool one_material = std::all_of(li.elements.begin(), li.elements.end(),
                                              [&](std::size_t e) { return m.element_material[e] == first; });
        // A spring on the diagonal does not grow with the modulus, so a layer with one cannot be
        // reduced at unit modulus and scaled afterwards.
        const bool springs = std::any_of(li.nodes.begin(), li.nodes.end(), [&](int32_t n) {
            const auto eq = static_cast<std::size_t>(2 * n - 2);
            return c.has_spring[eq] || c.has_spring[eq + 1];
        });
        li.scalable = one_material && !springs;
        li.material = first - 1;
    }
    return in;
}

// The material an element of the layer is condensed with: unit modulus in a scalable layer,
// and no expansion coefficient, which the stiffness does not take.
material layer_material(const layer_inputs& li, const std::vector<material>& mat, int32_t element_material) {
    // Works on a copy. Both key_of and condense take their material from here, so the key
    // describes exactly what is assembled, and a change of expansion coefficient alone does not
    // force a new reduction.
    material p = mat[static_cast<std::size_t>(element_material - 1)];
    if (li.scalable) p[0] = 1.0;
    p[3] = 0.0;
    return p;
}

// Everything the condensed terms of a layer depend on.
std::vector<double> key_of(const mesh& m, const layer_inputs& li, const std::vector<material>& mat,
                           const std::vector<char>& on_interface, const constraints& c) {
    std::vector<double> key;
    key.reserve(li.elements.size() * 30 + li.nodes.size() * 8 + 4);
    key.push_back(m.analysis_type);
    key.push_back(li.scalable ? 1.0 : 0.0);
    key.push_back(static_cast<double>(m.nodes()));
    for (std::size_t e : li.elements) {
        const material p = layer_material(li, mat, m.element_material[e]);
        key.insert(key.end(), p.begin(), p.end());
        for (int32_t n : m.elements[e]) key.push_back(n);
    }
    for (int32_t n : li.nodes) {
        const auto k = static_cast<std::size_t>(n - 1);
        // The reduced terms store equation numbers of the whole mesh, so a layer of the same shape
        // under other node numbers must not match.
        key.push_back(n);
        key.push_back(m.x[k]);
        key.push_back(m.y[k]);
        key.push_back(on_interface[k] ? 1.0 : 0.0);
        for (std::size_t eq = 2 * k; eq < 2 * k + 2; ++eq) {
            key.push_back(c.fixed[eq] ? 1.0 : 0.0);
            // The value is enough without has_spring: a spring of 0 adds nothing to the matrix,
            // and its effect on scalability is already in the key.
            key.push_back(c.spring[eq]);
        }
    }
    return key;
}

// Compares bit patterns, so 0.0 and -0.0 differ. Such a mismatch costs a new reduction but cannot
// return wrong terms.
bool same_key(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Assembles the layer and eliminates its interior; false when its interior matrix is not
// positive definite (nor then is the whole) or an element is degenerate.
bool condense(const mesh& m, const layer_inputs& li, const std::vector<material>& mat,
              const std::vector<char>& on_interface, const constraints& c, condensed_layer& out) {
    const auto neq = static_cast<std::size_t>(2 * m.nodes());
    std::vector<int32_t> interior_at(neq, -1), shared_at(neq, -1);
    for (int32_t n : li.nodes)
        for (int32_t eq = 2 * n - 2; eq < 2 * n; ++eq) {
            const auto q = static_cast<std::size_t>(eq);
            // A held equation gets no position in either list, so its row and column drop out,
            // which is the same as a displacement of 0.
            if (c.fixed[q]) continue;
            if (on_interface[static_cast<std::size_t>(n - 1)]) {
                shared_at[q] = static_cast<int32_t>(out.shared.size());
                out.shared.push_back(eq);
            } else {
                interior_at[q] = static_cast<int32_t>(out.interior.size());
                out.interior.push_back(eq);
            }
        }
    const auto eqs_of = [](const std::array<int32_t, 8>& nodes) {
        std::array<std::size_t, 16> eq{};
        for (std::size_t k = 0; k < 8; ++k) {
            eq[2 * k] = static_cast<std::size_t>(2 * nodes[k] - 2);
            eq[2 * k + 1] = eq[2 * k] + 1;
        }
        return eq;
    };
    // The half bandwidth is the widest spread of interior positions within one element: positions
    // 4 to 19 give 15. An element without free interior equations leaves hi at -1 and is passed
    // over.
    int32_t kd = 0;
    for (std::size_t e : li.elements) {
        int32_t lo = INT32_MAX, hi = -1;
        for (std::size_t q : eqs_of(m.elements[e]))
            if (interior_at[q] >= 0) lo = std::min(lo, interior_at[q]), hi = std::max(hi, interior_at[q]);
        if (hi >= 0) kd = std::max(kd, hi - lo);
    }
    const auto ni = out.interior.size(), g = out.shared.size(), rows = static_cast<std::size_t>(kd) + 1;
    out.subdiagonals = kd;
    out.factor.assign(rows * ni, 0.0);
    std::vector<double> coupling(ni * g, 0.0);
    out.schur.assign(g * g, 0.0);
    for (std::size_t e : li.elements) {
        double xe[8], ye[8];
        for (std::size_t k = 0; k < 8; ++k) {
            const auto n = static_cast<std::size_t>(m.elements[e][k] - 1);
            xe[k] = m.x[n], ye[k] = m.y[n];
        }
        element_matrix ke;
        if (!STIFFC(xe, ye, layer_material(li, mat, m.element_material[e]), m.analysis_type, ke)) return false;
        const auto eq = eqs_of(m.elements[e]);
        for (std::size_t a = 0; a < 16; ++a)
            for (std::size_t b = 0; b < 16; ++b) {
                const int32_t ia = interior_at[eq[a]], ib = interior_at[eq[b]];
                const int32_t sa = shared_at[eq[a]], sb = shared_at[eq[b]];
                const double v = ke[a][b];
                if (ia >= 0 && ib >= 0) {
                    // Only the lower triangle is stored, column by column with the diagonal first.
                    // With 15 subdiagonals, entry (7, 5) lies at 5 x 16 + 2 = 82.
                    if (ia >= ib) out.factor[static_cast<std::size_t>(ib) * rows + static_cast<std::size_t>(ia - ib)] += v;
                } else if (ia >= 0 && sb >= 0) {
                    // The mirrored term, with a shared row and an interior column, matches no
                    // branch: by symmetry it is this one again.
                    coupling[static_cast<std::size_t>(sb) * ni + static_cast<std::size_t>(ia)] += v;
                } else if (sa >= 0 && sb >= 0) {
                    out.schur[static_cast<std::size_t>(sb) * g + static_cast<std::size_t>(sa)] += v;
                }
            }
    }
    // Interior equations suffice here, because constraints_of refuses conditions on interface
    // nodes.
    for (std::size_t i = 0; i < ni; ++i) out.factor[i * rows] += c.spring[static_cast<std::size_t>(out.interior[i])];
    out.scalable = li.scalable;
    out.material = li.material;
    // The coupling's terms for the loads of later runs; the dense one becomes W.
    for (std::size_t c = 0; c < g; ++c)
        for (std::size_t i = 0; i < ni; ++i)
            if (const double v = coupling[c * ni + i]; v != 0.0)
                out.coupling.push_back({static_cast<int32_t>(i), static_cast<int32_t>(c), v});
    // On success the band array holds the factor that solve_condensed uses for the loads, and
    // out.schur the layer's stiffness with the interior eliminated. The call overwrites the
    // coupling, so the list of its non-zero terms has to be taken before it.
    return num::condenseBand(out.factor, static_cast<int>(ni), kd, coupling, static_cast<int>(g), out.schur).ok();
}

// The layer's condensed terms, from the latest runs where its key is the same; null when the
// layer cannot be condensed.
std::shared_ptr<const condensed_layer> layer_terms(const mesh& m, const layer_inputs& li,
                                                   const std::vector<material>& mat,
                                                   const std::vector<char>& on_interface, const constraints& c) {
    auto& kept = engine_context().kavel.layers;
    std::vector<double> key = key_of(m, li, mat, on_interface, c);
    for (const auto& k : kept)
        if (same_key(k->key, key)) return k;
    auto made = std::make_shared<condensed_layer>();
    if (!condense(m, li, mat, on_interface, c, *made)) return nullptr;
    // The key is attached and the layer stored only after a successful reduction, so a failed one
    // is tried afresh in the next run.
    made->key = std::move(key);
    // Drops the layer stored longest ago; a match does not renew its place. The shared pointers
    // let a caller go on using a dropped layer: with nine new layers in one mesh, the ninth pushes
    // out the first while solve_condensed still needs it.
    if (kept.size() >= kKeptLayers) kept.erase(kept.begin());
    kept.push_back(made);
    return made;
}

}  // namespace

// Takes the loads in r and, when it returns solved, has replaced those of the interface equations
// by the solution. With either other outcome r is unchanged, so the caller can still use it for
// another method. slips must hold an entry for each slip element, in the same order.
condensed_outcome solve_condensed(const mesh& m, const std::vector<material>& mat,
                                  const std::vector<boundary_node>& bnd, const std::vector<slip_stiffness>& slips,
                                  std::vector<double>& r) {
    const int32_t neq = 2 * m.nodes();
    if (m.elements.empty() || m.slip_elements.empty()) return condensed_outcome::not_applicable;
    std::vector<char> on_interface(static_cast<std::size_t>(m.nodes()), 0);
    for (const auto& s : m.slip_elements)
        for (int32_t n : s) on_interface[static_cast<std::size_t>(n - 1)] = 1;
    const layering l = layers_of(m);
    // A node in no element and on no interface would have equations that neither a layer nor the
    // dense system covers.
    for (int32_t n = 0; n < m.nodes(); ++n)
        if (l.of_node[static_cast<std::size_t>(n)] < 0 && !on_interface[static_cast<std::size_t>(n)])
            return condensed_outcome::not_applicable;
    constraints c;
    if (!constraints_of(bnd, on_interface, neq, c)) return condensed_outcome::not_applicable;
    // A load that is not finite makes the whole solution so, even where no traction reads it.
    if (!std::all_of(r.begin(), r.end(), [](double v) { return std::isfinite(v); })) return condensed_outcome::failed;

    // The interface equations, ascending, and where each sits among them.
    std::vector<int32_t> shared_at(static_cast<std::size_t>(neq), -1);
    std::vector<int32_t> shared;
    for (int32_t n = 0; n < m.nodes(); ++n)
        if (on_interface[static_cast<std::size_t>(n)])
            for (int32_t eq = 2 * n; eq < 2 * n + 2; ++eq) {
                shared_at[static_cast<std::size_t>(eq)] = static_cast<int32_t>(shared.size());
                shared.push_back(eq);
            }
    const auto g = shared.size();
    std::vector<double> k(g * g, 0.0), x(g);
    // x starts as the interface loads, is reduced by each layer's interior loads and ends as the
    // solution.
    for (std::size_t i = 0; i < g; ++i) x[i] = r[static_cast<std::size_t>(shared[i])];

    // Each layer's condensed stiffness and load.
    const std::vector<layer_inputs> layers = inputs_of(m, l, c);
    std::vector<std::shared_ptr<const condensed_layer>> terms;
    for (const layer_inputs& li : layers) {
        auto t = layer_terms(m, li, mat, on_interface, c);
        if (!t) return condensed_outcome::failed;
        terms.push_back(t);
    }
    std::vector<double> interior;
    for (const auto& t : terms) {
        // The modulus comes from this run's materials, not from the kept terms: a unit-modulus
        // term of 0.25 under a modulus of 4000 adds 1000.
        const double scale = t->scalable ? mat[static_cast<std::size_t>(t->material)][0] : 1.0;
        const auto gl = t->shared.size();
        std::vector<std::size_t> at(gl);
        // Maps the layer's own numbering of its interface equations to their places in the dense
        // system, where the layers on both sides of an interface meet.
        for (std::size_t a = 0; a < gl; ++a) at[a] = static_cast<std::size_t>(shared_at[static_cast<std::size_t>(t->shared[a])]);
        for (std::size_t b = 0; b < gl; ++b)
            for (std::size_t a = 0; a < gl; ++a) k[at[b] * g + at[a]] += scale * t->schur[b * gl + a];
        // The condensed load: less C^T A^-1 of the interior load.
        interior.resize(t->interior.size());
        for (std::size_t i = 0; i < interior.size(); ++i) interior[i] = r[static_cast<std::size_t>(t->interior[i])];
        // Replaces the interior loads by A^-1 times them. No scale is needed for the load, even at
        // unit modulus, because the modulus appears in both C and A and cancels in C^T A^-1.
        if (!num::solveWithBandFactor(t->factor, static_cast<int>(interior.size()), t->subdiagonals, interior).ok())
            return condensed_outcome::failed;
        for (const layer_coupling& term : t->coupling)
            x[at[static_cast<std::size_t>(term.shared)]] -= term.value * interior[static_cast<std::size_t>(term.interior)];
    }
    // The interface elements.
    for (std::size_t s = 0; s < m.slip_elements.size(); ++s) {
        const auto ks = SLIPSTIF(slips[s][0], slips[s][1], slips[s][2]);
        std::array<std::size_t, 8> at{};
        // Both directions of the four nodes get their places in the dense system. They exist
        // because shared was built from these same nodes.
        for (std::size_t a = 0; a < 4; ++a) {
            const auto eq = static_cast<std::size_t>(2 * m.slip_elements[s][a] - 2);
            at[2 * a] = static_cast<std::size_t>(shared_at[eq]);
            at[2 * a + 1] = static_cast<std::size_t>(shared_at[eq + 1]);
        }
        for (std::size_t b = 0; b < 8; ++b)
            for (std::size_t a = 0; a < 8; ++a) k[at[b] * g + at[a]] += ks[a][b];
    }
    // The earliest point at which the layers and interface elements are complete in k; a matrix
    // that cannot be factored ends the run as failed, before r is touched.
    if (!num::solveDenseCholesky(k, static_cast<int>(g), x).ok()) return condensed_outcome::failed;
    // Interior equations are not solved back. Their entries in r still hold loads, so a caller may
    // read displacements at interface nodes only.
    for (std::size_t i = 0; i < g; ++i) r[static_cast<std::size_t>(shared[i])] = x[i];
    return condensed_outcome::solved;
}

}  // namespace orfkv3::kavel
