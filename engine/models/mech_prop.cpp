#include "engine/models/mech_prop.h"

#include <cmath>

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

namespace {

constexpr int32_t kOk = 1;
constexpr int32_t kFail = 3;

struct AggregateProperty {
    int32_t unit;
    double byType[7];  // aggregate types 1 to 7
};

// Default aggregate properties by property index 1 to 5. Properties 3 and 4 have no value of
// their own for type 7, which is treated as type 1 throughout.
constexpr AggregateProperty kAggregateDefaults[5] = {
    {0, {2.6, 2.8, 2.85, 2.9, 2.7, 2.37, 2.6}},        // specific gravity
    {78, {910, 770, 780, 770, 900, 775, 910}},         // specific heat, J/(kg degC)
    {76, {4.7, 6.2, 4.2, 6.5, 3.7, 9.44, 4.7}},        // property 3
    {51, {10.9, 13.7, 12.2, 13.9, 11.8, 13.0, 10.9}},  // concrete CTE, 1e-6/degC
    {76, {2.7, 2.9, 2.6, 3.6, 1.95, 1.65, 2.7}},       // thermal conductivity, W/(m degC)
};

}  // namespace

int32_t AGGPROP_DFLT(int32_t aggtype, int32_t property, int32_t& unit, double& value) {
    constexpr const char* kRoutine = "aggprop_dflt";
    if (aggtype < 1 || aggtype > 7 || property < 1 || property > 5) {
        LOG_ORFERR("i_aggtype is not within range", kRoutine, kRoutineError, SeveritySomeFailure);
        return kFail;
    }
    const AggregateProperty& row = kAggregateDefaults[property - 1];
    unit = row.unit;
    value = row.byType[aggtype - 1];
    return kOk;
}

int32_t PCCMOD28D_FROM_STRNG28D(int32_t aggtype, double fc, double& e28) {
    constexpr const char* kRoutine = "pccmod28d_from_strng28d";
    int32_t unit = 0;
    double gravity = 0.0;
    AGGPROP_DFLT(aggtype, idx_aggprop_specificgravity, unit, gravity);
    if (ORF_ERR()) {
        APPEND_TRAIL(kRoutine);
        return kFail;
    }
    const double w = 33.0 + 42.6 * gravity;
    e28 = 33.0 * std::pow(w, 1.5) * std::sqrt(fc);
    return kOk;
}

}  // namespace orfkv3
