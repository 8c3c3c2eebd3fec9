#pragma once
// The log of a client, as the server sees it: a mirror of its events (filled from the events
// the client sends) feeding the window, and requests for everything else. The client adds
// events, clears and saves its log; each answer runs what follows the request.
#include <memory>
#include <vector>

#include "platform/automation/ObjectServer.h"
#include "tools/appmanager/EventLogPort.h"

namespace appdesk {

class RemoteEventLog : public EventLogPort {
public:
    using Variant = platform::automation::Variant;

    // The log of the client at the connection, with its events as the client sent them.
    RemoteEventLog(const platform::automation::ObjectServer::ConnectionPtr& connection,
                   const std::vector<Variant>& events);

    // One event the client added (its values); the mirror lists it and raises EventAdded.
    void added(const std::vector<Variant>& values);

    void AddEvent(const ErrInfo& err, const std::string& sSource, const std::string& sDescription, int32_t iType,
                  int32_t numberWhenZero = 0) override;
    bool bClear() const override { return bClear_; }
    void bClear(bool value) override;
    std::shared_ptr<ovevent::colEvents> colEvents() const override { return mirror_; }
    void ClearLogFile(std::function<void(bool)> then) override;
    void SaveEvents(std::function<void(bool)> then) override;

    bool belongsTo(const platform::automation::ObjectServer::Connection& connection) const {
        return connection_.lock().get() == &connection;
    }

private:
    void ask(const char* topic, const std::vector<Variant>& values, std::function<void(bool)> then);

    std::weak_ptr<platform::automation::ObjectServer::Connection> connection_;
    std::shared_ptr<ovevent::colEvents> mirror_ = std::make_shared<ovevent::colEvents>();
    bool bClear_ = true;
};

}  // namespace appdesk
