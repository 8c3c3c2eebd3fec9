#include "engine/models/orfcreep.h"

#include <cmath>
#include <vector>

#include "engine/models/MachineNumbers.h"
#include "engine/models/ModelDebugFile.h"
#include "engine/models/ModelSupport.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

namespace {

using namespace models;

constexpr int kSeriesTerms = 100;
constexpr double kSeriesTolerance = 1e-7;

// Loading age before t of the first point above set: 0.1 day, as 0.1 x 24 in double arithmetic.
constexpr double kFirstLoadingOffset = 0.1 * 24.0;
static_assert(kFirstLoadingOffset == 2.4000000000000004);
// The equivalent-age increment the history records for the first point.
constexpr double kFirstIncrement = 0.01;

// Age (days) below which a load carries the very-early-age term.
constexpr double kVeryEarlyAge = 1.5;

int32_t creep_fail(const char* message) {
    LOG_ORFERR(message, "creep_cmpln", kCreepError, SeveritySomeFailure);
    return kFail;
}

// Cement factor a1 by cement type; 0 for a type outside 1 to 7.
double cement_factor(int32_t type) {
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4: return 1.0;
    case 5: return 0.93;
    case 6:
    case 7: return 1.03;
    default: return 0.0;
    }
}

}  // namespace

double creep_exponent(double x) {
    // x already has 4 subtracted; the test is against 4.
    return x <= 4.0 ? 0.12 : 0.12 + 0.07 * std::pow(x, 6) / (5130.0 + std::pow(x, 6));
}

namespace {

// The series of the aging integral with t0^n given (a loading shares it between two ages).
double binomial_integral(double t, double t0, double n, double t0n) {
    if ((t - t0) - 0.1 * t0 < 0.0) return 0.0;
    const double r = t0 / t;
    // r^(k - n) = r^-n r^k: one power for the whole series, r^k by recurrence.
    const double rn = std::pow(r, -n);
    double rk = 1.0;  // r^k
    double sum = 0.0;
    double product = 1.0;    // (n - 1)(n - 2) ... (n - k)
    double factorial = 1.0;  // k!
    for (int k = 1; k <= kSeriesTerms; ++k) {
        product *= n - k;
        factorial *= k;
        rk *= r;
        const double c = product / factorial;
        const double tk = (rn * rk - 1.0) / (n - k) - (1.0 - rk) / k;
        const double term = (k % 2 == 0 ? 1.0 : -1.0) * c * tk;
        const double next = sum + term;
        if (next - sum < kSeriesTolerance) break;  // the last term is not used
        sum = next;
    }
    return n * t0n * (std::log(r) + (rn - 1.0) / n + sum);
}

// What the compliance takes from the mix at one temperature: the same for every age and
// loading age of a creep point.
struct creep_mix {
    double e0, wc, alpha, m, a1, ac, phi1, nT, cT;
};

int32_t creep_mix_of(const creep_input& in, double d_temp, creep_mix& k) {
    const double f = in.d_fc28 * widened(0.001f);  // ksi
    k.e0 = 1.5 * in.d_e28;
    const double c = in.d_cmntcnt + in.d_mnrladmxcnt;
    if (c < kEpsilonDouble) return creep_fail("(d_cmntcnt + d_mnrladmxcnt) < epsilon(0.d0)");
    if (in.d_watercnt < kEpsilonDouble) return creep_fail("d_watercnt < epsilon(0.d0)");
    k.wc = in.d_watercnt / c;
    k.alpha = 1.0 / (40.0 * k.wc);
    k.m = 0.28 + 1.0 / (f * f);

    k.a1 = cement_factor(in.i_cmntype);
    if (k.a1 == 0.0) return creep_fail("i_cmntype is not within range");
    if (in.d_coarseaggrcnt == 0.0) return creep_fail("d_coarseaggrcnt == 0");
    if (in.d_fineaggrcnt == 0.0) return creep_fail("d_fineaggrcnt == 0");

    const double g = in.d_coarseaggrcnt;
    const double s = in.d_fineaggrcnt;
    const double sc = s / c;
    k.ac = (g + s) / c;
    const double ag = (g + s) / g;
    const double x =
        (2.1 * k.ac / std::pow(sc, 1.4) + 0.1 * std::pow(f, 1.5) * std::cbrt(k.wc) * std::pow(ag, 2.2)) * k.a1 - 4.0;
    const double n = creep_exponent(x);
    k.phi1 = std::pow(10.0, 3.0 * n) / (2.0 * (std::pow(28.0, -k.m) + k.alpha));

    const double tk = d_temp + 273.0;
    const double q = 74.0 / (tk - 253.2);
    k.nT = n * (1.0 + 0.25 / (1.0 + std::pow(q, 7)));
    k.cT = 19.4 / (1.0 + std::pow(100.0 / (tk - 253.2), 3.5)) - 1.0;
    return kOk;
}

// What the compliance takes from one loading age t0 and the set age ts (days).
struct creep_loading {
    double t0, phiT, t0m, t0n;
    bool veryEarly;
    double R5;
};

creep_loading loading_of(const creep_mix& k, double t0, double ts) {
    creep_loading L{};
    L.t0 = t0;
    const double G = 0.78 + 1.0 / (1.0 + std::pow(60.0 / t0, 0.69));
    L.phiT = k.phi1 * (1.0 + G * k.cT * 0.125 * k.wc * k.wc * k.ac * k.a1);
    L.t0m = std::pow(t0, -k.m) + k.alpha;
    L.t0n = std::pow(t0, k.nT);
    // The very-early-age term of loads before 1.5 days; none when the position sets at 1.5 days
    // or later (its denominator would be zero or negative).
    L.veryEarly = t0 < kVeryEarlyAge && ts < kVeryEarlyAge;
    if (L.veryEarly) {
        const double R = (kVeryEarlyAge - t0) / (kVeryEarlyAge - ts);
        L.R5 = std::pow(R, 5);
    }
    return L;
}

// The compliance at age t (days) of the loading.
int32_t compliance_at(const creep_mix& k, const creep_loading& L, double t, double& d_j) {
    const double t0 = L.t0;
    const double integral = binomial_integral(t, t0, k.nT, L.t0n);
    const double jbz = 1.0 / k.e0 + (L.phiT / k.e0) * L.t0m * (std::pow(t - t0, k.nT) - integral);
    if (jbz <= 0.0) return creep_fail("dj_bz <= 0.");
    double early = 0.0;
    if (L.veryEarly) early = 10.0 * L.R5 + 18.0 * L.R5 * (1.0 - std::exp(-std::pow((t - t0) / 0.02, 0.2)));
    d_j = jbz + early / k.e0;
    return kOk;
}

// The compliances of one creep point: the mix at the point's temperature is worked out at the
// first compliance asked for (a point where nothing is loaded needs none, and its mix is not
// judged), then kept.
class PointCompliance {
public:
    PointCompliance(const creep_input& in, double temp) : in_(in), temp_(temp) {}
    // J at d_t of loads from d_t0 and, when d_tBefore is given, at d_tBefore of the same loads
    // (equivalent ages, h).
    int32_t operator()(double d_t, double d_t0, double d_setage, double& d_j) {
        if (d_t < d_t0) return creep_fail("d_t < d_t0");
        if (!ready_ && !prepare()) return kFail;
        return compliance_at(mix_, loading_of(mix_, d_t0 / 24.0, d_setage / 24.0), d_t / 24.0, d_j);
    }
    int32_t pair(double d_t, double d_tBefore, double d_t0, double d_setage, double& d_j, double& d_jBefore) {
        if (d_t < d_t0) return creep_fail("d_t < d_t0");
        if (!ready_ && !prepare()) return kFail;
        const creep_loading L = loading_of(mix_, d_t0 / 24.0, d_setage / 24.0);
        if (compliance_at(mix_, L, d_t / 24.0, d_j) != kOk) return kFail;
        if (d_tBefore < d_t0) return creep_fail("d_t < d_t0");
        return compliance_at(mix_, L, d_tBefore / 24.0, d_jBefore);
    }

private:
    bool prepare() {
        ready_ = creep_mix_of(in_, temp_, mix_) == kOk;
        return ready_;
    }
    const creep_input& in_;
    double temp_;
    creep_mix mix_{};
    bool ready_ = false;
};

}  // namespace

double BINOMIAL_INTEGRAL(double t, double t0, double n) {
    if ((t - t0) - 0.1 * t0 < 0.0) return 0.0;
    return binomial_integral(t, t0, n, std::pow(t0, n));
}

int32_t CREEP_CMPLN(double d_t, double d_t0, double d_setage, double d_temp, const creep_input& in, double& d_j) {
    return PointCompliance(in, d_temp)(d_t, d_t0, d_setage, d_j);
}

int32_t CREEP_DRV(int32_t p, const general& t_gen, const creep_input& t_crpinput, std::span<creep_state> t_crpstate,
                  std::span<creep_history> t_crphist) {
    constexpr const char* kRoutine = "creep_drv";
    ModelDebugFile debugFile;
    if (!debugFile.start(t_gen, kRoutine)) return kFail;

    const int positions = static_cast<int>(t_crpstate.size());
    const int points = positions == 0 ? 0 : static_cast<int>(t_crphist.size()) / positions;
    if (positions == 0 || p < 1 || p > points) {
        fail("the creep point is outside the creep history", kRoutine);
        debugFile.close(kExitOwnError);
        return kFail;
    }
    // Copies, written back only when the call succeeds.
    std::vector<creep_state> state(t_crpstate.begin(), t_crpstate.end());
    std::vector<creep_history> hist(t_crphist.begin(), t_crphist.end());
    auto at = [&](int l, int point) -> creep_history& { return creep_at(hist, positions, l, point); };

    double tm = 0.0;
    for (int l = 1; l <= positions; ++l) tm += at(l, p).d_crptemp / positions;

    auto stop = [&]() {
        APPEND_TRAIL(kRoutine);
        debugFile.line("");
        debugFile.line(kExitCalledError);
        PRNT_ERR_MSG(debugFile.file());
        debugFile.close();
        return kFail;
    };

    PointCompliance compliance(t_crpinput, tm);
    for (int l = 1; l <= positions; ++l) {
        creep_state& st = state[static_cast<std::size_t>(l - 1)];
        const double t = at(l, p).d_crpeqage;
        if (t <= st.d_crpsetage) {
            st.d_crpmod = 0.0;
            at(l, p).d_crpstress = 0.0;
            continue;
        }
        if (t_crpstate[static_cast<std::size_t>(l - 1)].l_crpstarted == 0) {
            t_crpstate[static_cast<std::size_t>(l - 1)].l_crpstarted = -1;
            st.l_crpstarted = -1;
            st.i_crpstartpnt = p;
        }
        const int s = st.i_crpstartpnt;
        const int k = p - s + 1;
        if (s < 1 || k < 1) {
            fail("the creep point lies before the start point of a position", kRoutine);
            debugFile.close(kExitOwnError);
            return kFail;
        }
        if (k == 1) {
            at(l, 1).d_crpdtime = kFirstIncrement;
            double j0 = 0.0;
            if (compliance(t, t - kFirstLoadingOffset, st.d_crpsetage, j0) != kOk) return stop();
            st.d_crpmod = 1.0 / j0;
            at(l, 1).d_crpdstress = at(l, p).d_crpdstrn * (1.0 / j0);
            at(l, p).d_crpstress = at(l, 1).d_crpdstress;
            continue;
        }
        const double tPrev = at(l, p - 1).d_crpeqage;
        const double dt = t - tPrev;
        at(l, k).d_crpdtime = dt;
        double jk = 0.0;
        if (compliance(t, t - dt / 2.0, st.d_crpsetage, jk) != kOk) return stop();
        st.d_crpmod = 1.0 / jk;
        double sum = 0.0;
        for (int j = 1; j <= k - 1; ++j) {
            const double tau = at(l, s + j - 1).d_crpeqage - at(l, j).d_crpdtime / 2.0;
            double jNow = 0.0;
            double jBefore = 0.0;
            // Both ages of the same loading share what depends on the loading age alone.
            if (compliance.pair(t, tPrev, tau, st.d_crpsetage, jNow, jBefore) != kOk) return stop();
            sum += at(l, j).d_crpdstress * (jNow - jBefore);
        }
        const double e = at(l, p).d_crpdstrn - sum;
        at(l, k).d_crpdstress = e * (1.0 / jk);
        at(l, p).d_crpelstrn = at(l, p - 1).d_crpelstrn + e;
        at(l, p).d_crpstress = at(l, p - 1).d_crpstress + at(l, k).d_crpdstress;
    }

    for (std::size_t l = 0; l < state.size(); ++l) {
        t_crpstate[l].d_crpmod = state[l].d_crpmod;
        t_crpstate[l].i_crpstartpnt = state[l].i_crpstartpnt;
    }
    for (std::size_t i = 0; i < hist.size(); ++i) {
        t_crphist[i].d_crpdtime = hist[i].d_crpdtime;
        t_crphist[i].d_crpelstrn = hist[i].d_crpelstrn;
        t_crphist[i].d_crpdstress = hist[i].d_crpdstress;
        t_crphist[i].d_crpstress = hist[i].d_crpstress;
    }
    debugFile.line("");
    debugFile.close(kExitNoError);
    return kOk;
}

}  // namespace orfkv3
