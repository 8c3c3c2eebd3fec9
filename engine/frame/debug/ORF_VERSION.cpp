/*
 * Renders the run's version record as a fixed block of ten text lines, so that a debug file shows
 * which settings produced it. The record lives in the engine context: set_version refills it when
 * a run starts, and PRNT_VERSION later reads that same record. Three lookup functions turn its
 * numeric codes into phrases, and the finished lines go to the file one by one.
 */
#include "engine/frame/debug/ORF_VERSION.h"

#include <string>
#include <string_view>

#include "engine/frame/context/EngineContext.h"
#include "engine/frame/debug/FortranFormat.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"

namespace orfkv3::debug {

namespace {

std::string_view debug_option_text(int32_t option) {
    switch (option) {
    case 1: return "  donot print debug files ";
    case 2: return "  print simple debug files";
    case 3: return "  print all debug files";
    // Nothing is substituted into this text: an option outside 1 to 3, such as the record's
    // initial 0, prints these characters as they stand.
    default: return "  undefined t_ver%i_dbug_prt";
    }
}

std::string_view compile_mode_text(int32_t mode) {
    switch (mode) {
    case 1: return "  compiled in debug mode";
    case 2: return "  compiled in release mode";
    default: return "  undefined compiled mode";
    }
}

std::string_view optimisation_text(int32_t mode) {
    switch (mode) {
    case 1: return "  optimization";
    case 2: return "  local optimization";
    case 3: return "  global optimization";
    case 4: return "  speed optimization";
    case 5: return "  full optimization";
    case 6: return "  max optimization";
    default: return "  undefined optimization mode";
    }
}

}  // namespace

version_record& orf_version() { return engine_context().version; }

void set_version(int32_t i_dbug_prt) {
    version_record& v = orf_version();
    // A fresh record puts every field back to its default, so nothing from an earlier run in the
    // same context carries over.
    v = version_record{};
    v.i_dbug_prt = i_dbug_prt;
}

void PRNT_VERSION(std::FILE* file) {
    if (file == nullptr) return;
    const version_record& v = orf_version();
    const std::string lines[] = {
        ListRecord().text("***** OV App Version ******").str(),
        ListRecord().text("== version number (major/minor/reviosion): ").str(),
        ListRecord().integer(v.i_major).integer(v.i_minor).integer(v.i_revision).str(),
        ListRecord().text("== debug print option: ").str(),
        ListRecord().text(debug_option_text(v.i_dbug_prt)).str(),
        ListRecord().text("== compiled mode: ").str(),
        ListRecord().text(compile_mode_text(v.i_compilemode)).str(),
        ListRecord().text("== optimization mode: ").str(),
        ListRecord().text(optimisation_text(v.i_optmode)).str(),
        ListRecord().text(v.b_mockdata ? "== mock data is used " : "== mock data is not used ").str(),
    };
    for (const std::string& line : lines) {
        // A failed line skips its newline too, because the second write is tried only after the
        // first succeeds.
        if (std::fputs(line.c_str(), file) < 0 || std::fputc('\n', file) == EOF) return;
    }
}

// A unit that is not connected yields a null file, which the other overload ignores.
void PRNT_VERSION(int32_t unit) { PRNT_VERSION(unit_file(unit)); }

}  // namespace orfkv3::debug
