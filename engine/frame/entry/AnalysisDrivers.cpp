#include "engine/frame/entry/AnalysisDrivers.h"

namespace orfkv3 {

namespace {

analysis_drivers g_dispatch = built_in_drivers();

}  // namespace

analysis_drivers built_in_drivers() {
    analysis_drivers drivers;
    // Each analysis driver enters itself here as it joins the library:
    //   drivers.EAPCC_DRV = &EAPCC_DRV;  drivers.EACRCP_DRV = &EACRCP_DRV;  drivers.LTJCP_DRV = &LTJCP_DRV;
    return drivers;
}

const analysis_drivers& dispatch_drivers() { return g_dispatch; }

namespace test_hooks {

void install_drivers(const analysis_drivers& drivers) { g_dispatch = drivers; }
void restore_built_in_drivers() { g_dispatch = built_in_drivers(); }

}  // namespace test_hooks

}  // namespace orfkv3
