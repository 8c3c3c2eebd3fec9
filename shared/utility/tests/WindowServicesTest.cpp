#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include "platform/forms/WindowHandles.h"
#include "platform/forms/WindowProcedure.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/utility/MouseTracking.h"
#include "shared/utility/WindowScrollBars.h"
#include "shared/utility/clsOVTooltip.h"
#include "shared/utility/clsOVTrackMouse.h"
#include "shared/utility/clsScrollbar.h"

namespace ovutillib {
namespace {

namespace forms = platform::forms;
namespace sb = scrollbars;

// A shown top-level window with a child to watch.
struct Window : platform::forms::testing::WithApplication {
    Window() {
        top.setGeometry(100, 100, 400, 300);
        target = new QWidget(&top);
        target->setGeometry(10, 10, 200, 100);
        top.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
    }
    forms::HWnd handle() const { return forms::windowHandle(target); }
    QWidget top;
    QWidget* target;
};

class TrackMouseTest : public ::testing::Test, public Window {
protected:
    void SetUp() override {
        tracker = std::make_shared<clsOVTrackMouse>();
        tracker->MouseEnter.advise([this] { events.push_back("enter"); });
        tracker->MouseHover.advise([this] { events.push_back("hover"); });
        tracker->MouseLeave.advise([this] { events.push_back("leave"); });
    }
    std::shared_ptr<clsOVTrackMouse> tracker;
    std::vector<std::string> events;
};

TEST_F(TrackMouseTest, EnterHoverAndLeaveEachOnce) {
    tracker->SubClass(handle());
    QTest::mouseMove(&top, QPoint(50, 50));
    QTest::mouseMove(&top, QPoint(60, 50));  // moves while inside raise nothing
    EXPECT_EQ(events, (std::vector<std::string>{"enter"}));

    const int before = mousetracking::requestCount();
    ASSERT_TRUE(tracker->TrackMouseHover(30));
    ASSERT_TRUE(tracker->TrackMouseHover(30));  // already asked: not asked again
    EXPECT_EQ(mousetracking::requestCount(), before + 1);
    EXPECT_TRUE(tracker->HoverEventActive());
    // The hover notice comes after 30 ms, or later on a busy machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return events.size() >= 2; }, 10000));
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "hover"}));
    EXPECT_FALSE(tracker->HoverEventActive());
    QTest::qWait(100);  // one notice per request
    EXPECT_EQ(events.size(), 2u);

    ASSERT_TRUE(tracker->TrackMouseLeave());
    QTest::mouseMove(&top, QPoint(300, 250));
    QCoreApplication::processEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "hover", "leave"}));
    EXPECT_FALSE(tracker->LeaveEventActive());

    QTest::mouseMove(&top, QPoint(50, 50));  // back inside: enter again
    EXPECT_EQ(events.back(), "enter");
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(TrackMouseTest, CancellingAndHookingRules) {
    const int before = mousetracking::requestCount();
    EXPECT_FALSE(tracker->TrackMouseLeave());  // not hooked: the request fails
    tracker->CancelMouseLeave();               // nothing active: nothing sent
    EXPECT_EQ(mousetracking::requestCount(), before);

    tracker->SubClass(0);  // no window: ignored
    tracker->SubClass(handle());
    ASSERT_TRUE(forms::windowProperty(handle(), "nvTrkMouse"));
    auto second = std::make_shared<clsOVTrackMouse>();
    second->SubClass(handle());  // already tracked: ignored
    EXPECT_EQ(*forms::windowProperty(handle(), "nvTrkMouse"), reinterpret_cast<intptr_t>(tracker.get()));

    QTest::mouseMove(&top, QPoint(55, 45));
    ASSERT_TRUE(tracker->TrackMouseLeave());
    tracker->CancelMouseLeave();
    QTest::mouseMove(&top, QPoint(300, 250));
    QCoreApplication::processEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"enter"}));  // no leave notice after the cancel

    tracker.reset();  // unhooks
    EXPECT_FALSE(forms::windowProperty(handle(), "nvTrkMouse"));
    EXPECT_TRUE(forms::windowProc(handle()).target<int32_t (*)(int32_t, int32_t, int32_t, int32_t)>());
}

class ScrollbarTest : public ::testing::Test, public Window {
protected:
    void SetUp() override {
        bar = std::make_shared<clsScrollbar>();
        bar->HChange.advise([this](int32_t p) { events.push_back("HChange " + std::to_string(p)); });
        bar->HScrollEvent.advise([this](int32_t p) { events.push_back("HScroll " + std::to_string(p)); });
        bar->VChange.advise([this](int32_t p) { events.push_back("VChange " + std::to_string(p)); });
        bar->SubClass(handle());
        bar->SetHMin(1);
        bar->SetHMax(1000);
        bar->SetHPage(100);
        bar->SetHSmallChange(100);
        bar->SetHPos(1);
    }
    int32_t send(int32_t code, int32_t position = 0, int32_t msg = sb::WM_HSCROLL) {
        return forms::sendMessage(
            handle(), msg, static_cast<int32_t>((static_cast<uint32_t>(position) << 16) | static_cast<uint32_t>(code)),
            0);
    }
    std::shared_ptr<clsScrollbar> bar;
    std::vector<std::string> events;
};

TEST_F(ScrollbarTest, LinePageAndEndRequestsAreClampedByTheBar) {
    struct Case {
        int32_t from;
        int32_t code;
        std::string event;
    };
    const Case cases[] = {
        {1, sb::SB_LINEDOWN, "HChange 101"},   {1, sb::SB_LINEUP, "HChange 1"},
        {850, sb::SB_PAGEDOWN, "HChange 901"},  // the upper limit 1000 - 100 + 1
        {500, sb::SB_PAGEUP, "HChange 400"},   {500, sb::SB_TOP, "HChange 1"},
        {500, sb::SB_BOTTOM, "HChange 901"},   {500, sb::SB_THUMBTRACK, "HScroll 300"},
    };
    for (const auto& c : cases) {
        bar->SetHPos(c.from);
        events.clear();
        EXPECT_EQ(send(c.code, 300), 0);
        EXPECT_EQ(events, std::vector<std::string>{c.event}) << c.code;
    }
    events.clear();
    send(sb::SB_ENDSCROLL);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(bar->HPos(), 300);
}

TEST_F(ScrollbarTest, TheBarsWidgetSendsTheRequests) {
    QScrollBar* widget = sb::scrollBarWidget(handle(), sb::SB_HORZ);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    widget->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(events, std::vector<std::string>{"HChange 101"});
    EXPECT_EQ(widget->value(), 101);

    // Dragging the thumb reports each move and the release; a bar longer than 32767 reports
    // the thumb's whole position.
    bar->SetHMax(50000);
    events.clear();
    widget->setSliderDown(true);
    widget->setSliderPosition(40000);
    widget->setSliderDown(false);
    EXPECT_EQ(events, (std::vector<std::string>{"HScroll 40000", "HScroll 40000"}));
    EXPECT_EQ(bar->HPos(), 40000);
}

TEST_F(ScrollbarTest, RangePageAndVisibilityRules) {
    // A page as large as the range hides the bar, or disables it with DisableNoScroll.
    bar->SetHPage(1000);
    EXPECT_FALSE(sb::isScrollBarShown(handle(), sb::SB_HORZ));
    bar->SetHDisableNoScroll(true);
    bar->SetHPage(100);
    EXPECT_TRUE(sb::isScrollBarShown(handle(), sb::SB_HORZ));
    EXPECT_TRUE(sb::isScrollBarEnabled(handle(), sb::SB_HORZ));
    bar->SetHPage(1000);
    EXPECT_TRUE(sb::isScrollBarShown(handle(), sb::SB_HORZ));
    EXPECT_FALSE(sb::isScrollBarEnabled(handle(), sb::SB_HORZ));

    bar->SetVMin(0);
    bar->SetVMax(500);
    bar->SetVMin(1);
    EXPECT_EQ(bar->VMin(), 1);
    EXPECT_EQ(bar->VMax(), 500);
    bar->SetVScroll(false);
    EXPECT_FALSE(bar->VScroll());
    EXPECT_FALSE(sb::isScrollBarShown(handle(), sb::SB_VERT));
    bar->SetVSmallChange(10);
    send(sb::SB_LINEDOWN, 0, sb::WM_VSCROLL);
    EXPECT_EQ(events, std::vector<std::string>{"VChange 11"});
}

TEST_F(ScrollbarTest, OtherMessagesPassAndASecondObjectIsIgnored) {
    auto second = std::make_shared<clsScrollbar>();
    second->SubClass(handle());
    EXPECT_EQ(*forms::windowProperty(handle(), "nvStdScroll"), reinterpret_cast<intptr_t>(bar.get()));
    target->resize(150, 80);  // WM_SIZE reaches the window's own procedure
    EXPECT_EQ(target->size(), QSize(150, 80));
    bar.reset();
    EXPECT_FALSE(forms::windowProperty(handle(), "nvStdScroll"));
}

class TooltipTest : public ::testing::Test, public Window {};

TEST_F(TooltipTest, StyleFlagsAndText) {
    clsOVTooltip tip;
    EXPECT_FALSE(tip.CreateTooltip());  // no parent window
    EXPECT_FALSE(tip.ResetParentArea());
    tip.SetsTipText("Text set before the tip exists");
    tip.SetbBalloon(true);
    tip.SetiParentHwnd(handle());
    tip.SetiBackColor(0x00E1FFFF);
    tip.SetsTitle("Title");
    tip.SetiIconType(TTIconInfo);
    ASSERT_TRUE(tip.CreateTooltip());
    EXPECT_EQ(tip.tipWindowStyle(), 67);
    EXPECT_EQ(tip.toolFlags(), 16);
    EXPECT_TRUE(tip.ResetParentArea());

    QTest::mouseMove(&top, QPoint(60, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.tipWindow()->isVisible(); }, 10000));
    tip.SetsTipText("Another item");
    QTest::mouseMove(&top, QPoint(350, 250));  // off the tool
    EXPECT_FALSE(tip.tipWindow()->isVisible());

    tip.SetbBalloon(false);
    tip.SetbCentered(true);
    ASSERT_TRUE(tip.CreateTooltip());
    EXPECT_EQ(tip.tipWindowStyle(), 3);
    EXPECT_EQ(tip.toolFlags(), 18);
}

// A tool at the foot of the screen: the balloon comes up above the pointer, whole on the screen.
TEST_F(TooltipTest, ABalloonWithoutRoomBelowComesUpAbove) {
    const QRect avail = top.screen()->availableGeometry();
    top.move(avail.left() + 20, avail.bottom() - top.height() + 1);
    target->move(10, top.height() - target->height());  // the tool ends at the screen's foot
    clsOVTooltip tip;
    tip.SetbBalloon(true);
    tip.SetiParentHwnd(handle());
    tip.SetsTitle("General Construction - Curing Applied");
    tip.SetiIconType(TTIconInfo);
    tip.SetsTipText("Minimum: 0 hr\r\nMaximum: 20 hr\r\n40 hr is after Curing Removed (20 hr)");
    ASSERT_TRUE(tip.CreateTooltip());
    const QPoint onTool(60, target->height() - 5);
    QTest::mouseMove(&top, target->mapTo(&top, onTool) - QPoint(2, 0));
    QTest::mouseMove(&top, target->mapTo(&top, onTool));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.tipWindow()->isVisible(); }, 3000));
    const QRect shown = tip.tipWindow()->frameGeometry();
    EXPECT_LE(shown.bottom(), avail.bottom());
    EXPECT_LT(shown.bottom(), target->mapToGlobal(onTool).y());
}

// The balloon's padding, measured on its picture: pixels of the background between the ink of
// the text and the border, on the right of the (widest) bold title and below the descenders.
class TooltipLook : public ::testing::TestWithParam<int>, public Window {
protected:
    platform::forms::testing::ApplicationFontPoints font{GetParam()};
};

// Runs of a row or column of the picture from its outer end inwards: transparent outside, the
// border (dark), then the background (light) up to the first ink. The length of the background
// run, or -1 when there is no ink or the border is not straight there (a rounded corner, the
// stem).
int backgroundRun(const QImage& image, QPoint from, QPoint step) {
    auto dark = [](QRgb c) { return qAlpha(c) > 128 && qGray(c) < 160; };
    auto clear = [](QRgb c) { return qAlpha(c) <= 128; };
    QPoint p = from;
    auto inside = [&] { return image.rect().contains(p); };
    while (inside() && clear(image.pixel(p))) p += step;
    if ((p - from).manhattanLength() > 1) return -1;
    while (inside() && dark(image.pixel(p))) p += step;
    int run = 0;
    while (inside() && !dark(image.pixel(p))) {
        p += step;
        ++run;
    }
    return inside() ? run : -1;
}

TEST_P(TooltipLook, TheBalloonPadsItsTextFromTheFontMetrics) {
    clsOVTooltip tip;
    tip.SetbBalloon(true);
    tip.SetiParentHwnd(handle());
    tip.SetiBackColor(0x00E1FFFF);
    tip.SetiForeColor(0);
    tip.SetsTitle("Stress Above Strength At Hour 17");
    tip.SetiIconType(TTIconWarning);
    tip.SetsTipText("jumpy\r\ngypsy");
    ASSERT_TRUE(tip.CreateTooltip());
    QTest::mouseMove(&top, QPoint(350, 250));
    QTest::mouseMove(&top, QPoint(60, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.tipWindow()->isVisible(); }, 10000));
    const QImage image = tip.tipWindow()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    image.save(QString::fromStdString(
        (std::filesystem::temp_directory_path() / ("ov-balloon-" + std::to_string(GetParam()) + "pt.png")).string()));
    const qreal ratio = image.devicePixelRatio();
    const QFontMetrics metrics(tip.tipWindow()->font());

    // Right of the title: the rows of the title's band, the nearest ink counts.
    int right = 1 << 20;
    for (int y = 0; y < image.height(); ++y) {
        const int run = backgroundRun(image, QPoint(image.width() - 1, y), QPoint(-1, 0));
        if (run >= 0 && run < image.width() / 2) right = std::min(right, run);
    }
    // Below the descenders: the columns of the middle half.
    int below = 1 << 20;
    for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x) {
        const int run = backgroundRun(image, QPoint(x, image.height() - 1), QPoint(0, -1));
        if (run >= 0) below = std::min(below, run);
    }
    EXPECT_GE(right, metrics.height() / 2 * ratio) << "right of the bold title";
    EXPECT_GE(below, (metrics.descent() + 1) * ratio) << "below the descenders";
}

INSTANTIATE_TEST_SUITE_P(Fonts, TooltipLook, ::testing::Values(0, 14), [](const ::testing::TestParamInfo<int>& info) {
    return info.param ? std::to_string(info.param) + "Points" : std::string("DesktopFont");
});

}  // namespace
}  // namespace ovutillib
