/*
 * Serves clsAppManager objects to connecting clients from the Qt event loop and ends the program
 * once it is idle. After listen, socket notifiers and a 100 ms timer pass work to server_, which
 * calls back for changed descriptors, notices and closed connections. A client's event log arrives
 * as a notice and is tracked per connection in logs_. Closed connections, unloaded windows and the
 * first-client deadline lead to endWhenIdle, which decides whether to quit.
 */
#include "tools/appmanager/AppServer.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/automation/ObjectFactory.h"
#include "shared/eventlog/EventLogLink.h"
#include "tools/appmanager/AppState.h"
#include "tools/appmanager/RemoteEventLog.h"
#include "tools/appmanager/clsAppManager.h"

namespace appdesk {

using namespace platform::automation;

namespace {
constexpr int kFirstClientWaitMs = 30000;  // a server nobody connects to ends after this
}

void registerManagerClass() {
    registerClass(AppServer::kProgId, [] { return std::make_shared<clsAppManager>(); });
}

AppServer::AppServer() : server_(kProgId) {
    server_.setDescriptorsChanged([this] { watchDescriptors(); });
    server_.setNoticeHandler([this](const ObjectServer::ConnectionPtr& c, const std::string& topic,
                                    const std::vector<Variant>& values) { return notice(c, topic, values); });
    server_.setClosedHandler([this](const ObjectServer::ConnectionPtr& c) { connectionClosed(c); });
    appState().windowUnloaded = [this] {
        // After the handler that unloaded the window has returned.
        QTimer::singleShot(0, [this] { endWhenIdle(); });
    };
}

// The window, descriptor and closed callbacks are cleared before the server closes, so closing
// can't call them on an object that is being torn down.
AppServer::~AppServer() {
    appState().windowUnloaded = nullptr;
    server_.setDescriptorsChanged(nullptr);
    server_.setClosedHandler(nullptr);
    serviceTimer_.reset();
    server_.close();
    notifiers_.clear();
}

bool AppServer::listen() {
    if (!server_.listen()) return false;
    watchDescriptors();
    serviceTimer_ = std::make_unique<QTimer>();
    QObject::connect(serviceTimer_.get(), &QTimer::timeout, [this] { server_.service(); });
    serviceTimer_->start(100);
    // The deadline matters only while no client has ever connected; later endings come from closed
    // connections and unloaded windows.
    QTimer::singleShot(kFirstClientWaitMs, [this] {
        if (!served_) endWhenIdle();
    });
    return true;
}

// Matches the notifiers to the server's descriptors. With notifiers for 5 and 7 and descriptors 5
// and 9, the one for 5 is moved over, 9 gets a new one, and 7 is disabled and destroyed by the
// final assignment.
void AppServer::watchDescriptors() {
    std::map<int, std::unique_ptr<QSocketNotifier>> kept;
    for (int fd : server_.descriptors()) {
        auto it = notifiers_.find(fd);
        if (it != notifiers_.end()) {
            kept[fd] = std::move(it->second);
            continue;
        }
        auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, fd] {
            // The notifier may go while the descriptor is served (a connection closing).
            QTimer::singleShot(0, [this, fd] { server_.readable(fd); });
        });
        kept[fd] = std::move(notifier);
        // The first descriptor doesn't count as a client; another one does. The flag stays true
        // after that client leaves.
        served_ = served_ || fd != server_.descriptors().front();
    }
    // Notifiers moved to kept left null pointers behind, so what remains here belongs to
    // descriptors that are gone.
    for (auto& [fd, notifier] : notifiers_)
        if (notifier) notifier->setEnabled(false);
    notifiers_ = std::move(kept);
}

Variant AppServer::notice(const ObjectServer::ConnectionPtr& connection, const std::string& topic,
                          const std::vector<Variant>& values) {
    if (topic == ovevent::logtopics::Set) {
        auto manager = std::dynamic_pointer_cast<clsAppManager>(connection->object());
        if (!manager) throw ComError(91, "clsAppManager", "Object variable or With block variable not set");
        auto log = std::make_shared<RemoteEventLog>(connection, values);
        manager->clsEventLog(log);  // raises before StartApp
        // Recorded only after the manager took the log: if that call raises, logs_ is unchanged.
        logs_[connection.get()] = log;
        return {};
    }
    if (topic == ovevent::logtopics::Added) {
        auto it = logs_.find(connection.get());
        // The entry doesn't keep the log alive. A notice for a log that is gone or was never set
        // is ignored and answered with an empty value.
        auto log = it == logs_.end() ? nullptr : it->second.lock();
        if (log) log->added(values);
        return {};
    }
    throw ComError(errors::MemberNotFound, "clsAppManager", "Object doesn't support this property or method");
}

void AppServer::connectionClosed(const ObjectServer::ConnectionPtr& connection) {
    // The key is a bare address, which a later connection could get again, so the entry must not
    // outlive this one.
    logs_.erase(connection.get());
    // The caller watch: the client is gone when its connection closes.
    auto manager = std::dynamic_pointer_cast<clsAppManager>(connection->object());
    // It closes the manager of that client, never another client's.
    if (manager && manager->window() && manager->window()->watchOn()) {
        manager->window()->callerGone();
        manager->CloseApp();
    }
    QTimer::singleShot(0, [this] { endWhenIdle(); });
}

void AppServer::endWhenIdle() {
    // Both conditions are needed: a window still loaded keeps the program running after the last
    // client leaves, and its unloading brings the next check.
    if (server_.connectionCount() == 0 && frm_Main::loadedCount() == 0) QCoreApplication::quit();
}

}  // namespace appdesk
