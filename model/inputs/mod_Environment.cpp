#include "model/inputs/mod_Environment.h"

#include <cmath>
#include <cstdlib>

#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "platform/automation/Variant.h"

namespace kv3dom {

namespace {
constexpr int64_t kPackScale = 1000000;
constexpr int32_t kTypeWarning = 48;
}  // namespace

int64_t PackCoordinate(float xCoordinate) {
    // The Single's own decimal text (seven significant digits), so that the product is the one of
    // the decimal number the user sees, not of its binary approximation.
    const double decimal = platform::automation::Val(platform::automation::SingleText(xCoordinate));
    return std::llround(decimal * static_cast<double>(kPackScale));
}

float PackedToDegrees(int64_t P) { return static_cast<float>(P / kPackScale); }

float PackedToMinutes(int64_t P) {
    const int64_t fraction = std::llabs(P % kPackScale);
    const double minutes = static_cast<double>(fraction) * 60.0 / static_cast<double>(kPackScale);
    const bool signOnMinutes = P < 0 && P > -kPackScale;
    return static_cast<float>(signOnMinutes ? -minutes : minutes);
}

bool CallWSPICKN(tStationPick& pick, std::vector<tStationLocation>& stations) {
    using Export = int32_t (*)(tStationPick*, ov_safearray**, int32_t);
    try {
        auto wspickn = reinterpret_cast<Export>(bindExport(sharedState().stationPickLibrary, "Wspickn_Wrapper"));
        // The 1-based station array as the library takes it: a descriptor over entries 1..n.
        ov_safearray descriptor{};
        descriptor.dims = 1;
        descriptor.varType = static_cast<uint16_t>(platform::automation::VarType::Record);
        descriptor.elementSize = sizeof(tStationLocation);
        const std::size_t count = stations.empty() ? 0 : stations.size() - 1;
        descriptor.data = count ? &stations[1] : nullptr;
        descriptor.bounds[0] = {1, static_cast<uint32_t>(count)};
        ov_safearray* reference = &descriptor;
        return wspickn(&pick, &reference, pick.i_num_stations) == 1;
    } catch (...) {
        logEvent(currentError(), "CallWSPICKN", {}, kTypeWarning);
        return false;
    }
}

}  // namespace kv3dom
