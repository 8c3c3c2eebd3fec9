#pragma once
// The event log as the manager's reader and loader write to it: add an event, and the marker
// bClear. The log may live in this process (LocalEventLog) or in the client that handed it over.
#include <cstdint>
#include <memory>
#include <string>

#include "shared/datalib/ErrObject.h"
#include "shared/eventlog/clsEventLog.h"

namespace appdesk {

using ovdatlib::ErrInfo;

class EventLogPort {
public:
    virtual ~EventLogPort() = default;
    // Adds one event (the log's AddEvent); when the new event's number is 0 and numberWhenZero
    // is not, the event takes numberWhenZero as its number.
    virtual void AddEvent(const ErrInfo& err, const std::string& sSource, const std::string& sDescription,
                          int32_t iType, int32_t numberWhenZero = 0) = 0;
    virtual bool bClear() const = 0;
    virtual void bClear(bool value) = 0;
};

// A log of this process.
class LocalEventLog : public EventLogPort {
public:
    explicit LocalEventLog(std::shared_ptr<ovevent::clsEventLog> log) : log_(std::move(log)) {}

    void AddEvent(const ErrInfo& err, const std::string& sSource, const std::string& sDescription, int32_t iType,
                  int32_t numberWhenZero = 0) override {
        auto event = log_->AddEvent(err, sSource, sDescription, iType);
        if (event && event->iNumber() == 0 && numberWhenZero != 0) event->iNumber(numberWhenZero);
    }
    bool bClear() const override { return log_->bClear(); }
    void bClear(bool value) override { log_->bClear(value); }

    const std::shared_ptr<ovevent::clsEventLog>& log() const noexcept { return log_; }

private:
    std::shared_ptr<ovevent::clsEventLog> log_;
};

}  // namespace appdesk
