#pragma once
// A debug listing of a long-term routine on one of the engine's numbered units: opened through
// FILE_OPEN when the routine's debug level asks for it, written line by line, and closed on
// every exit (with the error block after a failure). A listing that is not open writes nothing.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "engine/frame/debug/FortranFormat.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/frame/records/EngineRecords.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

class lt_listing {
public:
    lt_listing() = default;
    lt_listing(const lt_listing&) = delete;
    lt_listing& operator=(const lt_listing&) = delete;
    ~lt_listing() { close(); }

    // Opens the file of stem in the general record's folder; FILE_OPEN's failures stay in the
    // error state (the listing stays closed). An error already pending does not keep it closed.
    void open(const general& t_gen, std::string_view stem, std::optional<int32_t> cumseason = std::nullopt,
              std::optional<int32_t> timeidx = std::nullopt, std::optional<int32_t> banner = std::nullopt) {
        int32_t unit = -1;
        debug::FILE_OPEN(std::string_view(t_gen.c_path, sizeof t_gen.c_path), stem, unit, cumseason, timeidx, banner);
        if (unit != -1) unit_ = unit;
    }

    bool is_open() const { return unit_ != -1; }
    int32_t unit() const { return unit_; }

    // One line as it stands.
    void line(const std::string& text) {
        if (std::FILE* f = debug::unit_file(unit_)) {
            std::fputs(text.c_str(), f);
            std::fputc('\n', f);
        }
    }
    // One list-directed record.
    void line(const debug::ListRecord& record) { line(record.str()); }
    void text(std::string_view text) { line(debug::ListRecord().text(text)); }

    // The end of a failed call: the exit text, the error block, and the file closed.
    void error_exit(std::string_view exit_text) {
        if (!is_open()) return;
        text(exit_text);
        PRNT_ERR_MSG(debug::unit_file(unit_));
        close();
    }

    void close() {
        if (unit_ != -1) debug::FILE_CLOSE(unit_);
        unit_ = -1;
    }

private:
    int32_t unit_ = -1;
};

// The exit texts of the listings.
inline constexpr std::string_view kExitNoError = "*** exit with no error ";
inline constexpr std::string_view kCalledSubError = "*** called sub exits with error ";
inline constexpr std::string_view kCurrentSubError = "*** current sub exits with error ";

// Whether the debug level of the general record is one of 1 to 3.
inline bool debug_level_defined(const general& t_gen) { return t_gen.i_dbug_prt >= 1 && t_gen.i_dbug_prt <= 3; }

}  // namespace orfkv3
