/*
 * Runs the stress driver for one season and one time index, both read from the analysis record,
 * which must therefore be set before the call. The driver fills local results, so a failed call
 * leaves no half-written stresses behind. A successful call then prints one table per axle type if
 * a listing is open.
 */
#include "engine/frame/debug/FortranFormat.h"
#include "engine/longterm/ltjcp/SeasonStepView.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

void PCC_STRESSES(season_step_view& v) {
    const int32_t s = v.t_ltinfo.i_curseason;
    const int32_t t = v.t_ltinfo.i_curtimeidx;
    const double tempdiff = v.d_eqtmpdiff(s, t);

    stress_table stresses;
    // Starts from the shared values, so whatever the driver leaves unset keeps its earlier value
    // after the copy back.
    stress_reference reference = v.values.reference;
    LTPCCSTRS_DRV(v.values.d_jntopn_orv, tempdiff, v.values.d_cte, v.t_ltinfo, v.t_gen, v.t_lyrgrp, v.t_suprt,
                  v.dt_trfld, v.t_cnstr, v.t_toplyr, v.t_season, stresses, reference);
    if (ORF_ERR()) {
        APPEND_TRAIL("pcc_stresses");
        return;
    }
    v.d_stresses = stresses;
    v.values.reference = reference;

    if (!v.listing.is_open()) return;
    v.listing.text("<<< calling ltpccstrs_drv is successful >>>");
    for (int a = 1; a <= kAxleColumns; ++a) {
        v.listing.line(debug::ListRecord().text("axle type index = ").integer(a));
        v.listing.text(" loadgrp   crnr_crk   trns_crk   long_crk");
        for (int g = 1; g <= kLoadGroups; ++g)
            v.listing.line(debug::ListRecord()
                               .integer(g)
                               .real(stresses(a, g, location::corner))
                               .real(stresses(a, g, location::midslab))
                               .real(stresses(a, g, location::longitudinal)));
    }
}

}  // namespace orfkv3
