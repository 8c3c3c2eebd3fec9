/*
 * Checks the layer that puts numbered handles and message procedures over Qt widgets. windowHandle
 * gives a widget its number, and setWindowProc puts a procedure before the widget's own handling
 * and returns the previous one. Qt events and sendMessage then reach that procedure as numbers,
 * and it either passes them on through defaultWindowProc or consumes them. Copied text travels the
 * same way, with lParam leading the receiver to its record.
 */
#include <gtest/gtest.h>

#include <QResizeEvent>
#include <QTest>
#include <QWidget>

#include <vector>

#include "platform/forms/CopyData.h"
#include "platform/forms/WindowProcedure.h"
#include "platform/forms/tests/QtTestApp.h"

namespace platform::forms {
namespace {

// Counts the resize events that get through to the widget, which tells a consumed message from one
// passed on.
class CountingWidget : public QWidget {
public:
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent* e) override {
        ++resizes;
        QWidget::resizeEvent(e);
    }
};

// A received message without its handle, comparable as a whole.
struct Seen {
    int32_t msg, wParam, lParam;
    bool operator==(const Seen&) const = default;
};

TEST(WindowHandles, AWidgetKeepsOneHandleUntilItIsDestroyed) {
    testing::testApplication();
    // Made on the heap because the test deletes it midway, to see its handle end with it.
    auto* w = new QWidget;
    const HWnd h = windowHandle(w);
    EXPECT_GE(h, 1000);
    EXPECT_EQ(windowHandle(w), h);
    EXPECT_EQ(windowFromHandle(h), w);
    EXPECT_TRUE(setWindowProperty(h, "C1234", 3));
    EXPECT_EQ(windowProperty(h, "C1234"), 3);
    EXPECT_TRUE(removeWindowProperty(h, "C1234"));
    EXPECT_FALSE(windowProperty(h, "C1234").has_value());
    EXPECT_FALSE(removeWindowProperty(h, "C1234"));
    delete w;
    EXPECT_FALSE(isWindow(h));
    EXPECT_FALSE(setWindowProperty(h, "x", 1));
    EXPECT_EQ(windowHandle(nullptr), 0);
    EXPECT_FALSE(isWindow(0));
}

TEST(WindowProcedure, AReplacedProcedureSeesResizesAsSizeMessages) {
    testing::testApplication();
    CountingWidget w;
    w.resize(100, 50);
    w.show();
    const HWnd h = windowHandle(&w);
    // Showing the widget may already have resized it, so later counts are taken relative to this
    // one.
    const int before = w.resizes;
    std::vector<Seen> seen;
    bool runOwn = false;
    // runOwn is captured by reference, so the same procedure can first consume messages and later
    // pass them on.
    WindowProc previous = setWindowProc(h, [&](HWnd hw, int32_t m, int32_t wp, int32_t lp) {
        seen.push_back({m, wp, lp});
        if (runOwn) {
            defaultWindowProc(hw, m, wp, lp);
            defaultWindowProc(hw, m, wp, lp);  // the Qt handling runs once only
        }
        return 0;
    });
    ASSERT_TRUE(previous);
    w.resize(120, 80);
    ASSERT_EQ(seen.size(), 1u);
    // lParam packs the height into the upper 16 bits and the width into the lower: 80 * 65536 +
    // 120 = 5243000.
    EXPECT_EQ(seen[0], (Seen{wm::WM_SIZE, wm::SIZE_RESTORED, (80 << 16) | 120}));
    EXPECT_EQ(w.resizes, before);  // consumed: the widget did not see it

    runOwn = true;
    w.resize(130, 90);
    EXPECT_EQ(w.resizes, before + 1);

    setWindowProc(h, previous);  // its own procedure again
    seen.clear();
    w.resize(140, 95);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(w.resizes, before + 2);
}

TEST(WindowProcedure, ActivationAndDeactivationArriveAsActivateMessages) {
    testing::testApplication();
    QWidget a, b;
    a.setGeometry(10, 10, 100, 50);
    b.setGeometry(200, 10, 100, 50);
    a.show();
    b.show();
    // b is active first, so that activating a is a real change; the two steps then show a gaining
    // and losing activation.
    b.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
    std::vector<Seen> seen;
    const HWnd h = windowHandle(&a);
    WindowProc previous = setWindowProc(h, [&](HWnd hw, int32_t m, int32_t wp, int32_t lp) {
        // Other messages may arrive as well, so activation alone is recorded, while everything is
        // passed on to keep Qt's handling going.
        if (m == wm::WM_ACTIVATE) seen.push_back({m, wp, lp});
        return defaultWindowProc(hw, m, wp, lp);
    });
    struct Step {
        QWidget* activate;
        Seen expected;
    };
    const Step steps[] = {
        {&a, {wm::WM_ACTIVATE, wm::WA_ACTIVE, 0}},
        {&b, {wm::WM_ACTIVATE, wm::WA_INACTIVE, 0}},
    };
    for (const auto& step : steps) {
        seen.clear();
        step.activate->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(step.activate));
        // Delivers what is still queued, so that a second message for the same change would show
        // in the count.
        QCoreApplication::processEvents();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], step.expected);
    }
    EXPECT_FALSE(a.isActiveWindow());
    // seen is destroyed before a, so the procedure that refers to it is taken out first.
    setWindowProc(h, previous);
}

TEST(WindowProcedure, SendMessageCallsTheCurrentProcedureAndSetRedrawStopsPainting) {
    testing::testApplication();
    QWidget w;
    const HWnd h = windowHandle(&w);
    EXPECT_EQ(sendMessage(h, wm::WM_SETREDRAW, 0, 0), 0);
    EXPECT_FALSE(w.updatesEnabled());
    sendMessage(h, wm::WM_SETREDRAW, -1, 0);
    EXPECT_TRUE(w.updatesEnabled());
    // The sum brings all three numbers back as the result, 100 + 20 + 3 = 123; handle 0 reaches no
    // procedure and gives 0.
    setWindowProc(h, [](HWnd, int32_t m, int32_t wp, int32_t lp) { return m + wp + lp; });
    EXPECT_EQ(sendMessage(h, 100, 20, 3), 123);
    EXPECT_EQ(sendMessage(0, 100, 20, 3), 0);
    // A handle of 0 and an empty procedure are both refused, which the caller sees as an empty
    // result.
    EXPECT_FALSE(setWindowProc(0, &defaultWindowProc));
    EXPECT_FALSE(setWindowProc(h, WindowProc{}));
}

TEST(CopyData, TheRecordCarriesTwiceTheCodeUnitsAndExactlyThoseArrive) {
    testing::testApplication();
    QWidget w;
    const HWnd h = windowHandle(&w);
    std::optional<COPYDATASTRUCT> got;
    std::u16string text;
    setWindowProc(h, [&](HWnd, int32_t m, int32_t, int32_t lp) {
        if (m != wm::WM_COPYDATA) return 0;
        // Record and text are taken while the message is being handled, into variables that
        // outlive the call.
        got = copyDataRecord(lp);
        if (got) text = copyDataText(*got);
        return 1;
    });
    EXPECT_EQ(sendCopyData(h, u"0123456789"), 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->dwData, 0);
    // cbData counts bytes, and ten UTF-16 code units of two bytes each make 20.
    EXPECT_EQ(got->cbData, 20);
    EXPECT_EQ(text, u"0123456789");

    sendCopyData(h, u"");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->cbData, 0);
    EXPECT_EQ(text, u"");

    EXPECT_FALSE(copyDataRecord(12345).has_value());
    // A byte count larger than the text never reads past it.
    CopyDataMessage m(u"abc");
    COPYDATASTRUCT forged = *copyDataRecord(m.lParam());
    forged.cbData = 1000;
    EXPECT_EQ(copyDataText(forged), u"abc");
}

}  // namespace
}  // namespace platform::forms
