// The report's part of a report save: a comparison's rows and chart images. Until the report
// writes them, a report save holds the comparisons' own values only.
#include "model/core/Project.h"

namespace kv3dom {

void Project::WriteComparisonData(const platform::xml::Node&, const DispatchPtr&, int32_t) {}

}  // namespace kv3dom
