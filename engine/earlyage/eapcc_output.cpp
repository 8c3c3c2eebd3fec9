// The early-age plot rows (written into the host's plot array and announced by a host call) and
// the debug rows of the position states and bond values.
#include <algorithm>

#include "engine/earlyage/eapcc_debug.h"
#include "engine/earlyage/eapcc_run.h"
#include "engine/frame/entry/HOSTWRAPPER.h"
#include "engine/models/MachineNumbers.h"
#include "engine/models/ModelSupport.h"

namespace orfkv3 {

namespace {

constexpr const char* kUpdatePlots = "update_plots";
constexpr const char* kAddPoint = "add_point";

constexpr const char* kComplianceHeader =
    "hour Poisson CTE TStreng Modulus1 Modulus2 Restrn1 Restrn2 ShrnkStrn AStrain1 AStrain2 tmpdif CurStrn1 "
    "CurStrn2 TTStrain1 TTStrain2 Stress1 Stress2 crpstrn1 crpstran2 StrngAdj Strs1Adj Strs2Adj tmpdificr strsp "
    "mod_nocrp brgstng_var jntopen2";
constexpr const char* kNonComplianceHeader =
    "hour Poisson CTE TStreng Modulus1 Modulus2 Restrn1 Restrn2 ShrnkStrn AStrain1 AStrain2 tempdif CurStrn1 "
    "CurStrn2 TTStrain1 TTStrain2 Stress1 Stress2 crpstrn1 crpstran2 StrngAdj Strs1Adj Strs2Adj tempdif_incr  strsp "
    "mod_nocrp brgstng_vars";
constexpr const char* kComplianceBondHeader =
    "hour  bndstrng bndstngaj  maxstrs  maxstrsaj bndstrng  bndstngaj  maxstrs  maxstrsaj";
constexpr const char* kNonComplianceBondHeader =
    "hour  bndstrng bndstngaj  maxstrs  maxstrsaj  bndstrng bndstngaj  maxstrs   maxstrsaj ";

}  // namespace

// Takes the current step's records to the host in a fixed order: fill the plot row, check the
// numbers, write the debug row, then announce the row. The host call carries only the row number,
// so the plot array must be complete before it.
void EapccRun::UPDATE_PLOTS() {
    const int32_t r = s.i_plotindex;
    if (r < 1) {
        models::fail("i_plotindex should not be <= 0", kUpdatePlots);
        return;
    }
    // The row number indexes both the plot array and d_comprstrng, so it must stay within their
    // length.
    if (r > i_max_eadatapnts) {
        models::fail("i_plotindex should not be > i_max_eadatapnts", kUpdatePlots);
        return;
    }
    const int32_t type = a.gen.i_analysistype;
    float y[7] = {};
    int series = 0;
    // The stored index counts from 0 although the row number counts from 1, and the hour is that
    // of the top position. With write_y false, the y value already in the array stays.
    const auto point = [&](tPlotPoint& p, float value, bool write_y) {
        p.iIndex = r - 1;
        p.xX = current(1).x_hour;
        if (write_y) p.xY = value;
    };
    if (type == 1) {
        const ea_posstate &top = current(1), &mid = current(2), &bot = current(3);
        y[0] = static_cast<float>((static_cast<double>(top.x_strngadj) + mid.x_strngadj + bot.x_strngadj) / 3.0);
        // Each surface has two stress values and the larger one is plotted; y[1] then takes the
        // larger of the two surfaces, so it has to be computed after y[2] and y[3].
        y[2] = std::max(top.x_strsadj[0], top.x_strsadj[1]);
        y[3] = std::max(bot.x_strsadj[0], bot.x_strsadj[1]);
        y[1] = std::max(y[2], y[3]);
        y[4] = top.x_brgstngadj;
        y[5] = top.x_brgstrsadj[1];
        y[6] = top.x_brgstrsadj[0];
        series = 7;
        // Series 5 to 7 are dowel values, and their y is written only when the slab has dowels.
        for (int c = 1; c <= 7; ++c) point(s.jpcp_plot->at(c, r), y[c - 1], c <= 4 || dowels());
        // Reads the dowel series back from the array so that the checks and the debug row below
        // use what the host will see; without dowels that is the zero left by INITIALIZE.
        for (int c = 5; c <= 7; ++c) y[c - 1] = s.jpcp_plot->at(c, r).xY;
        // Only host version 3 receives the compressive strength, so only then is the mean over the
        // three positions kept for the call further down.
        if (a.host_version == 3)
            s.d_comprstrng[r - 1] = (static_cast<double>(top.x_strng[2]) + mid.x_strng[2] + bot.x_strng[2]) / 3.0;
    } else if (type == 3 || type == 4) {
        const ea_bondstate& b = current_bond();
        y[0] = b.x_bndshrstrsadj;
        y[1] = b.x_bndshrstngadj;
        y[2] = b.x_bndtenstrsadj;
        y[3] = b.x_bndtenstngadj;
        series = 4;
        for (int c = 1; c <= 4; ++c) point(s.bco_plot->at(c, r), y[c - 1], true);
    } else if (type == 2) {
        models::fail("analysis early-age crcp is not implemented yet", kUpdatePlots);
        return;
    } else if (type == 5) {
        models::fail("t_gen%i_analysistype should not idx_longtermjcp for ea analysist", kUpdatePlots);
        return;
    } else {
        models::fail("undefined t_gen%i_analysistype", kUpdatePlots);
        return;
    }
    // A value that is no number never reaches the host: the run stops at its hour.
    {
        const std::string at = "at hour " + std::to_string(current(1).x_hour);
        double raw[6] = {y[0], y[1], y[2], y[3], y[4], y[5]};
        if (type == 1) {
            // std::max can hide a value that is no number: std::max(1, NaN) returns 1 because the
            // comparison is false. A sum always carries the NaN along, so the sums of each pair
            // are tested in place of the plotted maxima.
            const ea_posstate &top = current(1), &bot = current(3);
            raw[1] = top.x_strsadj[0] + top.x_strsadj[1];
            raw[2] = bot.x_strsadj[0] + bot.x_strsadj[1];
            raw[5] = top.x_brgstrsadj[0] + top.x_brgstrsadj[1];
        }
        static const char* const kNames[2][6] = {
            {"concrete strength", "stress at the slab top", "stress at the slab bottom", "stress at the slab bottom",
             "dowel bearing strength", "dowel bearing stress"},
            {"bond shear stress", "bond shear strength", "bond tensile stress", "bond tensile strength", "", ""}};
        const int names = type == 1 ? 0 : 1;
        // The named check comes first to give a message that tells which quantity failed, and
        // empty names are skipped. The seventh dowel series has no name of its own but is already
        // part of the sum in raw[5].
        for (int c = 0; c < std::min(series, 6); ++c)
            if (kNames[names][c][0] != '\0' && !models::require_finite(raw[c], kNames[names][c], kUpdatePlots, at))
                return;
        // Covers every plotted value again, including the seventh series, under a general name.
        for (int c = 0; c < series; ++c)
            if (!models::require_finite(y[c], "early-age result", kUpdatePlots, at)) return;
    }
    if (s.gl_dbugfiles) {
        eadebug::row row;
        // The row starts with the step number, not the hour, and the step counter depends on the
        // kind of analysis.
        row.i(compliance_records() ? s.gi_crpstep : s.gi_ststep);
        for (int c = 0; c < series; ++c) row.f(y[c]);
        eadebug::line(s.i_dbugunit, row.str());
    }

    const int32_t host = a.gen.iptr_hostwrapper;
    int32_t status = 0;
    if (type == 1) {
        const int32_t dowel = a.eainfo.i_dowelflg;
        HOSTWRAPPER_AddPointsEAJPCP(&host, &r, &dowel, &status);
        if (status < 0) {
            models::fail("error calling $Wrapper_AddPointsEAJPCP", kAddPoint);
            return;
        }
        if (a.host_version == 3) {
            const float value = static_cast<float>(s.d_comprstrng[r - 1]);
            HOSTWRAPPER_AddPointCompressiveStrength(&host, &r, &value, &status);
        }
    } else if (type == 3) {
        // Type 3 has its own host call; the branch after it can only be type 4, because all other
        // types returned earlier.
        HOSTWRAPPER_AddPointsEABCOJPCP(&host, &r, &status);
        if (status < 0) models::fail("error calling $Wrapper_AddPointsEABCOJPCP", kAddPoint);
    } else {
        HOSTWRAPPER_AddPointsEABCOCRCP(&host, &r, &status);
        if (status < 0) models::fail("error calling $Wrapper_AddPointsEABCOCRCP", kAddPoint);
    }
}

// Writes one row per position and, with an overlay, one bond row. Response method 1 reads the
// compliance tables and methods 2 to 4 the others; any other value writes nothing.
void EapccRun::DUMP_EASTATES() {
    if (s.i_respmthdflag < 1 || s.i_respmthdflag > 4) return;
    const bool cmpl = s.i_respmthdflag == 1;
    if (!cmpl) {
        for (int l = 1; l <= 3; ++l) {
            ea_posstate& p = s.t_eancstate(l, s.gi_ststep);
            // The non-compliance stages leave this strain to be derived here, as stress over
            // modulus in millionths: 300 / 3,000,000 gives 100. The result is stored in the record
            // itself. The threshold avoids dividing by a modulus that is still zero, as at steps
            // before the critical degree of hydration.
            for (int k = 0; k < 2; ++k)
                if (p.x_modulus[k] > kEpsilonSingle)
                    p.x_crpstrn[k] =
                        static_cast<float>(static_cast<double>(p.x_stress[k]) / p.x_modulus[k] * 1000000.0);
        }
    }
    for (int l = 1; l <= 3; ++l) {
        const ea_posstate& p = cmpl ? s.t_eacmplstate(l, s.gi_crpstep) : s.t_eancstate(l, s.gi_ststep);
        const int32_t unit = s.i_eastunit[l - 1];
        if (s.gl_dumphdr) eadebug::line(unit, cmpl ? kComplianceHeader : kNonComplianceHeader);
        eadebug::row row;
        row.i(s.i_eahour);
        // The order of this list fixes the columns of the debug file, so inserting a value shifts
        // all that follow.
        for (float v : {p.x_poisson,      p.x_cte,          p.x_strng[3],     p.x_modulus[0],    p.x_modulus[1],
                        p.x_restrn[0],    p.x_restrn[1],    p.x_shrnkstrn,    p.x_astrain[0],    p.x_astrain[1],
                        p.x_tmpdif,       p.x_curstrn[0],   p.x_curstrn[1],   p.x_ttstrain[0],   p.x_ttstrain[1],
                        p.x_stress[0],    p.x_stress[1],    p.x_crpstrn[0],   p.x_crpstrn[1],    p.x_strngadj,
                        p.x_strsadj[0],   p.x_strsadj[1],   p.x_jntspcadj[0], p.x_jntspcadj[1],  p.x_tmpdif_inc,
                        p.x_crpstress[0], p.x_crpstress[1], p.x_modnocrp[0],  p.x_modnocrp[1],   p.x_brgstng,
                        p.x_brgstrs[0],   p.x_brgstrs[1],   p.x_brgstngadj,   p.x_brgstrsadj[0], p.x_brgstrsadj[1],
                        p.x_jntopen[0],   p.x_jntopen[1]})
            row.f(v);
        eadebug::line(unit, row.str());
    }
    if (a.overlay) {
        const ea_bondstate& b = cmpl ? s.t_eacmplbond[static_cast<std::size_t>(s.gi_crpstep - 1)]
                                     : s.t_eancbond[static_cast<std::size_t>(s.gi_ststep - 1)];
        if (s.gl_dumphdr) eadebug::line(s.i_bcostunit, cmpl ? kComplianceBondHeader : kNonComplianceBondHeader);
        eadebug::row row;
        row.i(s.i_eahour);
        for (float v : {b.x_bndshrstng, b.x_bndshrstngadj, b.x_bndshrstrs, b.x_bndshrstrsadj, b.x_bndtenstng,
                        b.x_bndtenstngadj, b.x_bndtenstrs, b.x_bndtenstrsadj})
            row.f(v);
        eadebug::line(s.i_bcostunit, row.str());
    }
    // Cleared only after the position files and the bond file have had their turn, since all of
    // them depend on the same flag for their headings.
    s.gl_dumphdr = false;
}

}  // namespace orfkv3
