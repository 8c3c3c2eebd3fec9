// The out-of-process server's protocol, with the server pumped on a thread of the test: calls
// by dispatch id with values only, errors that arrive whole, requests back that wait for the
// client's event loop, a closed connection, a refused peer, and frames that lie about lengths.
#include <gtest/gtest.h>

#include "testsupport/TestSupport.h"

#include <stdlib.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include <atomic>
#include <optional>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/automation/ObjectFactory.h"
#include "platform/automation/ObjectServer.h"
#include "platform/automation/RemoteObject.h"
#include "platform/automation/RemoteWire.h"
#include "platform/system/UserSockets.h"
#include "testsupport/PeakMemory.h"
#include "RawClient.h"

using namespace platform::automation;

namespace {

constexpr const char* kProgId = "ovtest.RemoteThing";

ObjectServer::Connection* lastConnection = nullptr;
std::atomic<bool> answered{false};
Variant answerValue;

class RemoteThing : public Dispatch {
public:
    std::string sName = "start";
    std::string Name() const { return sName; }
    void SetName(std::string v) { sName = std::move(v); }
    double Twice(double v) const { return 2 * v; }
    void Fail() { throw ComError(1234, "RemoteThing.Fail", "it failed", "help.html", 77); }
    // Sends a request to the client and returns at once; the answer arrives later.
    void Ask(std::string question) {
        lastConnection->request("Question", {Variant(question)}, [](const Variant* v, const ComError*) {
            if (v) answerValue = *v;
            answered = true;
        });
    }
    std::shared_ptr<Dispatch> Self() { return shared_from_this(); }
    const MemberTable& memberTable() const override {
        static const MemberTable table("RemoteThing", {
                                                          getter<&RemoteThing::Name>("sName"),
                                                          letter<&RemoteThing::SetName>("sName"),
                                                          method<&RemoteThing::Twice>("Twice", 7),
                                                          method<&RemoteThing::Fail>("Fail"),
                                                          method<&RemoteThing::Ask>("Ask"),
                                                          method<&RemoteThing::Self>("Self"),
                                                      });
        return table;
    }
};

class RemoteObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = ovtest::shortFolder("ovrt");
        env.set("XDG_RUNTIME_DIR", runtime.string());
        registerClass(kProgId, [] { return std::make_shared<RemoteThing>(); });
        server = std::make_unique<ObjectServer>(kProgId);
        server->setCreatedHandler([](const ObjectServer::ConnectionPtr& c) { lastConnection = c.get(); });
        ASSERT_TRUE(server->listen());
        thread = std::thread([this] {
            while (!stop) server->pump(20);
        });
    }
    void TearDown() override {
        stop = true;
        thread.join();
        server.reset();
        unregisterClass(kProgId);
        platform::system::setPeerCheck({});
    }
    std::shared_ptr<RemoteObject> connect() { return RemoteObject::create(kProgId, "/nonexistent/appdesk", 2000); }

    ovtest::ScopedEnv env;
    std::filesystem::path runtime;
    std::unique_ptr<ObjectServer> server;
    std::thread thread;
    std::atomic<bool> stop{false};
};

int32_t errorOf(const std::function<void()>& call, ComError* out = nullptr) {
    try {
        call();
    } catch (const ComError& e) {
        if (out) *out = e;
        return e.number();
    }
    return 0;
}

}  // namespace

TEST_F(RemoteObjectTest, CallsForwardValuesAndErrorsArriveWhole) {
    auto proxy = connect();
    EXPECT_EQ(proxy->className(), "RemoteThing");
    EXPECT_EQ(proxy->idOfName("Twice"), 7);  // the server's own dispatch ids
    EXPECT_EQ(proxy->invoke("sName", CallKind::PropertyGet).toString(), "start");
    proxy->invoke("sName", CallKind::PropertyLet, {Variant("changed")});
    EXPECT_EQ(proxy->invoke("SNAME", CallKind::PropertyGet).toString(), "changed");
    EXPECT_DOUBLE_EQ(proxy->invoke(7, CallKind::Method, {Variant(int32_t{21})}).toDouble(), 42.0);

    ComError e(0, "", "");
    EXPECT_EQ(errorOf([&] { proxy->invoke("Fail", CallKind::Method); }, &e), 1234);
    EXPECT_EQ(e.source(), "RemoteThing.Fail");
    EXPECT_EQ(e.description(), "it failed");
    EXPECT_EQ(e.helpFile(), "help.html");
    EXPECT_EQ(e.helpContext(), 77);
    EXPECT_EQ(errorOf([&] { proxy->invoke("NoSuch", CallKind::Method); }), 438);
    EXPECT_EQ(errorOf([&] { proxy->invoke(7, CallKind::Method, {Variant(int32_t{1}), Variant(int32_t{2})}); }), 450);
    // Objects cannot cross: neither as an argument nor as a result.
    EXPECT_EQ(
        errorOf([&] { proxy->invoke("sName", CallKind::PropertyLet, {Variant(std::shared_ptr<Dispatch>(proxy))}); }),
        13);
    EXPECT_EQ(errorOf([&] { proxy->invoke("Self", CallKind::Method); }), 13);
    EXPECT_TRUE(proxy->connected());
}

TEST_F(RemoteObjectTest, EachClientHasItsOwnObject) {
    auto first = connect();
    auto second = connect();
    first->invoke("sName", CallKind::PropertyLet, {Variant("first")});
    EXPECT_EQ(second->invoke("sName", CallKind::PropertyGet).toString(), "start");
}

TEST_F(RemoteObjectTest, RequestsBackWaitForTheClientsEventLoop) {
    auto proxy = connect();
    std::vector<std::string> served;
    proxy->setRequestHandler([&](const std::string& topic, const std::vector<Variant>& values) {
        served.push_back(topic + ":" + values.at(0).toString());
        return Variant(int32_t{99});
    });
    answered = false;
    proxy->invoke("Ask", CallKind::Method, {Variant("why")});
    EXPECT_TRUE(served.empty());  // not while the call waited
    for (int i = 0; i < 200 && served.empty(); ++i) {
        proxy->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(served, std::vector<std::string>{"Question:why"});
    for (int i = 0; i < 200 && !answered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(answered);
    EXPECT_EQ(answerValue.toLong(), 99);
}

TEST_F(RemoteObjectTest, AClosedConnectionFailsTheNextCallAtOnce) {
    auto proxy = connect();
    stop = true;
    thread.join();
    server->close();
    thread = std::thread([] {});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(errorOf([&] { proxy->invoke("sName", CallKind::PropertyGet); }), 462);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_FALSE(proxy->connected());
}

using ovtest::RawClient;

// A client that sends calls and never reads their answers cannot stall the server: the others
// are served at once, all the time it is stalled and when it is dropped, after five seconds.
TEST_F(RemoteObjectTest, AClientThatDoesNotReadStallsNobody) {
    RawClient stalled{kProgId};
    ASSERT_TRUE(stalled.connected);
    const auto begun = std::chrono::steady_clock::now();  // it reads nothing from here on
    // Few calls with large answers: a 64 KB name read back 200 times (13 MB of answers, many
    // times what a socket holds, within what the server queues). The server takes every call
    // at once, so all are sent before it drops the client, however busy the machine.
    const DispId name = *RemoteThing().idOfName("sName");
    auto call = [&](uint32_t id, CallKind kind, const std::vector<Variant>& values) {
        return remote::Writer(remote::MessageKind::Call)
            .u32(id)
            .i32(name)
            .u16(static_cast<uint16_t>(kind))
            .values(values)
            .frame();
    };
    std::string calls = remote::Writer(remote::MessageKind::Create).text(kProgId).frame();
    calls += call(1, CallKind::PropertyLet, {Variant(std::string(65536, 'n'))});
    for (uint32_t i = 2; i <= 201; ++i) calls += call(i, CallKind::PropertyGet, {});
    ASSERT_TRUE(stalled.send(calls));  // the server reads it all, whatever the client does

    // Other clients create their objects and call them every 50 ms until the stalled one is
    // dropped, and once after.
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::duration> creates;
    std::optional<Clock::duration> dropped;
    while (Clock::now() - begun < std::chrono::seconds(30)) {
        const bool closed = stalled.closedWithin(std::chrono::milliseconds(0));
        if (closed && !dropped) dropped = Clock::now() - begun;
        const auto started = Clock::now();
        auto other = connect();
        creates.push_back(Clock::now() - started);
        EXPECT_DOUBLE_EQ(other->invoke(7, CallKind::Method, {Variant(int32_t{2})}).toDouble(), 4.0);
        if (closed) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(dropped) << "never dropped";
    EXPECT_GE(*dropped, std::chrono::milliseconds(4900));
    EXPECT_LT(*dropped, std::chrono::seconds(20));
    ASSERT_GE(creates.size(), 20u);
    // The usual Create takes milliseconds; behind a stalled client it would wait the 5 s until
    // that one is dropped. On a loaded machine with the sanitizers each stays far below that.
    std::vector<Clock::duration> sorted = creates;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_LT(sorted[sorted.size() / 2], std::chrono::milliseconds(500));
    EXPECT_LT(sorted.back(), std::chrono::seconds(2));
}

// The largest frame, full of empty values, is refused without taking memory out of proportion
// to it: a value in memory is far larger than its two bytes on the wire.
TEST_F(RemoteObjectTest, AFrameOfMillionsOfEmptyValuesIsRefusedWithinBoundedMemory) {
    RawClient client{kProgId};
    ASSERT_TRUE(client.connected);
    ASSERT_TRUE(client.send(remote::Writer(remote::MessageKind::Create).text(kProgId).frame()));
    const uint32_t n = (remote::kMaxFrame - 32) / 2;
    const std::string head = remote::Writer(remote::MessageKind::Call)
                                 .u32(1)
                                 .i32(7)
                                 .u16(static_cast<uint16_t>(CallKind::Method))
                                 .u32(n)
                                 .frame();
    std::string frame = head + std::string(2 * static_cast<std::size_t>(n), '\0');
    const uint32_t length = static_cast<uint32_t>(frame.size() - 4);
    for (int i = 0; i < 4; ++i) frame[static_cast<std::size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
    const ovtest::PeakMemory memory;
    ASSERT_TRUE(client.send(frame));
    frame.clear();
    frame.shrink_to_fit();
    EXPECT_TRUE(client.closedWithin(std::chrono::seconds(10)));
    EXPECT_LT(memory.growthBytes(), int64_t{200} << 20);
    // A call of ordinary size is still served.
    EXPECT_DOUBLE_EQ(connect()->invoke(7, CallKind::Method, {Variant(int32_t{5})}).toDouble(), 10.0);
}

TEST_F(RemoteObjectTest, APeerOfAnotherUserIsRefused) {
    platform::system::setPeerCheck([](uid_t) { return false; });
    EXPECT_EQ(errorOf([&] { connect(); }), 429);
}

TEST_F(RemoteObjectTest, NoServerAndNoProgramGivesNoObject) {
    EXPECT_EQ(errorOf([] { RemoteObject::create("ovtest.Nobody", "/nonexistent/program", 200); }), 429);
    EXPECT_EQ(errorOf([] { RemoteObject::create("bad/name", "/bin/true", 200); }), 429);
}

TEST(RemoteWireTest, LengthsAreCheckedBeforeAnythingIsAllocated) {
    remote::FrameBuffer buffer;
    const char huge[] = {'\xff', '\xff', '\xff', '\x7f'};
    buffer.append(huge, 4);
    EXPECT_THROW(buffer.next(), remote::WireError);

    // A text or a value count beyond what the message holds.
    std::string text = remote::Writer(remote::MessageKind::Result).u32(1000).frame().substr(4);
    remote::Reader textReader(text);
    textReader.kind();
    EXPECT_THROW(textReader.text(), remote::WireError);
    std::string values = remote::Writer(remote::MessageKind::Result).u32(0x10000000).frame().substr(4);
    remote::Reader valuesReader(values);
    valuesReader.kind();
    EXPECT_THROW(valuesReader.values(), remote::WireError);

    // Every kind of value survives the trip.
    const std::vector<Variant> all = {
        Variant(),     Variant::null(),       Variant(int16_t{-3}),       Variant(int32_t{70000}),
        Variant(1.5f), Variant(2.25),         Variant::fromDate(37012.5), Variant("text"),
        Variant(true), Variant(uint8_t{200}), Variant::error(7)};
    std::string message = remote::Writer(remote::MessageKind::Result).values(all).frame().substr(4);
    remote::Reader reader(message);
    reader.kind();
    const auto back = reader.values();
    ASSERT_EQ(back.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(back[i].type(), all[i].type()) << i;
        if (!all[i].isNull() && !all[i].isError()) {
            EXPECT_TRUE(back[i] == all[i]) << i;
        }
    }
}
