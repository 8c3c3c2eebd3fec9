#pragma once
// The set-up the project benchmarks share: the document model started as the program starts
// it (endtoend::ProjectSession), in a fresh folder of its own under the temporary folder (the
// user's local data folder, where saved projects and the engine's debug files go), made once
// for the whole program and removed at its end with all it holds.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bridge/endtoend/ProjectSession.h"

namespace bench {

// A benchmark's projects derive from this: their own members go first, then the session, then
// the folder.
struct ProjectBench {
    ProjectBench() = default;
    ProjectBench(const ProjectBench&) = delete;
    ProjectBench& operator=(const ProjectBench&) = delete;
    virtual ~ProjectBench() {
        session.reset();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    // False, and each benchmark skips with this one message, when anything of the set-up failed.
    bool usable(benchmark::State& state) const {
        if (!ready) state.SkipWithError("the project could not be made from the installed template");
        return ready;
    }

    std::filesystem::path folder;
    std::unique_ptr<endtoend::ProjectSession> session;
    bool ready = false;
};

// Makes a Bench (a ProjectBench) in a new folder "<name>-XXXXXX" and hands it to setUp, which
// makes its projects; ready when nothing failed or threw.
template <class Bench, class SetUp>
std::unique_ptr<Bench> startProjectBench(const std::string& name, SetUp&& setUp) {
    auto made = std::make_unique<Bench>();
    std::string folder = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (::mkdtemp(folder.data()) == nullptr) return made;
    made->folder = folder;
    try {
        made->session = std::make_unique<endtoend::ProjectSession>(KV3_PROGRAM_FOLDER, made->folder);
        made->ready = setUp(*made);
    } catch (...) {
        made->ready = false;
    }
    return made;
}

}  // namespace bench
