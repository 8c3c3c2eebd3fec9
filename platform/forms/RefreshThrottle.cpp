#include "platform/forms/RefreshThrottle.h"

#include <algorithm>
#include <vector>

namespace platform::forms {

namespace {
int gRuns = 0;
int gHolds = 0;
// The throttles alive in the process, so that the end of a run can run what is pending. Never
// destroyed: forms that the process's statics hold go after it.
std::vector<RefreshThrottle*>& throttles() {
    static auto* all = new std::vector<RefreshThrottle*>;
    return *all;
}

// Every pending refresh, until none is pending: a refresh may ask for others (a fitted grid
// moves its neighbours).
void runAllPending() {
    for (int round = 0; round < 8; ++round) {
        std::vector<RefreshThrottle*> due;
        for (RefreshThrottle* t : throttles())
            if (t->pending()) due.push_back(t);
        if (due.empty()) return;
        for (RefreshThrottle* t : due)
            if (std::find(throttles().begin(), throttles().end(), t) != throttles().end()) t->flush();
    }
}
}  // namespace

RefreshThrottle::RefreshThrottle(QObject* owner, std::function<void()> refresh) : refresh_(std::move(refresh)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, owner ? owner : &timer_, [this] { run(); });
    throttles().push_back(this);
}

RefreshThrottle::~RefreshThrottle() {
    auto& all = throttles();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void RefreshThrottle::request() {
    if (pending_) return;
    pending_ = true;
    if (held()) return;  // the hold's end runs it
    auto wait = std::chrono::milliseconds(0);
    if (running()) {
        const auto since =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - last_);
        if (since < kRunInterval) wait = kRunInterval - since;
    }
    timer_.start(static_cast<int>(wait.count()));
}

void RefreshThrottle::flush() {
    if (!pending_) return;
    pending_ = false;
    timer_.stop();
    last_ = std::chrono::steady_clock::now();
    refresh_();
}

void RefreshThrottle::run() {
    if (held()) return;  // asked for before a hold began: the hold's end runs it
    flush();
}

bool RefreshThrottle::running() { return gRuns > 0; }

RefreshThrottle::RunScope::RunScope() { ++gRuns; }

RefreshThrottle::RunScope::~RunScope() {
    if (--gRuns > 0 || held()) return;
    runAllPending();
}

bool RefreshThrottle::held() { return gHolds > 0; }

RefreshThrottle::HoldScope::HoldScope() { ++gHolds; }

RefreshThrottle::HoldScope::~HoldScope() {
    if (--gHolds > 0) return;
    runAllPending();
}

}  // namespace platform::forms
