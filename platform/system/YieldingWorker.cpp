#include "platform/system/YieldingWorker.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/system/YieldHook.h"

namespace platform::system {
namespace {

// Where the program has no event wait: how long the waiting thread waits for the worker between
// two event rounds.
constexpr auto kEventRound = std::chrono::milliseconds(15);

struct Job {
    const std::function<void()>* run = nullptr;
    std::exception_ptr failure;
    bool done = false;
};

// What the worker and the waiting thread share: the jobs handed back and the end of the work.
struct Handback {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job*> jobs;
    bool ended = false;
};

thread_local Handback* t_handback = nullptr;

// Runs the handed-back jobs in order, the lock released while each runs.
void runJobs(Handback& handback, std::unique_lock<std::mutex>& lock) {
    while (!handback.jobs.empty()) {
        Job* job = handback.jobs.front();
        handback.jobs.pop_front();
        lock.unlock();
        std::exception_ptr failure;
        try {
            (*job->run)();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        job->failure = failure;
        job->done = true;
        handback.changed.notify_all();
    }
}

}  // namespace

void runYielding(const std::function<void()>& work) {
    Handback handback;
    std::exception_ptr failure;
    std::thread worker([&] {
        t_handback = &handback;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        t_handback = nullptr;
        {
            const std::lock_guard lock(handback.mutex);
            handback.ended = true;
            handback.changed.notify_all();
        }
        wakeEvents();
    });
    std::unique_lock lock(handback.mutex);
    for (;;) {
        runJobs(handback, lock);
        if (handback.ended) break;
        lock.unlock();
        // Events run as they come; the worker wakes this thread when it hands back a job or ends.
        if (!waitEvents()) {
            lock.lock();
            handback.changed.wait_for(lock, kEventRound, [&] { return handback.ended || !handback.jobs.empty(); });
            lock.unlock();
            yieldEvents();
        }
        lock.lock();
    }
    lock.unlock();
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

void onWaitingThread(const std::function<void()>& job) {
    Handback* handback = t_handback;
    if (!handback) {
        job();
        return;
    }
    Job handed;
    handed.run = &job;
    std::unique_lock lock(handback->mutex);
    handback->jobs.push_back(&handed);
    handback->changed.notify_all();
    lock.unlock();
    wakeEvents();
    lock.lock();
    handback->changed.wait(lock, [&] { return handed.done; });
    if (handed.failure) std::rethrow_exception(handed.failure);
}

bool onYieldingWorker() { return t_handback != nullptr; }

}  // namespace platform::system
