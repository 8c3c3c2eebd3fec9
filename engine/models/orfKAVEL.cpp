// The slip model: mesh generation, eight-node plane elements, interface elements, the solution
// (the layers condensed onto the interface, or one band system) and the interface tractions.
#include "engine/models/orfKAVEL.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/frame/context/EngineContext.h"
#include "engine/models/KavelCondensation.h"
#include "engine/models/KavelState.h"
#include "engine/models/ModelSupport.h"
#include "platform/numerics/BandCholesky.h"

namespace orfkv3 {

namespace kavel {

namespace {

constexpr double kTiny = 1e-8;
// Natural coordinates of the eight nodes, corners and mid-sides alternating counter-clockwise.
constexpr double kNodeS[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr double kNodeT[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

}  // namespace

shape SFR2(double s, double t) {
    shape f{};
    for (int k = 0; k < 8; ++k) {
        const double si = kNodeS[k], ti = kNodeT[k];
        if (si != 0.0 && ti != 0.0) {
            f.N[k] = 0.25 * (1 + s * si) * (1 + t * ti) * (s * si + t * ti - 1);
            f.dNds[k] = 0.25 * si * (1 + t * ti) * (2 * s * si + t * ti);
            f.dNdt[k] = 0.25 * ti * (1 + s * si) * (s * si + 2 * t * ti);
        } else if (si == 0.0) {
            f.N[k] = 0.5 * (1 - s * s) * (1 + t * ti);
            f.dNds[k] = -s * (1 + t * ti);
            f.dNdt[k] = 0.5 * (1 - s * s) * ti;
        } else {
            f.N[k] = 0.5 * (1 + s * si) * (1 - t * t);
            f.dNds[k] = 0.5 * si * (1 - t * t);
            f.dNdt[k] = -t * (1 + s * si);
        }
    }
    return f;
}

bool JACOB2(const double xe[8], const double ye[8], const shape& sf, jacobian& j) {
    double j11 = 0, j12 = 0, j21 = 0, j22 = 0;
    for (int k = 0; k < 8; ++k) {
        j11 += sf.dNds[k] * xe[k];
        j12 += sf.dNds[k] * ye[k];
        j21 += sf.dNdt[k] * xe[k];
        j22 += sf.dNdt[k] * ye[k];
    }
    j.det = j11 * j22 - j12 * j21;
    if (!(j.det > 0.0)) return false;
    j.x = j.y = 0.0;
    for (int k = 0; k < 8; ++k) {
        j.dNdx[k] = (j22 * sf.dNds[k] - j12 * sf.dNdt[k]) / j.det;
        j.dNdy[k] = (-j21 * sf.dNds[k] + j11 * sf.dNdt[k]) / j.det;
        j.x += sf.N[k] * xe[k];
        j.y += sf.N[k] * ye[k];
    }
    return true;
}

bmatrix BMATPS(const jacobian& j) {
    bmatrix b{};
    for (int k = 0; k < 8; ++k) {
        b[0][2 * k] = j.dNdx[k];
        b[2][2 * k] = j.dNdy[k];
        b[1][2 * k + 1] = j.dNdy[k];
        b[2][2 * k + 1] = j.dNdx[k];
    }
    return b;
}

dmatrix MPMAT(const material& m, int32_t type) {
    const double e = m[0], nu = m[1];
    dmatrix d{};
    if (type == kPlaneStress) {
        const double d11 = e / (1 - nu * nu);
        d[0][0] = d[1][1] = d11;
        d[0][1] = d[1][0] = nu * d11;
        d[2][2] = (1 - nu) * d11 / 2;
    } else {
        const double d11 = e * (1 - nu) / ((1 + nu) * (1 - 2 * nu));
        d[0][0] = d[1][1] = d11;
        d[0][1] = d[1][0] = d11 * nu / (1 - nu);
        d[2][2] = d11 * (1 - 2 * nu) / (2 * (1 - nu));
    }
    return d;
}

bmatrix DBMAT(const dmatrix& d, const bmatrix& b) {
    bmatrix db{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 16; ++c) db[r][c] = d[r][0] * b[0][c] + d[r][1] * b[1][c] + d[r][2] * b[2][c];
    return db;
}

namespace {

// Weight of a Gauss point times det J, times the out-of-plane thickness (0 taken as 1).
double volume(int i, int jj, const jacobian& j, double t) {
    return kGaussWeight[static_cast<std::size_t>(i)] * kGaussWeight[static_cast<std::size_t>(jj)] * j.det *
           (t != 0.0 ? t : 1.0);
}

}  // namespace

namespace {

// The shape functions at the Gauss points, row by row (the points of i, j at 3 i + j).
const std::array<shape, 9>& gauss_shapes() {
    static const std::array<shape, 9> table = [] {
        std::array<shape, 9> t{};
        for (std::size_t g = 0; g < 9; ++g) t[g] = SFR2(kGaussPoint[g / 3], kGaussPoint[g % 3]);
        return t;
    }();
    return table;
}

// The Jacobians of an element at its Gauss points; false when it is degenerate.
bool element_jacobians(const double xe[8], const double ye[8], std::array<jacobian, 9>& jac) {
    for (std::size_t g = 0; g < 9; ++g)
        if (!JACOB2(xe, ye, gauss_shapes()[g], jac[g])) return false;
    return true;
}

// The material's load terms of an element from its Jacobians: normal-strain rows and weights.
void load_terms(const material& m, int32_t type, element_terms& t) {
    const dmatrix d = MPMAT(m, type);
    // Rows 0 and 1 of D B as DBMAT forms them, term by term, B's zeros included (so the sums
    // are those of the whole product to the last bit): column 2k of B is (dN/dx, 0, dN/dy),
    // column 2k + 1 is (0, dN/dy, dN/dx).
    const auto row = [&](std::size_t r, double b0, double b1, double b2) {
        return d[r][0] * b0 + d[r][1] * b1 + d[r][2] * b2;
    };
    for (std::size_t g = 0; g < 9; ++g) {
        const jacobian& j = t.jac[g];
        t.dv[g] = volume(static_cast<int>(g / 3), static_cast<int>(g % 3), j, m[2]);
        for (std::size_t k = 0; k < 8; ++k) {
            const double x = j.dNdx[k], y = j.dNdy[k];
            t.normal_db[g][2 * k] = row(0, x, 0.0, y) + row(1, x, 0.0, y);
            t.normal_db[g][2 * k + 1] = row(0, 0.0, y, x) + row(1, 0.0, y, x);
        }
    }
}

// The element stiffness from its Jacobians and weights.
void stiffness_terms(const material& m, int32_t type, element_terms& t) {
    const dmatrix d = MPMAT(m, type);
    element_matrix& ke = t.ke;
    for (auto& row : ke) row.fill(0.0);
    for (std::size_t g = 0; g < 9; ++g) {
        const bmatrix b = BMATPS(t.jac[g]);
        const bmatrix db = DBMAT(d, b);
        const double dv = t.dv[g];
        // B^T D B: column a of B has b[1][a] = 0 for a horizontal and b[0][a] = 0 for a vertical
        // displacement, whose products add nothing to the row sums.
        for (std::size_t a = 0; a < 16; a += 2)
            for (std::size_t c = a; c < 16; ++c) ke[a][c] += (b[0][a] * db[0][c] + b[2][a] * db[2][c]) * dv;
        for (std::size_t a = 1; a < 16; a += 2)
            for (std::size_t c = a; c < 16; ++c) ke[a][c] += (b[1][a] * db[1][c] + b[2][a] * db[2][c]) * dv;
    }
    for (std::size_t a = 0; a < 16; ++a)
        for (std::size_t c = 0; c < a; ++c) ke[a][c] = ke[c][a];
}

}  // namespace

bool STIFFC(const double xe[8], const double ye[8], const material& m, int32_t type, element_matrix& ke) {
    element_terms t;
    if (!element_jacobians(xe, ye, t.jac)) return false;
    load_terms(m, type, t);
    stiffness_terms(m, type, t);
    ke = t.ke;
    return true;
}

void ZERO(std::vector<double>& v) { std::fill(v.begin(), v.end(), 0.0); }

void ADDVEC(const std::vector<double>& a, std::vector<double>& b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) b[i] += a[i];
}

mesh ENTER(const t_kavelin& in) {
    const int nr = in.i_nrow, nc = in.i_ncol;
    const double length = in.x_length;
    auto height = [&](int row) { return static_cast<double>(in.x_rowthk[row - 1]); };

    // Node levels, the level of every row boundary and the level temperatures.
    std::vector<double> level_y, level_dt;
    std::vector<int> boundary_level(static_cast<std::size_t>(nr + 2));
    double y = 0.0, restraint_y = 0.0;
    for (int i = 1; i <= nr; ++i) {
        const double bottom = in.x_rowdtmp[i - 1], top = in.x_rowdtmp[i];
        if (in.i_endrestrnt > 0 && i == in.i_endrestrntrow) restraint_y = y;
        boundary_level[static_cast<std::size_t>(i)] = static_cast<int>(level_y.size());
        level_y.push_back(y);
        level_dt.push_back(bottom);
        if (height(i) > kTiny) {
            level_y.push_back(y + height(i) / 2);
            level_dt.push_back((bottom + top) / 2);
        }
        y += height(i);
    }
    boundary_level[static_cast<std::size_t>(nr + 1)] = static_cast<int>(level_y.size());
    level_y.push_back(y);
    level_dt.push_back(in.x_rowdtmp[nr]);
    const int nlevels = static_cast<int>(level_y.size());

    // Column widths graded toward both ends, and the 2 NC + 1 node column positions.
    const int half = nc / 2;
    std::vector<double> w(static_cast<std::size_t>(nc));
    double sum = 0.0;
    for (int j = 1; j <= half; ++j) sum += std::pow(static_cast<double>(j) / nc, static_cast<double>(in.x_gradexp));
    for (int j = 1; j <= half; ++j) {
        const double wj = (length / 2) * std::pow(static_cast<double>(j) / nc, static_cast<double>(in.x_gradexp)) / sum;
        w[static_cast<std::size_t>(j - 1)] = wj;
        w[static_cast<std::size_t>(nc - j)] = wj;
    }
    std::vector<double> xpos(static_cast<std::size_t>(2 * nc + 1));
    for (int c = 0; c < nc; ++c) {
        xpos[static_cast<std::size_t>(2 * c + 1)] =
            xpos[static_cast<std::size_t>(2 * c)] + w[static_cast<std::size_t>(c)] / 2;
        xpos[static_cast<std::size_t>(2 * c + 2)] =
            xpos[static_cast<std::size_t>(2 * c)] + w[static_cast<std::size_t>(c)];
    }
    xpos.back() = length;

    // Nodes column by column, bottom up: edge columns at every level, mid-width columns at the
    // row boundaries only. first[q] is the number of the first node of position q, minus 1.
    mesh m;
    std::vector<int32_t> first(xpos.size());
    for (std::size_t q = 0; q < xpos.size(); ++q) {
        first[q] = m.nodes();
        const bool edge = q % 2 == 0;
        // Tributary width: half the distance between the neighbouring mid-width positions.
        double trib;
        if (!edge) trib = w[q / 2] / 2;
        else {
            const double left = q == 0 ? xpos[0] : xpos[q - 1];
            const double right = q + 1 == xpos.size() ? xpos[q] : xpos[q + 1];
            trib = (right - left) / 2;
        }
        if (edge) {
            for (int l = 0; l < nlevels; ++l) {
                m.x.push_back(xpos[q]);
                m.y.push_back(level_y[static_cast<std::size_t>(l)]);
                m.dtmp.push_back(level_dt[static_cast<std::size_t>(l)]);
                m.width.push_back(trib);
            }
        } else {
            for (int b = 1; b <= nr + 1; ++b) {
                const auto l = static_cast<std::size_t>(boundary_level[static_cast<std::size_t>(b)]);
                m.x.push_back(xpos[q]);
                m.y.push_back(level_y[l]);
                m.dtmp.push_back(level_dt[l]);
                m.width.push_back(trib);
            }
        }
    }
    auto edge_node = [&](int q, int level) { return first[static_cast<std::size_t>(q)] + level + 1; };
    auto mid_node = [&](int q, int b) { return first[static_cast<std::size_t>(q)] + b; };

    // Elements column by column, row by row from the bottom.
    for (int c = 1; c <= nc; ++c) {
        const int ql = 2 * c - 2, qm = 2 * c - 1, qr = 2 * c;
        for (int i = 1; i <= nr; ++i) {
            const int lb = boundary_level[static_cast<std::size_t>(i)],
                      lt = boundary_level[static_cast<std::size_t>(i + 1)];
            if (height(i) > kTiny) {
                m.elements.push_back({edge_node(ql, lb), mid_node(qm, i), edge_node(qr, lb), edge_node(qr, lb + 1),
                                      edge_node(qr, lt), mid_node(qm, i + 1), edge_node(ql, lt),
                                      edge_node(ql, lb + 1)});
                m.element_material.push_back(in.i_rowmat[i - 1]);
            } else {
                m.slip_elements.push_back({edge_node(ql, lb), mid_node(qm, i), mid_node(qm, i + 1), edge_node(ql, lt)});
                m.slip_elements.push_back({mid_node(qm, i), edge_node(qr, lb), edge_node(qr, lt), mid_node(qm, i + 1)});
                m.slip_material.push_back(in.i_rowmat[i - 1]);
                m.slip_material.push_back(in.i_rowmat[i - 1]);
            }
        }
    }

    // Boundary conditions, in node order.
    for (int32_t n = 1; n <= m.nodes(); ++n) {
        const auto k = static_cast<std::size_t>(n - 1);
        const bool bottom = m.y[k] < kTiny;
        const bool end = m.x[k] < kTiny || m.x[k] >= length - kTiny;
        if (!bottom && !end) continue;
        boundary_node b;
        b.node = n;
        if (bottom) {
            if (in.x_khorz > 0.001f) b.code[0] = 2, b.value[0] = in.x_khorz * m.width[k];
            if (in.x_kvert > 0.001f) b.code[1] = 2, b.value[1] = in.x_kvert * m.width[k];
            else b.code[1] = 1;
        } else if (std::abs(m.y[k] - restraint_y) <= kTiny) {
            if (in.i_endrestrnt == 1 || in.i_endrestrnt == 3) {
                if (in.x_endrestrntx > 0.0f) b.code[0] = 2, b.value[0] = in.x_endrestrntx;
                else b.code[0] = 1;
            }
            if (in.i_endrestrnt == 2 || in.i_endrestrnt == 3) {
                if (in.x_endrestrnty > 0.0f) b.code[1] = 2, b.value[1] = in.x_endrestrnty;
                else b.code[1] = 1;
            }
        }
        m.boundary.push_back(b);
    }
    m.analysis_type = kPlaneStrain;
    m.concentrated_forces = 0;
    m.nodal_temperatures = m.nodes();
    m.nmat = in.i_nmat;
    m.nintmat = in.i_nintmat;
    return m;
}

int32_t band_width(const mesh& m) {
    int32_t nband = 0;
    for (const auto& e : m.elements) {
        const auto [lo, hi] = std::minmax_element(e.begin(), e.end());
        nband = std::max(nband, 2 * (*hi - *lo) + 2);
    }
    return nband;
}

std::array<double, 2> slip_tractions(const double u[4], const double w[4], double ks, double kn) {
    const double du = (u[2] + u[3] - u[1] - u[0]) / 2;
    const double dw = (w[2] + w[3] - w[1] - w[0]) / 2;
    return {ks * du, kn * dw};
}

void record_tractions(t_kavelout& out, std::size_t k, double xavg, double shear, double normal) {
    if (k < static_cast<std::size_t>(kKavelMaxResults)) {
        out.x_slipxavg[k] = static_cast<float>(xavg);
        out.x_slipshear[k] = static_cast<float>(shear);
        out.x_slipnormal[k] = static_cast<float>(normal);
    }
    if (shear > out.x_maxshear) out.x_maxshear = static_cast<float>(shear);
    if (normal > out.x_maxnormal) out.x_maxnormal = static_cast<float>(normal);
}

std::array<std::array<double, 8>, 8> SLIPSTIF(double le, double ks, double kn) {
    static constexpr double kPattern[4][4] = {{2, 1, -1, -2}, {1, 2, -2, -1}, {-1, -2, 2, 1}, {-2, -1, 1, 2}};
    std::array<std::array<double, 8>, 8> k{};
    const double s = le / 6;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            k[2 * a][2 * b] = ks * s * kPattern[a][b];
            k[2 * a + 1][2 * b + 1] = kn * s * kPattern[a][b];
        }
    return k;
}

bool SOL(std::vector<double>& k, std::vector<double>& r, int32_t neq, int32_t nband) {
    // The band rows read column by column are the lower band of LAPACK's storage.
    return platform::numerics::solveBandCholesky(k, neq, nband - 1, r).ok();
}

namespace {

// The boundary conditions on the band matrix and the load vector.
void BOU(std::vector<double>& k, std::vector<double>& r, const std::vector<boundary_node>& bnd, int32_t neq,
         int32_t nband) {
    auto K = [&](int32_t i, int32_t l) -> double& {
        return k[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(nband) + static_cast<std::size_t>(l - 1)];
    };
    auto R = [&](int32_t i) -> double& { return r[static_cast<std::size_t>(i - 1)]; };
    for (const boundary_node& b : bnd)
        for (int dir = 0; dir < 2; ++dir) {
            const int32_t i = 2 * b.node - 1 + dir;
            const double d = b.value[dir];
            if (b.code[dir] == 1) {
                for (int32_t m = 1; m <= nband - 1; ++m) {
                    if (i - m >= 1) {
                        R(i - m) -= d * K(i - m, m + 1);
                        K(i - m, m + 1) = 0.0;
                    }
                    if (i + m <= neq) {
                        R(i + m) -= d * K(i, m + 1);
                        K(i, m + 1) = 0.0;
                    }
                }
                K(i, 1) = 1.0;
                R(i) = d;
            } else if (b.code[dir] == 2) {
                K(i, 1) += d;
            }
        }
}

// The run's assembly: band matrix and loads over the mesh's equations.
struct system {
    int32_t neq = 0, nband = 0;
    std::vector<double> k, r;
    double& K(int32_t i, int32_t l) {
        return k[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(nband) + static_cast<std::size_t>(l - 1)];
    }
    // Adds an element matrix over the equations eq (1-based) into the upper half band.
    template <std::size_t N>
    void add(const std::array<std::array<double, N>, N>& ke, const std::array<int32_t, N>& eq) {
        for (std::size_t a = 0; a < N; ++a)
            for (std::size_t b = 0; b < N; ++b)
                if (eq[b] >= eq[a]) K(eq[a], eq[b] - eq[a] + 1) += ke[a][b];
    }
};

template <std::size_t M>
std::array<int32_t, 2 * M> equations(const std::array<int32_t, M>& nodes) {
    std::array<int32_t, 2 * M> eq{};
    for (std::size_t k = 0; k < M; ++k) {
        eq[2 * k] = 2 * nodes[k] - 1;
        eq[2 * k + 1] = 2 * nodes[k];
    }
    return eq;
}

// The load terms of an element, taken over from the last run where its inputs are the same to
// the last bit; false on a degenerate element. Its stiffness is made when it is asked for.
bool element_terms_of(cached_element& c, const double xe[8], const double ye[8], const material& mat, int32_t type) {
    const auto same = [](const double* a, const double* b, std::size_t n) {
        return std::memcmp(a, b, n * sizeof(double)) == 0;
    };
    if (!c.geometry || !same(c.xe.data(), xe, 8) || !same(c.ye.data(), ye, 8)) {
        std::copy(xe, xe + 8, c.xe.begin());
        std::copy(ye, ye + 8, c.ye.begin());
        c.terms = false;
        c.geometry = element_jacobians(xe, ye, c.t.jac);
        if (!c.geometry) return false;
    }
    if (!c.terms || c.type != type || !same(c.mat.data(), mat.data(), mat.size())) {
        c.mat = mat;
        c.type = type;
        load_terms(mat, type, c.t);
        c.terms = true;
        c.stiffness = false;
    }
    return true;
}

// The stiffness of an element whose load terms are made.
const element_matrix& element_stiffness(cached_element& c) {
    if (!c.stiffness) {
        stiffness_terms(c.mat, c.type, c.t);
        c.stiffness = true;
    }
    return c.t.ke;
}

// Thermal load vector over the eight-node elements (THERML) from their terms.
void THERML(const mesh& m, const std::vector<material>& mat, const std::vector<cached_element>& terms,
            std::vector<double>& load) {
    for (std::size_t e = 0; e < m.elements.size(); ++e) {
        const auto& nodes = m.elements[e];
        const material& p = mat[static_cast<std::size_t>(m.element_material[e] - 1)];
        const double strain_factor = m.analysis_type == kPlaneStrain ? (1 + p[1]) * p[3] : p[3];
        double te[8];
        for (std::size_t k = 0; k < 8; ++k) te[k] = m.dtmp[static_cast<std::size_t>(nodes[k] - 1)];
        const element_terms& t = terms[e].t;
        std::array<double, 16> fe{};
        for (std::size_t g = 0; g < 9; ++g) {
            const shape& sf = gauss_shapes()[g];
            double dt = 0.0;
            for (int k = 0; k < 8; ++k) dt += sf.N[k] * te[k];
            const double eps0 = strain_factor * dt;
            // B^T D eps0 = (D B)^T eps0 with eps0 = (e, e, 0).
            for (std::size_t a = 0; a < 16; ++a) fe[a] += t.normal_db[g][a] * eps0 * t.dv[g];
        }
        const auto eq = equations(nodes);
        for (std::size_t a = 0; a < 16; ++a) load[static_cast<std::size_t>(eq[a] - 1)] += fe[a];
    }
}

}  // namespace

}  // namespace kavel

kavel_dimensions DIMEN() { return {15500, 31000, 3750, 400, 1010, 300, 200, 25, 3, 4, 2, 8, 4, 16, 3, 4}; }

namespace kavel {

namespace {

int32_t run(const t_kavelin& in, t_kavelout& out, bool condense) {
    (void)DIMEN();
    // Input: mesh, equations, band width, material table, Gauss table and thermal loads.
    // A solid row of no height holds only degenerate elements.
    for (int i = 0; i < in.i_nrow; ++i)
        if (!(in.x_rowthk[i] > 1e-8f) && in.i_rowmat[i] <= in.i_nmat) return models::kFail;
    mesh m = ENTER(in);
    system sys;
    sys.neq = 2 * m.nodes();
    sys.nband = std::max(band_width(m), 1);
    std::vector<material> mat;
    for (int i = 0; i < in.i_nmat; ++i)
        mat.push_back({in.x_prop[0][i], in.x_prop[1][i], in.x_prop[2][i], in.x_prop[3][i]});
    for (int i = 0; i < in.i_nintmat; ++i) mat.push_back({in.x_slipprop[0], in.x_slipprop[1], 0.0, 0.0});
    // The element terms, taken over from the last run where nothing changed.
    std::vector<cached_element>& terms = engine_context().kavel.elements;
    terms.resize(m.elements.size());
    for (std::size_t e = 0; e < m.elements.size(); ++e) {
        double xe[8], ye[8];
        for (std::size_t k = 0; k < 8; ++k) {
            const auto n = static_cast<std::size_t>(m.elements[e][k] - 1);
            xe[k] = m.x[n], ye[k] = m.y[n];
        }
        if (!element_terms_of(terms[e], xe, ye, mat[static_cast<std::size_t>(m.element_material[e] - 1)],
                              m.analysis_type))
            return models::kFail;
    }
    std::vector<double> thermal(static_cast<std::size_t>(sys.neq), 0.0);
    if (m.nodal_temperatures > 0) THERML(m, mat, terms, thermal);

    // Interface stiffness; the debonded zone from the left end takes 0.1 for both constants.
    const double debond_constant = static_cast<double>(0.1f);
    auto constants = [&](std::size_t k) {
        const auto& nodes = m.slip_elements[k];
        const material& p = mat[static_cast<std::size_t>(m.slip_material[k] - 1)];
        const bool debonded = in.x_debondlen > 1e-8f && m.x[static_cast<std::size_t>(nodes[1] - 1)] <= in.x_debondlen;
        return debonded ? std::array<double, 2>{debond_constant, debond_constant} : std::array<double, 2>{p[0], p[1]};
    };
    std::vector<slip_stiffness> slips(m.slip_elements.size());
    for (std::size_t k = 0; k < m.slip_elements.size(); ++k) {
        const auto& nodes = m.slip_elements[k];
        const auto c = constants(k);
        slips[k] = {m.x[static_cast<std::size_t>(nodes[1] - 1)] - m.x[static_cast<std::size_t>(nodes[0] - 1)], c[0],
                    c[1]};
    }

    // Without a horizontal restraint the section is free to translate: hold the horizontal
    // displacement of the first node, which leaves the self-equilibrated solution as it is.
    std::vector<boundary_node> bnd = m.boundary;
    const bool restrained = in.i_endrestrnt == 1 || in.i_endrestrnt == 3 || in.x_khorz > 0.001f;
    if (!restrained && !bnd.empty() && bnd.front().node == 1 && bnd.front().code[0] == 0) bnd.front().code[0] = 1;

    // The layers condensed onto the interface where the conditions allow it, else the whole band.
    sys.r = thermal;
    const condensed_outcome condensed =
        condense ? solve_condensed(m, mat, bnd, slips, sys.r) : condensed_outcome::not_applicable;
    if (condensed == condensed_outcome::failed) return models::kFail;
    if (condensed == condensed_outcome::not_applicable) {
        sys.k.assign(static_cast<std::size_t>(sys.neq) * static_cast<std::size_t>(sys.nband), 0.0);
        for (std::size_t e = 0; e < m.elements.size(); ++e)
            sys.add(element_stiffness(terms[e]), equations(m.elements[e]));
        for (std::size_t k = 0; k < m.slip_elements.size(); ++k)
            sys.add(SLIPSTIF(slips[k][0], slips[k][1], slips[k][2]), equations(m.slip_elements[k]));
        BOU(sys.k, sys.r, bnd, sys.neq, sys.nband);
        if (!SOL(sys.k, sys.r, sys.neq, sys.nband)) return models::kFail;
    }

    // Results: tractions from the solution, maxima never below 0, at most 300 entries kept.
    out = t_kavelout{};
    for (std::size_t k = 0; k < m.slip_elements.size(); ++k) {
        const auto& nodes = m.slip_elements[k];
        double u[4], w[4], xsum = 0.0;
        for (std::size_t a = 0; a < 4; ++a) {
            const auto n = static_cast<std::size_t>(nodes[a] - 1);
            u[a] = sys.r[2 * n];
            w[a] = sys.r[2 * n + 1];
            xsum += m.x[n];
        }
        const auto c = constants(k);
        const auto t = slip_tractions(u, w, c[0], c[1]);
        record_tractions(out, k, xsum / 4, t[0], t[1]);
    }
    return models::kOk;
}

}  // namespace

int32_t band_run(const t_kavelin& in, t_kavelout& out) { return run(in, out, false); }

}  // namespace kavel

int32_t KAVEL(const t_kavelin& in, t_kavelout& out) { return kavel::run(in, out, true); }

t_kavelin kavel::driver_input(int32_t i_endrestrnt_flg, double d_length, const double d_layerthick[2],
                              const double d_emod[2], const double d_poisson[2], const double d_cte[2],
                              strided_array<const double> d_tmp_top, strided_array<const double> d_settmp_top,
                              strided_array<const double> d_tmp_bot, strided_array<const double> d_settmp_bot,
                              strided_array<const double> d_strn_top, strided_array<const double> d_strn_bot,
                              double d_kvalue) {
    t_kavelin in;
    in.i_prnt = 2;
    in.i_nmat = 2;
    in.i_nintmat = 1;
    in.i_ncol = 40;
    in.x_khorz = 0.0f;
    in.x_gradexp = 4.0f;
    in.x_debondlen = 0.0f;
    in.i_nrow = 21;
    // Rows from the bottom: ten of the lower layer, the interface, ten of the upper layer.
    for (int i = 0; i < 10; ++i) {
        in.i_rowmat[i] = 2;
        in.x_rowthk[i] = static_cast<float>(d_layerthick[1] / 10);
        in.i_rowmat[11 + i] = 1;
        in.x_rowthk[11 + i] = static_cast<float>(d_layerthick[0] / 10);
    }
    in.i_rowmat[10] = 3;
    in.x_rowthk[10] = 0.0f;
    // Temperature changes of the row boundaries in degrees F, less the strain as a temperature.
    auto change = [&](strided_array<const double> t, strided_array<const double> ts, strided_array<const double> e,
                      int p, double cte) {
        const auto i = static_cast<std::size_t>(p - 1);
        return static_cast<float>((9.0 / 5.0) * (t[i] - ts[i]) - e[i] / cte);
    };
    for (int level = 1; level <= 11; ++level)
        in.x_rowdtmp[level - 1] = change(d_tmp_bot, d_settmp_bot, d_strn_bot, 12 - level, d_cte[1]);
    in.x_rowdtmp[11] = in.x_rowdtmp[10];
    for (int level = 13; level <= 22; ++level)
        in.x_rowdtmp[level - 1] = change(d_tmp_top, d_settmp_top, d_strn_top, 23 - level, d_cte[0]);
    for (int mtl = 0; mtl < 2; ++mtl) {
        in.x_prop[0][mtl] = static_cast<float>(d_emod[mtl]);
        in.x_prop[1][mtl] = static_cast<float>(d_poisson[mtl]);
        in.x_prop[2][mtl] = 1.0f;
        in.x_prop[3][mtl] = static_cast<float>(d_cte[mtl]);
    }
    const double emin = static_cast<float>(std::min(d_emod[0], d_emod[1]));
    const double numax = static_cast<float>(std::max(d_poisson[0], d_poisson[1]));
    in.x_slipprop[1] = static_cast<float>(emin);
    in.x_slipprop[0] = static_cast<float>(emin / (2 * (1 + numax)));
    in.x_kvert = static_cast<float>(d_kvalue);
    if (i_endrestrnt_flg % 2 != 0) {
        in.i_endrestrnt = 1;
        in.i_endrestrntrow = 5;
        in.x_endrestrntx = -1.0f;
    }
    in.x_length = static_cast<float>(d_length);
    return in;
}

int32_t KAVEL_DRV(int32_t i_endrestrnt_flg, double d_length, const double d_layerthick[2], const double d_emod[2],
                  const double d_poisson[2], const double d_cte[2], strided_array<const double> d_tmp_top,
                  strided_array<const double> d_settmp_top, strided_array<const double> d_tmp_bot,
                  strided_array<const double> d_settmp_bot, strided_array<const double> d_strn_top,
                  strided_array<const double> d_strn_bot, double d_kvalue, double d_slipforc[2]) {
    static constexpr const char* kRoutine = "kavel_drvsi";
    const t_kavelin in =
        kavel::driver_input(i_endrestrnt_flg, d_length, d_layerthick, d_emod, d_poisson, d_cte, d_tmp_top, d_settmp_top,
                            d_tmp_bot, d_settmp_bot, d_strn_top, d_strn_bot, d_kvalue);
    t_kavelout out;
    if (KAVEL(in, out) != models::kOk) {
        models::fail("err calling KAVEL", "KAVEL");
        APPEND_TRAIL(kRoutine);
        return models::kFail;
    }
    d_slipforc[0] = out.x_maxshear;
    d_slipforc[1] = out.x_maxnormal;
    return models::kOk;
}

}  // namespace orfkv3
