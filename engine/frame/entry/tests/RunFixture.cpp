#include "engine/frame/entry/tests/RunFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "numeric/errhandler/FixedText.h"

namespace orfkv3::testing_support {

void RunRecords::setGeneral(const std::filesystem::path& folder, int32_t debugIndex, int32_t analysisType,
                            int32_t host) {
    set_fixed(gen.c_path, folder.empty() ? std::string() : folder.string() + "/");
    gen.i_dbug_prt = debugIndex;
    gen.i_analysistype = analysisType;
    gen.iptr_hostwrapper = host;
}

int32_t RunRecords::run(orfkv3_wrapper_fn wrapper) {
    return wrapper(&ea, &lt, &gen, &hgeo, &geogen, &suprt, &matgen, &env, &mnthenv, &bcobnd, &cnstr, &trfpar,
                   &vehspc, &trfvol, &esal, &trfld, mlyrtbl, lyrgrp, agg, cmnt, pcc, sbsg, &hourly[0][0],
                   hourlyUnits, ltdistr);
}

std::filesystem::path fresh_folder() {
    static int count = 0;
    const char* root = std::getenv("OV_TEST_TMP");
    std::filesystem::path folder =
        std::filesystem::path(root ? root : "/tmp/orfkv3_test") / ("r" + std::to_string(::getpid()) + "_" + std::to_string(++count));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace orfkv3::testing_support
