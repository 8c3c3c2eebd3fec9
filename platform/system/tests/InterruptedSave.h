#pragma once
// Saves interrupted on purpose: a child process runs a save and is killed while the save's
// temporary file exists, and the files a save of a target left beside it are listed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/ReplaceFile.h"

namespace ovtest {

// The temporary files of saves of target that are in its folder now.
inline std::vector<std::filesystem::path> replacementsOf(const std::filesystem::path& target) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec))
        if (platform::system::isReplacementName(entry.path().filename().string(), target.filename().string()))
            found.push_back(entry.path());
    return found;
}

// Runs save in a child process and kills it (SIGKILL) as soon as a temporary file of target
// holds data. True when the kill caught the save half-way: its temporary file was left behind.
inline bool killDuringSave(const std::filesystem::path& target, const std::function<void()>& save) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        save();
        ::_exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool caught = false;
    while (!caught && std::chrono::steady_clock::now() < deadline) {
        for (const auto& temp : replacementsOf(target)) {
            std::error_code ec;
            if (std::filesystem::file_size(temp, ec) > 0 && !ec) caught = true;
        }
        int status = 0;
        if (!caught && ::waitpid(child, &status, WNOHANG) == child) return false;  // finished first
        if (!caught) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return caught && WIFSIGNALED(status) && !replacementsOf(target).empty();
}

// Runs check in a child process under a file-size limit of limitBytes; the child's exit code
// is check's result (0 for success). Returns what the child reported, or -signal when it was
// ended by a signal (SIGXFSZ, for one).
inline int runUnderFileSizeLimit(rlim_t limitBytes, const std::function<int()>& check) {
    const pid_t child = ::fork();
    if (child < 0) return -1000;
    if (child == 0) {
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = limitBytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(99);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace ovtest
