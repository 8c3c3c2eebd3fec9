// The temperature post-processing of the early-age run: the nodes of the evaluated positions,
// the set-temperature and set-time profiles written back into the new layer's record, the
// strength-loss factor written back into its concrete, and the temperature debug tables.
#include <algorithm>
#include <vector>

#include "engine/calendar/Calendar.h"
#include "engine/earlyage/eapcc_debug.h"
#include "engine/earlyage/eapcc_run.h"
#include "engine/frame/math/LinearInterpolation.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/mech_prop.h"

namespace orfkv3 {

namespace {

constexpr const char* kRoutine = "eatmp_postproc";

constexpr const char* kNodeHeader =
    "hour     tmptr  deghydr    hthydr    spcwt    spcheat  thrmcndt   acteng    eqage   maturtmpti airtmptr   "
    "solarrad windspeed relhum settemp convcoef irradflux evapflux acteng4trng equage4strng";
constexpr const char* kOldNodeHeader =
    "hour     tmptr  deghydr    hthydr    spcwt    spcheat  thrmcndt   acteng    eqage   maturtmpti airtmptr   "
    "solarrad windspeed relhum settemp  convcoef irradflux evapflux acteng4trng equage4strng";

}  // namespace

// Needs complete temperature records, and must run before node_profiles, which indexes vectors
// sized here. A failed range check returns early and leaves the later results unwritten.
void EapccRun::EATMP_POSTPROC() {
    const int32_t e1 = s.t_lyrinfo[0].i_numelem_layer;
    const int32_t e2 = a.overlay ? s.t_lyrinfo[1].i_numelem_layer : 0;
    // With an overlay the numbering runs straight on into the old slab. For e1 = 4 and e2 = 8
    // there are 13 nodes: 1 to 5 in the new layer and 6 to 13 in the old one.
    s.i_numpccnodes = a.overlay ? e1 + e2 + 1 : e1 + 1;
    if (e1 < 1 || e2 < 0 || s.i_numpccnodes > kTmpMaxNodes) {
        models::fail("the element counts of the concrete layers are not within range", kRoutine);
        return;
    }
    const auto n = static_cast<std::size_t>(s.i_numpccnodes);
    s.d_nodesettemp.assign(n, 0.0);
    s.d_nodetempnow.assign(n, 0.0);
    s.d_nodetempprev.assign(n, 0.0);
    // With an overlay all nodes take the set temperature of node e1 + 1, the bottom of the new
    // layer; otherwise each node has its own.
    for (std::size_t i = 1; i <= n; ++i)
        s.d_nodesettemp[i - 1] = a.overlay ? last(e1 + 1).d_settemp : last(static_cast<int>(i)).d_settemp;

    s.i_pccnode[0] = 1;
    // Integer division picks the middle node: 4 elements give node 3 of 5, and 5 elements give
    // node 3 of 6.
    s.i_pccnode[1] = (e1 + 2) / 2;
    s.i_pccnode[2] = e1 + 1;
    if (a.overlay) {
        // For e1 = 4 and e2 = 8 the old slab's positions are nodes 6, 10 and 13.
        s.i_oldpccnode[0] = e1 + 2;
        s.i_oldpccnode[1] = e1 + 2 + e2 / 2;
        s.i_oldpccnode[2] = e1 + e2 + 1;
    }

    // The new layer's record, by the indices of the surface node.
    const nodal_properties& top = node(1, 1);
    // The indices come from the temperature record and select array elements below, so their
    // ranges are tested before any use.
    if (top.i_lyrgpidx < 1 || top.i_lyrgpidx > 3 || top.i_lyridx < 1 || top.i_lyridx > 5 || top.i_matlidx < 1 ||
        top.i_matlidx > 5) {
        models::fail("the surface node is not in a concrete layer of the layer groups", kRoutine);
        return;
    }
    geometric_layers& layer = a.lyrgrp[static_cast<std::size_t>(top.i_lyrgpidx - 1)].t_geolyr[top.i_lyridx - 1];
    const double t = layer.x_thickness;
    std::vector<double> depths(10), settime(n), nodedepth(n), values(10);
    // Ten points from surface to bottom span nine intervals: a thickness of 9 gives the depths 0,
    // 1, 2 and so on up to 9.
    for (int k = 0; k < 10; ++k) depths[static_cast<std::size_t>(k)] = t * k / 9.0;
    for (std::size_t i = 1; i <= n; ++i) {
        settime[i - 1] = last(static_cast<int>(i)).d_settime;
        nodedepth[i - 1] = n > 1 ? t * static_cast<double>(i - 1) / static_cast<double>(n - 1) : 0.0;
    }
    LINR_INTPOL(s.d_nodesettemp, nodedepth, depths, values);
    for (int k = 0; k < 10; ++k) layer.x_settemp[k] = static_cast<float>(values[static_cast<std::size_t>(k)]);
    // The vector of results is reused, so the set temperatures have to be copied into the layer
    // before this call overwrites them.
    LINR_INTPOL(settime, nodedepth, depths, values);
    for (int k = 0; k < 10; ++k) layer.x_settime[k] = static_cast<float>(values[static_cast<std::size_t>(k)]);

    // The strength-loss factor of the new concrete.
    pcc_material& pcc = a.pcc[static_cast<std::size_t>(top.i_matlidx - 1)];
    if (pcc.i_cmntidx < 1 || pcc.i_cmntidx > 5) {
        models::fail("t_pcc%i_cmntidx is not within range", kRoutine);
        return;
    }
    const pcc_material copy = pcc;
    std::vector<double> mean(static_cast<std::size_t>(i_max_eatmpsteps));
    for (int k = 1; k <= i_max_eatmpsteps; ++k) {
        double sum = 0.0;
        // The mean covers the new layer alone, nodes 1 to e1 + 1, because the factor belongs to
        // the new concrete.
        for (int i = 1; i <= s.i_pccnode[2]; ++i) sum += node(k, i).d_temptr;
        mean[static_cast<std::size_t>(k - 1)] = sum / s.i_pccnode[2];
    }
    LTPCCSLF(a.cmnt[static_cast<std::size_t>(pcc.i_cmntidx - 1)].i_cmnttype, mean, copy, s.d_strnglossfct);
    // On failure the material keeps its former strength-loss factor.
    if (models::failed_in(kRoutine)) return;
    pcc.x_strngloss = static_cast<float>(s.d_strnglossfct);

    if (!s.gl_dbugfiles) return;
    const auto node_row = [&](int k, int nd, double settemp) {
        const nodal_properties& r = node(k, nd);
        int32_t leap = s.i_leapflag;
        // The weather table is hourly, so the record hour is rounded and neighbouring records
        // share a row. The hour counts from 1, hence h - 1 in the lookup.
        int32_t hour = a.cnstr.i_cnstrhouryr + nearest_int(rechour(k));
        const int32_t h = calendar::CORRECT_HOUROFYEAR(leap, hour);
        const float* w = a.hourly.x_data[h - 1];
        eadebug::row row;
        // The values follow the column order of the headers, which is why w[3] (windspeed) stands
        // before w[2] (relhum). The ages are divided by 3600 to turn seconds into hours.
        for (double v : {rechour(k),
                         r.d_temptr,
                         r.d_deghydr,
                         r.d_hthydr,
                         r.d_spcwt,
                         r.d_spcheat,
                         r.d_thrmcndt,
                         r.d_acteng[0],
                         r.d_eqage / 3600.0,
                         r.d_maturtmpti / 3600.0,
                         static_cast<double>(w[0]),
                         static_cast<double>(w[1]),
                         static_cast<double>(w[3]),
                         static_cast<double>(w[2]),
                         settemp,
                         r.d_convcoef,
                         r.d_irradflux,
                         r.d_evapflux,
                         r.d_acteng4trng,
                         r.d_equage4strng / 3600.0})
            row.f(static_cast<float>(v));
        return row.str();
    };
    for (int j = 0; j < 3; ++j) {
        eadebug::line(s.i_eatmpunit[j], kNodeHeader);
        for (int k = 1; k <= i_max_eatmpsteps; ++k)
            eadebug::line(s.i_eatmpunit[j], node_row(k, s.i_pccnode[j], last(s.i_pccnode[j]).d_settemp));
    }
    eadebug::line(s.i_detailunit, "hour     nodal temperatures .... ");
    for (int k = 1; k <= i_max_eatmpsteps; ++k) {
        eadebug::row row;
        row.f(static_cast<float>(rechour(k)));
        for (int i = 1; i <= s.i_pccnode[2]; ++i) row.f(static_cast<float>(node(k, i).d_temptr));
        eadebug::line(s.i_detailunit, row.str());
    }
    if (a.overlay) {
        // The old slab's settemp column shows its own temperature at the record where the bottom
        // of the new layer sets. At ten records an hour a set time of 5.3 gives record 53, and the
        // clamp keeps the number within the records held.
        const int k0 = std::clamp(nearest_int(10.0 * last(s.i_pccnode[2]).d_settime), 1, i_max_eatmpsteps);
        for (int j = 0; j < 3; ++j) {
            eadebug::line(s.i_eatmpoldunit[j], kOldNodeHeader);
            for (int k = 1; k <= i_max_eatmpsteps; ++k)
                eadebug::line(s.i_eatmpoldunit[j],
                              node_row(k, s.i_oldpccnode[j], node(k0, s.i_oldpccnode[j]).d_temptr));
        }
    }
}

}  // namespace orfkv3
