#pragma once
// The comparison tables of a report save: the rows of input differences of one comparison and,
// for the early-age CRCP and JPCP comparisons, one picture and one set of per-strategy series
// per analysis view. The comparison and its comparison object are called by member name.
#include <cstdint>
#include <memory>

#include "platform/automation/Dispatch.h"
#include "platform/xml/Node.h"
#include "shared/datalib/clsXMLFunctions.h"

namespace kv3dom::report {

// Fills e (the comparison's element of the document being saved through x) from comparison, of
// strategy type iStrategyType, comparing the project's strategies. A failure is logged through
// x ("Project.WriteComparisonData", type 48) and e keeps what was written.
void WriteComparisonData(ovdatlib::clsXMLFunctions& x, const platform::xml::Node& e,
                         const std::shared_ptr<platform::automation::Dispatch>& comparison, int32_t iStrategyType,
                         const std::shared_ptr<platform::automation::Dispatch>& strategies);

}  // namespace kv3dom::report
