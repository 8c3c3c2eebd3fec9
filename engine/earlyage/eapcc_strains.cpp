// What the strain routines of both loops share: the shrinkage of the slab surface, the sawcut
// joint spacings with the restraint factors of both directions, and the curling strains.
#include <algorithm>
#include <array>

#include "engine/earlyage/eapcc_run.h"
#include "engine/longterm/pccstress/EquivalentTemperature.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/sbsupport.h"
#include "engine/models/strains.h"

namespace orfkv3 {

// Loads the two temperature profiles that curling hands to TEMPGRAD: record k and the record one
// creep interval earlier. k must therefore exceed i_eacreepfreq, and EATMP_POSTPROC must already
// have sized both vectors.
void EapccRun::node_profiles(int k) {
    for (int j = 1; j <= s.i_numpccnodes; ++j) {
        s.d_nodetempprev[static_cast<std::size_t>(j - 1)] = node(k - i_eacreepfreq, j).d_temptr;
        s.d_nodetempnow[static_cast<std::size_t>(j - 1)] = node(k, j).d_temptr;
    }
}

bool EapccRun::shrinkage_at(double t, double floor, double& esh) {
    const toplayer_properties top{s.i_pcclyrgpidx, s.i_pcclyridx, s.i_pccidx, s.i_aggidx,
                                  s.i_cmntidx,     s.x_pccthick,  0.0f,       0.0f};
    esh = 0.0;
    PCC_SHRNK_JHBP_DRV(s.i_eahouryear, t, last(1).d_settime, last(1).d_settemp, s.d_strng28[2], a.hzgeo, a.cmnt, a.pcc,
                       a.hourly, a.cnstr, top, esh);
    if (ORF_ERR()) return false;
    // Switching shrinkage off comes before the floor, so a positive floor still holds: with switch
    // 2 and a floor of 5 the result is 5.
    if (s.i_shrnkeffsw == 2) esh = 0.0;
    esh = std::max(esh, floor);
    return true;
}

// For each direction the sawcut spacing L is found first because RSTRN_FCTR needs it. Both results
// go to all three positions, and curling reads the spacing back from them, so this must run before
// curling.
bool EapccRun::restraint(ea_posstate* const cur[3], double t, const double eamax[2], double esh, double Emean,
                         double H) {
    for (int k = 1; k <= 2; ++k) {
        const int c = k == 1 ? 1 : 0;  // the sawcut options crosswise
        double L = 0.0;
        SAWCUT_EFFECTS(k, a.cnstr.i_optsawcutflg[c], a.cnstr.i_skipsawflg[c], a.cnstr.i_skipjoints[c], t,
                       s.d_jntspc[k - 1], a.cnstr.x_sawage[c], a.cnstr.x_skiptiming[c], L);
        if (ORF_ERR()) return false;
        for (int l = 0; l < 3; ++l) cur[l]->x_jntspcadj[k - 1] = static_cast<float>(L);
        double w = 0.0, R = 0.0;
        RSTRN_FCTR(2, s.i_rstrnflg, s.i_suprtlyrtype, eamax[k - 1], esh, Emean, H, L, s.d_rstrnforce, s.d_rstrnmove,
                   s.d_rstrnslope, w, R);
        if (ORF_ERR()) return false;
        s.d_rstrnfct[k - 1] = R;
        for (int l = 0; l < 3; ++l) {
            cur[l]->x_restrn[k - 1] = static_cast<float>(R);
            // The opening is stored under the other direction's index: direction 1 gets a fixed
            // 0.02 and direction 2 the computed w.
            if (k == 1) cur[l]->x_jntopen[1] = 0.02f;
            else cur[l]->x_jntopen[0] = static_cast<float>(w);
        }
    }
    // The switch replaces the working factors alone; the position states keep the computed R.
    if (s.i_rstrneffsw == 2) s.d_rstrnfct[0] = s.d_rstrnfct[1] = 0.0;
    if (s.i_rstrneffsw == 3) s.d_rstrnfct[0] = s.d_rstrnfct[1] = 1.0;
    return true;
}

bool EapccRun::curling(ea_posstate* const cur[3], double Emean, double H, double nu, double alpha, double& dT,
                       double curl[3][2], double oldcurl[3][2]) {
    double alphac = alpha, nuc = nu;
    // Over an old slab the two layers curl as one, with the plain mean of their expansion
    // coefficients and Poisson ratios.
    if (a.overlay) {
        alphac = (alpha + s.d_oldpcccte) * 0.5;
        nuc = (nu + s.d_oldpccpoisson) * 0.5;
    }
    E2K_DRV(H, Emean, nuc, a.sbsg, a.suprt);
    if (ORF_ERR()) return false;
    s.d_kcomposite = a.suprt.x_kcomposite;
    double unused = 0.0;
    dT = 0.0;
    TEMPGRAD(s.i_curltmpgrdflg, 2, s.d_pccthick, s.d_nodesettemp, s.d_nodetempnow, s.d_nodetempprev, dT, unused);
    if (ORF_ERR()) return false;
    const std::array<double, 2> spacing{cur[0]->x_jntspcadj[0], cur[0]->x_jntspcadj[1]};
    std::array<double, 2> c{};
    CURL_STRAIN(spacing, H, alphac, nuc, s.d_kcomposite, Emean, dT, c);
    if (ORF_ERR()) return false;
    if (s.i_curleffsw == 2) c = {0.0, 0.0};
    const double h1 = s.d_pccthick;
    const double z[3] = {0.0, h1 / 2.0, h1};
    const double h2 = s.d_oldpccthick;
    const double zold[3] = {h1, h1 + h2 / 2.0, h1 + h2};
    for (int l = 0; l < 3; ++l)
        for (int k = 0; k < 2; ++k) {
            // The strain is linear over H: with H = 10 the factor is -1 at depth 0, 0 at depth 5
            // and +1 at depth 10. Old-slab depths count from the new surface, so they continue the
            // same line.
            curl[l][k] = c[static_cast<std::size_t>(k)] * (2.0 * z[l] / H - 1.0);
            oldcurl[l][k] = a.overlay ? c[static_cast<std::size_t>(k)] * (2.0 * zold[l] / H - 1.0) : 0.0;
        }
    return true;
}

}  // namespace orfkv3
