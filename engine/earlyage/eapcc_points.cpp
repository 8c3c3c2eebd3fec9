// What both early-age loops compute at every point or step: the material properties of the
// three positions, the set test, the dowel bearing stresses and the reliability adjustment.
#include <algorithm>
#include <array>

#include "engine/earlyage/eapcc_run.h"
#include "engine/frame/math/ReliabilityAdjustment.h"
#include "engine/longterm/pccstress/DowelBearing.h"
#include "engine/models/MachineNumbers.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/mech_prop.h"

namespace orfkv3 {

namespace {

// Works on the records of the current point or step in the shared run state s. MECH_MAT_PROPS
// turns the hydration and ages of the top, middle and bottom nodes into strengths, Poisson's ratio
// and CTE, while PASS_CRITDEGHYDR tests whether those nodes have set. DOWELBAR_CURLING averages
// the material values of the three positions into bearing stresses and also derives a bearing
// strength. RELIABILITY reads the stresses and strengths these steps and the strain and stress
// routines leave, so it comes last. A failing model call ends its routine early and leaves the
// error state for the caller to test.
constexpr const char* kMatProps = "mech_mat_props";
constexpr const char* kReliability = "reliability";
constexpr const char* kDowel = "dowelbar_curling";

}  // namespace

// Two ages pass through s.d_poseqage in turn: first d_eqage for CTE and Poisson's ratio, then
// d_equage4strng for the strengths, so the model calls depend on their order. The division by 3600
// turns seconds into hours: 86400 gives 24.
void EapccRun::MECH_MAT_PROPS() {
    const pcc_material& pcc = new_pcc();
    const std::span<const double, 2> crit(s.d_critdeghydr);
    for (int l = 1; l <= 3; ++l) {
        const nodal_properties& r = node(s.gi_tmpstep, s.i_pccnode[l - 1]);
        s.d_poseqage = r.d_eqage / 3600.0;
        PCC_CTE_SI(s.i_pcccteflg, s.i_aggcteflg, s.i_aggtype, s.d_coarseaggrcnt, s.d_fineaggrcnt, s.d_poseqage,
                   s.d_pcccteusr, s.d_aggcte, s.d_pcccte);
        if (models::failed_in(kMatProps)) return;
        double nu = 0.0;
        EA_POISSON(pcc.i_poissonflg, s.d_poseqage, nu);
        if (models::failed_in(kMatProps)) return;
        s.d_poseqage = r.d_equage4strng / 3600.0;
        s.d_posdeghydr = r.d_deghydr;
        std::array<double, 4> strength{};
        const auto strength_of = [&](int32_t option, double s28, double& out) {
            EA_PCCSTRNG(option, crit, s.d_deghydr28, s.d_posdeghydr, s.d_mattau, s.d_matbeta, s.d_matsu, s.d_poseqage,
                        s28, out);
            return !models::failed_in(kMatProps);
        };
        if (s.i_maturityflg == 1) {
            for (int j = 0; j < 4; ++j)
                if (!strength_of(1, s.d_strng28[j], strength[static_cast<std::size_t>(j)])) return;
        } else if (s.i_maturityflg == 2) {
            if (pcc.i_maturityfunctype == 1) {
                models::fail("idx_matur_temperaturetime should not be an option now", kMatProps);
                return;
            }
            if (pcc.i_maturityfunctype != 2) {
                models::fail("t_pcc(i_pccidx)%i_maturityfunctype is undefined", kMatProps);
                return;
            }
            // Only the last two strengths are computed here; the first two keep the zeros of the
            // initialised array and are stored as zeros. Option 2 goes with the fitted d_matsu,
            // d_mattau and d_matbeta that RESP_PREPROCESS leaves for this maturity flag.
            if (!strength_of(2, s.d_strng28[3], strength[3])) return;
            if (!strength_of(1, s.d_strng28[2], strength[2])) return;
        } else {
            models::fail("undefined i_maturityflg", kMatProps);
            return;
        }
        // The record is written only once every value of the position is known. A failure leaves
        // this position as it was, but positions handled earlier in the loop are already updated.
        ea_posstate& p = current(l);
        p.x_poisson = static_cast<float>(nu);
        p.x_cte = static_cast<float>(s.d_pcccte);
        for (int j = 0; j < 4; ++j) p.x_strng[j] = static_cast<float>(strength[static_cast<std::size_t>(j)]);
    }
    if (a.overlay) {
        const double alpha = node(s.gi_tmpstep, s.i_pccnode[2]).d_deghydr;
        // Bond strength grows linearly with the hydration of the bottom node, which lies at the
        // interface. With a critical degree of 0.4 and a 28-day degree of 0.8, a current 0.6 gives
        // 0.5, half the 28-day strength. Below 0.4 the ratio is negative and the result is held at
        // 0; above 0.8 it is not capped.
        const double ratio = (alpha - s.d_critdeghydr[1]) / (s.d_deghydr28 - s.d_critdeghydr[1]);
        s.d_bndshrnow = std::max(0.0, ratio * s.d_bndshr28);
        s.d_bndtennow = std::max(0.0, ratio * s.d_bndten28);
    }
}

// All three positions must reach the threshold, and a value equal to it passes. The threshold is
// the same critical degree at which the bond strength in MECH_MAT_PROPS starts from zero.
bool EapccRun::PASS_CRITDEGHYDR() const {
    for (int l = 1; l <= 3; ++l)
        if (node(s.gi_tmpstep, s.i_pccnode[l - 1]).d_deghydr < s.d_critdhset) return false;
    return true;
}

// The moduli, joint opening and temperature difference must already be in the current records,
// along with the results of MECH_MAT_PROPS.
void EapccRun::DOWELBAR_CURLING() {
    double mod = 0.0, nu = 0.0, cte = 0.0;
    for (int l = 1; l <= 3; ++l) {
        const ea_posstate& p = current(l);
        mod += p.x_modulus[1];
        nu += p.x_poisson;
        cte += p.x_cte;
    }
    mod /= 3.0;
    nu /= 3.0;
    cte /= 3.0;
    const ea_posstate& top = current(1);
    const double thick = s.x_pccthick;
    // The cut counts only once the record's hour is later than the saw age; at exactly that age
    // the depth is still 0. The depth is entered in percent of the thickness: 25 on a 10 inch slab
    // gives 2.5 inches.
    const double sawdepth = top.x_hour > a.cnstr.x_sawage[0] ? a.cnstr.x_sawdepth[0] * widened(0.01f) * thick : 0.0;
    s.d_dwlpoisson = widened(0.3f);
    std::array<double, 2> bearing{};
    // CTE is held in millionths per degree, hence the 1e-6. The dowel support follows the current
    // concrete modulus through the 28-day ratio: a ratio of 0.375 and a modulus of 2,000,000 psi
    // give 750,000.
    DOWELBEAR_DRV(mod, nu, thick, sawdepth, s.d_jntspc[1], cte * 1e-6, s.d_kcomposite, s.d_dwldiam, s.d_dwlmod,
                  s.d_dwlpoisson, s.d_dwlspc, mod * s.d_dwlsuprtratio, top.x_jntopen[0], top.x_tmpdif / s.d_pccthick,
                  bearing);
    if (models::failed_in(kDowel)) return;
    for (int l = 1; l <= 3; ++l) {
        ea_posstate& p = current(l);
        p.x_brgstrs[0] = static_cast<float>(bearing[0]);
        p.x_brgstrs[1] = static_cast<float>(bearing[1]);
        // Bearing strength falls as the dowel gets thicker: 1 inch gives a factor of 1, and 1.5
        // inches turns 3000 psi into 2500. The formula reaches zero at 4 inches.
        p.x_brgstng = static_cast<float>(p.x_strng[2] * (4.0 - s.d_dwldiam) / 3.0);
    }
}

// Each pair of values takes two adjustments. The first sets the largest stress of the table
// against the current strength and keeps only the adjusted strength; the second uses the current
// stress and keeps only the adjusted stress.
void EapccRun::RELIABILITY() {
    const double R = a.gen.x_reliability;
    const double cvf = a.eainfo.x_covstrength;
    const double cvs = a.eainfo.x_covstress;
    const bool cmpl = compliance_records();
    // The count must match the table chosen on the next line: 73 records for the compliance type,
    // 721 for the other. The scans cover all of them, so the result depends on how far the table
    // has been filled.
    const int32_t count = cmpl ? i_max_eadatapnts : i_max_eatmpsteps;
    ea_state_table& table = cmpl ? s.t_eacmplstate : s.t_eancstate;
    // Adjusted stress and strength; false after a failure (left in the error state).
    const auto adjust = [&](double stress, double strength, double& adjstress, double& adjstrength) {
        RELIA_ADJ(R, stress, strength, cvs, cvf, adjstress, adjstrength);
        return !models::failed_in(kReliability);
    };
    switch (a.gen.i_analysistype) {
    case 1:
        for (int j = 1; j <= 3; ++j)
            for (int k = 0; k < 2; ++k) {
                float largest = table(j, 1).x_stress[k];
                for (int p = 2; p <= count; ++p) largest = std::max(largest, table(j, p).x_stress[k]);
                ea_posstate& cur = current(j);
                double adjstress = 0.0, adjstrength = 0.0;
                if (!adjust(largest, cur.x_strng[3], adjstress, adjstrength)) return;
                cur.x_strngadj = static_cast<float>(adjstrength);
                if (!adjust(cur.x_stress[k], cur.x_strng[3], adjstress, adjstrength)) return;
                cur.x_strsadj[k] = static_cast<float>(adjstress);
            }
        if (dowels()) {
            for (int k = 0; k < 2; ++k) {
                // Scanning position 1 is enough, since DOWELBAR_CURLING stores the same bearing
                // stresses in all three positions. The bearing strengths do differ by position, so
                // their mean is used and the results go back to all three.
                float largest = table(1, 1).x_brgstrs[k];
                for (int p = 2; p <= count; ++p) largest = std::max(largest, table(1, p).x_brgstrs[k]);
                const double B =
                    (static_cast<double>(current(1).x_brgstng) + current(2).x_brgstng + current(3).x_brgstng) / 3.0;
                double adjstress = 0.0, adjstrength = 0.0;
                if (!adjust(largest, B, adjstress, adjstrength)) return;
                for (int l = 1; l <= 3; ++l) current(l).x_brgstngadj = static_cast<float>(adjstrength);
                if (!adjust(current(1).x_brgstrs[k], B, adjstress, adjstrength)) return;
                for (int l = 1; l <= 3; ++l) current(l).x_brgstrsadj[k] = static_cast<float>(adjstress);
            }
        }
        break;
    case 3:
    case 4: {
        const std::vector<ea_bondstate>& bonds = cmpl ? s.t_eacmplbond : s.t_eancbond;
        ea_bondstate& b = current_bond();
        // Shear and tension are searched separately, so their largest values may come from
        // different records.
        float shear = bonds[0].x_bndshrstrs, tensile = bonds[0].x_bndtenstrs;
        for (const ea_bondstate& x : bonds) {
            shear = std::max(shear, x.x_bndshrstrs);
            tensile = std::max(tensile, x.x_bndtenstrs);
        }
        double adjstress = 0.0, adjstrength = 0.0;
        if (!adjust(shear, b.x_bndshrstng, adjstress, adjstrength)) return;
        b.x_bndshrstngadj = static_cast<float>(adjstrength);
        if (!adjust(b.x_bndshrstrs, b.x_bndshrstng, adjstress, adjstrength)) return;
        b.x_bndshrstrsadj = static_cast<float>(adjstress);
        if (!adjust(tensile, b.x_bndtenstng, adjstress, adjstrength)) return;
        b.x_bndtenstngadj = static_cast<float>(adjstrength);
        if (!adjust(b.x_bndtenstrs, b.x_bndtenstng, adjstress, adjstrength)) return;
        b.x_bndtenstrsadj = static_cast<float>(adjstress);
        break;
    }
    case 2: models::fail("analysis early-age crcp is not implemented yet", kReliability); break;
    case 5: models::fail("t_gen%i_analysistype should not idx_longtermjcp for ea analysis", kReliability); break;
    default: models::fail("undefined t_gen%i_analysistypet", kReliability); break;
    }
}

}  // namespace orfkv3
