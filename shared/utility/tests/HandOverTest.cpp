/*
 * Starts a real second process against a window in the test process and checks what arrives there.
 * The fixture subclasses the window for WM_COPYDATA and listens under a program name; the helper
 * finds that window by program, class and caption and sends its text, while an event loop here
 * lets the window answer. The client records the text and the names split from it, which the tests
 * compare with the helper's exit code and output. The last tests need no helper: they cover
 * listening, the socket folder and program keys.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include "platform/forms/CopyData.h"
#include "platform/forms/WindowProcedure.h"
#include "shared/utility/CommandLineText.h"
#include "shared/utility/InstanceChannel.h"
#include "shared/utility/clsOVSubclass.h"
#include "shared/utility/clsOVWindowLibrary.h"
#include "shared/utility/tests/WindowTestSupport.h"

namespace ovutillib {
namespace {
namespace forms = platform::forms;

constexpr const char* program = "ovhandtest";

// The running instance's main window, as the programs build it: on a hand-over it brings
// itself to the front and opens the names of a text longer than one character.
class MainWindowClient : public IOVSubclass {
public:
    // Every path returns 0, so the sender prints False even for a delivered text; only the
    // counters tell delivery from a dropped message.
    int32_t WindowProc(int32_t hWnd, int32_t iMsg, int32_t, int32_t lParam) override {
        if (iMsg != forms::wm::WM_COPYDATA) return 0;
        auto record = forms::copyDataRecord(lParam);
        if (!record) return 0;
        const std::u16string text = forms::copyDataText(*record);
        clsOVWindowLibrary().ForceForeground(hWnd);
        ++received;
        texts.push_back(text);
        const auto names = HandOverNames(text);
        opened.insert(opened.end(), names.begin(), names.end());
        return 0;
    }
    int received = 0;
    std::vector<std::u16string> texts;
    // Grows across messages, so a test with several hand-overs clears it in between.
    std::vector<std::string> opened;
};

class HandOverTest : public testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        main.setProperty("ovWindowClass", "frm_MDI");
        // The tests search for "Pavement" alone, so a match does not need the whole caption.
        main.setWindowTitle("Pavement - [Project1]");
        hWnd = forms::windowHandle(&main);
        subclass.AttachMessage(client, hWnd, forms::wm::WM_COPYDATA);
        ASSERT_TRUE(server.listen(program, &main));
    }
    void TearDown() override {
        subclass.DetachMessage(client, hWnd, forms::wm::WM_COPYDATA);
        server.close();
        // The check outlives the fixture; clearing it here keeps a test that stops early from
        // affecting the next one.
        instance::setPeerCheck({});
        WindowTest::TearDown();
    }

    // Runs the second instance while this one serves its socket; its exit code.
    int secondInstance(const QStringList& arguments) {
        QProcess process;
        process.setProgram(OV_HANDOVER_HELPER);
        process.setArguments(arguments);
        // A blocking wait would stall the window that has to answer the helper, so events keep
        // running until the process ends, fails or 60 seconds pass.
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        process.start();
        loop.exec();
        output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        // -1 marks a crash or a helper still running at the limit, apart from its own codes 0, 2
        // and 3.
        return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit
                   ? process.exitCode()
                   : -1;
    }

    // Declared first and so destroyed last, after the server and subclass that refer to it.
    QWidget main;
    int32_t hWnd = 0;
    std::shared_ptr<MainWindowClient> client = std::make_shared<MainWindowClient>();
    clsOVSubclass subclass;
    instance::InstanceServer server;
    QString output;
};

TEST_F(HandOverTest, ASecondInstanceHandsItsQuotedArgumentsToTheFirst) {
    EXPECT_EQ(secondInstance({program, "frm_MDI", "Pavement", "args", "/data/My Projects/a.kv3", "b.kv3"}), 0);
    EXPECT_EQ(output, "False");  // the main window answers 0
    ASSERT_EQ(client->received, 1);
    EXPECT_EQ(client->texts[0], u"\"/data/My Projects/a.kv3\" \"b.kv3\"");
    EXPECT_EQ(client->opened, (std::vector<std::string>{"/data/My Projects/a.kv3", "b.kv3"}));
}

TEST_F(HandOverTest, MixedQuotingIsSplitAndOneCharacterTextsOnlyBringTheWindowForward) {
    // Raw text skips the helper's quoting: the quoted part keeps its space, the rest splits at
    // spaces, giving three names.
    EXPECT_EQ(secondInstance({program, "frm_MDI", "Pavement", "raw", "\"a b.kv3\" c.kv3 d.kv3"}), 0);
    EXPECT_EQ(client->opened, (std::vector<std::string>{"a b.kv3", "c.kv3", "d.kv3"}));
    client->opened.clear();
    EXPECT_EQ(secondInstance({program, "frm_MDI", "Pavement", "raw", "x"}), 0);
    // Without a text argc is exactly 5, which passes the helper's check, and an empty string is
    // sent.
    EXPECT_EQ(secondInstance({program, "frm_MDI", "Pavement", "raw"}), 0);  // empty text
    EXPECT_EQ(client->received, 3);
    EXPECT_EQ(client->texts[1], u"x");
    EXPECT_EQ(client->texts[2], u"");
    EXPECT_TRUE(client->opened.empty());
}

TEST_F(HandOverTest, TheRunningInstanceMustHaveTheClassAndCaption) {
    // Each call changes one of the three search terms; code 2 means nothing was sent.
    EXPECT_EQ(secondInstance({program, "frm_Other", "Pavement", "args", "a.kv3"}), 2);
    EXPECT_EQ(secondInstance({program, "frm_MDI", "Mix", "args", "a.kv3"}), 2);
    EXPECT_EQ(secondInstance({"otherprogram", "frm_MDI", "Pavement", "args", "a.kv3"}), 2);
    EXPECT_EQ(client->received, 0);
}

TEST_F(HandOverTest, APeerOfAnotherUserIsRefused) {
    // The running instance takes the second instance for another user's program.
    const uid_t self = ::geteuid();
    // The helper runs under the same user, so this check refuses it, and the helper sees no window
    // at all.
    instance::setPeerCheck([self](uid_t peer) { return peer != self; });
    EXPECT_EQ(secondInstance({program, "frm_MDI", "Pavement", "args", "a.kv3"}), 2);
    EXPECT_EQ(client->received, 0);
    instance::setPeerCheck({});
    EXPECT_EQ(secondInstance({program, "frm_MDI", "Pavement", "args", "a.kv3"}), 0);
    EXPECT_EQ(client->received, 1);
}

TEST_F(HandOverTest, OneInstanceListensPerProgramAndNeverWaitsOnItself) {
    instance::InstanceServer second;
    QWidget other;
    EXPECT_FALSE(second.listen(program, &other));
    // Asking for its own program from the running instance finds its own window directly.
    clsOVWindowLibrary library;
    EXPECT_EQ(library.OVFindWindowByCaption("frm_MDI", "Pavement", program), 0);  // not its module name
    // Connecting to itself would mean waiting for an answer that this same thread has to give.
    EXPECT_FALSE(instance::findInstance(program, "frm_MDI", "Pavement"));
    EXPECT_FALSE(second.listen("bad name", &other));
    EXPECT_FALSE(second.listen("..", &other));
}

TEST_F(HandOverTest, TheSocketFolderIsPrivate) {
    const auto folder = instance::instanceFolder();
    ASSERT_TRUE(folder);
    struct stat st {};
    // lstat does not follow a symbolic link, so the mode and owner are those of the entry itself.
    ASSERT_EQ(::lstat(folder->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());

    // Frees the name first, so the refusal below comes from the folder's mode, which is checked
    // again on each call.
    server.close();
    ::chmod(folder->c_str(), 0755);
    EXPECT_FALSE(instance::instanceFolder());
    EXPECT_FALSE(server.listen(program, &main));
    ::chmod(folder->c_str(), 0700);
    EXPECT_TRUE(server.listen(program, &main));
}

TEST(ProgramKey, PlainNamesOnly) {
    EXPECT_EQ(instance::programKey("ovvanto1.exe"), "ovvanto1");
    // The key is the lower-case last path part without .exe; the space in the folder name does no
    // harm, while one in the name itself is refused.
    EXPECT_EQ(instance::programKey("C:\\Program Files\\KestraVO3.EXE"), "kestravo3");
    EXPECT_EQ(instance::programKey("/opt/suite/kestravo3"), "kestravo3");
    EXPECT_FALSE(instance::programKey(""));
    EXPECT_FALSE(instance::programKey("bad name"));
    EXPECT_FALSE(instance::programKey(".."));
}

}  // namespace
}  // namespace ovutillib
