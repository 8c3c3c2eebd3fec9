#pragma once
// The program serving its clients: the listening socket on the Qt event loop, the notices of a
// client's event log, the caller watch (a client's connection closing), and the end of the
// process when no client holds an object and no window is loaded.
#include <QObject>

#include <map>
#include <memory>

#include "platform/automation/ObjectServer.h"

class QSocketNotifier;
class QTimer;

namespace appdesk {

class RemoteEventLog;

class AppServer {
public:
    static constexpr const char* kProgId = "projAppManager.clsAppManager";

    AppServer();
    ~AppServer();
    // Listens for clients; false when another server of this user already listens.
    bool listen();
    platform::automation::ObjectServer& server() noexcept { return server_; }
    // Ends the event loop when no client holds an object and no window is loaded.
    void endWhenIdle();

private:
    void watchDescriptors();
    platform::automation::Variant notice(const platform::automation::ObjectServer::ConnectionPtr& connection,
                                         const std::string& topic,
                                         const std::vector<platform::automation::Variant>& values);
    void connectionClosed(const platform::automation::ObjectServer::ConnectionPtr& connection);

    platform::automation::ObjectServer server_;
    std::map<int, std::unique_ptr<QSocketNotifier>> notifiers_;
    std::unique_ptr<QTimer> serviceTimer_;  // sends queued answers, drops stalled clients
    std::map<const platform::automation::ObjectServer::Connection*, std::weak_ptr<RemoteEventLog>> logs_;
    bool served_ = false;  // a client has connected
};

// Registers projAppManager.clsAppManager as a class of this process.
void registerManagerClass();

}  // namespace appdesk
