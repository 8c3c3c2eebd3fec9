// The hive against other processes: one killed in the middle of writing, two writing at once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>

#include "platform/registry/tests/RegistryFixture.h"

namespace platform::registry::testing {
namespace {

// Runs `body` in a child process; the child ends with 0 when it returned normally.
template <class F>
pid_t spawn(F&& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 0;
        try {
            body();
        } catch (...) {
            rc = 1;
        }
        ::_exit(rc);
    }
    return pid;
}

int waitExit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// A static object of the program that writes the registry from its destructor, as options
// saved at the end do. Made before main, so it is destroyed after everything made later.
struct WritesAtExit {
    std::optional<Locations> where;
    ~WritesAtExit() {
        if (where)
            Store(*where).edit(Root::CurrentUser,
                               [](Editor& e) { e.setValue("Options", Value::string("saved", "at exit")); });
    }
};
WritesAtExit writesAtExit;

TEST_F(RegistryTest, AStaticDestructorWritesTheRegistryAfterEverythingElseEnded) {
    Store s = userStore();
    s.edit(Root::CurrentUser, [](Editor& e) { e.setValue("Options", Value::string("before", "1")); });
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        writesAtExit.where = locations_;
        std::exit(0);  // runs the static destructors, the registry's own among them
    }
    EXPECT_EQ(waitExit(child), 0);
    EXPECT_EQ(userStore().getValue(Root::CurrentUser, "Options", "saved"), Value::string("saved", "at exit"));
}

TEST_F(RegistryTest, SurvivesAProcessKilledWhileWriting) {
    Store s = userStore();
    // A hive large enough that each write takes a while.
    s.edit(Root::CurrentUser, [](Editor& e) {
        for (int i = 0; i < 4000; ++i)
            e.setValue("Load\\Bulk", Value::string("v" + std::to_string(i), std::string(40, 'x')));
    });
    std::mt19937 random(12345);
    int lastSeen = 0;
    for (int round = 0; round < 12; ++round) {
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        pid_t child = spawn([&] {
            ::close(progress[0]);
            Store cs = userStore();
            for (int i = lastSeen;; ++i) {
                cs.setString(Root::CurrentUser, "Crash", "n" + std::to_string(i), std::to_string(i));
                (void)!::write(progress[1], "w", 1);  // one write done
            }
        });
        ASSERT_GT(child, 0);
        ::close(progress[1]);
        // Killed after its first write, at a moment that varies from round to round.
        char c;
        ASSERT_EQ(::read(progress[0], &c, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        ::kill(child, SIGKILL);
        ::close(progress[0]);
        EXPECT_EQ(waitExit(child), -SIGKILL);

        // The hive is whole: either the old file or the new one, with consecutive values.
        std::optional<KeyContents> key;
        ASSERT_NO_THROW(key = s.readKey(Root::CurrentUser, "Crash")) << "round " << round;
        const int count = key ? static_cast<int>(key->values.size()) : 0;
        ASSERT_GT(count, lastSeen);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(key->values[static_cast<std::size_t>(i)].name, "n" + std::to_string(i));
        }
        EXPECT_EQ(s.readKey(Root::CurrentUser, "Load\\Bulk")->values.size(), 4000u);
        lastSeen = count;
    }
    EXPECT_GT(lastSeen, 0);
    // The next write removes what the killed writers left beside the hive.
    s.setString(Root::CurrentUser, "Crash", "after", "1");
    for (const auto& entry : std::filesystem::directory_iterator(locations_.userDir))
        EXPECT_EQ(entry.path().filename().string().find(".hive.tmp"), std::string::npos) << entry.path();
    // And it is still writable.
    EXPECT_NO_THROW(s.setString(Root::CurrentUser, "Crash", "after", "1"));
}

TEST_F(RegistryTest, TwoProcessesWritingDifferentKeysKeepBoth) {
    constexpr int perProcess = 60;
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    auto writer = [&](const std::string& key) {
        return spawn([&, key] {
            ::close(gate[1]);
            char c;
            (void)!::read(gate[0], &c, 1);  // both start when the gate closes
            Store cs = userStore();
            for (int i = 0; i < perProcess; ++i)
                cs.setString(Root::LocalMachine, "Software\\" + key, "v" + std::to_string(i), key);
        });
    };
    pid_t a = writer("First");
    pid_t b = writer("Second");
    ::close(gate[0]);
    ::close(gate[1]);
    EXPECT_EQ(waitExit(a), 0);
    EXPECT_EQ(waitExit(b), 0);
    Store s = userStore();
    for (const char* key : {"First", "Second"}) {
        auto contents = s.readKey(Root::LocalMachine, std::string("Software\\") + key);
        ASSERT_TRUE(contents) << key;
        EXPECT_EQ(contents->values.size(), static_cast<std::size_t>(perProcess)) << key;
    }
}

}  // namespace
}  // namespace platform::registry::testing
