#pragma once
// The engine's version record and the version block that closes every debug file of a run.
#include <cstdint>
#include <cstdio>

namespace orfkv3::debug {

// `t_ver`, written at the start of every run.
struct version_record {
    int32_t i_major = 3;
    int32_t i_minor = 0;
    int32_t i_revision = 60;
    int32_t i_dbug_prt = 0;     // the run's debug print option
    int32_t i_compilemode = 2;  // 1 debug, 2 release
    int32_t i_optmode = 5;      // 5 full optimisation
    bool b_mockdata = false;
};

// The engine's version record.
version_record& orf_version();
// Writes the run's version record: 3, 0, 60, the debug print option, release, full
// optimisation, no mock data.
void set_version(int32_t i_dbug_prt);

// Writes the version block of the engine's version record to an open text file (or a unit);
// stops at the first write that fails. Nothing for a unit that is not connected.
void PRNT_VERSION(std::FILE* file);
void PRNT_VERSION(int32_t unit);

}  // namespace orfkv3::debug
