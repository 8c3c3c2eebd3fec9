/*
 * Finds the two factors that scale the edge curling stress, one for each slab dimension. For each
 * dimension the slab, load and temperature are reduced to eleven dimensionless parameters, the
 * slab-weight parameter is checked against its range, and the regression for the sign of the
 * temperature difference is evaluated. Both regressions share one form and differ only in their
 * tables. The order of the parameters depends on that same sign, so parameters and regression must
 * always be chosen by the same test.
 */
#include "engine/longterm/pccstress/StressSuperposition.h"

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/longterm/pccstress/SlabConstants.h"

namespace orfkv3 {

namespace superpos {

namespace {

// Three quadratic pieces c0 + c1 x + c2 x^2: the first up to and including `low`, the second up
// to and including `high`, the third above.
struct PiecewiseMap {
    // The limits must satisfy low <= high, since they are tested in that order.
    double low, high;
    double piece[3][3];

    double operator()(double x) const {
        // The pieces need not join exactly. The first positive map gives -0.1566 at 3, from its
        // first piece, and about -0.1450 just above, from its second.
        const double* c = x <= low ? piece[0] : x <= high ? piece[1] : piece[2];
        return c[0] + c[1] * x + c[2] * x * x;
    }
};

// One regression: three linear combinations of d_x(1..11), each mapped, weighted and added to
// a constant.
struct Regression {
    // One row for each map; a column stands for a position in the parameter array, so reordering
    // the parameters means reordering the columns too.
    double combination[3][11];
    PiecewiseMap map[3];
    double constant;
    double weight[3];

    double operator()(const std::array<double, 11>& d_x) const {
        // Starts from the constant and adds three weighted terms. Each combination is summed in
        // full before it is mapped, because the maps are not linear.
        double factor = constant;
        for (int c = 0; c < 3; ++c) {
            double value = 0.0;
            for (int k = 0; k < 11; ++k) value += combination[c][k] * d_x[static_cast<std::size_t>(k)];
            factor += weight[c] * map[c](value);
        }
        return factor;
    }
};

// Positive temperature difference; d_x(11) takes no part.
const Regression kPositive{
    {{-0.04724, 0.56954, -0.08408, 0.20033, -0.26647, 0.00375, 0.73881, -0.01142, 0.0953, 0.01121, 0.0},
     {0.03869, widened(0.35781f), 0.09078, -0.04054, 0.86388, 0.01635, -0.31246, 0.00552, -0.12677, -0.01765, 0.0},
     {0.58567, 0.25804, 0.14784, 0.14984, 0.12743, -0.05012, 0.72295, -0.0131, -0.01304, -0.06591, 0.0}},
    {{3.0, 7.0, {{-2.5575, 0.8003, 0.0}, {-2.6338, 1.1038, -0.0914}, {0.7564, -0.0155, 0.0}}},
     {3.0, 7.0, {{-0.6788, 0.0107, 0.0}, {3.7674, -2.297, 0.2963}, {-7.0337, 1.2945, 0.0}}},
     {-1.0, 0.5, {{4.0843, 4.8241, 0.0}, {0.1815, 0.0541, -1.0899}, {0.0453, 0.0383, 0.0}}}},
    0.94825,
    {0.15054, 0.03724, 0.03395}};

// Zero or negative temperature difference.
const Regression kNegative{
    {{-0.13971, 0.85779, 0.07003, 0.19562, 0.36589, 0.0595, -0.24211, 0.07242, -0.00482, 0.00797, 0.0122},
     {-0.15106, 0.08443, 0.28234, -0.48812, 0.17449, -0.03194, -0.78445, -0.01999, 0.00206, -0.06949, -0.00419},
     {0.1096, -0.60315, -0.26836, 0.06965, -0.71547, -0.12704, 0.02846, 0.13362, 0.01088, 0.02248, 0.0026}},
    {{6.0, 12.0, {{-2.5301, 0.3866, 0.0}, {-4.0938, 0.8799, -0.0395}, {0.3181, 0.0435, 0.0}}},
     {-1.0, 5.0, {{-1.498, -1.1359, 0.0}, {-0.4956, -0.0892, 0.0174}, {-1.1278, 0.1075, 0.0}}},
     {-7.0, -1.0, {{3.6341, 0.6512, 0.0}, {-0.2683, -0.6808, -0.1116}, {0.1966, -0.2061, 0.0}}}},
    0.76068,
    {0.2849, 0.10707, 0.10048}};

constexpr double kSlabWeightLow = 1.06;
constexpr double kSlabWeightHigh = 9.93;
// Unit weight of concrete, pounds per cubic inch.
constexpr double kConcreteUnitWeight = 0.087;

}  // namespace

std::array<double, 11> parameters(std::span<const double, 2> d_slabdim, int i, double d_pccthick, double d_poisson,
                                  double d_cte, double d_tempdiff, double d_pccmod, double d_kvalue, double d_wheelload,
                                  double d_loadradius, double d_radrelstiff) {
    const double h = d_pccthick;
    const double l = d_radrelstiff;
    // The CTE comes in millionths, and the factor 1.0e5 brings the thermal strain to a handy size:
    // a CTE of 10 and a difference of 8 give 8.
    const double q3 = d_cte * 1.0e-6 * d_tempdiff * 1.0e5;
    const double q4 = d_loadradius / l;
    // Slab weight against support. With h = 10, k = 100 and l = 43 it is about 4.7, inside the
    // accepted range. Neither the load nor the slab dimension enters.
    const double q5 = h * h * kConcreteUnitWeight / d_kvalue / (l * l) * 1.0e5;
    const double q6 = (1.0 - d_poisson * d_poisson) * 12.0 * d_wheelload / d_pccmod / (h * h) * 1.0e5;
    // d2 is the dimension whose factor is wanted and d1 the other one: for i = 0, d1 comes from
    // the second entry.
    const double d1 = d_slabdim[static_cast<std::size_t>(1 - i)] / l;
    const double d2 = d_slabdim[static_cast<std::size_t>(i)] / l;
    // From position 8 on the two orders differ: position 8 is d2 * q3 here but d2 * q5 for a zero
    // or negative difference. The closing 0.0 only fills the array, as its coefficients are 0 too.
    if (d_tempdiff > 0.0) return {d1, d2, q3, q4, q5, q6, d2 * q4, d2 * q3, d2 * q5, d1 * q5, 0.0};
    return {d1, d2, q3, q4, q5, q6, d2 * q4, d2 * q5, d2 * q6, d2 * q3, d1 * q3};
}

bool slab_weight_in_range(double d_x5) { return d_x5 >= kSlabWeightLow && d_x5 <= kSlabWeightHigh; }

double factor_positive(const std::array<double, 11>& d_x) { return kPositive(d_x); }
double factor_negative(const std::array<double, 11>& d_x) { return kNegative(d_x); }

// These give access to the single maps inside the regressions, reading the same tables, so a
// change to a table shows in both.
double positive_f1(double z1) { return kPositive.map[0](z1); }
double positive_f2(double z2) { return kPositive.map[1](z2); }
double positive_f3(double z3) { return kPositive.map[2](z3); }
double negative_f1(double w1) { return kNegative.map[0](w1); }
double negative_f2(double w2) { return kNegative.map[1](w2); }
double negative_f3(double w3) { return kNegative.map[2](w3); }

}  // namespace superpos

void STRESS_SUPERPOS(std::span<const double, 2> d_slabdim, double d_pccthick, double d_poisson, double d_cte,
                     double d_tempdiff, double d_pccmod, double d_kvalue, double d_wheelload, double d_loadradius,
                     double d_radrelstiff, std::span<double, 2> d_factor) {
    // Cleared before any check, so a caller never sees factors left over from an earlier load.
    d_factor[0] = 0.0;
    d_factor[1] = 0.0;
    for (int i = 0; i < 2; ++i) {
        const std::array<double, 11> d_x =
            superpos::parameters(d_slabdim, i, d_pccthick, d_poisson, d_cte, d_tempdiff, d_pccmod, d_kvalue,
                                 d_wheelload, d_loadradius, d_radrelstiff);
        // Index 4 is d_x(5). Its value is the same for both dimensions, so a slab outside the
        // range is turned away in the first round, before a factor is stored.
        if (!superpos::slab_weight_in_range(d_x[4])) {
            LOG_ORFERR("d_x(5) < 1.06d0 .or. d_x(5) > 9.93d0", "sppfctr_curjnt", kRoutineError, SeveritySomeFailure);
            APPEND_TRAIL("stress_superpos");
            return;
        }
        // Zero goes with the negative regression, as it does in the parameter order.
        const double factor = d_tempdiff > 0.0 ? superpos::factor_positive(d_x) : superpos::factor_negative(d_x);
        if (ORF_ERR()) {
            APPEND_TRAIL("stress_superpos");
            return;
        }
        d_factor[static_cast<std::size_t>(i)] = factor;
    }
}

}  // namespace orfkv3
