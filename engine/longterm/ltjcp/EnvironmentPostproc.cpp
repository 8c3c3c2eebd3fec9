/*
 * Reduces the temperature blocks and hourly moisture series of a run to small tables by season and
 * time index. ENVOUT_POSTPROC first fills s.tempdiff with equivalent linear temperature
 * differences, then s.season_env with temperature, or moisture and suction, at six positions. The
 * blocks are raw bytes, reached by fixed offsets through the node accessors. The mid-season days
 * and the results of the moisture and temperature models must be in the state beforehand. A
 * failure stays in the error state and ends the function before season_env is written.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/calendar/Calendar.h"
#include "engine/frame/debug/FortranFormat.h"
#include "engine/frame/math/LinearInterpolation.h"
#include "engine/longterm/ltjcp/LongTermDriver.h"
#include "engine/longterm/pccstress/EquivalentTemperature.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

namespace {

constexpr const char* kStep = "envout_postproc";
constexpr int kNodesPerBlock = 100;
// The hours of the day of the four time indices.
constexpr int32_t kTimeIndexHour[4] = {2, 8, 14, 20};

// A node takes 224 bytes and a time block 100 nodes, or 22400 bytes, starting 32 bytes into the
// result block. Both indices count from 1: t = 2, i = 3 gives 32 + 22400 + 448 = 22880.
std::size_t node_offset(int t, int i) {
    return 32 + 22400 * static_cast<std::size_t>(t - 1) + 224 * static_cast<std::size_t>(i - 1);
}

template <class T>
T read_at(const std::byte* block, std::size_t offset) {
    // Copying the bytes puts no demand on the alignment of the offset; T must be trivially
    // copyable.
    T value;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

std::string env_line(int s, int t, double a, double b, double c) {
    std::string line = debug::format_i(s, 4) + " " + debug::format_i(t, 4) + " ";
    for (double v : {a, b, c}) line += debug::format_f(v, 9, 3) + " ";
    return line;
}

}  // namespace

double tmp_node_temperature(const std::byte* block, int t, int i) {
    return read_at<double>(block, node_offset(t, i) + 104);
}
int32_t tmp_node_group(const std::byte* block, int t, int i) { return read_at<int32_t>(block, node_offset(t, i) + 4); }
int32_t tmp_node_layer(const std::byte* block, int t, int i) { return read_at<int32_t>(block, node_offset(t, i) + 8); }

void ENVOUT_POSTPROC(const lt_run_records& r, LongTermState& s, lt_driver_listings& listings) {
    const auto block = [&](int season) { return s.tmp_blocks.data() + kTmpResultBlockBytes * (season - 1); };
    int32_t n = 0;
    std::memcpy(&n, s.node_table.data(), sizeof n);
    // n counts intervals, so there are n + 1 nodes and n may be 1 to 99. Zero would divide by zero
    // in the depths below, and more than 100 nodes would read into the next time block.
    if (n < 1 || n + 1 > kNodesPerBlock) {
        LOG_ORFERR("pcc node intervals of the temperature model are not within range", kStep, kRoutineError,
                   SeveritySomeFailure);
        return;
    }
    // The top layer, located through node 1 of the last block computed.
    toplayer_properties top{};
    top.i_topgrpidx = tmp_node_group(block(4), 1, 1);
    top.i_toplyridx = tmp_node_layer(block(4), 1, 1);
    const geometric_layers* layer = top_pcc_layer(r.t_lyrgrp, top, kStep);
    if (layer == nullptr) return;

    const std::size_t nodes = static_cast<std::size_t>(n) + 1;
    std::vector<double> temps(nodes), settemps(nodes), depths(nodes);
    const double h = layer->x_thickness;
    double profile_depth[10], profile[10];
    // Ten points spaced evenly from the surface (k = 0) to the full thickness (k = 9), while the
    // nodes below divide the same thickness into n equal intervals. The interpolation carries the
    // profile from the first grid to the second.
    for (int k = 0; k < 10; ++k) profile_depth[k] = h * k / 9.0;
    for (std::size_t i = 0; i < nodes; ++i) depths[i] = h * static_cast<double>(i) / n;
    const bool builtin_curl = r.t_ltinfo.i_builtincurlflg == 1;
    // Unless the flag is 1 the profile is all zero, so the set temperatures at the nodes are zero
    // too.
    for (int k = 0; k < 10; ++k) profile[k] = builtin_curl ? static_cast<double>(layer->x_settemp[k]) : 0.0;

    for (int season = 1; season <= 4; ++season) {
        for (int t = 1; t <= 4; ++t) {
            for (std::size_t i = 0; i < nodes; ++i)
                temps[i] = tmp_node_temperature(block(season), t, static_cast<int>(i) + 1);
            LINR_INTPOL(profile, profile_depth, depths, settemps);
            double diff = 0.0;
            EQLINEARTMPDIFF(temps, settemps, h, diff);
            if (ORF_ERR()) {
                APPEND_TRAIL(kStep);
                return;
            }
            s.tempdiff(season, t) = diff;
        }
    }

    // The node nearest mid-depth, counted from 1. With n = 10 there are 11 nodes and 5.5 rounds to
    // 6, the exact middle; with n = 9 it is 5, the upper of the two middle nodes.
    const int m = static_cast<int>(std::round((n + 1) * 0.5));
    if (listings.on()) {
        listings.main.text("<< envout_postproc >>");
        listings.temp.line(debug::format_a("season   timeidx  pcctop  pccmid  pccbut", 40));
        listings.moist.line(debug::format_a("season   timeidx  sbtop  sbbut sgmid", 40));
        listings.suct.line(debug::format_a("season time   sbtop   sbbut  sgmid", 40));
    }
    const int32_t leap = r.t_env.i_leapyrflg;
    for (int season = 1; season <= 4; ++season) {
        season_env_table& env = s.season_env[season - 1];
        for (int t = 1; t <= 4; ++t) {
            // Hours count from 1, hence the hour - 1 in the lookups below. For mid-season day 46
            // and t = 1 the value passed in is 24 * 45 + 2 = 1082.
            const int32_t hour =
                calendar::CORRECT_HOUROFYEAR(leap, 24 * (s.mid_season_day[season - 1] - 1) + kTimeIndexHour[t - 1]);
            env(t, 1).x_temp = static_cast<float>(tmp_node_temperature(block(season), t, 1));
            env(t, 2).x_temp = static_cast<float>(tmp_node_temperature(block(season), t, m));
            env(t, 3).x_temp = static_cast<float>(tmp_node_temperature(block(season), t, n + 1));
            // The top and bottom of the subbase share one hourly value; position 6 takes the
            // subgrade series.
            for (int p : {4, 5}) {
                env(t, p).x_moist = static_cast<float>(s.sbmois[hour - 1]);
                env(t, p).x_suction = static_cast<float>(s.sbsuct[hour - 1]);
            }
            env(t, 6).x_moist = static_cast<float>(s.sgmois[hour - 1]);
            env(t, 6).x_suction = static_cast<float>(s.sgsuct[hour - 1]);
            // The tables for this time index are complete here; the rest of the pass just writes
            // the listings.
            if (!listings.on()) continue;
            lt_listing& l = listings.main;
            l.text("<< envout_postproc >>");
            l.line(debug::ListRecord().text("i_season = ").integer(season).text("i_period= ").integer(t));
            l.text(" == moisture,% (sbtop,sbbut,sgmid) ");
            l.line(debug::ListRecord().real(env(t, 4).x_moist).real(env(t, 5).x_moist).real(env(t, 6).x_moist));
            l.text(" == suction,atm (sbtop,sbbut,sgmid) ");
            l.line(debug::ListRecord().real(env(t, 4).x_suction).real(env(t, 5).x_suction).real(env(t, 6).x_suction));
            l.text(" == pcc temp,C (pcctop,pccbut) ");
            l.line(debug::ListRecord().real(env(t, 1).x_temp).real(env(t, 2).x_temp).real(env(t, 3).x_temp));
            listings.temp.line(env_line(season, t, env(t, 1).x_temp, env(t, 2).x_temp, env(t, 3).x_temp));
            listings.moist.line(env_line(season, t, env(t, 4).x_moist, env(t, 5).x_moist, env(t, 6).x_moist));
            listings.suct.line(env_line(season, t, env(t, 4).x_suction, env(t, 5).x_suction, env(t, 6).x_suction));
        }
    }
}

}  // namespace orfkv3
