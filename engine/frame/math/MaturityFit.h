#pragma once
// Fit of measured strengths to the maturity function S(t) = Su exp(-(tau / t)^beta).
#include <cstdint>
#include <span>

namespace orfkv3 {

// The points of the running fit: equivalent ages t (hours) and strengths S (psi).
struct maturity_points {
    std::span<const double> t;
    std::span<const double> S;
};

// Residuals f[i] = p1 exp(-(p2 / t_i)^p3) - S_i for i < f.size() (the points hold that many);
// p = (Su, tau, beta).
void CAMFUNC(const maturity_points& points, std::span<const double> p, std::span<double> f);

// Jacobian of the residuals at p for m points: column j (derivatives by p_j) starts at
// J[j * ldj]; J holds at least 2 * ldj + m values and ldj >= m.
void CAMJACOB(const maturity_points& points, int32_t m, std::span<const double> p, std::span<double> J, int32_t ldj);

// Fits Su, tau and beta to the first n points by bounded nonlinear least squares (start
// 1200, 20, 0.6; bounds 50..5000, 1..500, 0.01..10). Returns 1 with the parameters written,
// or 3 with the error state set, the trail extended by "/maturfit" and Su, tau, beta as they
// were. Any solver report fails, as do fewer than 3 points, arrays shorter than n and ages
// that are not above 0 (where the model is undefined).
int32_t MATURFIT(int32_t n, std::span<const double> t, std::span<const double> S, double& Su, double& tau,
                 double& beta);

}  // namespace orfkv3
