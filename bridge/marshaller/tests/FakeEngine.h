#pragma once
// The stand-in engine library: what it does in a run and what it saw.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fake_engine {

// Sizes of the 25 arguments of a run, in call order.
inline constexpr std::array<std::size_t, 25> kArgumentSizes = {376, 44,  120,  24,   16,     60, 24,   96,  416,
                                                               20,  144, 72,   1116, 40,     20, 1124, 160, 6504,
                                                               100, 400, 4560, 680,  281088, 32, 180};

struct Engine {
    // What a run does.
    int32_t status = 1;             // returned by every run
    std::vector<int32_t> statuses;  // when given: the status of run 1, 2, ... (then status)
    bool sendLongTermRow = false;   // writes row 1 of the long-term plot array and reports it
    bool writeGeneral = false;      // writes the construction season and a folder back
    std::string folderWritten;      // the folder it writes (UTF-8, at most 80 bytes)
    float modulus = 0;              // what the modulus prediction writes, unit 16
    int32_t pccStatus = 1;

    // What it saw: the 25 records of each run, and the host's answers.
    std::vector<std::array<std::vector<unsigned char>, 25>> runs;
    std::vector<int32_t> callbackResults;
    int32_t pccCalls = 0;
    std::vector<unsigned char> pccGeneral, pccAggregate, pccConcrete;
};

}  // namespace fake_engine

// The engine object of the loaded library (looked up by name).
extern "C" __attribute__((visibility("default"))) fake_engine::Engine* fake_engine_state();
