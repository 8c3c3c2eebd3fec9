/*
 * Supplies simple closed-form replacements for the models behind the service table, so the tests
 * get repeatable numbers. The functions keep no state: their results depend on their arguments
 * alone and are written through the output parameters. The temperature formula is a separate
 * public function, so a test can work out the same node values that the temperature model packs
 * into its result block.
 */
#include "engine/longterm/ltjcp/tests/StandInModels.h"

#include <cmath>
#include <cstring>

namespace orfkv3::testing {

namespace {

// Eight intervals have nine nodes, hence the loop bound kIntervals + 1 below.
constexpr int32_t kIntervals = 8;

void moisture(const general&, int32_t, const subbase_subgrade*, const slab_support&, const enviroment_info&,
              const monthly_weatherdata&, hourly_series sbmois, hourly_series sgmois, hourly_series sbsuct,
              hourly_series sgsuct) {
    for (int h = 0; h < kHoursOfWeatherYear; ++h) {
        sbmois[h] = 12.0 + 0.001 * h;
        sgmois[h] = 20.0;
        sbsuct[h] = 1.5;
        sgsuct[h] = 3.0;
    }
}

template <class T>
void put(std::byte* at, T value) {
    // The target is a raw byte block, so the value is copied bytewise; writing through a cast
    // pointer would need proper alignment and a real object there.
    std::memcpy(at, &value, sizeof value);
}

void temperatures(int32_t, int32_t i_day, double& increment, std::span<const double>, std::span<const double>,
                  const lt_run_records&, std::span<std::byte, kTmpResultBlockBytes> block,
                  std::span<std::byte, kLayerNodeTableBytes> nodetable) {
    increment = 120.0;
    for (int t = 1; t <= 4; ++t)
        for (int i = 1; i <= kIntervals + 1; ++i) {
            // Time and node count from 1: after 32 leading bytes, each time takes 22400 bytes and
            // each node 224. Time 2, node 3 starts at 32 + 22400 + 448 = 22880.
            std::byte* node = block.data() + 32 + 22400 * (t - 1) + 224 * (i - 1);
            put<int32_t>(node + 4, 1);
            put<int32_t>(node + 8, 1);
            put<int32_t>(node + 16, 1);
            put<double>(node + 104, stand_in_temperature(i_day, t, i));
        }
    put<int32_t>(nodetable.data(), kIntervals);
}

void shrinkage(int32_t, double age_hr, double, double, double, const horizontal_geometry&, const cement*,
               const pcc_material*, const hourly_weatherdata&, const construction&, const toplayer_properties&,
               double& strain) {
    // Reaches half of the limit 400 at an age of 2000 hours.
    strain = 400.0 * age_hr / (age_hr + 2000.0);
}

int32_t properties(int32_t, int32_t age_days, double mod28, double modvar, const double (&s28)[4],
                   const double (&v28)[4], double (&slt)[4], double (&vlt)[4], double& modlt, double& other) {
    // The gain is 1 at 28 days and about 1.13 at 365 days. An age of 0 has no finite logarithm, so
    // callers must pass at least one day.
    const double gain = 1.0 + 0.05 * std::log(age_days / 28.0);
    for (int k = 0; k < 4; ++k) {
        slt[k] = s28[k] * gain;
        vlt[k] = v28[k];
    }
    modlt = mod28 * std::sqrt(gain);
    other = modvar;
    return 1;
}

void kvalue(double, double, double, const subbase_subgrade*, slab_support& support) { support.x_kcomposite = 200.0f; }

int32_t restraint(double strain, double, const layer_group* groups, const slab_support&, const toplayer_properties& top,
                  double (&openings)[2], double (&other)[2]) {
    openings[0] = 0.03 + 0.0002 * std::abs(strain);
    openings[1] = 0.02 + 0.0001 * std::abs(strain);
    const int32_t type = groups[top.i_topgrpidx - 1].t_geolyr[top.i_toplyridx - 1].i_loadtransfer;
    // For these two load transfer types the second opening stays constant whatever the strain.
    if (type == 3 || type == 4) openings[1] = 0.02;
    other[0] = other[1] = 0.0;
    return 1;
}

}  // namespace

double stand_in_temperature(int32_t day, int t, int node) {
    // Day 110 gives the mean of 15, and the peak of 27 comes a quarter year later, near day 201.
    const double season = 15.0 + 12.0 * std::sin((day - 110) * 2.0 * 3.141592653589793 / 365.0);
    const double daily = (t == 3 ? 6.0 : t == 2 ? 2.0 : t == 4 ? 0.0 : -4.0);
    // At node 9 the daily part cancels, leaving season - 1.6 for all four times. On day 110 at
    // time 3 the slab goes from 21 at node 1 to 13.4 at node 9; at time 1 it rises from 11 to
    // 13.4.
    return season + daily - (daily / 8.0 + 0.2) * (node - 1);
}

lt_services stand_in_models() {
    lt_services services;
    services.MOISTSBSG_DRV = &moisture;
    services.TMP_DRV = &temperatures;
    services.PCC_SHRNK_JHBP_DRV = &shrinkage;
    services.LT_PCCPROPS = &properties;
    services.E2K_DRV = &kvalue;
    services.RSTRNFCTR_DRV = &restraint;
    return services;
}

}  // namespace orfkv3::testing
