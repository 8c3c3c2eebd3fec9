// The stress solution at a crack of the CRCP model: a closed-form bond-slip model of the mean
// segment, the base friction iterated to a fixed point, and the concrete stress spread over the
// slab segment by segment.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <type_traits>

#include "engine/frame/context/EngineContext.h"
#include "engine/earlyage/orf_crcpmc.h"
#include "engine/models/ModelSupport.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3::crcpmc {

namespace {

constexpr double kPi = std::numbers::pi;

// The closed-form terms that depend on the bond length x_k of a scan or segment.
struct bond_zone {
    double lambda = 0, K = 0, k1 = 0, db = 0, p = 0, h = 0, F = 0, cf = 0, es = 0, eps0 = 0, sigma_sc = 0, L2 = 0,
           xk = 0, yk = 0, bk = 0, ch = 0, ch1 = 0, Gk = 0, Q = 0, J = 0, Tk = 0, P = 0, ebk = 0;

    void setup() {
        bk = lambda * xk;
        ch = std::cosh(bk);
        ch1 = ch - 1.0;
        Gk = bk * (std::sinh(bk) - bk * ch + (2.0 * bk / kPi) * ch1);
        ebk = std::exp(-bk);
        set_half_length(L2, terms(xk));
    }
    // The terms of a new half length L2 (those of the bond length stay): yk, Q, J, Tk and P,
    // the last from the terms of R at xk.
    void set_half_length(double half, const station_terms& at_xk) {
        L2 = half;
        yk = L2 - xk;
        Q = k1 *
            (sigma_sc * xk / (Gk * es) + eps0 * xk / Gk - (bk + 1.0 - 2.0 * bk / kPi) * cf * xk * ebk / (K * k1 * Gk) -
             (L2 * xk + 2.0 * bk / (k1 * K * kPi) - 2.0 * L2 * xk / kPi - 1.0 / (K * k1)) * cf * xk / Gk);
        J = 2.0 * cf * xk * (bk / (K * k1 * xk) - xk * ebk / bk - L2);
        Tk = (bk * cf / (K * k1 * xk) - cf * xk * ebk / bk - (yk + xk) * cf) / K;
        P = R(xk, at_xk);
    }
    // The terms of R at a station that depend on the bond length and lambda only, not on the
    // segment's half length: one set serves every segment of a solution.
    station_terms terms(double xi) const {
        station_terms t;
        t.sn = std::sin(kPi * xi / (2.0 * xk));
        t.em = std::exp(-lambda * xi);
        t.S = std::sinh(lambda * xi) / lambda + (2.0 * xk / kPi) * ch1 * t.sn - ch * xi;
        t.decay = (t.em - 1.0) * cf * xk * xk / (K * bk * bk);
        t.linear = xi * cf * xk * ebk / (K * bk);
        t.half_square = xi * xi / 2.0;
        t.to_xk = xk - xi;
        t.squares_to_xk = (xk * xk - xi * xi) / 2.0;
        return t;
    }
    double R(double xi, const station_terms& t) const {
        return xi * L2 * cf / K + t.decay + t.S * Q + t.sn * J / (K * kPi) - cf * (yk * xi + t.half_square) / K +
               t.linear;
    }
    double steel(double xi, const station_terms& t) const { return sigma_sc - (4.0 / db) * (P - R(xi, t)); }
    double concrete(double xi, const station_terms& t) const {
        return 4.0 * p * (P - R(xi, t)) / db + F * (t.to_xk * yk + t.squares_to_xk) / h;
    }
    double bond(double xi, const station_terms& t) const {
        const double c = std::cos(kPi * xi / (2.0 * xk));
        return (yk + xk) * cf / K + (std::cosh(lambda * xi) - ch + c * ch1) * Q - cf * xk * t.em / (K * bk) + c * Tk -
               cf * (xi + yk) / K + cf * xk * ebk / (bk * K);
    }
};

}  // namespace

double friction_stress(double fmax, double delta, double curv, double u) {
    if (fmax == 0.0) return 0.0;
    // Beyond the movement at sliding the base slides at its maximum friction force.
    const double r = std::clamp(u / delta, -1.0, 1.0);
    if (curv == 1.0) return fmax * r;
    // A negative movement to a non-integer curvature keeps its sign: sign x |u/delta|^c.
    return fmax * std::copysign(std::pow(std::abs(r), curv), r);
}

double FRIC(double fmax, double delta, double curv, std::span<const double> movement, double dx,
            std::span<double> friction) {
    double fx = 0.0, xx = 0.0;
    for (size_t j = 0; j < movement.size(); ++j) {
        friction[j] = j == 0 ? 0.0 : friction_stress(fmax, delta, curv, movement[j]);
        const double x = static_cast<double>(j) * dx;
        fx += friction[j] * x;
        xx += x * x;
    }
    return xx > 0.0 ? fx / xx : 0.0;
}

void STRESS1(const stress_inputs& in, const crack_state& cracks, double L, std::span<const double> strength,
             std::span<double> stress, std::span<double> profile, stress_results& out, std::FILE* debug) {
    CrcpmcState& state = engine_context().crcpmc;
    const int32_t day = std::clamp(static_cast<int32_t>(std::trunc(in.age)), 1, static_cast<int32_t>(in.dt.size()));
    const double dT = in.dt[day - 1];
    const double E = in.ec * 35.0 * in.age / (35.0 * in.age + 40.0);
    const double eps0 = (in.alpha_c - in.alpha_s) * dT + in.eps_sh;
    const double p = in.p, h = in.h, es = in.es, db = in.db, k1 = in.k1, k2 = in.k2;
    const double s0 = E * eps0 / p;
    const double n = es / E;
    const double q = 1.0 + 1.0 / (n * p);
    const double K = 4.0 * (1.0 + n * p) / (db * es);
    const double lambda = K * k1 >= 0.0 ? std::sqrt(K * k1) : 0.0;
    const double L2 = L / 2.0;
    const int32_t m = std::max(1, static_cast<int32_t>(std::trunc(L2)));
    const double dx = L2 / m;
    const double hn = h * (1.0 / n + p);

    std::vector<double>&S = state.work_conc, &W = state.work_steel, &tau = state.work_bond, &uc = state.work_mvcon,
    &us = state.work_mvstl, &fr = state.work_fric;
    // Every station 0 to m of a profile is written before it is read.
    for (auto* v : {&S, &uc, &fr}) v->resize(static_cast<size_t>(m) + 1);

    double F = 0.0, a_hat = 0.0, a_rel = 0.0, cf = 0.0, rel = 0.0;
    // The slopes known to lie below (lo, giving more) and above (hi, giving less) the solution,
    // with their residuals a_hat - F, and which end the last pass moved.
    struct {
        double lo = 0.0, hi = 0.0, lo_residual = 0.0, hi_residual = 0.0;
        bool has_hi = false, falsi = false;
        int lo_side = 0, hi_side = 0;
    } bracket;
    double xb = 0.0, sigma_sc = 0.0;
    double xk = 0.0;
    int32_t ndev = 0, passes = 0;
    double Ff = 0.0, pass_slope = 0.0, pass_sigma_m = 0.0;
    bond_zone bz{};
    // The profile of a pass along the half segment (slope pass_slope, bond zone bz): the
    // concrete stress and movement, which give the friction; with `all` also the steel and bond
    // stresses and the steel movement, which only the first run's profile reports.
    const auto spread = [&](auto all) {
        constexpr bool kAll = decltype(all)::value;
        const double Fp = pass_slope, sigma_m = pass_sigma_m;
        for (int32_t j = 0; j <= std::min(ndev, m); ++j) {
            const double x = j * dx;
            const double w = sigma_m - Fp * x * x / (2.0 * hn);
            S[j] = w / n + E * eps0;
            if constexpr (kAll) {
                W[j] = w;
                tau[j] = -j * Fp * db * dx / (4.0 * hn);
            }
        }
        for (int32_t j = std::max(ndev + 1, 0); j <= m; ++j) {
            const double xi = xk - (m - j) * dx;
            const station_terms t = bz.terms(xi);
            S[j] = bz.concrete(xi, t);
            if constexpr (kAll) {
                W[j] = bz.steel(xi, t);
                tau[j] = bz.bond(xi, t);
            }
        }
        double sc = 0.0, ss = 0.0;
        uc[0] = fr[0] = 0.0;
        if constexpr (kAll) us[0] = 0.0;
        for (int32_t j = 1; j <= m; ++j) {
            sc += 0.5 * (S[j - 1] + S[j]);
            const double x = j * dx;
            uc[j] = sc * dx / E - (in.alpha_c * dT + in.eps_sh) * x;
            if constexpr (kAll) {
                ss += 0.5 * (W[j - 1] + W[j]);
                us[j] = ss * dx / es - in.alpha_s * dT * x;
            }
        }
    };
    for (;;) {
        Ff = F * L2 * L2 / (2.0 * p * h);
        const double A = (s0 - Ff) / q;
        const double B = 1.0 - 1.0 / q;
        const double C = h * (1.0 / n + p);
        const double D = (s0 - Ff) * L2 / q + dT * in.alpha_s * es * L2;
        double fprev = -1.0, s1prev = 0.0, xprev = 0.0;
        bool stopped = false;
        // Each pass solves for its own bond length: a value of another pass, solution or Monte
        // Carlo run would describe another crack (a cold day's steel stress on a warm slab
        // without a crack cracks it everywhere).
        for (int32_t k = 1; k <= m + 1; ++k) {
            const double x = k * dx, beta = lambda * x, y = L2 - x;
            const double s1 = (4.0 * k2 * x / db - A - F * y * y / (2.0 * h * (1.0 / n + p))) / B;
            // One exponential gives the hyperbolic functions of the trial.
            const double ep = std::exp(beta), eb = 1.0 / ep;
            const double chb = 0.5 * (ep + eb), shb = 0.5 * (ep - eb);
            const double G = beta * (shb - beta * chb + (2.0 * beta / kPi) * (chb - 1.0));
            const double T1 = eps0 * x / G + s1 * x / (es * G) -
                              (beta + 1.0 - 2.0 * beta / kPi) * cf * x * eb / (K * k1 * G) -
                              (2.0 * beta / (K * kPi * k1) + L2 * x - 2.0 * x * L2 / kPi - 1.0 / (K * k1)) * cf * x / G;
            const double H =
                (x / beta) * (x / beta) * (chb - 1.0) - x * x * chb / 2.0 + 4.0 * x * x * (chb - 1.0) / (kPi * kPi);
            const double N = L2 * cf * x * x / (2.0 * K) + cf * x * x * x * eb / (2.0 * K * beta) + k1 * T1 * H -
                             (eb - 1.0) * cf * x * x * x / (beta * beta * beta * K) -
                             cf * x * x * x / (K * beta * beta) +
                             (beta / (K * k1 * x) - x * eb / beta - L2) * 4.0 * cf * x * x / (K * kPi * kPi) -
                             cf * (y * x * x / 2.0 + x * x * x / 6.0) / K;
            const double M = D + (F * y * y * y / 4.0 + F * y * y * x / 2.0) / C;
            const double f = s1 - (q / L2) * (M - 4.0 * N / db);
            xk = x;
            if (fprev * f < 0.0) {
                // The bond length is that of the last trial below the root. A root below the
                // first trial (f(x_1) > 0: f rises with x, and is negative as x goes to 0 when
                // the crack carries a force) lies within one station of the crack: the first
                // trial, with its own steel stress, is the bond length.
                xb = k > 1 ? xprev : x;
                sigma_sc = k > 1 ? s1prev : s1;
                stopped = true;
                break;
            }
            fprev = f;
            s1prev = s1;
            xprev = x;
        }
        // A root past the last station (x_(m+1) = L2 + dx) lies beyond the half segment too.
        if (!stopped || xk > L2) {
            // No root up to the half segment: f rises with x, so the root, the bond length of a
            // crack standing alone, lies beyond the segment's middle, where the bond zones of its
            // two cracks meet (closely spaced cracks of a cold day). The bond length is then the
            // half segment, as for every segment no longer than twice its bond length, and the
            // steel stress at the crack the one in equilibrium with it.
            xb = xk = L2;
            sigma_sc = (4.0 * k2 * L2 / db - A) / B;  // s1 at x = L2 (y = 0)
        }

        ndev = static_cast<int32_t>(std::trunc((L2 - xb) / dx));
        pass_slope = F;
        pass_sigma_m = (Ff + sigma_sc - s0) / q;
        bz = bond_zone{};
        bz.lambda = lambda;
        bz.K = K;
        bz.k1 = k1;
        bz.db = db;
        bz.p = p;
        bz.h = h;
        bz.F = F;
        bz.cf = cf;
        bz.es = es;
        bz.eps0 = eps0;
        bz.sigma_sc = sigma_sc;
        bz.L2 = L2;
        bz.xk = xk;
        bz.setup();
        spread(std::false_type{});
        out.width = -2.0 * uc[m];
        // The friction stresses of the movements (fr_0 = 0) are those FRIC evaluates.
        const double ratio = FRIC(in.fmax, in.delta, in.curv, uc, dx, fr);
        // The pass used the slope F; its movements give the slope a_hat. The closure test is
        // the relative difference of a_hat from the relaxed value a_rel = (a_hat + F) / 2.
        // The first pass only starts the relaxation (a_hat stays 0, a_rel takes the ratio).
        const double trial = F, slope = std::max(0.0, ratio);
        a_hat = passes == 0 ? 0.0 : slope;
        a_rel = passes == 0 ? ratio : (a_hat + trial) / 2.0;
        ++passes;
        rel = (a_hat - a_rel) / a_rel;
        // No friction at no slope is the solution itself (no base friction, or a slab that
        // does not shorten).
        const bool frictionless = trial == 0.0 && slope == 0.0;
        F = a_hat;
        cf = a_hat / (E * h);
        if (frictionless || std::abs(rel) < in.tol || passes > in.maxiter ||
            (std::abs(a_hat - a_rel) <= 1e-10 && passes == in.maxiter))
            break;
        // The slope the movements give falls steeply as the slope used rises (the friction law
        // is nearly a step at the movement at sliding), so the solution lies between the
        // slopes that gave more and those that gave less. The relaxed value is the next slope
        // while it stays between them; once it does not, regula falsi (the Illinois form)
        // keeps the interval closing on the solution.
        const double residual = slope - trial;
        if (residual > 0.0) {
            if (bracket.falsi && bracket.lo_side == 1) bracket.hi_residual *= 0.5;
            bracket.lo = trial;
            bracket.lo_residual = residual;
            bracket.lo_side = 1;
            bracket.hi_side = 0;
        } else {
            if (bracket.falsi && bracket.hi_side == 1) bracket.lo_residual *= 0.5;
            bracket.hi = trial;
            bracket.hi_residual = residual;
            bracket.has_hi = true;
            bracket.hi_side = 1;
            bracket.lo_side = 0;
        }
        double next = a_rel;
        if (!bracket.falsi && bracket.has_hi && !(next > bracket.lo && next < bracket.hi)) bracket.falsi = true;
        if (bracket.falsi) {
            next = bracket.lo +
                   (bracket.hi - bracket.lo) * bracket.lo_residual / (bracket.lo_residual - bracket.hi_residual);
            cf = next / (E * h);
        }
        a_hat = a_rel;
        F = next;
    }

    // Each solution that does not converge is counted; the model run reports them together
    // (report_convergence).
    ++state.stress_calls;
    if (passes > in.maxiter) {
        if (debug != nullptr)
            std::fprintf(debug,
                         "***warning*** friction solution did not close  within %d iterations. sig,b5%%ahat,ahat2--> "
                         "%g %g %g\n",
                         in.maxiter, rel, a_hat, a_rel);
        if (state.friction_open++ == 0) state.first_open_day = in.age;
    }

    // With K k1 < 0 the bond-slip solution has no real value: the run stops rather than carry it.
    // (The place is formatted only for the message.)
    if (!std::isfinite(sigma_sc) || !std::isfinite(out.width)) {
        char at[64];
        std::snprintf(at, sizeof at, "at day %g (K k1 = %g)", in.age, K * k1);
        if (!models::require_finite(sigma_sc, "steel stress at the crack", "stress1", at) ||
            !models::require_finite(out.width, "crack width", "stress1", at))
            return;
    }
    out.sigma_sc = sigma_sc;
    out.x_k = xk;
    out.mod = E;
    out.passes = passes;
    if (in.run == 1) {
        for (auto* v : {&W, &tau, &us}) v->resize(static_cast<size_t>(m) + 1);
        spread(std::true_type{});
        const int32_t slip = std::clamp(ndev + 1, 0, m);
        out.pccstrmid = S[0];
        out.stlstrscrk = sigma_sc;
        out.stlstrsmid = W[0];
        out.stlstrsslp = W[slip];
        out.bndstrsslp = tau[slip];
        out.fricstrsslp = fr[slip];
        out.fricstrscrk = fr[m];
        out.bndlngth = xk;
        const int32_t rows = std::min<int32_t>(m + 1, static_cast<int32_t>(profile.size() / kStationValues));
        out.profile_stations = rows;
        for (int32_t j = 0; j < rows; ++j) {
            double* row = profile.data() + static_cast<size_t>(j) * kStationValues;
            row[0] = j < static_cast<int32_t>(strength.size()) ? strength[j] : 0.0;
            row[1] = uc[j];
            row[2] = us[j];
            row[3] = S[j];
            row[4] = W[j];
            row[5] = tau[j];
            row[6] = fr[j];
        }
    }

    // The slab, segment by segment. The terms of R at the bond stations (xk - 0, xk - 1, ...)
    // are taken once, on the first segment that has concrete stress. The stress of a segment
    // depends only on its station count and length: segments alike share one profile, kept in
    // `profiles`. Stations of no segment with concrete stress are zero; a station two segments
    // share takes the later segment's value.
    const int32_t bondStations = static_cast<int32_t>(std::trunc(xk));
    std::vector<station_terms>& table = state.work_terms;
    table.clear();
    std::vector<double>& profiles = state.work_profiles;
    std::vector<segment_profile>& kinds = state.work_profile_kinds;
    profiles.clear();
    kinds.clear();
    size_t done = 0;  // stations 1 to done hold their values
    const auto zero_to = [&](size_t last) {
        last = std::min(last, stress.size());
        if (last > done) std::fill(stress.begin() + static_cast<std::ptrdiff_t>(done),
                                   stress.begin() + static_cast<std::ptrdiff_t>(last), 0.0);
        done = std::max(done, last);
    };
    for (int32_t s = 0; s < cracks.numcrk && s + 1 < static_cast<int32_t>(cracks.crkpos.size()); ++s) {
        const int32_t a = cracks.crkpos[s], b = cracks.crkpos[s + 1];
        const double zs = cracks.z[s];
        if (zs <= 2.0 * xk) {  // the whole segment is a bond zone: no concrete stress
            zero_to(static_cast<size_t>(std::max(b, 0)));
            continue;
        }
        const int32_t len = b - a;
        if (a < 1 || len < 0 || static_cast<size_t>(b) > stress.size()) continue;
        const auto same = std::find_if(kinds.begin(), kinds.end(),
                                       [&](const segment_profile& k) { return k.stations == len && k.length == zs; });
        size_t at = same != kinds.end() ? same->offset : profiles.size();
        if (same == kinds.end()) {
            kinds.push_back({len, zs, at});
            profiles.resize(at + static_cast<size_t>(len) + 1);
            double* value = profiles.data() + at;
            const double Ls = zs / 2.0;
            const double sigma_ms = (F * Ls * Ls / (2.0 * p * h) + sigma_sc - s0) / q;
            if (table.empty()) {
                table.reserve(static_cast<size_t>(std::max(bondStations, 1)));
                table.push_back(bz.terms(xk));
                for (int32_t t = 1; t < bondStations; ++t) table.push_back(bz.terms(xk - t));
            }
            bond_zone seg = bz;
            seg.set_half_length(Ls, table[0]);
            // Station o from the segment's start; the stress is symmetric about the middle
            // station in the inner part and about the segment's centre in the bond zones, so a
            // station whose twin came before takes its value.
            const int32_t mid = len - static_cast<int32_t>(std::trunc(Ls));
            const auto inner = [&](int32_t o) { return std::min(o, len - o) >= bondStations; };
            for (int32_t o = 0; o <= len; ++o) {
                const int32_t toCrack = std::min(o, len - o);
                if (toCrack >= bondStations) {
                    const int32_t twin = 2 * mid - o;
                    if (o > mid && twin >= 0 && inner(twin)) {
                        value[o] = value[twin];
                    } else {
                        const double d = std::abs(o - mid);
                        value[o] = (sigma_ms - F * d * d / (2.0 * hn)) / n + E * eps0;
                    }
                } else if (len - o < o) {
                    value[o] = value[len - o];
                } else {
                    value[o] = seg.concrete(xk - toCrack, table[static_cast<size_t>(toCrack)]);
                }
            }
        }
        zero_to(static_cast<size_t>(a) - 1);
        std::copy_n(profiles.begin() + static_cast<std::ptrdiff_t>(at), len + 1,
                    stress.begin() + static_cast<std::ptrdiff_t>(a) - 1);
        done = std::max(done, static_cast<size_t>(b));
    }
    zero_to(stress.size());
}

void report_convergence() {
    const CrcpmcState& s = engine_context().crcpmc;
    if (s.friction_open == 0) return;
    // Friction solutions that never or not always closed: how often, from which day, and the
    // inputs that usually cause it. A failure when none closed, else a warning.
    constexpr const char* kCheck = "check the base friction (force, movement at sliding)";
    char text[160];
    if (s.friction_open == s.stress_calls) {
        std::snprintf(text, sizeof text, "friction at a crack closed in none of the %d solutions: %s", s.stress_calls,
                      kCheck);
        LOG_ORFERR(text, "stress1", kRoutineError, SeveritySomeFailure);
        return;
    }
    std::snprintf(text, sizeof text, "friction at a crack did not close in %d of %d solutions, first on day %g: %s",
                  s.friction_open, s.stress_calls, s.first_open_day, kCheck);
    LOG_ORFERR(text, "stress1", kRoutineError, SeverityWarning);
}

}  // namespace orfkv3::crcpmc
