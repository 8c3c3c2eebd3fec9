/*
 * Wraps the engine's numbered file units so that a failed open leaves the unit at -1, which turns
 * later writes and closes into no-ops.
 */
#include "engine/earlyage/eapcc_debug.h"

#include <cstdio>

#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3::eadebug {

void open(const general& t_gen, std::string_view stem, int32_t& unit, bool banner) {
    int32_t opened = -1;
    // The path is viewed at its full array width, so no terminating zero is needed here.
    const std::string_view folder(t_gen.c_path, sizeof t_gen.c_path);
    if (banner) debug::FILE_OPEN(folder, stem, opened);
    else debug::FILE_OPEN(folder, stem, opened, 1, 1, 2);
    unit = ORF_ERR() ? -1 : opened;
}

void line(int32_t unit, std::string_view text) {
    if (unit < 0) return;
    if (std::FILE* f = debug::unit_file(unit)) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fputc('\n', f);
    }
}

void close(int32_t& unit) {
    if (unit >= 0) debug::FILE_CLOSE(unit);
    unit = -1;
}

}  // namespace orfkv3::eadebug
