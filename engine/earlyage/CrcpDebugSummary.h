#pragma once
// The crack model's summary of its stress solutions in its debug file, as the model writes it
// and as tools that read the file back parse it.
namespace orfkv3::crcpmc {

// The debug file's stem (the file is "0" stem ".txt" in the debug folder).
inline constexpr const char* kDebugOutStem = "crcpmcout";
// The line: stress solutions of the run, and those that ended at the friction iteration limit.
inline constexpr const char* kFrictionSummaryFormat =
    "stress solutions: %d, of which %d ended at the friction iteration limit\n";

}  // namespace orfkv3::crcpmc
