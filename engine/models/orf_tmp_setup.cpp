// Set-up of a temperature run: the simulated period, the node grid of the layer stack, the
// per-layer thermal records and the hydration constants; the user's initial temperatures at
// the placement moment.
#include <string>

#include "engine/calendar/Calendar.h"
#include "engine/frame/debug/FortranFormat.h"
#include "engine/models/MachineNumbers.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/UnitIds.h"
#include "engine/models/orf_pcchyd.h"
#include "engine/models/orf_tmp_run.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/UnitTable.h"

namespace orfkv3::tmp {

namespace {

// Turns the layer input into the grid and constants that the increments work on. ANALYSIS_SETUP
// fixes the start hour and number of increments, then walks the layers from the top down, checking
// indices, converting to SI units and laying nodes. The node table and layer records are built as
// copies and replace the live ones only after the last layer has passed, whereas the node count
// and the hydration constants are written along the way. ASSIGN_INITEMP belongs to the increments
// and acts once, when the run reaches the placement hour. Failures are reported through the error
// state, which the caller has to test.
constexpr const char* kSetup = "analysis_setup";
constexpr double kNominalElement = 0.0254;    // m: one inch, layer types 1 to 8
constexpr int32_t kSubgradeElements = 7;      // layer type 9
constexpr int32_t kLongTermSeconds = 169200;  // 47 hours

bool in_range(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

std::string unit_name(int32_t id) {
    const auto name = orf_unitcv::unit_name20(id);
    std::string text(name.data(), name.size());
    // For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // result is an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

void Run::ANALYSIS_SETUP() {
    // The copy starts from the live table, so node fields not assigned below, such as the initial
    // temperatures, survive the set-up.
    tmp_node_table scratch = s_.t_nodlprp;
    tmp_layer_info info = a_.lyrinfo;
    a_.i_totalnodes = 0;

    // The simulated period. A non-positive increment is refused for every kind.
    switch (a_.kind) {
    case kTmpEarlyAge:
    case kTmpEarlyAgeNoStore: {
        // Taking off the hour of the day leads to the start of the placement day, and 24 more to
        // the day before: hour 2386 of the year at hour 10 of the day gives 2352. Early in the
        // year this can fall below the first hour, hence the wrapped value beside it.
        s_.i_starthour_unwrapped = a_.cnstr.i_cnstrhouryr - a_.cnstr.i_cnstrhour - 24;
        s_.i_starthour_year = calendar::CORRECT_HOUROFYEAR(a_.leapflag, s_.i_starthour_unwrapped);
        // Tested before the increment is used as a divisor.
        if (a_.dt <= 0.0) {
            models::fail("d_timeincr_sec <= 0", kSetup);
            return;
        }
        const double h = placement_hour();
        // The run covers the time up to placement and 72.1 hours after it. Placement at run hour
        // 34 with dt = 360 s gives 106.1 x 3600 / 360 = 1061 increments; rounding absorbs the
        // small error of the single-precision constant.
        s_.i_total_time_incs = nearest_integer((h + widened(72.1f)) * 3600.0 / a_.dt);
        // The first record is due at the moment of placement.
        s_.d_nextrechr = h;
        break;
    }
    case kTmpLongTermDay:
        // The run begins one full day before the analysed day, which gives the profile 24 hours to
        // develop before anything is stored. Day 10 starts at hour 192.
        s_.i_starthour_unwrapped = 24 * a_.day - 48;
        s_.i_starthour_year = calendar::CORRECT_HOUROFYEAR(a_.leapflag, s_.i_starthour_unwrapped);
        // Snapshots fall on hours 2, 8, 14 and so on of the analysed day: for day 10 the first is
        // hour 218, which is run hour 26.
        for (int32_t j = 0; j < kTmpSnapshots; ++j) s_.i_snaphour_year[j] = 24 * a_.day + 2 + 6 * j - 24;
        if (a_.dt <= 0.0) {
            models::fail("d_timeincr_sec <= 0", kSetup);
            return;
        }
        s_.i_total_time_incs = nearest_integer(kLongTermSeconds / a_.dt);
        // An increment longer than 94 hours rounds to zero increments and is refused here.
        if (s_.i_total_time_incs <= 0) {
            models::fail("i_total_time_incs <= 0", kSetup);
            return;
        }
        // Compared with the unwrapped hour of the increment, so a run starting in the previous
        // year (day 1 or 2) still reaches its snapshot hours.
        s_.i_firststorehour = s_.i_starthour_unwrapped + 24;
        break;
    default: models::fail("i_analysistype is undefined", kSetup); return;
    }
    debug_text(">>> i_total_time_incs:" + debug::format_i(s_.i_total_time_incs, 8));

    const int32_t layers = a_.geogen.i_totalnumlayers;
    if (!in_range(layers, 1, 10)) {
        models::fail("t_geogen%i_totalnumlayers is not within range", kSetup);
        return;
    }
    bool hydrationDone = false;
    float depth = 0.0f;  // the running depth is accumulated in single precision
    int32_t node = 0;
    for (int32_t i = 1; i <= layers; ++i) {
        const master_layertable& row = a_.mlyr[static_cast<std::size_t>(i - 1)];
        // Both indices count from 1 and are checked before they address the layer tables.
        if (!in_range(row.i_lyrgpidx, 1, 3) || !in_range(row.i_lyridx, 1, 5)) {
            models::fail("t_mlyrtbl layer group or layer index is not within range", kSetup);
            return;
        }
        const geometric_layers& geo =
            a_.lyrgrp[static_cast<std::size_t>(row.i_lyrgpidx - 1)].t_geolyr[row.i_lyridx - 1];
        layer_thermal_info& li = info[static_cast<std::size_t>(i - 1)];

        // The conversion works on a local copy, so the layer input keeps the user's unit.
        double thick = geo.x_thickness;
        if (!models::convert(geo.i_thicknessunit, units::kMetre, thick, kSetup)) return;
        li.d_thick = thick;
        li.i_thickunit = units::kMetre;

        const int32_t type = row.i_lyrtype;
        if (in_range(type, 1, 8)) {
            li.d_elemsize = kNominalElement;
            li.i_numelem_layer = nearest_integer(thick / kNominalElement);
            // The element count is a divisor further down, so zero must not get past this point.
            if (li.i_numelem_layer < 1) {
                models::fail("layer thinner than half an element (0.0127 m) gets no element", kSetup);
                return;
            }
        } else if (type == 9) {
            // The subgrade gets a fixed number of elements, so its element size grows with its
            // thickness.
            li.i_numelem_layer = kSubgradeElements;
            li.d_elemsize = thick / kSubgradeElements;
        } else {
            failed("layer type i_mattype(i_node) is undefined", kSetup, 103);
            return;
        }

        // Materials the later steps read by index: early-age nodes read a concrete record.
        if (is_concrete(type) || geo.i_eaflg == 1) {
            if (!in_range(row.i_matlidx, 1, 5)) {
                models::fail("i_pccidx is not within range", kSetup);
                return;
            }
            const pcc_material& pcc = a_.pcc[static_cast<std::size_t>(row.i_matlidx - 1)];
            if (!in_range(pcc.i_cmntidx, 1, 5)) {
                models::fail("t_pcc%i_cmntidx is not within range", kSetup);
                return;
            }
            if (!in_range(pcc.i_aggidx, 1, 5)) {
                models::fail("t_pcc%i_aggidx is not within range", kSetup);
                return;
            }
        }
        // The thermal properties of these two layer types are looked up in the subbase and
        // subgrade table by this index.
        if (type == 8 || type == 9) {
            if (!in_range(row.i_matlidx, 1, 5)) {
                models::fail("i_sbsgidx is not within range", kSetup);
                return;
            }
        }

        // Hydration constants of the first early-age concrete of the run.
        if (is_concrete(type) && geo.i_eaflg == 1 && !hydrationDone) {
            hydrationDone = true;
            pcc_material& pcc = a_.pcc[static_cast<std::size_t>(row.i_matlidx - 1)];
            // The three calls build on each other through the same local copies, and each is
            // tested before the next. Cement and hydration parameters go back into the caller's
            // records only when all three have succeeded, so a failure leaves both as they were.
            cement cmnt = a_.cmnt[static_cast<std::size_t>(pcc.i_cmntidx - 1)];
            hydration_parameters param = pcc.t_hydrparam;
            HYDCNST_SI(cmnt, pcc.t_mixprprtn, param);
            if (models::failed_in(kSetup)) return;
            DEGHYD_CRIT(pcc.t_mixprprtn, param);
            if (models::failed_in(kSetup)) return;
            DEGHYD28D_SI(param);
            if (models::failed_in(kSetup)) return;
            a_.cmnt[static_cast<std::size_t>(pcc.i_cmntidx - 1)] = cmnt;
            pcc.t_hydrparam = param;
            if (pcc.i_maturityfunctype != 2) {
                if (!in_range(param.i_hydmthd_flg, 1, 5)) {
                    models::fail("t_hydrparam%i_hydmthd_flg is not within range", kSetup);
                    return;
                }
                // Methods 1 and 2 replace the activation energy of the concrete by the computed
                // one; methods 3 to 5 keep the input value. PCC_MATURITY reads x_acteng in every
                // increment, so the choice must be settled here.
                if (param.i_hydmthd_flg <= 2) {
                    pcc.x_acteng = param.x_1pkhydrcnsts[idx_hydracteng - 1];
                    pcc.i_actengunit = units::kJoulePerMole;
                }
            }
        }

        // A top layer always has an even number of elements.
        if (li.i_numelem_layer % 2 == 1 && geo.i_topflg == 1) ++li.i_numelem_layer;
        // The size is worked out again from the final count so that the elements fill the layer
        // exactly. A top layer of 0.28 m gives 11 nominal elements, raised to 12, each 0.02333 m.
        li.d_elemsize = thick / li.i_numelem_layer;
        li.i_elemsizeunit = units::kMetre;

        // The node at the top of a layer belongs to the layer above.
        const int32_t added = i == 1 ? li.i_numelem_layer + 1 : li.i_numelem_layer;
        for (int32_t k = 0; k < added; ++k) {
            // Tested before each write, since the table has a fixed size.
            if (node >= kTmpMaxNodes) {
                models::fail("max node is exceeded - may be due to thick layers", kSetup);
                return;
            }
            // The first node lies at depth 0, and each later one lies an element of its own layer
            // below the node before. The element above a node therefore has that node's size and
            // material, which the finite-difference update relies on.
            if (node > 0) depth = static_cast<float>(depth + li.d_elemsize);
            nodal_properties& p = scratch[static_cast<std::size_t>(node)];
            p.d_coord = depth;
            p.i_glayer = i;
            p.i_lyrgpidx = row.i_lyrgpidx;
            p.i_lyridx = row.i_lyridx;
            p.i_layertype = type;
            p.i_matlidx = row.i_matlidx;
            p.d_elemsize = li.d_elemsize;
            p.i_elemsizeunit = units::kMetre;
            // Input flags are reduced to 1 for yes and 2 for no; later steps test for 1.
            p.i_iftop = geo.i_topflg == 1 ? 1 : 2;
            p.i_ifea = geo.i_eaflg == 1 ? 1 : 2;
            ++node;
        }
        a_.i_totalnodes = node;

        const thermal_properties& th = geo.t_therm;
        // The input values are copied first and converted inside the layer record, which leaves
        // the user's layer data unchanged.
        li.d_thrmcndtini = th.x_thrmcndtini;
        li.d_spcheatini = th.x_spcheat;
        li.d_densityini = th.x_spcweight;
        if (!models::convert(th.i_thrmcndtunit, units::kWattPerMDegC, li.d_thrmcndtini, kSetup)) return;
        if (!models::convert(th.i_spcheatunit, units::kJoulePerKgDegC, li.d_spcheatini, kSetup)) return;
        if (!models::convert(th.i_spcweightunit, units::kKgPerM3, li.d_densityini, kSetup)) return;
        li.i_thrmcndtiniunit = units::kWattPerMDegC;
        li.i_specheatiniunit = units::kJoulePerKgDegC;
        li.i_densityiniunit = units::kKgPerM3;
    }

    // Reached only when all layers have passed. The debug listing below reads the live tables, so
    // it has to come after these two assignments.
    s_.t_nodlprp = scratch;
    a_.lyrinfo = info;
    debug_layer_info();
}

void Run::debug_layer_info() const {
    if (!s_.debug) return;
    using debug::format_f;
    using debug::format_i;
    debug_stars();
    debug_text("*** layer info ***");
    for (int32_t i = 1; i <= a_.geogen.i_totalnumlayers; ++i) {
        const master_layertable& row = a_.mlyr[static_cast<std::size_t>(i - 1)];
        const layer_thermal_info& li = a_.lyrinfo[static_cast<std::size_t>(i - 1)];
        debug_text(">>> layer number               :" + format_i(i, 5));
        debug_text("i_lyrgpidx,i_lyridx,i_matlidx  :" + format_i(row.i_lyrgpidx, 5) + format_i(row.i_lyridx, 5) +
                   format_i(row.i_matlidx, 5));
        debug_text("i_numelem_layer                :" + format_i(li.i_numelem_layer, 5));
        debug_text("d_thick,i_thickunit            :" + format_f(li.d_thick, 12, 5) + " " + unit_name(li.i_thickunit));
        debug_text("d_elemsize,i_elemsizeunit      :" + format_f(li.d_elemsize, 12, 5) + " " +
                   unit_name(li.i_elemsizeunit));
        debug_text("d_thrmcndtini,i_thrmcndtiniunit:" + format_f(li.d_thrmcndtini, 12, 5) + " " +
                   unit_name(li.i_thrmcndtiniunit));
        debug_text("d_spcheatini,i_specheatiniunit :" + format_f(li.d_spcheatini, 12, 3) + " " +
                   unit_name(li.i_specheatiniunit));
        debug_text("d_densityini,i_densityiniunit  :" + format_f(li.d_densityini, 12, 3) + " " +
                   unit_name(li.i_densityiniunit));
    }
    debug_stars();
    debug_text("*** nodal info ***");
    debug_text(" node glayer lyrgp lyridx lyrtyp matl ifea iftop coord  elemsize");
    for (int32_t i = 0; i < a_.i_totalnodes; ++i) {
        const nodal_properties& p = s_.t_nodlprp[static_cast<std::size_t>(i)];
        debug_text(format_i(i + 1, 5) + format_i(p.i_glayer, 7) + format_i(p.i_lyrgpidx, 6) + format_i(p.i_lyridx, 7) +
                   format_i(p.i_layertype, 7) + format_i(p.i_matlidx, 5) + format_i(p.i_ifea, 5) +
                   format_i(p.i_iftop, 6) + format_f(p.d_coord, 10, 5) + format_f(p.d_elemsize, 10, 5));
    }
}

// Overwrites the previous temperatures, because those are what the next update starts from.
// Nothing happens for a long-term day, before placement or once it has been done.
void Run::ASSIGN_INITEMP() {
    constexpr const char* kRoutine = "assign_initemp";
    if (a_.kind < 1 || a_.kind > 3) {
        failed("i_analysistype is undefined", kRoutine, 104);
        return;
    }
    if (a_.kind == kTmpLongTermDay || s_.ib_initempdone || !placed()) return;
    for (int32_t i = 0; i < a_.i_totalnodes; ++i) {
        nodal_properties& p = s_.t_nodlprp[static_cast<std::size_t>(i)];
        switch (p.i_layertype) {
        case 4:
        case 5: p.d_tempprev = s_.x_mixtemp; break;
        case 1:
        case 2:
        case 3:
        case 6:
        case 7:
        case 8: p.d_tempprev = s_.x_supporttemp; break;
        // The subgrade goes back to its own initial profile, dropping what the run has computed
        // for it up to placement.
        case 9: p.d_tempprev = p.d_tempini; break;
        default: failed("layer type i_mattype(i_node) is undefined", kRoutine, 103); return;
        }
    }
    // Without this flag each later increment would reset the profile and wipe out the computed
    // temperatures.
    s_.ib_initempdone = true;
    if (s_.debug) {
        debug_timing();
        debug_profile("*** ini nodal temperatures - updated with user ini temps ***");
    }
}

}  // namespace orfkv3::tmp
