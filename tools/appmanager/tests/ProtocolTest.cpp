// The window fed over the protocol: the server end runs in this test's event loop, the client
// (its event log and proxy) on a thread of its own, as the pavement program would.
#include <stdlib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "WindowTestSupport.h"
#include "testsupport/TestSupport.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/automation/RemoteObject.h"
#include "shared/eventlog/EventLogLink.h"
#include "tools/appmanager/AppServer.h"
#include "tools/appmanager/mod_Main.h"

using namespace appdesk_test;
using namespace platform::automation;

namespace {

// The server and its windows belong to the test's own thread, while client calls run on a
// short-lived thread started by client(). A call from the client blocks until the server answers,
// so the test thread has to keep processing events meanwhile; making such a call straight from the
// test thread would leave nobody to serve it.
class ProtocolTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        manager.reset();  // the client makes the manager
        runtime = ovtest::shortFolder("ovpt");
        env.set("XDG_RUNTIME_DIR", runtime.string());
        appdesk::registerManagerClass();
        server = std::make_unique<appdesk::AppServer>();
        // The connections are kept as weak pointers, so the list does not hold a departed client's
        // manager alive. Entries are not removed, so a client keeps its index after an earlier one
        // has gone.
        server->server().setCreatedHandler(
            [this](const ObjectServer::ConnectionPtr& connection) { created.push_back(connection); });
        ASSERT_TRUE(server->listen());
    }
    void TearDown() override {
        // The proxy goes first, while the server still exists to see the connection close;
        // settle() then lets it release the manager. Only after that are the server destroyed and
        // its class unregistered.
        client([this] { proxy.reset(); });
        settle();
        server.reset();
        unregisterClass(appdesk::AppServer::kProgId);
        WindowTest::TearDown();
    }
    // Runs the client's part on its thread while this thread serves.
    void client(const std::function<void()>& body) {
        // An exception leaving a thread's function would end the whole process, so its text is
        // carried over to this thread and checked there. The text is written before done is set
        // and read after join(), so it needs no lock. The body may capture the test's locals by
        // reference because this method returns only after the thread has finished.
        std::atomic<bool> done{false};
        std::string failure;
        std::thread t([&] {
            try {
                body();
            } catch (const std::exception& e) {
                failure = e.what();
            }
            done = true;
        });
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        t.join();
        // Work that the client's last call or its disconnect left queued is handled here, so that
        // the test sees the server's state after it.
        settle();
        // A failed ASSERT leaves only this method; the calling test is marked as failed but
        // carries on with its next line.
        ASSERT_EQ(failure, "");
    }
    // The client serves the server's requests from its event loop until the condition holds.
    void clientPumpsUntil(const std::function<bool()>& condition) {
        // The condition runs on the client's thread, the same one that handles the server's
        // requests in pump(). After 10 seconds the loop gives up without a failure, so the caller
        // must check the outcome itself.
        client([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!condition() && std::chrono::steady_clock::now() < deadline) {
                proxy->pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    void settle() {
        // Handling one event may post another, hence several rounds. A round ends early when
        // nothing is pending, so an idle loop costs far less than the full 20 times 5 ms.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    void bind(const std::string& appDeskFile) {
        client([&] {
            // The path names nothing that exists; the object comes from the server already
            // listening in this process.
            proxy = RemoteObject::create(appdesk::AppServer::kProgId, "/nonexistent/appdesk");
            ovevent::linkEventLogs(proxy);
            proxy->invoke("sProject", CallKind::PropertyLet, {Variant("Kestravo II")});
            // StartApp comes before the log and the section, since those members need the
            // manager's window. The log is set before the file, and section 2 is the event log.
            proxy->invoke("StartApp", CallKind::Method);
            proxy->invoke("clsEventLog", CallKind::PropertySet, {Variant(std::shared_ptr<Dispatch>(log))});
            proxy->invoke("sApplicationPath", CallKind::PropertyLet, {Variant(dir.string() + "/")});
            proxy->invoke("sAppDeskFile", CallKind::PropertyLet, {Variant(appDeskFile)});
            proxy->invoke("SetSection", CallKind::Method, {Variant(int16_t{2})});
        });
    }
    // A second client, "Another caller", with its own log (and file when given).
    std::shared_ptr<RemoteObject> bindAnother(const std::shared_ptr<ovevent::clsEventLog>& otherLog,
                                              const std::string& appDeskFile = {}) {
        std::shared_ptr<RemoteObject> other;
        client([&] {
            other = RemoteObject::create(appdesk::AppServer::kProgId, "/nonexistent/appdesk");
            ovevent::linkEventLogs(other);
            other->invoke("sProject", CallKind::PropertyLet, {Variant("Another caller")});
            other->invoke("StartApp", CallKind::Method);
            other->invoke("clsEventLog", CallKind::PropertySet, {Variant(std::shared_ptr<Dispatch>(otherLog))});
            // This leaves only the lambda. Without a file the second manager has its log but no
            // file and no section chosen. The caller should drop the returned proxy inside
            // client(), so that the server can handle the disconnect.
            if (appDeskFile.empty()) return;
            other->invoke("sAppDeskFile", CallKind::PropertyLet, {Variant(appDeskFile)});
            other->invoke("SetSection", CallKind::Method, {Variant(int16_t{2})});
        });
        return other;
    }
    // The server's manager of the client that connected n-th (from 0).
    std::shared_ptr<appdesk::clsAppManager> serverManager(std::size_t client = 0) {
        // Null stands for three cases: no such client yet, a connection already released, or an
        // object that is not a clsAppManager.
        const auto connection = client < created.size() ? created[client].lock() : nullptr;
        return connection ? std::dynamic_pointer_cast<appdesk::clsAppManager>(connection->object()) : nullptr;
    }
    appdesk::frm_Main& serverWindow(std::size_t client = 0) {
        const auto current = serverManager(client);
        // Throwing here makes a missing window fail the test with a message instead of crashing on
        // a null pointer. The reference is good only while that client's manager lives.
        if (!current || !current->window()) throw std::runtime_error("no manager window");
        return *current->window();
    }
    std::vector<std::string> serverList(std::size_t client = 0) {
        std::vector<std::string> out;
        // Rows are read from the top down, so front() is the newest event in the list.
        for (int i = 0; i < serverWindow(client).eventList()->count(); ++i)
            out.push_back(serverWindow(client).eventList()->item(i)->text().toStdString());
        return out;
    }

    ovtest::ScopedEnv env;
    fs::path runtime;
    std::unique_ptr<appdesk::AppServer> server;
    std::shared_ptr<RemoteObject> proxy;
    std::vector<std::weak_ptr<ObjectServer::Connection>> created;  // in the order the clients came
};

}  // namespace

TEST_F(ProtocolTest, TheClientsEventsListNewestFirstAndNewOnesGoOnTop) {
    // These events are in the log before the client binds, so they reach the window through the
    // binding, not as live additions. Added as EVT1, EVT2, EVT3, they are listed as EVT3, EVT2,
    // EVT1.
    for (const char* d : {"EVT1 text", "EVT2 text", "EVT3 text"}) log->AddEvent(std::nullopt, "Client", d, 64);
    bind(write("appdesk.xml", appDeskFile()).string());
    EXPECT_EQ(serverList(), (std::vector<std::string>{"EVT3 text", "EVT2 text", "EVT1 text"}));
    EXPECT_EQ(serverWindow().eventList()->currentRow(), 0);
    EXPECT_EQ(serverWindow().eventLabel(4)->text().toStdString(), "Source: Client");

    client([&] { log->AddEvent(std::nullopt, "Client", "added at the client", 16); });
    EXPECT_EQ(serverList().front(), "added at the client");
    // The selection moves to the new top row, so the labels now describe the added event, whose
    // type 16 reads "Error".
    EXPECT_EQ(serverWindow().eventList()->currentRow(), 0);
    EXPECT_EQ(serverWindow().eventLabel(1)->text().toStdString(), "Error");
}

TEST_F(ProtocolTest, ClearLogEmptiesTheClientsLogItsFileAndTheList) {
    const auto file = write("appdesk.xml", appDeskFile());
    log->sFile(file.string());
    for (const char* d : {"saved one", "saved two"}) log->AddEvent(std::nullopt, "Client", d, 48);
    // Saving before the binding puts both events in the file; otherwise the later check that
    // "saved one" is gone from it would prove nothing.
    ASSERT_TRUE(log->SaveEvents(true));
    bind(file.string());
    ASSERT_EQ(serverList().size(), 2u);

    answers = {6};  // Yes
    serverWindow().clearLogButton()->click();
    // The click happens at the server, but the log lives at the client and is emptied only when
    // the client pumps the server's request.
    clientPumpsUntil([&] { return log->colEvents()->Count() == 0; });
    EXPECT_EQ(log->colEvents()->Count(), 0);
    EXPECT_EQ(readText(file).find("saved one"), std::string::npos);
    EXPECT_TRUE(serverList().empty());
    EXPECT_FALSE(serverWindow().clearLogButton()->isEnabled());
    // isVisibleTo() asks whether the frame itself is hidden within the window, whether or not the
    // window is on screen.
    EXPECT_FALSE(serverWindow().detailsFrame()->isVisibleTo(&serverWindow()));
}

TEST_F(ProtocolTest, AfterAWriteBackTheFileHoldsTheClientsNewEventsAndTheFindings) {
    // The findings start as empty elements for the check to fill. The file's folder is given as
    // @Application, which stands for the sApplicationPath that bind() sets to the test's folder.
    const std::string items =
        "<clsFile ObjectType=\"CollectionItem\"><sFileName ObjectType=\"Property\" DataType=\"String\">plain.txt"
        "</sFileName><sPath ObjectType=\"Property\" DataType=\"String\">@Application</sPath>"
        "<sInstalledLocation ObjectType=\"Property\"/><bCorrectLocation ObjectType=\"Property\"/>"
        "<sVersionFound ObjectType=\"Property\"/><dDateFound ObjectType=\"Property\"/>"
        "<bReadOnlyFound ObjectType=\"Property\"/><sStatus ObjectType=\"Property\"/>"
        "<sRegistration ObjectType=\"Property\"/><iNumObjects ObjectType=\"Property\"/></clsFile>";
    const auto file = write("appdesk.xml", appDeskFile(items));
    write("plain.txt", "x");
    log->sFile(file.string());
    bind(file.string());
    // The test does not save this event itself, so finding it in the file later shows that the
    // write-back included the client's log.
    client([&] { log->AddEvent(std::nullopt, "Client", "new at the client", 48); });

    serverWindow().fileCheckerButton(0)->click();
    // The registration finding marks the write-back as done. If it does not come in time, the
    // expectation below fails and prints the file.
    clientPumpsUntil([&] { return readText(file).find("NA</sRegistration>") != std::string::npos; });
    const std::string text = readText(file);
    EXPECT_NE(text.find("new at the client"), std::string::npos);
    EXPECT_NE(text.find("<sRegistration ObjectType=\"Property\">NA</sRegistration>"), std::string::npos) << text;
    EXPECT_NE(text.find("<bCorrectLocation ObjectType=\"Property\">True</bCorrectLocation>"), std::string::npos);
    // The placeholder has to survive the write-back; the resolved folder must not replace it.
    EXPECT_NE(text.find("<sPath ObjectType=\"Property\" DataType=\"String\">@Application</sPath>"), std::string::npos);
}

TEST_F(ProtocolTest, AClientGoingClosesOnlyItsOwnManager) {
    bind(write("appdesk.xml", appDeskFile()).string());
    auto otherLog = std::make_shared<ovevent::clsEventLog>();
    std::shared_ptr<RemoteObject> other = bindAnother(otherLog);
    EXPECT_EQ(appdesk::frm_Main::loadedCount(), 2);
    client([&] { proxy.reset(); });  // the first client's connection closes
    EXPECT_EQ(appdesk::frm_Main::loadedCount(), 1);
    EXPECT_EQ(serverManager(0), nullptr);
    ASSERT_NE(serverManager(1), nullptr);
    EXPECT_EQ(serverManager(1)->sProject(), "Another caller");
    EXPECT_TRUE(serverManager(1)->window()->loaded());
    client([&] { other.reset(); });
    EXPECT_EQ(appdesk::frm_Main::loadedCount(), 0);
}

// Two clients of one server: each adds events, live and before its window is reopened, and each
// window lists exactly its own client's events.
TEST_F(ProtocolTest, EachClientsEventsReachOnlyItsOwnWindow) {
    bind(write("appdesk.xml", appDeskFile()).string());
    auto otherLog = std::make_shared<ovevent::clsEventLog>();
    otherLog->AddEvent(std::nullopt, "B", "B before binding", 64);
    std::shared_ptr<RemoteObject> other = bindAnother(otherLog, (dir / "appdesk.xml").string());
    // The additions alternate between the two logs within one client run, so an event sent to the
    // wrong window would show up in one of the lists.
    client([&] {
        log->AddEvent(std::nullopt, "A", "A live one", 16);
        otherLog->AddEvent(std::nullopt, "B", "B live one", 48);
        log->AddEvent(std::nullopt, "A", "A live two", 16);
    });
    EXPECT_EQ(serverList(0), (std::vector<std::string>{"A live two", "A live one"}));
    EXPECT_EQ(serverList(1), (std::vector<std::string>{"B live one", "B before binding"}));

    // The user closes both windows (they hide, the watch being on); more events come; the
    // windows are shown again from the clients' menus.
    serverWindow(0).close();
    serverWindow(1).close();
    client([&] {
        log->AddEvent(std::nullopt, "A", "A while hidden", 64);
        otherLog->AddEvent(std::nullopt, "B", "B while hidden", 64);
        proxy->invoke("ShowForm", CallKind::Method);
        other->invoke("ShowForm", CallKind::Method);
    });
    EXPECT_EQ(serverList(0), (std::vector<std::string>{"A while hidden", "A live two", "A live one"}));
    EXPECT_EQ(serverList(1), (std::vector<std::string>{"B while hidden", "B live one", "B before binding"}));
    EXPECT_TRUE(serverWindow(0).isVisible());
    EXPECT_TRUE(serverWindow(1).isVisible());
    client([&] { other.reset(); });
}

// A client that leaves while its call shows a modal box: the call ends when the box is
// answered, the manager is released after it, and the server serves the next client.
TEST_F(ProtocolTest, AClientLeavingWhileItsCallShowsABoxLeavesTheServerServing) {
    bind(write("appdesk.xml", appDeskFile()).string());
    bool boxShown = false;
    // Setting a hook returns the previous one, which is put back below. The hook runs on the test
    // thread, nested inside the event processing that serves the client's call.
    const auto hook = ovutillib::setMessageBoxHook([&](const std::string& prompt, int32_t, const std::string&) {
        boxShown = true;
        EXPECT_EQ(prompt, "Please select the location of the appdesk.xml file");
        // The client goes while the box is up; the box runs events until the server saw it.
        ::shutdown(proxy->descriptor(), SHUT_RDWR);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The strong pointer keeps the connection object readable while the loop waits for it to
        // close; it is given up when the hook returns.
        const auto connection = created.front().lock();
        while (connection && connection->open() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(connection && connection->open());
        return 2;  // Cancel
    });
    std::atomic<bool> done{false};
    std::thread caller([&] {
        try {
            // The empty file name is what makes the server ask for the location and so open the
            // box.
            proxy->invoke("sAppDeskFile", CallKind::PropertyLet, {Variant("")});
        } catch (const ComError&) {
            // the connection went under the call
        }
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    caller.join();
    ovutillib::setMessageBoxHook(hook);
    settle();
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(serverManager(0), nullptr);  // released once the call returned
    EXPECT_EQ(appdesk::frm_Main::loadedCount(), 0);

    client([&] { proxy.reset(); });
    bind(write("appdesk.xml", appDeskFile()).string());
    client([&] { log->AddEvent(std::nullopt, "Next", "the next client", 64); });
    // The new client is the second connection of this test, hence index 1; index 0 still belongs
    // to the one that left.
    EXPECT_EQ(serverList(1).front(), "the next client");
}
