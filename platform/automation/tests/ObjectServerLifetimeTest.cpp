// The server's objects and connections over the life of a call: an object whose call waits in
// a nested event loop outlives its client, a second Create leaves the object alone, a client
// that streams while its call waits is dropped within bounded memory, and one whose frame never
// completes is dropped after the time limit.
#include <gtest/gtest.h>

#include "testsupport/TestSupport.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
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
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kProgId = "ovtest.WaitingThing";
constexpr DispId kWaitId = 5;
constexpr DispId kTwiceId = 7;

ObjectServer* theServer = nullptr;
ObjectServer::Connection* waitingConnection = nullptr;
// What the server's thread saw, in order.
std::mutex happeningsGuard;
std::vector<std::string> happenings;
void happened(std::string what) {
    std::lock_guard lock(happeningsGuard);
    happenings.push_back(std::move(what));
}
std::vector<std::string> happeningsSoFar() {
    std::lock_guard lock(happeningsGuard);
    return happenings;
}

// An object whose Wait runs a nested event loop (the server pumped from inside the call, as a
// modal box does) until its own client has gone, then reads its own state.
class WaitingThing : public Dispatch {
public:
    std::string sName = std::string(64, 'n');
    ObjectServer::Connection* connection = nullptr;
    ~WaitingThing() override { happened("object freed"); }
    std::string Wait() {
        happened("call began");
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (waitingConnection && waitingConnection->open() && Clock::now() < deadline) theServer->pump(20);
        happened("call returns");
        return sName;  // its own member, after its client has gone
    }
    double Twice(double v) const { return 2 * v; }
    const MemberTable& memberTable() const override {
        static const MemberTable table("WaitingThing", {
                                                           method<&WaitingThing::Wait>("Wait", kWaitId),
                                                           method<&WaitingThing::Twice>("Twice", kTwiceId),
                                                       });
        return table;
    }
};

using ovtest::RawClient;

std::string createFrame() { return remote::Writer(remote::MessageKind::Create).text(kProgId).frame(); }
std::string callFrame(uint32_t id, DispId member, std::vector<Variant> args = {}) {
    return remote::Writer(remote::MessageKind::Call)
        .u32(id)
        .i32(member)
        .u16(static_cast<uint16_t>(CallKind::Method))
        .values(args)
        .frame();
}

class ObjectServerLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = ovtest::shortFolder("ovsl");
        env.set("XDG_RUNTIME_DIR", runtime.string());
        {
            std::lock_guard lock(happeningsGuard);
            happenings.clear();
        }
        waitingConnection = nullptr;
        registerClass(kProgId, [] { return std::make_shared<WaitingThing>(); });
        server = std::make_unique<ObjectServer>(kProgId);
        theServer = server.get();
        server->setCreatedHandler([](const ObjectServer::ConnectionPtr& c) { waitingConnection = c.get(); });
        server->setClosedHandler([](const ObjectServer::ConnectionPtr& c) {
            happened("closed " + std::to_string(c->id()));
        });
        ASSERT_TRUE(server->listen());
        thread = std::thread([this] {
            while (!stop) server->pump(20);
        });
    }
    void TearDown() override {
        stop = true;
        thread.join();
        server.reset();
        theServer = nullptr;
        unregisterClass(kProgId);
    }
    // Waits for the server's thread to have seen the happening.
    bool saw(const std::string& what, std::chrono::seconds within = std::chrono::seconds(20)) {
        const auto deadline = Clock::now() + within;
        while (Clock::now() < deadline) {
            const auto so = happeningsSoFar();
            if (std::find(so.begin(), so.end(), what) != so.end()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::vector<std::string> seen() {
        stop = true;
        thread.join();
        thread = std::thread([] {});
        return happeningsSoFar();
    }

    ovtest::ScopedEnv env;
    std::filesystem::path runtime;
    std::unique_ptr<ObjectServer> server;
    std::thread thread;
    std::atomic<bool> stop{false};
};

}  // namespace

// The client leaves while its call waits: the object lives until the call has returned, the
// connection is released after it, and the next client is served.
TEST_F(ObjectServerLifetimeTest, AClientLeavingDuringACallIsReleasedAfterTheCallReturns) {
    {
        RawClient client{kProgId};
        ASSERT_TRUE(client.connected);
        ASSERT_TRUE(client.send(createFrame() + callFrame(1, kWaitId)));
        ASSERT_EQ(client.nextKind(), remote::MessageKind::Created);
        ASSERT_TRUE(saw("call began"));
    }  // gone while the call waits
    ASSERT_TRUE(saw("object freed"));
    auto next = RemoteObject::create(kProgId, "/nonexistent/program", 2000);
    EXPECT_DOUBLE_EQ(next->invoke(kTwiceId, CallKind::Method, {Variant(int32_t{21})}).toDouble(), 42.0);
    next.reset();
    const auto order = seen();
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"call began", "call returns", "closed 1", "object freed"}));
}

// A second Create on a connection fails and keeps the object the client already has.
TEST_F(ObjectServerLifetimeTest, ASecondCreateKeepsTheObject) {
    RawClient client{kProgId};
    ASSERT_TRUE(client.connected);
    ASSERT_TRUE(client.send(createFrame()));
    ASSERT_EQ(client.nextKind(), remote::MessageKind::Created);
    ASSERT_TRUE(client.send(createFrame()));
    EXPECT_EQ(client.nextKind(), remote::MessageKind::Failure);
    ASSERT_TRUE(client.send(callFrame(2, kTwiceId, {Variant(1.5)})));
    remote::Reader answer(remote::readMessage(client.fd, 5000));
    ASSERT_EQ(answer.kind(), remote::MessageKind::Result);
    EXPECT_EQ(answer.u32(), 2u);
    EXPECT_DOUBLE_EQ(answer.value().toDouble(), 3.0);
    const auto so = happeningsSoFar();
    EXPECT_EQ(std::count(so.begin(), so.end(), "object freed"), 0);
}

// While its first call waits, a client streams calls without end: its unread input is bounded,
// it is dropped, and the call then returns.
TEST_F(ObjectServerLifetimeTest, AClientStreamingWhileItsCallWaitsIsDroppedWithinBoundedMemory) {
    RawClient client{kProgId};
    ASSERT_TRUE(client.connected);
    ASSERT_TRUE(client.send(createFrame() + callFrame(1, kWaitId)));
    ASSERT_TRUE(saw("call began"));
    std::string burst;
    const std::string one = callFrame(2, kTwiceId, {Variant(std::string(4000, 'x'))});
    while (burst.size() < (1u << 20)) burst += one;
    const ovtest::PeakMemory memory;
    std::size_t sent = 0;
    while (sent < (std::size_t{1} << 29) && client.send(burst)) sent += burst.size();
    EXPECT_LT(sent, std::size_t{1} << 30) << "never dropped";
    EXPECT_TRUE(saw("call returns"));
    EXPECT_TRUE(saw("object freed"));
    EXPECT_LT(memory.growthBytes(), int64_t{200} << 20);
    std::printf("streamed %zu MiB before the drop; memory grew %lld MiB\n", sent >> 20,
                static_cast<long long>(memory.growthBytes() >> 20));
}

// A client whose frame stops halfway, and one that never sends its Create, are dropped after
// the time limit (and not before); a client with an object that is merely quiet stays.
TEST_F(ObjectServerLifetimeTest, AFrameThatDoesNotCompleteIsDroppedAfterTheLimit) {
    RawClient quiet{kProgId};
    ASSERT_TRUE(quiet.connected);
    ASSERT_TRUE(quiet.send(createFrame()));
    ASSERT_EQ(quiet.nextKind(), remote::MessageKind::Created);
    RawClient half{kProgId};
    ASSERT_TRUE(half.connected);
    ASSERT_TRUE(half.send(createFrame()));
    ASSERT_EQ(half.nextKind(), remote::MessageKind::Created);
    const std::string frame = callFrame(1, kTwiceId, {Variant(2.0)});
    const auto begun = Clock::now();
    ASSERT_TRUE(half.send(frame.substr(0, frame.size() / 2)));
    RawClient silent{kProgId};
    ASSERT_TRUE(silent.connected);

    EXPECT_FALSE(half.closedWithin(std::chrono::milliseconds(4000)));
    ASSERT_TRUE(half.closedWithin(std::chrono::seconds(15)));
    const auto dropped = Clock::now() - begun;
    EXPECT_GE(dropped, std::chrono::milliseconds(4900));
    EXPECT_TRUE(silent.closedWithin(std::chrono::seconds(15)));
    EXPECT_FALSE(quiet.closedWithin(std::chrono::milliseconds(0)));
    ASSERT_TRUE(quiet.send(callFrame(3, kTwiceId, {Variant(4.0)})));
    EXPECT_EQ(quiet.nextKind(), remote::MessageKind::Result);
    std::printf("the half frame was dropped after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(dropped).count()));
}
