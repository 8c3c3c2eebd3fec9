/*
 * Adds the fatigue damage of one time index to the season record and turns it into cracking
 * percentages for three crack types. The load table is built once and shared; each crack type then
 * takes its own slice of the stress table, so the stresses must be computed before the call.
 */
#include "engine/frame/debug/FortranFormat.h"
#include "engine/longterm/ltjcp/SeasonStepView.h"
#include "engine/longterm/pccdistrs/Fatigue.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

namespace {

struct crack_type {
    int location;                  // slice of the stress table
    float season_record::*damage;  // cumulative damage of the season record
    int position;                  // position in the distress vector
    const char* text;              // the listing's line
};

constexpr crack_type kCrackTypes[] = {
    {location::midslab, &season_record::x_damage_jcpmidslab, distress::x_midslabcrack,
     "=====  jcp midlslab crack is successful for timeidx = "},
    {location::longitudinal, &season_record::x_damage_jcplong, distress::x_longcrack,
     "=====  jcp longitudinal crack is successful for timeidx = "},
    {location::corner, &season_record::x_damage_jcpcorner, distress::x_cornrcrack,
     "=====  jcp corner crack is successful for timeidx = "},
};

}  // namespace

void FATIGUE_CRACKING(season_step_view& v) {
    // Load applications of the time index, multiplied in single precision.
    axle_load_table num_loads;
    const float reliability = v.t_ltinfo.x_reldesignfct;
    const float traffact = v.t_season.x_traffact;
    // The spectra are stored with the load group first, while the table is addressed as (axle,
    // group) from 1.
    for (int g = 1; g <= kLoadGroups; ++g)
        for (int a = 1; a <= kAxleColumns; ++a)
            num_loads(a, g) = static_cast<double>(v.dt_trfld.x_axlespectra[g - 1][a - 1] * reliability * traffact);

    for (const crack_type& c : kCrackTypes) {
        const axle_load_table stress = v.d_stresses.location[c.location - 1];
        // The damage so far goes in and the new total comes out, so a repeated call for the same
        // time index would count its loads twice.
        double damage = v.t_season.*c.damage;
        double percent = 0.0;
        JCP_FATIGUE(v.t_ltinfo.i_fatiguemethod, v.t_ltinfo, v.t_gen, v.t_toplyr.x_topflexstrength, stress, num_loads,
                    damage, percent);
        // On an error this type's damage and percentage stay as they were, but types earlier in
        // the table are already updated.
        if (ORF_ERR()) {
            APPEND_TRAIL("fatigue_cracking");
            return;
        }
        v.t_season.*c.damage = static_cast<float>(damage);
        // Replaced on each call, unlike the damage.
        v.d_distress(c.position) = percent;
        if (v.listing.is_open()) {
            v.listing.line(debug::ListRecord().text(c.text).integer(v.t_ltinfo.i_curtimeidx));
            v.listing.line(debug::ListRecord().text("accumulated damage: ").real(v.t_season.*c.damage));
            v.listing.line(debug::ListRecord().text("accumulated cracks: ").real(percent));
        }
    }
}

}  // namespace orfkv3
