// The update from an update site served on the loopback address by the test itself.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "RefDbTestSupport.h"
#include "platform/forms/EventHooks.h"
#include "platform/forms/Twips.h"
#include "platform/http/tests/LoopbackServer.h"
#include "platform/registry/Registry.h"
#include "tools/refdb/frm_Popup.h"

using namespace ovrefdb;
using namespace ovrefdb::testing;

namespace {

// The key under the current user in which setSite stores the UpdateSite value.
constexpr const char* kSettingsKey = "Software\\The Orvell Group\\Reference Database";

// The update site: the version it offers, the download it answers with, and every request.
class UpdateSite {
public:
    // Both handlers capture this and read the reply when a request comes in, not when the server
    // is built. A test can therefore change checkReply or downloadReply at any point before it
    // starts the update.
    UpdateSite()
        : server_({{"/update-check.aspx", [this](const std::string& p) { return answer(p, checkReply); }},
                   {"/download.aspx", [this](const std::string& p) { return answer(p, downloadReply); }}}) {}

    std::string base() const { return server_.url("/"); }
    // Returns a copy taken under the lock, so a test can compare the list while the server may
    // still be recording.
    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }

    // Offers the version that startWithSite installs, so by default there is nothing to download,
    // and a download that is requested anyway gets the 404 below.
    ovtest::Reply checkReply{200, "<ovrefdb><version>3</version></ovrefdb>", {}, 0, true};
    ovtest::Reply downloadReply{404, "", {}, 0, true};

private:
    // Each request is recorded before it is answered, error replies included, so paths() shows
    // what was asked for and in which order.
    ovtest::Reply answer(const std::string& path, const ovtest::Reply& reply) {
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
        return reply;
    }

    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
    // Declared last, so it is built after the mutex, the list and the replies its handlers use,
    // and destroyed before them.
    ovtest::LoopbackServer server_;
};

class UpdateTest : public RefDbTest {
protected:
    // The test sites speak plain HTTP on the loopback address, which this variable lets through.
    // It is removed again in TearDown so that it does not reach other tests in the same process.
    void SetUp() override {
        RefDbTest::SetUp();
        ::setenv("OV_HTTP_ALLOW_LOOPBACK_HTTP", "1", 1);
    }
    void TearDown() override {
        ::unsetenv("OV_HTTP_ALLOW_LOOPBACK_HTTP");
        RefDbTest::TearDown();
    }
    void setSite(const std::string& address) {
        platform::registry::Store::current().setString(platform::registry::Root::CurrentUser, kSettingsKey,
                                                       "UpdateSite", address);
    }
    // The address and a version 3 database are in place before the viewer starts. Version 3 is the
    // baseline that the versions in the sites' answers are measured against.
    frm_Main& startWithSite(const std::string& address) {
        setSite(address);
        install(withVersion(sampleXml(), "3"));
        return startViewer();
    }
    static std::string newerDatabase(const std::string& version) {
        // One more category offered for project 1, to see the list refilled.
        std::string xml = withVersion(sampleXml(), version);
        // A replaced length of 0 makes this an insertion in front of the closing tag. If the
        // sample XML lacks the text, find gives npos and replace throws, so a changed sample stops
        // the test here.
        xml.replace(xml.find("</tbl_SuperCategory>"), 0,
                    "<Record><ID>7</ID><SuperCategory>Added by the update</SuperCategory></Record>");
        // The search text runs on to the end of the table to pick its last record; only its first
        // 14 characters, exactly "<item>6</item>", are replaced. The line break and the two spaces
        // must match the sample.
        xml.replace(xml.find("<item>6</item></SuperCategories></Record>\n  </tbl_Projects>"), 14,
                    "<item>6</item><item>7</item>");
        return xml;
    }
    std::string databaseBytes(const frm_Main& viewer) const { return readFile(viewer.Folders().databaseFile); }
    static std::string openVersion(const frm_Main& viewer) {
        return viewer.DatabaseRoot().selectSingleNode("version").text();
    }
    // The assertion on the count leaves only this helper when it fails, which keeps boxes_[0] from
    // being read on an empty list; the calling test goes on.
    void expectOneBox(const std::string& prompt, int flags) {
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].prompt, prompt);
        EXPECT_EQ(boxes_[0].flags, flags);
        EXPECT_EQ(boxes_[0].title, "Reference Database");
    }
    UpdateSite site;
};

}  // namespace

// Installed 3 against offered 3: the check is the only request, and the status window is gone once
// the click returns.
TEST_F(UpdateTest, SameVersionOnlyChecksAndSaysSo) {
    frm_Main& viewer = startWithSite(site.base());
    EXPECT_EQ(viewer.UpdateSite(), site.base());
    viewer.ToolbarButtonClick("update");
    EXPECT_EQ(site.paths(), std::vector<std::string>{"/update-check.aspx"});
    expectOneBox("The reference database is up to date.", 64);
    EXPECT_TRUE(viewer.findChildren<frm_Popup*>().isEmpty());
}

TEST_F(UpdateTest, NewerVersionIsDownloadedAppliedAndKept) {
    // Check and download must both carry 3.5, since the downloaded database is tested for its own
    // version as well.
    site.checkReply.body = "<ovrefdb><version>3.5</version></ovrefdb>";
    site.downloadReply = {200, newerDatabase("3.5"), {}, 0, true};
    frm_Main& viewer = startWithSite(site.base());
    ASSERT_EQ(viewer.lboxCategories->count(), 6);
    viewer.ToolbarButtonClick("update");
    // The recorded path keeps its query, although the handler is registered without one.
    EXPECT_EQ(site.paths(), (std::vector<std::string>{"/update-check.aspx", "/download.aspx?d=1&f=False"}));
    expectOneBox("Update applied.", 64);
    EXPECT_EQ(openVersion(viewer), "3.5");
    // Six categories before and seven after show that the open window was refilled from the new
    // database without a restart.
    EXPECT_EQ(viewer.lboxCategories->count(), 7);
    EXPECT_TRUE(viewer.findChildren<frm_Popup*>().isEmpty());
    EXPECT_EQ(DatabaseFileVersion(viewer.Folders().databaseFile), 3.5);

    // A restart keeps the update; a newer installed copy replaces it.
    boxes_.clear();
    frm_Main& again = startViewer();
    EXPECT_EQ(openVersion(again), "3.5");
    // The kept copy is at 3.5 and the installed one now at 4, so the higher version wins at start,
    // without a message.
    install(withVersion(sampleXml(), "4"));
    frm_Main& later = startViewer();
    EXPECT_EQ(openVersion(later), "4");
    EXPECT_TRUE(boxes_.empty());
}

// Each case must leave file, open database and version as they were, with one warning box. A
// failed check stops after one request; a bad download takes two. A high number is not enough, as
// the other root with version 9 shows, nor is a promise of 3.5 when the download itself holds 3.
TEST_F(UpdateTest, AnswersThatAreNotAnUpdateChangeNothing) {
    struct Case {
        const char* name;
        ovtest::Reply check;
        ovtest::Reply download;
        std::string message;
        std::size_t requests;
    };
    const ovtest::Reply newer{200, "<ovrefdb><version>3.5</version></ovrefdb>", {}, 0, true};
    const std::vector<Case> cases = {
        {"check answered 404", {404, "gone", {}, 0, true}, {}, "Error getting updated database: 404", 1},
        {"check not XML", {200, "<html>oops", {}, 0, true}, {}, "Server error. Please contact Orvell.", 1},
        {"download answered 500", newer, {500, "", {}, 0, true}, "Error getting updated database: 500", 2},
        {"download not XML", newer, {200, "not xml at all", {}, 0, true}, "Server error. Please contact Orvell.", 2},
        {"download of another root",
         newer,
         {200, "<other><version>9</version></other>", {}, 0, true},
         "Server error. Please contact Orvell.",
         2},
        {"download not newer",
         newer,
         {200, withVersion(sampleXml(), "3"), {}, 0, true},
         "Server error. Please contact Orvell.",
         2},
        {"download with a DTD entity",
         newer,
         {200,
          "<!DOCTYPE ovrefdb [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><ovrefdb><version>&x;</version></ovrefdb>",
          {},
          0,
          true},
         "Server error. Please contact Orvell.",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new site for each case, so its request list starts empty and the count belongs to this
        // case alone.
        UpdateSite local;
        local.checkReply = c.check;
        local.downloadReply = c.download;
        boxes_.clear();
        frm_Main& viewer = startWithSite(local.base());
        // Read after the start, so that only what the update does to the file is compared.
        const std::string before = databaseBytes(viewer);
        viewer.ToolbarButtonClick("update");
        EXPECT_EQ(local.paths().size(), c.requests);
        expectOneBox(c.message, 48);
        EXPECT_EQ(databaseBytes(viewer), before);
        EXPECT_EQ(openVersion(viewer), "3");
        // Ends this viewer while its site still exists and before the next case installs its
        // database again.
        viewer_.reset();
    }
}

TEST_F(UpdateTest, WithoutAnAddressNothingIsSent) {
    frm_Main& viewer = startWithSite("");
    viewer.ToolbarButtonClick("update");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].prompt.find("No update site is set"), std::string::npos);
    EXPECT_EQ(boxes_[0].flags, 48);
    // The fixture's site is running but is not the one configured, so an empty list shows there is
    // no fallback to another address.
    EXPECT_TRUE(site.paths().empty());
}

TEST_F(UpdateTest, PlainHttpOffLoopbackIsRefusedByTheLayer) {
    // The address is from a block reserved for documentation. The loopback allowance is set here
    // too, so the refusal shows that it does not extend to other hosts.
    frm_Main& viewer = startWithSite("http://192.0.2.10/refdb/");
    const std::string before = databaseBytes(viewer);
    viewer.ToolbarButtonClick("update");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].flags, 48);
    EXPECT_NE(boxes_[0].prompt.find("http"), std::string::npos) << boxes_[0].prompt;
    EXPECT_EQ(databaseBytes(viewer), before);
    EXPECT_TRUE(site.paths().empty());
}

TEST_F(UpdateTest, StatusWindow) {
    install(sampleXml());
    frm_Main& viewer = startViewer();
    frm_Popup popup(&viewer);
    popup.show();
    EXPECT_EQ(popup.windowTitle().toStdString(), "Reference Database Update");
    // A twip is 1/1440 inch, so 3528 twips are 2.45 inches and the 1080 below are 0.75 inch; the
    // pixel values follow from the conversion.
    EXPECT_EQ(popup.width(), platform::forms::twipsToPixels(3528));
    EXPECT_GE(popup.height(), platform::forms::twipsToPixels(1080));  // the designed height and Cancel below
    EXPECT_EQ(popup.cmdCancel->text().toStdString(), "Cancel");
    EXPECT_FALSE(popup.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(popup.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(popup.isWindow());
    EXPECT_EQ(popup.parentWidget(), &viewer);  // owned: no task bar entry of its own
    // The horizontal and vertical distances are added: 3 and 1 pixels pass, 3 and 2 do not. The
    // slack covers rounding when the window is centred.
    EXPECT_LE((popup.geometry().center() - viewer.geometry().center()).manhattanLength(), 4);
    EXPECT_EQ(popup.lblStatus->alignment(), Qt::AlignCenter);
    popup.lblStatus->setText("Checking for update.");
    popup.grab().save(QString::fromStdString((dir_.parent_path() / "refdb-popup.png").string()));
}

TEST_F(UpdateTest, WithoutTheRequestClassTheUpdateEndsQuietly) {
    frm_Main& viewer = startWithSite(site.base());
    // The class is taken out only after the viewer has started, so just the update meets its
    // absence.
    platform::automation::unregisterClass("MSXML2.ServerXMLHTTP.4.0");
    viewer.ToolbarButtonClick("update");
    // Registered again before anything is checked, so later tests in this process find the class
    // whatever the outcome here.
    platform::automation::registerClass("MSXML2.ServerXMLHTTP.4.0",
                                        &platform::automation::createObject<platform::http::ServerXmlHttpRequest>);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(site.paths().empty());
    EXPECT_EQ(viewer.lboxCategories->count(), 6);
}

namespace {

// A site that takes the connection and never answers.
class SilentSite {
public:
    // Port 0 lets the system choose a free port, which getsockname reads back. Nothing calls
    // accept: the system completes connections from the listen backlog, so a client connects and
    // then waits for a reply that never comes.
    SilentSite() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t length = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentSite() { ::close(fd_); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false passes the event on, so the widget still paints itself.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

// While the update site keeps the request waiting, the viewer repaints and answers; Cancel in
// the status window ends the update at once, without a message and with the database kept.
TEST_F(UpdateTest, AWaitingRequestKeepsTheWindowAnsweringAndCancelEndsIt) {
    platform::forms::installEventHooks(true);
    const SilentSite silent;
    frm_Main& viewer = startWithSite(silent.base());
    viewer.show();
    const std::string before = databaseBytes(viewer);
    PaintCounter counter;
    viewer.installEventFilter(&counter);

    // Round trips from another thread to the window's thread, every 20 ms while the update waits.
    std::atomic<bool> stop{false};
    // Guards trips, which the prober fills and the window's thread reads. The popup pointer needs
    // no lock, as only code on the window's thread touches it, and it turns null when the window
    // is destroyed.
    std::mutex guard;
    std::vector<double> trips;
    QPointer<frm_Popup> popup;
    std::thread prober([&] {
        while (!stop) {
            const auto sent = std::chrono::steady_clock::now();
            // Shared with the queued call, because the prober may stop waiting while that call is
            // still pending; the flags must outlive this pass of the loop.
            auto back = std::make_shared<std::atomic<bool>>(false);
            auto waiting = std::make_shared<std::atomic<bool>>(false);
            QMetaObject::invokeMethod(
                &viewer,
                [&, back, waiting] {
                    if (!popup) popup = viewer.findChild<frm_Popup*>();
                    *waiting = !popup.isNull();
                    if (popup) viewer.update();  // drawn again while the request waits
                    *back = true;
                },
                Qt::QueuedConnection);
            while (!*back && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Only trips answered while the status window existed count, so quick answers before
            // the update do not improve the figures.
            if (*back && *waiting) {
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
                std::lock_guard lock(guard);
                trips.push_back(ms);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // Cancel is pressed, as a user presses it, once the window has answered a few times.
    QTimer cancel;
    // The timer fires on the window's thread, so the click can only happen if events are handled
    // during the wait. Ten trips have nine pauses of 20 ms between them, so Cancel comes after 180
    // ms at the earliest.
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        std::lock_guard lock(guard);
        if (popup && trips.size() >= 10 && popup->cmdCancel->isEnabled())
            QTest::mouseClick(popup->cmdCancel, Qt::LeftButton);
    });
    cancel.start(50);
    const int paintsBefore = counter.paints;
    const auto started = std::chrono::steady_clock::now();
    // Returns only when the update has ended; the queued probes and the Cancel timer run inside
    // this call.
    viewer.ToolbarButtonClick("update");
    const auto took = std::chrono::steady_clock::now() - started;
    // Must come before join. This thread handles no events while joining, so a prober waiting for
    // its answer gets out only through stop.
    stop = true;
    prober.join();
    QCoreApplication::processEvents();  // the last round trip runs while what it uses is here
    platform::forms::installEventHooks(false);

    std::vector<double> seen;
    {
        std::lock_guard lock(guard);
        seen = trips;
    }
    ASSERT_GE(seen.size(), 10u) << "the window did not answer while the request waited";
    EXPECT_GT(counter.paints, paintsBefore) << "the window was not drawn while the request waited";
    EXPECT_LT(took, std::chrono::seconds(20)) << "Cancel did not end the wait";
    // The text after << is evaluated only on failure, when boxes_ has a first entry.
    EXPECT_TRUE(boxes_.empty()) << boxes_.front().prompt;
    EXPECT_TRUE(viewer.findChildren<frm_Popup*>().isEmpty());
    EXPECT_EQ(databaseBytes(viewer), before);
    std::sort(seen.begin(), seen.end());
    std::printf("event round trips while waiting: %zu, median %.1f ms, slowest %.1f ms\n", seen.size(),
                seen[seen.size() / 2], seen.back());
    // The median is judged, not the slowest trip, so one delay on a busy machine does not fail the
    // test. With 10 trips it is the sixth smallest.
    EXPECT_LT(seen[seen.size() / 2], 50.0);
}

