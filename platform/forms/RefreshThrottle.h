#pragma once
// A refresh (a layout fitted to new texts, a picture redrawn) that many changes in a row ask for
// and that runs once for all of them at the next turn of the event loop. While a run goes (a
// RefreshThrottle::RunScope lives) it runs at most once in each interval, and every refresh still
// pending runs when the run ends, so what shows at the end is the same as without the throttle.
// While windows are being built (a RefreshThrottle::HoldScope lives) none runs: each runs once
// when the building ends.
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace platform::forms {

class RefreshThrottle {
public:
    static constexpr std::chrono::milliseconds kRunInterval{100};

    // The refresh runs in the owner's thread and never after the owner is gone.
    RefreshThrottle(QObject* owner, std::function<void()> refresh);
    ~RefreshThrottle();
    RefreshThrottle(const RefreshThrottle&) = delete;
    RefreshThrottle& operator=(const RefreshThrottle&) = delete;

    // Asks for the refresh: at the next turn of the event loop, or during a run once the interval
    // since the last one has passed. Asking again before it ran changes nothing.
    void request();
    // The refresh now when one is pending (held or not).
    void flush();
    bool pending() const { return pending_; }

    // While one lives, refreshes are spaced by kRunInterval; when the last one ends, every
    // pending refresh of the process runs.
    class RunScope {
    public:
        RunScope();
        ~RunScope();
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;
    };
    static bool running();

    // While one lives, no refresh runs, however often it is asked for; when the last one ends,
    // every pending refresh of the process runs once.
    class HoldScope {
    public:
        HoldScope();
        ~HoldScope();
        HoldScope(const HoldScope&) = delete;
        HoldScope& operator=(const HoldScope&) = delete;
    };
    static bool held();

private:
    void run();

    std::function<void()> refresh_;
    QTimer timer_;
    bool pending_ = false;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace platform::forms
