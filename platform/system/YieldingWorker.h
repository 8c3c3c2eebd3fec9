#pragma once
// Long work on a worker thread while the calling thread keeps letting events run (YieldHook.h),
// so its windows stay drawn. What the work must do on the calling thread (calls into objects
// that thread owns) it hands back with onWaitingThread: the waiting thread runs it between its
// event rounds and the worker goes on once it is done. The waiting thread does nothing else for
// the work meanwhile.
#include <functional>
#include <optional>
#include <utility>

namespace platform::system {

// Runs work on a new thread and returns once it ended; an exception of the work is rethrown here.
void runYielding(const std::function<void()>& work);

template <class Work>
auto runYieldingFor(Work work) -> decltype(work()) {
    std::optional<decltype(work())> result;
    runYielding([&] { result.emplace(work()); });
    return std::move(*result);
}

// On the worker of a runYielding: runs job on the waiting thread and returns once it is done
// (an exception of the job is rethrown here). On any other thread: runs job at once.
void onWaitingThread(const std::function<void()>& job);

// Whether this thread is the worker of a runYielding.
bool onYieldingWorker();

}  // namespace platform::system
