/*
 * Fills the general record, passes the whole record set to an export in its parameter order, and
 * forwards folder and file requests to the shared test support.
 */
#include "engine/frame/entry/tests/RunFixture.h"

#include "numeric/errhandler/FixedText.h"
#include "testsupport/TestSupport.h"

namespace orfkv3::testing_support {

void RunRecords::setGeneral(const std::filesystem::path& folder, int32_t debugIndex, int32_t analysisType,
                            int32_t host) {
    // An empty folder stays empty, since a lone "/" would name the root; "run" becomes "run/".
    set_fixed(gen.c_path, folder.empty() ? std::string() : folder.string() + "/");
    gen.i_dbug_prt = debugIndex;
    gen.i_analysistype = analysisType;
    gen.iptr_hostwrapper = host;
}

int32_t RunRecords::run(orfkv3_wrapper_fn wrapper) {
    // The hourly table goes in as a pointer to its first float, row after row.
    return wrapper(&ea, &lt, &gen, &hgeo, &geogen, &suprt, &matgen, &env, &mnthenv, &bcobnd, &cnstr, &trfpar, &vehspc,
                   &trfvol, &esal, &trfld, mlyrtbl, lyrgrp, agg, cmnt, pcc, sbsg, &hourly[0][0], hourlyUnits, ltdistr);
}

std::filesystem::path fresh_folder() { return ovtest::shortFolder("run"); }

std::string read_text(const std::filesystem::path& file) { return ovtest::readFile(file); }

}  // namespace orfkv3::testing_support
