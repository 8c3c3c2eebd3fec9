#include "engine/frame/context/EngineContext.h"

namespace orfkv3 {

void EngineContext::reset() { *this = EngineContext{}; }

EngineContext& engine_context() {
    static EngineContext context;
    return context;
}

}  // namespace orfkv3
