#pragma once
// Analysis control records: what the engine runs and how.
#include "engine/frame/records/RecordBasics.h"

namespace orfkv3 {

#pragma pack(push, 4)

// `t_gen`: the debug folder, debug index, analysis type and the host's two handles.
struct general {
    char c_path[80];              // debug folder, blank-padded, no terminator; ends in a separator
    std::int32_t i_dbug_prt;      // 1 no debug files, 2 simple, 3 all
    std::int32_t i_analysistype;  // 1 early-age JPCP ... 5 long-term JPCP
    std::int32_t i_analysis_level;
    std::int32_t i_constrseason;   // written back by the long-term analysis
    std::int32_t i_constrdate[3];  // year, month, day
    float x_reliability;           // per cent
    // Handle (from the process-wide handle table) of the host's callback object; the field
    // keeps the 32-bit size of the address it stands for. Below 1000 means no host.
    std::int32_t iptr_hostwrapper;
    // Handle of the callback object's plot array of the requested analysis.
    std::int32_t iptr_plotdata;
};
static_assert(sizeof(general) == 120);

// Switches and numbers of the early-age and early-life analyses.
struct ea_analysis_info {
    std::int32_t i_cmplncflg;      // exactly 1: compliance-type analysis
    std::int32_t i_skipkavel[73];  // hour points 1 to 73 (hours 0 to 72)
    std::int32_t i_kavelruns;
    std::int32_t i_mcruns;
    std::int32_t i_curhouridx;
    std::int32_t i_curtimestep;
    std::int32_t i_respmthdflag;
    std::int32_t i_modmthdflag;
    std::int32_t i_curltmpgrdflg;
    std::int32_t i_totalstrainflg;
    std::int32_t i_tempflg;
    std::int32_t i_dowelflg;
    std::int32_t i_crkwdthtmpflg;
    std::int32_t i_rstrnswitch;
    std::int32_t i_shrnkswitch;
    std::int32_t i_axialswitch;
    std::int32_t i_curlswitch;
    float x_covstrength;
    float x_covstress;
    float x_fudgezerostress;  // degrees Fahrenheit
    float x_closuretol;
    float x_crkwdthtmp;
};
static_assert(sizeof(ea_analysis_info) == 376);

// Which long-term run this is, its running counters and options.
struct lt_analysis_info {
    std::int32_t i_runidx;   // 1 base case, 2 comparison run
    std::int32_t i_curyear;  // offsets 4 to 16: kept by the long-term analysis
    std::int32_t i_cumseason;
    std::int32_t i_curseason;
    std::int32_t i_curtimeidx;
    std::int32_t i_jointopen;
    std::int32_t i_fatiguemethod;
    std::int32_t i_strnglossflg;
    std::int32_t i_builtincurlflg;
    float x_period;        // years
    float x_reldesignfct;  // written back by the long-term analysis
};
static_assert(sizeof(lt_analysis_info) == 44);

#pragma pack(pop)

}  // namespace orfkv3
