#pragma once
// The storage of the long-term driver and the working values of its season step, held in the
// engine's context and set back at the start of every run.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/frame/records/EngineRecords.h"
#include "engine/longterm/ltjcp/LongTermServices.h"
#include "engine/longterm/ltjcp/SeasonStepView.h"
#include "engine/longterm/types/LongTermTypes.h"
#include "engine/models/orf_tmp_types.h"

namespace orfkv3 {

// One place of the season environment table: moisture (percent), suction (atm), temperature (C).
struct season_env_point {
    float x_moist;
    float x_suction;
    float x_temp;
};
static_assert(sizeof(season_env_point) == 12);

// A season environment table: 4 time indices x 6 positions, time index fastest.
struct season_env_table {
    season_env_point point[6][4] = {};
    season_env_point& operator()(int t, int p) { return point[p - 1][t - 1]; }
    const season_env_point& operator()(int t, int p) const { return point[p - 1][t - 1]; }
};

struct LongTermState {
    // The driver's storage of a run.
    int32_t mid_season_day[4] = {};
    std::vector<double> sbmois, sgmois, sbsuct, sgsuct;  // 8784 hours each during a run
    std::vector<std::byte> tmp_blocks;                   // the four seasons' temperature result blocks
    std::array<std::byte, kLayerNodeTableBytes> node_table{};
    // The temperature model's result areas of the season days (the snapshots cleared by the
    // model on every day; the history never used on them), made on first use.
    std::unique_ptr<tmp_history> tmp_history_area;
    std::unique_ptr<tmp_snapshots> tmp_snapshot_area;
    season_env_table season_env[4];
    season_env_table work_env;
    tempdiff_table tempdiff;
    toplayer_properties toplyr{};
    season_record season{};
    stress_table stresses{};
    distress_vector distress;
    double d_iri0 = 0.0;       // initial IRI, m/km
    double d_anltmprng = 0.0;  // annual air-temperature range, F
    int32_t plot_row = 0;
    int32_t host = 0;
    int32_t plot_handle = 0;

    // The season step's working values.
    double d_pcctop = 0.0;  // PCC top and bottom temperature of the current time index, C
    double d_pccbot = 0.0;
    double d_eqage_hr = 0.0;
    double d_strnglt[4] = {};
    double d_varlt[4] = {};
    double d_modlt = 0.0;
    double d_kvalue = 0.0;
    double d_thermstrain = 0.0;
    double d_jcpfault = 0.0;
    double d_iri = 0.0;
    double d_psi = 0.0;
    season_step_values step;

    // Stand-in models a test installed (kept across runs).
    std::optional<lt_services> installed;

    // The start of a run: everything but the installed models back to its initial value.
    void begin_run() {
        std::optional<lt_services> keep = installed;
        *this = LongTermState{};
        installed = keep;
    }
};

}  // namespace orfkv3
