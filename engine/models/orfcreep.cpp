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

double BINOMIAL_INTEGRAL(double t, double t0, double n) {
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
    return n * std::pow(t0, n) * (std::log(r) + (rn - 1.0) / n + sum);
}

int32_t CREEP_CMPLN(double d_t, double d_t0, double d_setage, double d_temp, const creep_input& in, double& d_j) {
    const double t = d_t / 24.0;
    const double t0 = d_t0 / 24.0;
    const double ts = d_setage / 24.0;
    if (d_t < d_t0) return creep_fail("d_t < d_t0");

    const double f = in.d_fc28 * widened(0.001f);  // ksi
    const double e0 = 1.5 * in.d_e28;
    const double c = in.d_cmntcnt + in.d_mnrladmxcnt;
    if (c < kEpsilonDouble) return creep_fail("(d_cmntcnt + d_mnrladmxcnt) < epsilon(0.d0)");
    if (in.d_watercnt < kEpsilonDouble) return creep_fail("d_watercnt < epsilon(0.d0)");
    const double wc = in.d_watercnt / c;
    const double alpha = 1.0 / (40.0 * wc);
    const double m = 0.28 + 1.0 / (f * f);

    const double a1 = cement_factor(in.i_cmntype);
    if (a1 == 0.0) return creep_fail("i_cmntype is not within range");
    if (in.d_coarseaggrcnt == 0.0) return creep_fail("d_coarseaggrcnt == 0");
    if (in.d_fineaggrcnt == 0.0) return creep_fail("d_fineaggrcnt == 0");

    const double g = in.d_coarseaggrcnt;
    const double s = in.d_fineaggrcnt;
    const double sc = s / c;
    const double ac = (g + s) / c;
    const double ag = (g + s) / g;
    const double x =
        (2.1 * ac / std::pow(sc, 1.4) + 0.1 * std::pow(f, 1.5) * std::cbrt(wc) * std::pow(ag, 2.2)) * a1 - 4.0;
    const double n = creep_exponent(x);
    const double phi1 = std::pow(10.0, 3.0 * n) / (2.0 * (std::pow(28.0, -m) + alpha));

    const double tk = d_temp + 273.0;
    const double q = 74.0 / (tk - 253.2);
    const double nT = n * (1.0 + 0.25 / (1.0 + std::pow(q, 7)));
    const double cT = 19.4 / (1.0 + std::pow(100.0 / (tk - 253.2), 3.5)) - 1.0;
    const double G = 0.78 + 1.0 / (1.0 + std::pow(60.0 / t0, 0.69));
    const double phiT = phi1 * (1.0 + G * cT * 0.125 * wc * wc * ac * a1);

    const double integral = BINOMIAL_INTEGRAL(t, t0, nT);
    const double jbz = 1.0 / e0 + (phiT / e0) * (std::pow(t0, -m) + alpha) * (std::pow(t - t0, nT) - integral);
    if (jbz <= 0.0) return creep_fail("dj_bz <= 0.");

    // The very-early-age term of loads before 1.5 days; none when the position sets at 1.5 days
    // or later (its denominator would be zero or negative).
    double early = 0.0;
    if (t0 < kVeryEarlyAge && ts < kVeryEarlyAge) {
        const double R = (kVeryEarlyAge - t0) / (kVeryEarlyAge - ts);
        const double R5 = std::pow(R, 5);
        early = 10.0 * R5 + 18.0 * R5 * (1.0 - std::exp(-std::pow((t - t0) / 0.02, 0.2)));
    }
    d_j = jbz + early / e0;
    return kOk;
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
            if (CREEP_CMPLN(t, t - kFirstLoadingOffset, st.d_crpsetage, tm, t_crpinput, j0) != kOk) return stop();
            st.d_crpmod = 1.0 / j0;
            at(l, 1).d_crpdstress = at(l, p).d_crpdstrn * (1.0 / j0);
            at(l, p).d_crpstress = at(l, 1).d_crpdstress;
            continue;
        }
        const double tPrev = at(l, p - 1).d_crpeqage;
        const double dt = t - tPrev;
        at(l, k).d_crpdtime = dt;
        double jk = 0.0;
        if (CREEP_CMPLN(t, t - dt / 2.0, st.d_crpsetage, tm, t_crpinput, jk) != kOk) return stop();
        st.d_crpmod = 1.0 / jk;
        double sum = 0.0;
        for (int j = 1; j <= k - 1; ++j) {
            const double tau = at(l, s + j - 1).d_crpeqage - at(l, j).d_crpdtime / 2.0;
            double jNow = 0.0;
            double jBefore = 0.0;
            if (CREEP_CMPLN(t, tau, st.d_crpsetage, tm, t_crpinput, jNow) != kOk ||
                CREEP_CMPLN(tPrev, tau, st.d_crpsetage, tm, t_crpinput, jBefore) != kOk)
                return stop();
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
