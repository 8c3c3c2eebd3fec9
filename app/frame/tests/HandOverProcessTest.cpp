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

// A virtual display of its own: Xvfb picks a free display number and tells it (-displayfd).
class VirtualDisplay {
public:
    VirtualDisplay() {
        xvfb_.setProgram("Xvfb");
        xvfb_.setArguments({"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        xvfb_.start();
        if (!xvfb_.waitForStarted(10000)) return;
        QElapsedTimer clock;
        clock.start();
        QByteArray out;
        while (!out.contains('\n') && clock.elapsed() < 20000 && xvfb_.state() == QProcess::Running) {
            xvfb_.waitForReadyRead(200);
            out += xvfb_.readAllStandardOutput();
        }
        const QString number = QString::fromLatin1(out).trimmed();
        if (!number.isEmpty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        xvfb_.terminate();
        if (!xvfb_.waitForFinished(5000)) xvfb_.kill();
    }
    const QString& name() const { return name_; }
    // The visible windows of the display whose title matches the pattern (xdotool).
    int visibleWindows(const QString& titlePattern) const {
        QProcess search;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("DISPLAY", name_);
        search.setProcessEnvironment(e);
        search.start("xdotool", {"search", "--onlyvisible", "--name", titlePattern});
        search.waitForFinished(10000);
        return static_cast<int>(QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size());
    }

private:
    QProcess xvfb_;
    QString name_;
};

// Two starts of one user at the same moment, ten times: exactly one goes on with its main window,
// the other hands its command line over and ends.
TEST_F(Kv3HandOverProcessTest, TwoStartsAtTheSameMomentGiveOneMainWindow) {
    const VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    for (int round = 0; round < 10; ++round) {
        QProcess a, b;
        for (QProcess* p : {&a, &b}) {
            QProcessEnvironment e = childEnvironment();
            e.remove("QT_QPA_PLATFORM");
            e.insert("DISPLAY", display.name());
            p->setProgram(QString::fromStdString(std::string(OV_BUILD_DIR_PATH) + "/bin/kestravo3"));
            p->setProcessEnvironment(e);
        }
        a.start();
        b.start();
        ASSERT_TRUE(a.waitForStarted(10000));
        ASSERT_TRUE(b.waitForStarted(10000));
        // One of them ends (handed over) once the other's window is up.
        QElapsedTimer clock;
        clock.start();
        while (a.state() != QProcess::NotRunning && b.state() != QProcess::NotRunning && clock.elapsed() < 90000) {
            a.waitForFinished(100);
            b.waitForFinished(100);
        }
        QProcess& ended = a.state() == QProcess::NotRunning ? a : b;
        QProcess& running = &ended == &a ? b : a;
        ASSERT_EQ(ended.state(), QProcess::NotRunning) << "round " << round << ": both still run";
        EXPECT_EQ(ended.exitStatus(), QProcess::NormalExit) << "round " << round;
        EXPECT_EQ(ended.exitCode(), 0) << "round " << round;
        EXPECT_EQ(running.state(), QProcess::Running) << "round " << round << ": both ended";
        int windows = 0;
        while (clock.elapsed() < 90000 && (windows = display.visibleWindows("^Kestravo II")) == 0)
            running.waitForFinished(200);
        EXPECT_EQ(windows, 1) << "round " << round;
        stop(running);
    }
}

}  // namespace
}  // namespace kestravo3::testing
