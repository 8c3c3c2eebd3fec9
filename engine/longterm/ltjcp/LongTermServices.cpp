#include "engine/longterm/ltjcp/LongTermServices.h"

#include <string>

#include "engine/frame/context/EngineContext.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

lt_services built_in_lt_services() {
    lt_services services;
    // Each model enters itself here as it joins the library, for example:
    //   services.TMP_DRV = &lt_tmp_drv;  services.E2K_DRV = &E2K_DRV;
    return services;
}

const lt_services& active_lt_services() {
    static const lt_services builtIn = built_in_lt_services();
    const std::optional<lt_services>& installed = engine_context().longterm.installed;
    return installed ? *installed : builtIn;
}

bool lt_service_present(bool present, const char* name) {
    if (present) return true;
    LOG_ORFERR(std::string(name) + " is not part of this build", name, kRoutineError, SeveritySomeFailure);
    return false;
}

namespace test_hooks {

void install_lt_services(const lt_services& services) { engine_context().longterm.installed = services; }
void restore_lt_services() { engine_context().longterm.installed.reset(); }

}  // namespace test_hooks

}  // namespace orfkv3
