// Output of the temperature model: the temperatures shifted and the result records stored at
// the end of every increment, the mean and softened set temperatures at the end of the run, the
// node table in the debug file and the split of a processor time.
#include <cmath>
#include <cstdio>

#include "engine/frame/context/EngineContext.h"
#include "engine/frame/debug/FortranFormat.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/models/MachineNumbers.h"
#include "engine/models/orf_tmp_run.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3::tmp {

// Closes each increment and, later, the whole run. After an increment the new temperatures become
// the previous ones for the next, and the kind of analysis decides whether the node table is
// copied into the history, into the snapshots or nowhere. POST_PROCESS then averages the set
// temperatures left in the live table and softens them in the last slot of the history, so it has
// to follow the last increment. The debug table is read from the state in the engine context,
// while SEC2DHMS is a plain conversion that shares nothing with the run.
void Run::TIMESTEP_POSTPROCESS() {
    constexpr const char* kRoutine = "timestep_postprocess";
    // The shift comes before the kind is looked at, so it also happens when nothing is stored, and
    // a stored table holds equal previous and new temperatures.
    for (auto& node : s_.t_nodlprp) node.d_tempprev = node.d_temptr;
    const double increment_hours = a_.dt / 3600.0;
    using debug::format_f;
    using debug::format_i;
    switch (a_.kind) {
    case kTmpEarlyAge:
        // A record is due when the run hour lies within half an increment of d_nextrechr: with dt
        // = 360 s that is less than 0.05 h to either side. The counter can go one past
        // kTmpRecords, which closes this branch for good; the inner test keeps the index in range.
        if (s_.i_numrec <= kTmpRecords && std::abs(s_.d_hour - s_.d_nextrechr) < 0.5 * increment_hours) {
            ++s_.i_numrec;
            if (s_.i_numrec <= kTmpRecords) {
                const auto k = static_cast<std::size_t>(s_.i_numrec - 1);
                a_.hist.d_rechour[k] = s_.d_elapsedhr;
                a_.hist.t_recnode[k] = s_.t_nodlprp;
            }
            // Record times step by the single-precision 0.1 hour.
            s_.d_nextrechr += widened(0.1f);
            if (s_.debug) {
                debug_stars();
                debug_timing();
                debug_text(">>> i_time_inc     = " + format_i(s_.i_time_inc, 8) + " of " +
                           format_i(s_.i_total_time_incs, 8));
                debug_text(">>> i_houridx_year = " + format_i(s_.i_houridx_year, 8));
                debug_text(">>> d_hour         = " + format_f(s_.d_hour, 12, 5));
                debug_text(">>> d_elapsedhr    = " + format_f(s_.d_elapsedhr, 12, 5));
                DUMP_NODAL_INFO(a_.i_totalnodes);
            }
        }
        return;
    case kTmpEarlyAgeNoStore: return;
    case kTmpLongTermDay: {
        if (s_.i_hour_unwrapped < s_.i_firststorehour) return;
        // The fraction of the run hour must be smaller than one increment, so only increments at
        // or just after a whole hour go on.
        if (std::abs(s_.d_hour - std::trunc(s_.d_hour)) >= increment_hours) return;
        for (int32_t j = 0; j < kTmpSnapshots; ++j) {
            // Only the first increment that qualifies stores a snapshot.
            if (s_.i_snaphour_year[j] != s_.i_hour_unwrapped || s_.ib_snapstored[j]) continue;
            s_.ib_snapstored[j] = true;
            // The run starts 24 hours before the analysed day, so run hour 26 is recorded as hour
            // 2 of that day.
            a_.snaps.d_rechour[j] = s_.d_hour - 24.0;
            a_.snaps.t_recnode[j] = s_.t_nodlprp;
            if (s_.debug) {
                debug_stars();
                debug_text(">>> i_time_inc     = " + format_i(s_.i_time_inc, 8));
                debug_text(">>> i_houridx_year = " + format_i(s_.i_houridx_year, 8));
                debug_text(">>> d_hour         = " + format_f(s_.d_hour, 12, 5));
                DUMP_NODAL_INFO(a_.i_totalnodes);
            }
        }
        return;
    }
    default: failed("i_analysistype was not defined", kRoutine, 101); return;
    }
}

void Run::POST_PROCESS() {
    constexpr const char* kRoutine = "post_process";
    a_.d_avgsettemp = 0.0;
    if (a_.kind < 1 || a_.kind > 3) {
        failed("i_analysistype was not defined", kRoutine, 101);
        return;
    }
    // No set temperatures are kept for a long-term day, so its mean stays 0.
    if (a_.kind == kTmpLongTermDay) return;
    const int32_t n = a_.i_totalnodes;
    double sum = 0.0;
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        const nodal_properties& p = s_.t_nodlprp[static_cast<std::size_t>(i)];
        if (p.i_layertype < 1 || p.i_layertype > 9) {
            failed("layer type t_nodlprp(i_node)%i_layertype is undefined", kRoutine, 103);
            return;
        }
        if (!hydrating(p)) continue;
        sum += p.d_settemp;
        ++count;
    }
    // Without a hydrating node the mean stays 0 and the division is skipped.
    if (count > 0) a_.d_avgsettemp = sum / count;
    if (s_.i_settempadj != 1 || a_.kind != kTmpEarlyAge) return;
    // The deviations of the set temperatures from their mean are softened in the last record.
    const double mean = a_.d_avgsettemp;
    // The slot is addressed by kTmpRecords and not by the number of records stored.
    auto& last = a_.hist.t_recnode[kTmpRecords - 1];
    for (int32_t i = 0; i < n; ++i) {
        const nodal_properties& p = s_.t_nodlprp[static_cast<std::size_t>(i)];
        if (p.i_layertype < 1 || p.i_layertype > 9) {
            failed("layer type t_nodlprp(i_node)%i_layertype is undefined", kRoutine, 101);
            return;
        }
        // With a mean of 30, a factor of 3 and a node at 36, the record gets 30 + 6 / 3 = 32; the
        // live table keeps 36.
        if (hydrating(p)) last[static_cast<std::size_t>(i)].d_settemp = mean + (p.d_settemp - mean) / s_.d_settempfctr;
    }
}

}  // namespace orfkv3::tmp

namespace orfkv3 {

void DUMP_NODAL_INFO(int32_t n) {
    const TmpState& s = engine_context().temperature;
    std::FILE* f = debug::unit_file(s.debug_unit);
    if (!s.debug || f == nullptr) return;
    using debug::format_e;
    std::fputs("*** nodal info ***\n", f);
    std::fputs(
        "Node   Coord    Equiage   Temptr    SetTemp   SetTime    DegHydr  HeatHydr  SpcHeat   ThrmCndt   "
        "ActEng(2)   Diffus  \n",
        f);
    // The second bound keeps the index inside the table when the caller passes a larger count.
    for (int32_t i = 0; i < n && i < kTmpMaxNodes; ++i) {
        const nodal_properties& p = s.t_nodlprp[static_cast<std::size_t>(i)];
        std::string line = debug::format_i(i + 1, 4);
        for (double v : {p.d_coord, p.d_eqage, p.d_temptr, p.d_settemp, p.d_settime, p.d_deghydr, p.d_hthydr,
                         p.d_spcheat, p.d_thrmcndt, p.d_acteng[0], p.d_acteng[1], p.d_diffusivity})
            line += format_e(v, 11, 3);
        line += '\n';
        std::fputs(line.c_str(), f);
    }
}

void SEC2DHMS(float& seconds, int32_t& days, int32_t& hours, int32_t& minutes) {
    // This is first the total in whole minutes, from which hours and days are taken before it is
    // cut to the remainder: 90061 s gives 1501 min, then 1 day, 1 hour and 1 minute.
    minutes = static_cast<int32_t>(seconds / 60.0f);
    hours = minutes > 60 ? minutes / 60 : 0;
    if (hours > 24) {
        days = hours / 24;
        hours = hours - 24 * days;
    } else {
        days = 0;
    }
    minutes = minutes - 1440 * days - 60 * hours;
    // The argument is replaced by what is left, fractions included; 90061 s leaves 1 s.
    seconds = seconds - static_cast<float>(60 * minutes) - static_cast<float>(3600 * hours) -
              static_cast<float>(86400 * days);
}

}  // namespace orfkv3
