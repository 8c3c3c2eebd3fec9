#pragma once
// The mix engine's debug reports: the three writers of its intermediate tables and the life
// cycle of a report file in the routine that writes it. Only debug level 1 writes reports.
#include <cstdint>
#include <functional>
#include <string_view>

#include "mix/engine/EngineRoutines.h"
#include "mix/engine/VantoRecords.h"

namespace orf_vanto {

inline constexpr int32_t kDebugReports = 1;

// The constituents and factors (levels 1 to levels of each), then the proportions,
// volumes, weights and responses of mixes 1 to n.
void prnt_mix_proportions(int32_t unit, int32_t levels, int32_t n, const ConstituentView& constituents,
                          const t_propfactor* factors, const t_mix* mixes);

// The regressors of mixes 1 to n, the model coefficients, the desirability curves and the
// desirabilities of the mixes.
void prnt_fitting_results(int32_t unit, int32_t n, const DesirabilityView& curves,
                          const model_coefficients& coefficients, const t_mix* mixes);

// The analysis of variance, of the regressors and of the coefficients of the three models.
void prnt_regression_stats(int32_t unit, const t_regstat (&statistics)[kResponses]);

// A routine's report file: opened at the routine's start when i_debug is 1, as the folder, "0",
// the routine's name and ".txt". open() fails through the error state; the caller tests ORF_ERR.
class ReportFile {
public:
    ReportFile(const char* folder, std::string_view routine, int32_t i_debug);
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // The unit to write to, or 0 when no report is written.
    int32_t unit() const { return unit_; }
    // ">>> run successfully! ", then closed.
    void succeeded();
    // ">>> Failed in calling routine! " and the error block, then closed.
    void failed();

private:
    int32_t unit_ = 0;
};

// An engine routine's run with its report file: steps(unit) runs once the file is open (unit
// 0 when no report is written) and returns true on success; the outcome line closes the file.
// On failure "/" and the routine go onto the trail. Returns 1 or 3.
int32_t run_reported(const char* folder, std::string_view routine, int32_t i_debug,
                     const std::function<bool(int32_t unit)>& steps);

}  // namespace orf_vanto
