#pragma once
// Module ORF_KAVEL: a two-dimensional finite-element model of two elastic layers bonded by a
// row of zero-thickness interface (slip) elements, loaded by the layers' thermal and shrinkage
// strains and resting on a Winkler foundation. The driver returns the largest interface shear
// and normal tractions. Units are whatever consistent ones the caller passes; temperatures are
// converted from degrees C to degrees F, so expansion coefficients are per degree F.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/frame/math/StridedArray.h"

namespace orfkv3 {

// Room of the record's row arrays and of the result arrays.
inline constexpr int kKavelMaxRows = 25;
inline constexpr int kKavelMaxResults = 300;

// The model's input record, filled by KAVEL_DRV. Rows count from the bottom of the section.
struct t_kavelin {
    int32_t i_nmat = 0;
    int32_t i_nintmat = 0;
    float x_kvert = 0.0f;
    float x_khorz = 0.0f;
    int32_t i_nrow = 0;
    float x_rowthk[kKavelMaxRows] = {};
    int32_t i_ncol = 0;
    float x_length = 0.0f;
    int32_t i_rowmat[kKavelMaxRows] = {};
    float x_rowdtmp[kKavelMaxRows + 1] = {};  // temperature change of each row boundary, bottom first
    float x_prop[4][2] = {};                  // [property][material]: modulus, Poisson, thickness, cte
    float x_slipprop[2] = {};                 // interface shear and normal stiffness
    float x_gradexp = 0.0f;
    float x_debondlen = 0.0f;
    int32_t i_endrestrnt = 0;  // 0 none, 1 horizontal, 2 vertical, 3 both
    int32_t i_endrestrntrow = 0;
    float x_endrestrntx = 0.0f;  // <= 0 fixed, > 0 spring stiffness
    float x_endrestrnty = 0.0f;
    int32_t i_prnt = 0;
};

// The model's results, indexed by interface element (only the first 300 are kept).
struct t_kavelout {
    float x_maxshear = 0.0f;
    float x_maxnormal = 0.0f;
    float x_slipxavg[kKavelMaxResults] = {};
    float x_slipshear[kKavelMaxResults] = {};
    float x_slipnormal[kKavelMaxResults] = {};
};

// Capacities of the model (DIMEN). Nothing checks them; the driver's mesh lies far inside.
struct kavel_dimensions {
    int32_t nodes, equations, elements, slip_elements, boundary_nodes, band, columns, rows, materials, properties,
        dof_per_node, nodes_per_element, nodes_per_slip_element, dof_per_element, gauss_points, fourth_size;
};
kavel_dimensions DIMEN();

// One run of the driver: the profiles are read by index (points 1 to 10 of layer 1, 1 to 11 of
// layer 2). 1 when the model ran (d_slipforc written), 3 after a failure ("err calling KAVEL",
// d_slipforc as it was).
int32_t KAVEL_DRV(int32_t i_endrestrnt_flg, double d_length, const double d_layerthick[2], const double d_emod[2],
                  const double d_poisson[2], const double d_cte[2], strided_array<const double> d_tmp_top,
                  strided_array<const double> d_settmp_top, strided_array<const double> d_tmp_bot,
                  strided_array<const double> d_settmp_bot, strided_array<const double> d_strn_top,
                  strided_array<const double> d_strn_bot, double d_kvalue, double d_slipforc[2]);

// One run of the model: 1 when it completed, 3 when an element was degenerate, the stiffness
// matrix not positive definite or the solution not finite.
int32_t KAVEL(const t_kavelin& in, t_kavelout& out);

namespace kavel {

inline constexpr int kPlaneStress = 1;
inline constexpr int kPlaneStrain = 2;

// Gauss points and weights in each direction (3 x 3 per element).
inline constexpr std::array<double, 3> kGaussPoint = {-0.7745966692414834, 0.0, 0.7745966692414834};
inline constexpr std::array<double, 3> kGaussWeight = {0.5555555555555556, 0.8888888888888888, 0.5555555555555556};

// A boundary node: a code per direction (0 free, 1 fixed at the value, 2 spring of the value).
struct boundary_node {
    int32_t node = 0;
    int32_t code[2] = {};
    double value[2] = {};
};

// The mesh and loads of a run (ENTER). Arrays are 0-based; node numbers in the element lists
// are 1-based, as equations 2n - 1 (horizontal) and 2n (vertical) of node n.
struct mesh {
    std::vector<double> x, y, dtmp, width;         // per node
    std::vector<std::array<int32_t, 8>> elements;  // eight-node elements
    std::vector<int32_t> element_material;
    std::vector<std::array<int32_t, 4>> slip_elements;  // interface elements
    std::vector<int32_t> slip_material;
    std::vector<boundary_node> boundary;
    int32_t analysis_type = kPlaneStrain;
    int32_t concentrated_forces = 0;
    int32_t nodal_temperatures = 0;
    int32_t nmat = 0, nintmat = 0;
    int32_t nodes() const { return static_cast<int32_t>(x.size()); }
};

// Material row: modulus, Poisson's ratio, out-of-plane thickness, expansion coefficient.
using material = std::array<double, 4>;

// Shape functions at (s, t) and their derivatives with respect to s and t.
struct shape {
    double N[8], dNds[8], dNdt[8];
};
shape SFR2(double s, double t);

// Jacobian of an element at a point: false when det J <= 0 (the element is degenerate).
struct jacobian {
    double det = 0.0;
    double dNdx[8] = {}, dNdy[8] = {};
    double x = 0.0, y = 0.0;
};
bool JACOB2(const double xe[8], const double ye[8], const shape& sf, jacobian& j);

using bmatrix = std::array<std::array<double, 16>, 3>;
using dmatrix = std::array<std::array<double, 3>, 3>;
using element_matrix = std::array<std::array<double, 16>, 16>;

bmatrix BMATPS(const jacobian& j);
dmatrix MPMAT(const material& m, int32_t type);
bmatrix DBMAT(const dmatrix& d, const bmatrix& b);
// Stiffness of one element; false when it is degenerate.
bool STIFFC(const double xe[8], const double ye[8], const material& m, int32_t type, element_matrix& ke);

void ZERO(std::vector<double>& v);
void ADDVEC(const std::vector<double>& a, std::vector<double>& b, std::size_t n);

// The model input KAVEL_DRV fills from its arguments (all but the result).
t_kavelin driver_input(int32_t i_endrestrnt_flg, double d_length, const double d_layerthick[2], const double d_emod[2],
                       const double d_poisson[2], const double d_cte[2], strided_array<const double> d_tmp_top,
                       strided_array<const double> d_settmp_top, strided_array<const double> d_tmp_bot,
                       strided_array<const double> d_settmp_bot, strided_array<const double> d_strn_top,
                       strided_array<const double> d_strn_bot, double d_kvalue);

// The mesh generator.
mesh ENTER(const t_kavelin& in);
// Half band width over the eight-node elements.
int32_t band_width(const mesh& m);

// Shear and normal tractions of an interface element from its four nodes' displacements
// (u horizontal, w vertical, in element node order) and its stiffnesses.
std::array<double, 2> slip_tractions(const double u[4], const double w[4], double ks, double kn);
// Stores the tractions of interface element k (0-based; only the first 300 are kept) and raises
// the maxima, which start at 0 and so never fall below it.
void record_tractions(t_kavelout& out, std::size_t k, double xavg, double shear, double normal);
// The 8 x 8 stiffness of an interface element of length le (dofs u1 v1 u2 v2 u3 v3 u4 v4).
std::array<std::array<double, 8>, 8> SLIPSTIF(double le, double ks, double kn);

// One run of the model as KAVEL, its system solved as one band (KAVEL condenses the layers onto
// the interface where it can): the reference of the condensed solution.
int32_t band_run(const t_kavelin& in, t_kavelout& out);

// Solves the band system by Cholesky factorisation: k is neq x nband (row-major, diagonal in
// column 0), r the right-hand side, overwritten with the solution; k is overwritten with the
// factor. False (r as it was) when the matrix is not positive definite.
bool SOL(std::vector<double>& k, std::vector<double>& r, int32_t neq, int32_t nband);

}  // namespace kavel
}  // namespace orfkv3
