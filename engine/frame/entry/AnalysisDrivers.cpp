/*
 * Builds the table of analysis entry points and chooses which table the main routine sees. A
 * replacement held in the engine context wins over the built-in table as a whole, so a null entry
 * in it is not filled from the built-in one.
 */
#include "engine/frame/entry/AnalysisDrivers.h"

#include "engine/frame/context/EngineContext.h"
#include "engine/longterm/ltjcp/LongTermDriver.h"
#include "engine/earlyage/eapcc.h"
#include "engine/earlyage/eacrcp.h"

namespace orfkv3 {

analysis_drivers built_in_drivers() {
    analysis_drivers drivers;
    // Each analysis driver enters itself here as it joins the library:
    //   drivers.EAPCC_DRV = &EAPCC_DRV;  drivers.EACRCP_DRV = &EACRCP_DRV;
    drivers.LTJCP_DRV = static_cast<ltjcp_driver>(&LTJCP_DRV);
    drivers.EAPCC_DRV = &EAPCC_DRV;
    drivers.EACRCP_DRV = &EACRCP_DRV;
    return drivers;
}

const analysis_drivers& dispatch_drivers() {
    // Built once, on the first call, while the replacement is looked up on each call. A reference
    // to the replacement must not be kept past restore_built_in_drivers, which destroys it.
    static const analysis_drivers builtIn = built_in_drivers();
    const std::optional<analysis_drivers>& installed = engine_context().dispatch.installed;
    return installed ? *installed : builtIn;
}

namespace test_hooks {

void install_drivers(const analysis_drivers& drivers) { engine_context().dispatch.installed = drivers; }
void restore_built_in_drivers() { engine_context().dispatch.installed.reset(); }

}  // namespace test_hooks

}  // namespace orfkv3
