#pragma once
// The base of every part of a chart: a late-bound object that reports its changes to the chart
// it belongs to. The parts share one context with the chart; the chart clears it when it ends,
// so a part that outlives its chart stays safe to use and simply reports to no one.
#include <memory>

#include "platform/automation/Dispatch.h"

namespace platform::chart {

class Chart;

struct ChartContext {
    Chart* chart = nullptr;
};

class ChartNode : public automation::Dispatch {
public:
    explicit ChartNode(std::shared_ptr<ChartContext> context) : context_(std::move(context)) {}

protected:
    void changed() const;  // the chart redraws (or records that it must, while batched)
    Chart* chart() const noexcept { return context_->chart; }
    const std::shared_ptr<ChartContext>& context() const noexcept { return context_; }

    // Stores value into field and reports a change when it differs.
    template <class T>
    void assign(T& field, const T& value) {
        if (field == value) return;
        field = value;
        changed();
    }

private:
    std::shared_ptr<ChartContext> context_;
};

// Raises Invalid procedure call (5) naming the member and what was wrong with its argument.
[[noreturn]] void raiseInvalidArgument(const char* member, const std::string& what);
// Raises Subscript out of range (9) for an index of the member.
[[noreturn]] void raiseBadIndex(const char* member, long index);

}  // namespace platform::chart
