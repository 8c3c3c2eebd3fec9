#pragma once
// The debug file of a model routine: opened when the general record asks for all files (debug
// index 3) under the routine's name, written line by line, closed with its last line.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/frame/records/ControlRecords.h"
#include "engine/models/ModelSupport.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3::models {

// Last lines of a model's debug file.
inline constexpr const char* kExitNoError = "*** exit with no error ";
inline constexpr const char* kExitOwnError = "*** current sub exits with error ";
inline constexpr const char* kExitCalledError = "*** called sub exits with error ";

class ModelDebugFile {
public:
    ModelDebugFile() = default;
    ModelDebugFile(const ModelDebugFile&) = delete;
    ModelDebugFile& operator=(const ModelDebugFile&) = delete;
    ~ModelDebugFile() { close(); }

    // The start of a routine: the debug index must be 1, 2 or 3; for 3 the file of the routine's
    // stem is opened. False with the error state set (the routine's name appended to the trail)
    // when the index is undefined or the file cannot be opened.
    bool start(const general& t_gen, const char* routine) {
        if (t_gen.i_dbug_prt < 1 || t_gen.i_dbug_prt > 3) {
            fail("undefined t_gen%i_dbug_prt index", routine);
        } else if (t_gen.i_dbug_prt == 3) {
            debug::FILE_OPEN(std::string_view(t_gen.c_path, sizeof t_gen.c_path), routine, unit_);
        }
        if (!ORF_ERR()) return true;
        APPEND_TRAIL(routine);
        return false;
    }

    // The open file, or nullptr when no file is written.
    std::FILE* file() const { return unit_ < 0 ? nullptr : debug::unit_file(unit_); }

    void line(const char* text) const {
        if (std::FILE* f = file()) std::fprintf(f, "%s\n", text);
    }

    // Writes the last line (when given) and closes the file.
    void close(const char* lastLine = nullptr) {
        if (lastLine != nullptr) line(lastLine);
        if (unit_ >= 0) debug::FILE_CLOSE(unit_);
        unit_ = -1;
    }

private:
    int32_t unit_ = -1;
};

}  // namespace orfkv3::models
