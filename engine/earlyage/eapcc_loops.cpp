// The analysis loops of the early-age run. The compliance-type and non-compliance-type loops
// are not part of this build yet: a run that reaches them ends with a clear error.
#include "engine/earlyage/eapcc_run.h"
#include "engine/models/ModelSupport.h"

namespace orfkv3 {

void EapccRun::CMPLNCTYPE_ANALYSIS() { models::fail("the compliance-type analysis is not available", "cmplnctype_analysis"); }
void EapccRun::NONCMPLNCTYPE_ANALYSIS() {
    models::fail("the non-compliance-type analysis is not available", "noncmplnctype_analysis");
}

}  // namespace orfkv3
