#pragma once
// The event log as the manager's reader and loader write to it: add an event, and the marker
// bClear, its events, clearing and saving. The log may live in this process (LocalEventLog) or
// in the client that handed it over (RemoteEventLog).
#include <cstdint>
#include <functional>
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
    // The events, as the window lists them.
    virtual std::shared_ptr<ovevent::colEvents> colEvents() const = 0;
    // ClearLogFile("") and SaveEvents(True, ""): `then` gets the log's result, at once for a
    // log of this process, when the client answers for one that lives there; not at all when
    // the client is gone.
    virtual void ClearLogFile(std::function<void(bool)> then) = 0;
    virtual void SaveEvents(std::function<void(bool)> then) = 0;
    // The log as an object of this process (the get of clsEventLog); none for a client's log.
    virtual std::shared_ptr<platform::automation::Dispatch> object() const { return nullptr; }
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
    std::shared_ptr<ovevent::colEvents> colEvents() const override { return log_->colEvents(); }
    void ClearLogFile(std::function<void(bool)> then) override {
        const bool done = log_->ClearLogFile({});
        if (then) then(done);
    }
    void SaveEvents(std::function<void(bool)> then) override {
        const bool done = log_->SaveEvents(true, {});
        if (then) then(done);
    }
    std::shared_ptr<platform::automation::Dispatch> object() const override { return log_; }

    const std::shared_ptr<ovevent::clsEventLog>& log() const noexcept { return log_; }

private:
    std::shared_ptr<ovevent::clsEventLog> log_;
};

}  // namespace appdesk
