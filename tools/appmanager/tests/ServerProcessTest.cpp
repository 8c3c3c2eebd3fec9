// A real appdesk, started by the object factory from the build's class registration: the
// client's eight steps and two menu commands, errors that reach the client, a second client,
// a client that dies without CloseApp, and a peer of another user.
#include <gtest/gtest.h>

#include "testsupport/TestSupport.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/automation/ObjectFactory.h"
#include "platform/automation/RemoteObject.h"
#include "platform/system/UserSockets.h"
#include "shared/eventlog/EventLogLink.h"
#include "shared/eventlog/clsEventLog.h"

using namespace platform::automation;
namespace fs = std::filesystem;

namespace {

constexpr const char* kProgId = "projAppManager.clsAppManager";

// The pid of the process serving at the socket, or 0.
pid_t serverPid() {
    const auto path = serverSocketPath(kProgId);
    if (!path) return 0;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path->c_str(), sizeof addr.sun_path - 1);
    pid_t pid = 0;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        ucred cred{};
        socklen_t len = sizeof cred;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0) pid = cred.pid;
    }
    ::close(fd);
    return pid;
}

bool waitFor(const std::function<bool()>& condition, int ms = 15000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

int32_t errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const ComError& e) {
        return e.number();
    }
    return 0;
}

class ServerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = ovtest::shortFolder("ovad");
        env.set("XDG_RUNTIME_DIR", runtime.string());
        file = runtime / "appdesk.xml";
        ovtest::writeFile(file,
                          "<?xml version=\"1.0\"?>\n<Application Project=\"Kestravo II\"><clsEventLog><colEvents>"
                          "<clsEvent><dDate/><iHelpContext/><iLastDLLError/><iNumber/><iType/><sDescription/>"
                          "<sHelpFile/><sSource/></clsEvent></colEvents></clsEventLog><FileChecker>"
                          "<colFiles ObjectType=\"Collection\"/></FileChecker></Application>\n");
        log = std::make_shared<ovevent::clsEventLog>();
        log->sFile(file.string());
        for (const char* d : {"first", "second", "third"}) log->AddEvent(std::nullopt, "Test", d, 64);
    }
    void TearDown() override {
        proxies.clear();
        // Every server of the test ends by itself; one that does not is ended here.
        if (!waitFor([] { return serverPid() == 0; }, 10000)) {
            ADD_FAILURE() << "the server did not end";
            if (pid_t pid = serverPid()) ::kill(pid, SIGKILL);
        }
        platform::system::setPeerCheck({});
    }

    std::shared_ptr<RemoteObject> create() {
        auto proxy = std::dynamic_pointer_cast<RemoteObject>(createObject(kProgId));
        if (proxy) {
            ovevent::linkEventLogs(proxy);
            proxies.push_back(proxy);
        }
        return proxy;
    }
    // The client's binding, steps 1 to 8.
    void bind(const std::shared_ptr<RemoteObject>& m) {
        if (m->invoke("sProject", CallKind::PropertyGet).toString().empty())
            m->invoke("sProject", CallKind::PropertyLet, {Variant("Kestravo II")});
        m->invoke("sTitle", CallKind::PropertyLet, {Variant("Kestravo II Application Manager")});
        m->invoke("sModuleName", CallKind::PropertyLet, {Variant("kestravo3")});
        m->invoke("StartApp", CallKind::Method);
        m->invoke("clsEventLog", CallKind::PropertySet, {Variant(std::shared_ptr<Dispatch>(log))});
        m->invoke("sApplicationPath", CallKind::PropertyLet, {Variant(std::string(OV_BUILD_BIN) + "/")});
        m->invoke("sAppDeskFile", CallKind::PropertyLet, {Variant(log->sFile())});
    }

    ovtest::ScopedEnv env;
    fs::path runtime;
    fs::path file;
    std::shared_ptr<ovevent::clsEventLog> log;
    std::vector<std::shared_ptr<RemoteObject>> proxies;
};

}  // namespace

TEST_F(ServerProcessTest, TheClientsStepsAndMenuCommands) {
    auto manager = create();
    ASSERT_TRUE(manager);
    const pid_t server = serverPid();
    EXPECT_NE(server, 0);
    EXPECT_NE(server, ::getpid());  // the object lives in the server's process
    EXPECT_EQ(manager->className(), "clsAppManager");
    // The members in slot order.
    std::vector<std::string> names;
    for (const auto& m : manager->memberTable().members()) names.emplace_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"CloseApp", "ShowForm", "clsEventLog", "clsEventLog", "iStartSection",
                                               "iStartSection", "sTitle", "sTitle", "SetSection", "sAppDeskFile",
                                               "sAppDeskFile", "StartApp", "sProject", "sProject", "sModuleName",
                                               "sModuleName", "sApplicationPath", "sApplicationPath"}));
    // Before StartApp the window's members fail at the client.
    EXPECT_EQ(errorOf([&] { manager->invoke("ShowForm", CallKind::Method); }), 91);
    EXPECT_EQ(errorOf([&] { manager->invoke("SetSection", CallKind::Method, {Variant(int16_t{2})}); }), 91);
    EXPECT_EQ(errorOf([&] {
                  manager->invoke("clsEventLog", CallKind::PropertySet, {Variant(std::shared_ptr<Dispatch>(log))});
              }),
              91);

    bind(manager);
    EXPECT_EQ(manager->invoke("sProject", CallKind::PropertyGet).toString(), "Kestravo II");
    EXPECT_EQ(manager->invoke("sAppDeskFile", CallKind::PropertyGet).toString(), file.string());
    // "FileChecker", then "EventLog" with pending messages let run before each ShowForm.
    manager->invoke("SetSection", CallKind::Method, {Variant(int16_t{3})});
    manager->invoke("ShowForm", CallKind::Method);
    EXPECT_EQ(manager->invoke("iStartSection", CallKind::PropertyGet).toLong(), 3);
    manager->invoke("SetSection", CallKind::Method, {Variant(int16_t{2})});
    manager->pump();
    manager->invoke("ShowForm", CallKind::Method);
    manager->pump();
    manager->invoke("ShowForm", CallKind::Method);
    // An event added at the client reaches the server before the add returns; the client's
    // log object itself never crosses.
    log->AddEvent(std::nullopt, "Test", "fourth", 48);
    EXPECT_EQ(errorOf([&] { manager->invoke("clsEventLog", CallKind::PropertyGet); }), 13);

    // A second client gets an object of its own, with an empty sProject.
    auto second = create();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->invoke("sProject", CallKind::PropertyGet).toString(), "");
    second.reset();
    proxies.pop_back();

    manager->invoke("CloseApp", CallKind::Method);
}

TEST_F(ServerProcessTest, AClientKilledWithoutCloseAppEndsTheServer) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            auto manager = create();
            if (!manager) ::_exit(2);
            bind(manager);
            manager->invoke("SetSection", CallKind::Method, {Variant(int16_t{2})});
            manager->invoke("ShowForm", CallKind::Method);
        } catch (...) {
            ::_exit(3);
        }
        ::kill(::getpid(), SIGKILL);  // no CloseApp, no release
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the client failed before it was killed: " << WEXITSTATUS(status);
    // The connection closing is the caller watch: the window unloads and the server ends.
    EXPECT_TRUE(waitFor([] { return serverPid() == 0; }));
}

TEST_F(ServerProcessTest, AServerOfAnotherUserIsRefused) {
    auto manager = create();
    ASSERT_TRUE(manager);
    platform::system::setPeerCheck([](uid_t) { return false; });
    EXPECT_EQ(tryCreateObject(kProgId), nullptr);
    platform::system::setPeerCheck({});
}

// A client that sends half a frame and waits is dropped within the time limit, and the server
// ends after its last real client has gone.
TEST_F(ServerProcessTest, AHalfFrameKeepsNoServerAliveAfterTheLastRealClient) {
    auto manager = create();
    ASSERT_TRUE(manager);
    const int half = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, serverSocketPath(kProgId)->c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::connect(half, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::send(half, "\x10\x00", 2, MSG_NOSIGNAL), 2);  // a length cut off after two bytes
    proxies.clear();
    manager.reset();  // the last real client goes
    const auto gone = std::chrono::steady_clock::now();
    EXPECT_TRUE(waitFor([] { return serverPid() == 0; }, 15000));
    std::printf("the server ended %lld ms after its last real client\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - gone)
                                           .count()));
    char byte = 0;
    EXPECT_LE(::recv(half, &byte, 1, 0), 0);  // the half frame's connection was closed
    ::close(half);
}
