// Two real starts of the program: the second hands its command line to the first and ends, or
// starts itself when the first does not answer.
#include "app/frame/tests/StartupFixture.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>

#include "shared/utility/InstanceChannel.h"

namespace kestravo3::testing {
namespace {

class Kv3HandOverProcessTest : public Kv3StartupTest {
protected:
    void SetUp() override {
        Kv3StartupTest::SetUp();
        storeQuietStartOptions();
    }
    QProcessEnvironment childEnvironment() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("ASAN_OPTIONS", "intercept_tls_get_addr=0:detect_leaks=0");
        e.insert("QT_QPA_PLATFORM", "offscreen");
        return e;
    }
    // Starts the program with the arguments; it runs until it ends or the test ends it.
    void launch(QProcess& process, const QStringList& arguments) {
        process.setProgram(QString::fromStdString(std::string(OV_BUILD_DIR_PATH) + "/bin/kestravo3"));
        process.setArguments(arguments);
        process.setProcessEnvironment(childEnvironment());
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // Lets this instance serve until the process ended (or the time ran out); its exit code,
    // -1 when it still runs.
    int serveUntilEnded(QProcess& process, int ms) {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        if (process.state() != QProcess::NotRunning) loop.exec();
        if (process.state() != QProcess::NotRunning) return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }
    static void stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(10000);
    }
};

TEST_F(Kv3HandOverProcessTest, SecondStartsHandTheirNamesToTheFirstAndEnd) {
    // This test is the first instance, under the program's own name.
    RecordingMDI* first = start(programFolder(), {}, "kestravo3");
    ASSERT_NE(first, nullptr);
    struct Case {
        QStringList arguments;
        std::vector<std::vector<std::string>> opened;  // names handed to OpenProjectFiles
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{"a b.kv3"}, {{"a b.kv3"}}},
        {{"a b.kv3", "c.kv3"}, {{"a b.kv3", "c.kv3"}}},
        {{"ab", "cd"}, {}},
    };
    std::size_t handOvers = 0;
    for (const Case& c : cases) {
        first->opened.clear();
        QProcess second;
        launch(second, c.arguments);
        EXPECT_EQ(serveUntilEnded(second, 30000), 0) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(first->handOvers.size(), ++handOvers);
        std::vector<std::vector<std::string>> opened;
        for (const auto& o : first->opened) opened.push_back(o.names);
        EXPECT_EQ(opened, c.opened) << c.arguments.join(' ').toStdString();
        stop(second);
    }
    EXPECT_EQ(first->handOvers[0], u"");
    ASSERT_GE(first->handOvers.size(), 3u);
    EXPECT_EQ(first->handOvers[2], u"\"a b.kv3\" c.kv3");
}

TEST_F(Kv3HandOverProcessTest, AFirstInstanceThatDoesNotAnswerLeavesTheSecondToStartItself) {
    // A listener at the instance's socket that never answers.
    const auto folder = ovutillib::instance::instanceFolder();
    ASSERT_TRUE(folder);
    const std::string path = (*folder / "kestravo3.sock").string();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 4), 0);

    QProcess second;
    launch(second, {"road.kv3"});
    // The search waits for its answer, gives up, and the program starts and keeps running.
    EXPECT_EQ(serveUntilEnded(second, 25000), -1);
    stop(second);
    ::close(fd);
}

}  // namespace
}  // namespace kestravo3::testing
