/*
 * Checks how messages travel through a subclassed window: which clients are called, when the
 * window's previous procedure runs and whose result the sender gets. Recorder clients and a fake
 * previous procedure write to one shared log, so the order of its entries is the order of the
 * calls. The fixture installs the fake before a test attaches anything, and a test then attaches
 * clients, sends a message and compares log and result. The bookkeeping is read back through
 * window properties, and failures through the number of the thrown ComError. The last test
 * replaces the fake with a real Qt widget and its resize events.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QResizeEvent>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/WindowProcedure.h"
#include "shared/utility/clsOVSubclass.h"
#include "shared/utility/mod_OVSubclass.h"
#include "shared/utility/tests/WindowTestSupport.h"

namespace ovutillib {
namespace {
namespace forms = platform::forms;
using platform::automation::ComError;

constexpr int32_t msgA = 1025;  // messages without a Qt event, sent with sendMessage
constexpr int32_t msgB = 1026;

class Recorder : public IOVSubclass {
public:
    // The log is held by reference and must outlive the client; the response goes into the base
    // class, so a test can change it later with SetMsgResponse.
    Recorder(std::vector<std::string>& log, std::string name, EMsgResponse response, int32_t result)
        : log_(log), name_(std::move(name)), result_(result) {
        SetMsgResponse(response);
    }
    // The name is logged before onCall runs, so whatever onCall triggers appears after it in the
    // log.
    int32_t WindowProc(int32_t, int32_t iMsg, int32_t, int32_t) override {
        log_.push_back(name_);
        lastMessage = iMsg;
        if (onCall) onCall();
        return result_;
    }
    // Empty unless a test sets it. WindowProc checks this first, because calling an empty
    // std::function throws.
    std::function<void()> onCall;
    int32_t lastMessage = 0;

private:
    std::vector<std::string>& log_;
    std::string name_;
    int32_t result_;
};

class SubclassTest : public ::testing::Test {
protected:
    // The fake has to be in place before the first attach, since it is the procedure that dispatch
    // passes messages on to and that runs again after the last detach.
    void SetUp() override {
        hWnd = forms::windowHandle(window.get());
        // The window's previous procedure: a fake that logs and answers 99.
        forms::setWindowProc(hWnd, [this](int32_t, int32_t, int32_t, int32_t) {
            log.push_back("prev");
            return 99;
        });
    }
    // The replaced window system belongs to mod_OVSubclass, not to the fixture, so it is put back
    // here even if a test stops early.
    void TearDown() override { mod_OVSubclass::setWindowSystem({}); }

    std::shared_ptr<Recorder> client(const std::string& name, EMsgResponse r, int32_t result) {
        return std::make_shared<Recorder>(log, name, r, result);
    }
    // Returns the error number without its 0x80040000 base, or 0 when f throws nothing. A number
    // of 0x8004331A gives 0x331A, which is 13082. Exceptions other than ComError pass through and
    // fail the test.
    int32_t errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const ComError& e) {
            EXPECT_EQ(e.source(), "ovutillib.WindowProc");
            return e.number() - static_cast<int32_t>(0x80040000u);
        }
        return 0;
    }
    // An absent property gives nullopt, which keeps it apart from a property whose value is 0.
    std::optional<intptr_t> prop(const std::string& name) { return forms::windowProperty(hWnd, name); }
    int32_t send(int32_t msg) { return forms::sendMessage(hWnd, msg, 0, 0); }

    // Members are built in this order and destroyed in reverse: the application must exist before
    // the widget and outlive it.
    testing::WithApplication app;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    int32_t hWnd = 0;
    std::vector<std::string> log;
    clsOVSubclass subclass;
};

TEST_F(SubclassTest, OneClientsAnswerDecidesWhetherAndWhenThePreviousProcedureRuns) {
    struct Case {
        EMsgResponse response;
        std::vector<std::string> order;
        int32_t result;
    };
    // The last procedure to run supplies the result: the client's 10 replaces the earlier 99 with
    // emrPreprocess, while with emrPostProcess the 99 comes last and wins.
    const Case cases[] = {
        {emrConsume, {"A"}, 10},
        {emrPreprocess, {"prev", "A"}, 10},
        {emrPostProcess, {"A", "prev"}, 99},
    };
    for (const auto& c : cases) {
        auto a = client("A", c.response, 10);
        subclass.AttachMessage(a, hWnd, msgA);
        log.clear();
        EXPECT_EQ(send(msgA), c.result) << c.response;
        EXPECT_EQ(log, c.order) << c.response;
        // Without this detach the next case would run with two clients on the message.
        subclass.DetachMessage(a, hWnd, msgA);
    }
}

TEST_F(SubclassTest, FirstClientDecidesBeforeLastDecidesAfterPreviousRunsOnce) {
    auto a = client("A", emrPreprocess, 1);
    auto b = client("B", emrPostProcess, 2);
    subclass.AttachMessage(a, hWnd, msgA);
    subclass.AttachMessage(b, hWnd, msgA);
    // A asks for the previous procedure first, so it has already run when B asks for it afterwards
    // and is not run again. B is then the last to answer, hence 2.
    EXPECT_EQ(send(msgA), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"prev", "A", "B"}));

    // Answers are read at dispatch time.
    a->SetMsgResponse(emrConsume);
    log.clear();
    // Now A no longer asks for an early run, so B's request takes effect: the previous procedure
    // runs last and its 99 is the result.
    EXPECT_EQ(send(msgA), 99);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "prev"}));

    // A message nobody subscribed to goes to the previous procedure as it comes.
    log.clear();
    EXPECT_EQ(send(msgB), 99);
    EXPECT_EQ(log, (std::vector<std::string>{"prev"}));
}

TEST_F(SubclassTest, BookkeepingLivesInWindowPropertiesWithTheNumberedNames) {
    auto a = client("A", emrConsume, 0);
    auto b = client("B", emrConsume, 0);
    subclass.AttachMessage(a, hWnd, 74);
    subclass.AttachMessage(b, hWnd, 74);
    subclass.AttachMessage(a, hWnd, 5);
    const std::string h = std::to_string(hWnd);
    EXPECT_EQ(mod_OVSubclass::clientName(1234, 74, 1), "1234#74#1");
    EXPECT_EQ(mod_OVSubclass::messageCountName(1234, 74), "1234#74C");
    EXPECT_EQ(mod_OVSubclass::windowCountName(1234), "C1234");
    EXPECT_EQ(mod_OVSubclass::procName(-5), "-5");
    EXPECT_NE(prop(h).value_or(0), 0);
    // The window count adds up subscriptions, not distinct messages: two clients on 74 and one on
    // 5 make 3.
    EXPECT_EQ(prop("C" + h), 3);
    EXPECT_EQ(prop(h + "#74C"), 2);
    EXPECT_EQ(prop(h + "#74#1"), reinterpret_cast<intptr_t>(a.get()));
    EXPECT_EQ(prop(h + "#74#2"), reinterpret_cast<intptr_t>(b.get()));
    EXPECT_EQ(prop(h + "#5C"), 1);

    // Detaching one message keeps the window subclassed; the last detach restores it and
    // removes both window-level properties.
    subclass.DetachMessage(a, hWnd, 5);
    // Removing the client in slot 1 moves b down from slot 2, so the slots stay numbered from 1 up
    // to the message's count.
    subclass.DetachMessage(a, hWnd, 74);
    EXPECT_EQ(prop("C" + h), 1);
    EXPECT_EQ(prop(h + "#74#1"), reinterpret_cast<intptr_t>(b.get()));
    EXPECT_FALSE(prop(h + "#74#2").has_value());
    subclass.DetachMessage(b, hWnd, 74);
    EXPECT_FALSE(prop(h).has_value());
    EXPECT_FALSE(prop("C" + h).has_value());
    log.clear();
    send(74);
    EXPECT_EQ(log, (std::vector<std::string>{"prev"}));
}

TEST_F(SubclassTest, AttachingTwiceFailsAndAlterNothing) {
    auto a = client("A", emrConsume, 5);
    subclass.AttachMessage(a, hWnd, msgA);
    const std::string h = std::to_string(hWnd);
    EXPECT_EQ(errorOf([&] { subclass.AttachMessage(a, hWnd, msgA); }), 13082);
    EXPECT_EQ(prop("C" + h), 1);
    EXPECT_EQ(prop(h + "#" + std::to_string(msgA) + "C"), 1);
    // One detach must be enough here. Had the refused second attach been counted, the window would
    // stay subclassed.
    subclass.DetachMessage(a, hWnd, msgA);
    log.clear();
    EXPECT_EQ(send(msgA), 99);
    EXPECT_EQ(log, (std::vector<std::string>{"prev"}));
}

TEST_F(SubclassTest, TheFourErrorsOfAttach) {
    auto a = client("A", emrConsume, 0);
    EXPECT_EQ(errorOf([&] { subclass.AttachMessage(a, 0, msgA); }), 13083);
    QWidget* closed = new QWidget;
    // The handle is taken while the widget lives; after the delete it is a nonzero number with no
    // window behind it, and gives the same error as 0.
    const int32_t closedHandle = forms::windowHandle(closed);
    delete closed;
    EXPECT_EQ(errorOf([&] { subclass.AttachMessage(a, closedHandle, msgA); }), 13083);

    // The first function reports the process that owns a window. Own id plus one can't be this
    // process, so the window counts as foreign.
    mod_OVSubclass::setWindowSystem({[](int32_t) { return ::getpid() + 1; }, {}});
    EXPECT_EQ(errorOf([&] { subclass.AttachMessage(a, hWnd, msgA); }), 13084);

    // The second function installs a procedure and returns the previous one; an empty return
    // stands for a failed installation, after which no count may remain.
    mod_OVSubclass::setWindowSystem({{}, [](int32_t, forms::WindowProc) { return forms::WindowProc{}; }});
    EXPECT_EQ(errorOf([&] { subclass.AttachMessage(a, hWnd, msgA); }), 13081);
    EXPECT_FALSE(prop("C" + std::to_string(hWnd)).has_value());
    mod_OVSubclass::setWindowSystem({});

    // Late-bound, the error reaches the caller the same way.
    platform::automation::Variant v(std::static_pointer_cast<platform::automation::Dispatch>(a));
    EXPECT_EQ(errorOf([&] {
                  // Handle 0 again, as in the first check, but with the method found by name and
                  // its arguments passed as Variants.
                  subclass.invoke("AttachMessage", platform::automation::CallKind::Method, {v, int32_t(0), msgA});
              }),
              13083);
}

TEST_F(SubclassTest, DetachingAClientNotSubscribedAltersNothing) {
    auto a = client("A", emrConsume, 0);
    auto b = client("B", emrConsume, 0);
    EXPECT_NO_THROW(subclass.DetachMessage(a, hWnd, msgA));  // never subclassed
    EXPECT_FALSE(prop(std::to_string(hWnd)).has_value());
    subclass.AttachMessage(a, hWnd, msgA);
    // The window is subclassed for msgA, but b never subscribed, so neither the count nor a's
    // subscription may change.
    subclass.DetachMessage(b, hWnd, msgA);
    EXPECT_EQ(prop("C" + std::to_string(hWnd)), 1);
    log.clear();
    send(msgA);
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
}

TEST_F(SubclassTest, DetachingTheMiddleOfThreeKeepsTheOrder) {
    auto a = client("A", emrConsume, 0);
    auto b = client("B", emrConsume, 0);
    auto c = client("C", emrConsume, 0);
    for (auto& x : {a, b, c}) subclass.AttachMessage(x, hWnd, msgA);
    // The gap left by b must not end the walk through the clients early: C is still called, after
    // A.
    subclass.DetachMessage(b, hWnd, msgA);
    log.clear();
    send(msgA);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C"}));
}

TEST_F(SubclassTest, ClientsReadTheCurrentMessageAndCallThePreviousProcedureThemselves) {
    auto a = client("A", emrConsume, 0);
    int32_t seenMessage = 0, oldResult = 0;
    // The client answers emrConsume, so dispatch itself leaves the previous procedure out. The
    // single "prev" in the log therefore comes from CallOldWindowProc, called while the dispatch
    // is still under way.
    a->onCall = [&] {
        seenMessage = subclass.CurrentMessage();
        oldResult = subclass.CallOldWindowProc(hWnd, msgA, 0, 0);
    };
    subclass.AttachMessage(a, hWnd, msgA);
    send(msgA);
    EXPECT_EQ(seenMessage, msgA);
    EXPECT_EQ(oldResult, 99);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "prev"}));
    EXPECT_EQ(subclass.CurrentMessage(), msgA);  // kept after the dispatch
}

// A real window: its size message comes from Qt's resize, and the widget's own handling runs
// only when the clients let the previous procedure run.
class SizedWidget : public QWidget {
public:
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent* e) override {
        ++resizes;
        QWidget::resizeEvent(e);
    }
};

TEST(SubclassQtWindow, SizeMessagesOfARealWindowFollowTheAnswers) {
    testing::testApplication();
    SizedWidget w;
    w.resize(100, 100);
    w.show();
    const int32_t h = forms::windowHandle(&w);
    std::vector<std::string> log;
    auto a = std::make_shared<Recorder>(log, "A", emrConsume, 0);
    clsOVSubclass subclass;
    subclass.AttachMessage(a, h, forms::wm::WM_SIZE);
    // Read after show(), because Qt may deliver a resize event while showing the widget, which
    // must not count towards the checks below.
    const int before = w.resizes;
    w.resize(200, 150);
    EXPECT_EQ(a->lastMessage, forms::wm::WM_SIZE);
    // emrConsume keeps the message from the widget's own handling, so resizeEvent isn't reached.
    EXPECT_EQ(w.resizes, before);
    a->SetMsgResponse(emrPostProcess);
    w.resize(210, 160);
    EXPECT_EQ(w.resizes, before + 1);
    subclass.DetachMessage(a, h, forms::wm::WM_SIZE);
    w.resize(220, 170);
    EXPECT_EQ(w.resizes, before + 2);
    // One entry each for the resizes to 200x150 and 210x160; the one to 220x170 came after the
    // detach and reached the widget alone.
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace
}  // namespace ovutillib
