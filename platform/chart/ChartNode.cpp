/*
 * Passes a part's change report to the chart through the context they share, and turns a bad
 * argument or index into a ComError whose source and text both name the member concerned.
 */
#include "platform/chart/ChartNode.h"

#include "platform/chart/Chart.h"

namespace platform::chart {

void ChartNode::changed() const {
    if (context_->chart) context_->chart->notifyChanged();
}

void raiseInvalidArgument(const char* member, const std::string& what) {
    throw automation::ComError(automation::errors::InvalidProcedureCall, std::string("Chart.") + member,
                               std::string(member) + ": " + what);
}

void raiseBadIndex(const char* member, long index) {
    throw automation::ComError(automation::errors::SubscriptOutOfRange, std::string("Chart.") + member,
                               std::string(member) + ": no item " + std::to_string(index));
}

}  // namespace platform::chart
