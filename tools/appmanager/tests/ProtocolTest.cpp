// The window fed over the protocol: the server end runs in this test's event loop, the client
// (its event log and proxy) on a thread of its own, as the pavement program would.
#include <stdlib.h>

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

class ProtocolTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        manager.reset();  // the client makes the manager
        runtime = ovtest::shortFolder("ovpt");
        env.set("XDG_RUNTIME_DIR", runtime.string());
        appdesk::registerManagerClass();
        server = std::make_unique<appdesk::AppServer>();
        ASSERT_TRUE(server->listen());
    }
    void TearDown() override {
        client([this] { proxy.reset(); });
        settle();
        server.reset();
        unregisterClass(appdesk::AppServer::kProgId);
        WindowTest::TearDown();
    }
    // Runs the client's part on its thread while this thread serves.
    void client(const std::function<void()>& body) {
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
        settle();
        ASSERT_EQ(failure, "");
    }
    // The client serves the server's requests from its event loop until the condition holds.
    void clientPumpsUntil(const std::function<bool()>& condition) {
        client([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!condition() && std::chrono::steady_clock::now() < deadline) {
                proxy->pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    void settle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    void bind(const std::string& appDeskFile) {
        client([&] {
            proxy = RemoteObject::create(appdesk::AppServer::kProgId, "/nonexistent/appdesk");
            ovevent::linkEventLogs(proxy);
            proxy->invoke("sProject", CallKind::PropertyLet, {Variant("Kestravo II")});
            proxy->invoke("StartApp", CallKind::Method);
            proxy->invoke("clsEventLog", CallKind::PropertySet, {Variant(std::shared_ptr<Dispatch>(log))});
            proxy->invoke("sApplicationPath", CallKind::PropertyLet, {Variant(dir.string() + "/")});
            proxy->invoke("sAppDeskFile", CallKind::PropertyLet, {Variant(appDeskFile)});
            proxy->invoke("SetSection", CallKind::Method, {Variant(int16_t{2})});
        });
    }
    appdesk::frm_Main& serverWindow() {
        auto current = std::dynamic_pointer_cast<appdesk::clsAppManager>(appdesk::appState().manager);
        if (!current || !current->window()) throw std::runtime_error("no manager window");
        return *current->window();
    }
    std::vector<std::string> serverList() {
        std::vector<std::string> out;
        for (int i = 0; i < serverWindow().eventList()->count(); ++i)
            out.push_back(serverWindow().eventList()->item(i)->text().toStdString());
        return out;
    }

    ovtest::ScopedEnv env;
    fs::path runtime;
    std::unique_ptr<appdesk::AppServer> server;
    std::shared_ptr<RemoteObject> proxy;
};

}  // namespace

TEST_F(ProtocolTest, TheClientsEventsListNewestFirstAndNewOnesGoOnTop) {
    for (const char* d : {"EVT1 text", "EVT2 text", "EVT3 text"}) log->AddEvent(std::nullopt, "Client", d, 64);
    bind(write("appdesk.xml", appDeskFile()).string());
    EXPECT_EQ(serverList(), (std::vector<std::string>{"EVT3 text", "EVT2 text", "EVT1 text"}));
    EXPECT_EQ(serverWindow().eventList()->currentRow(), 0);
    EXPECT_EQ(serverWindow().eventLabel(4)->text().toStdString(), "Source: Client");

    client([&] { log->AddEvent(std::nullopt, "Client", "added at the client", 16); });
    EXPECT_EQ(serverList().front(), "added at the client");
    EXPECT_EQ(serverWindow().eventList()->currentRow(), 0);
    EXPECT_EQ(serverWindow().eventLabel(1)->text().toStdString(), "Error");
}

TEST_F(ProtocolTest, ClearLogEmptiesTheClientsLogItsFileAndTheList) {
    const auto file = write("appdesk.xml", appDeskFile());
    log->sFile(file.string());
    for (const char* d : {"saved one", "saved two"}) log->AddEvent(std::nullopt, "Client", d, 48);
    ASSERT_TRUE(log->SaveEvents(true));
    bind(file.string());
    ASSERT_EQ(serverList().size(), 2u);

    answers = {6};  // Yes
    serverWindow().clearLogButton()->click();
    clientPumpsUntil([&] { return log->colEvents()->Count() == 0; });
    EXPECT_EQ(log->colEvents()->Count(), 0);
    EXPECT_EQ(readText(file).find("saved one"), std::string::npos);
    EXPECT_TRUE(serverList().empty());
    EXPECT_FALSE(serverWindow().clearLogButton()->isEnabled());
    EXPECT_FALSE(serverWindow().detailsFrame()->isVisibleTo(&serverWindow()));
}

TEST_F(ProtocolTest, AfterAWriteBackTheFileHoldsTheClientsNewEventsAndTheFindings) {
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
    client([&] { log->AddEvent(std::nullopt, "Client", "new at the client", 48); });

    serverWindow().fileCheckerButton(0)->click();
    clientPumpsUntil([&] { return readText(file).find("NA</sRegistration>") != std::string::npos; });
    const std::string text = readText(file);
    EXPECT_NE(text.find("new at the client"), std::string::npos);
    EXPECT_NE(text.find("<sRegistration ObjectType=\"Property\">NA</sRegistration>"), std::string::npos) << text;
    EXPECT_NE(text.find("<bCorrectLocation ObjectType=\"Property\">True</bCorrectLocation>"), std::string::npos);
    EXPECT_NE(text.find("<sPath ObjectType=\"Property\" DataType=\"String\">@Application</sPath>"), std::string::npos);
}

TEST_F(ProtocolTest, AClientGoingClosesOnlyItsOwnManager) {
    bind(write("appdesk.xml", appDeskFile()).string());
    std::shared_ptr<RemoteObject> other;
    auto otherLog = std::make_shared<ovevent::clsEventLog>();
    client([&] {
        other = RemoteObject::create(appdesk::AppServer::kProgId, "/nonexistent/appdesk");
        ovevent::linkEventLogs(other);
        other->invoke("sProject", CallKind::PropertyLet, {Variant("Another caller")});
        other->invoke("StartApp", CallKind::Method);
        other->invoke("clsEventLog", CallKind::PropertySet, {Variant(std::shared_ptr<Dispatch>(otherLog))});
    });
    EXPECT_EQ(appdesk::frm_Main::loadedCount(), 2);
    client([&] { proxy.reset(); });  // the first client's connection closes
    EXPECT_EQ(appdesk::frm_Main::loadedCount(), 1);
    ASSERT_NE(appdesk::appState().manager, nullptr);
    EXPECT_EQ(appdesk::appState().manager->sProject(), "Another caller");
    client([&] { other.reset(); });
    EXPECT_EQ(appdesk::frm_Main::loadedCount(), 0);
}
