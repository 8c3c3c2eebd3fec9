#include "platform/forms/RefreshThrottle.h"

#include <algorithm>
#include <vector>

namespace platform::forms {

namespace {
int gRuns = 0;
// The throttles alive in the process, so that the end of a run can run what is pending. Never
// destroyed: forms that the process's statics hold go after it.
std::vector<RefreshThrottle*>& throttles() {
    static auto* all = new std::vector<RefreshThrottle*>;
    return *all;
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
    auto wait = std::chrono::milliseconds(0);
    if (running()) {
        const auto since =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - last_);
        if (since < kRunInterval) wait = kRunInterval - since;
    }
    timer_.start(static_cast<int>(wait.count()));
}

void RefreshThrottle::flush() {
    if (pending_) run();
}

void RefreshThrottle::run() {
    timer_.stop();
    if (!pending_) return;
    pending_ = false;
    last_ = std::chrono::steady_clock::now();
    refresh_();
}

bool RefreshThrottle::running() { return gRuns > 0; }

RefreshThrottle::RunScope::RunScope() { ++gRuns; }

RefreshThrottle::RunScope::~RunScope() {
    if (--gRuns > 0) return;
    // A refresh may ask for others (a fitted grid moves its neighbours): until none is pending.
    for (int round = 0; round < 8; ++round) {
        std::vector<RefreshThrottle*> due;
        for (RefreshThrottle* t : throttles())
            if (t->pending()) due.push_back(t);
        if (due.empty()) return;
        for (RefreshThrottle* t : due)
            if (std::find(throttles().begin(), throttles().end(), t) != throttles().end()) t->flush();
    }
}

}  // namespace platform::forms
