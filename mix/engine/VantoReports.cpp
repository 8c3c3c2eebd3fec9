/*
 * Writes the engine's text reports in fixed columns and frames each reported routine with a file,
 * a closing line and a return code. run_reported opens a ReportFile, runs the steps with its unit
 * number and ends with succeeded or failed. The printing functions build their lines with Row for
 * fixed fields and ListRecord for free text, and send them through Report. Output is optional:
 * when no file is open, Report drops the lines, so callers can print without testing the unit.
 */
#include "mix/engine/VantoReports.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "engine/frame/debug/FortranFormat.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "mix/engine/ProjectCalls.h"
#include "mix/engine/VantoEvents.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orf_vanto {

namespace {

using orfkv3::debug::format_a;
using orfkv3::debug::format_e;
using orfkv3::debug::format_f;
using orfkv3::debug::format_i;
using orfkv3::debug::ListRecord;

// The writers' fixed texts, each blank-padded to its length.
constexpr std::string_view kResponseNames[kResponses] = {"Cost ($/cy)", "Early-Age Compressive Strength (psi)",
                                                         "28-day Strength (psi)"};
constexpr std::size_t kResponseNameLength = 40;
constexpr std::string_view kAovLabels[15] = {
    "Degrees of freedom for regression",
    "Degrees of freedom for error",
    "Total degrees of freedom",
    "Sum of squares for regression",
    "Sum of squares for error",
    "Total sum of squares",
    "Regression mean square",
    "Error mean square",
    "F-statistic",
    "p-value",
    "R2 (in percent)",
    "Adjusted R2 (in percent)",
    "Estimated standard deviation of the model error",
    "Mean of the response (dependent) variable",
    "Coefficient of variation (in percent)",
};
constexpr std::string_view kRegressorLabels[4] = {"sequential degrees of freedom", "sum of squares", "F-statistic",
                                                  "p-value"};
// The second and third texts stop mid-word because they fill kLabelLength, 50 characters, exactly;
// padded would cut longer ones at the same place.
constexpr std::string_view kCoefficientLabels[5] = {
    "Coefficient estimate",
    "Estimated standard error of the coefficient estima",
    "t-statistic for the test that the coefficient is z",
    "p-value for the two-sided t test",
    "Variance inflation factors",
};
constexpr std::size_t kLabelLength = 50;

std::string padded(std::string_view text, std::size_t length) {
    std::string s(text.substr(0, length));
    s.resize(length, ' ');
    return s;
}

// Writes report lines to a unit; a unit that is not open takes nothing.
class Report {
public:
    // The stream is looked up once and only borrowed: ReportFile closes it, and a Report must not
    // be used after its unit is closed.
    explicit Report(int32_t unit) : file_(orfkv3::debug::unit_file(unit)) {}

    void put(const std::string& line) {
        if (file_ == nullptr) return;
        std::fputs(line.c_str(), file_);
        std::fputc('\n', file_);
    }
    // Free-format lines of texts only; an empty text is a blank line.
    void lines(std::initializer_list<std::string_view> texts) {
        for (std::string_view t : texts) put(ListRecord().text(t).str());
    }
    void blank() { put(ListRecord().str()); }
    // A heading boxed between two rules, with a blank line before and after.
    void boxed(std::string_view rule, std::string_view title) {
        blank();
        lines({rule, title, rule});
        blank();
    }

private:
    std::FILE* file_;
};

// A fixed row: fields side by side, each value followed by a blank except the last.
class Row {
public:
    Row& i5(int32_t v) { return field(format_i(v, 5)); }
    Row& f(double v, int w, int d) { return field(format_f(v, w, d)); }
    Row& e(double v, int w, int d) { return field(format_e(v, w, d)); }
    Row& a(std::string_view text, int w) { return field(format_a(text, w)); }
    // The blanks wait in pending_ and are written only with the next field, so a skip at the end
    // of a row leaves no trailing blanks.
    Row& skip(int n) {
        pending_ += std::string(static_cast<std::size_t>(n), ' ');
        return *this;
    }
    const std::string& str() const { return text_; }

private:
    Row& field(const std::string& value) {
        // The separator goes in front of the new value: i5(1) followed by i5(7) gives 5 + 1 + 5 =
        // 11 characters, with one blank still pending.
        text_ += pending_;
        text_ += value;
        pending_ = " ";  // the 1X after each value, written only when another field follows
        return *this;
    }
    std::string text_;
    std::string pending_;
};

}  // namespace

// Reads levels entries of x_level for each of the four factors, and n mixes, so the caller's
// arrays must reach that far; trialbatch passes 3 levels and 29 mixes.
void prnt_mix_proportions(int32_t unit, int32_t levels, int32_t n, const ConstituentView& constituents,
                          const t_propfactor* factors, const t_mix* mixes) {
    Report r(unit);
    r.blank();
    r.lines({"******* PCC Mix Proportionings **********"});
    r.blank();
    r.put(ListRecord().text("Total number of mixes  = ").integer(n).str());

    r.lines({"===============================", "=   Constituent Properties    =", "==============================="});
    r.blank();
    r.lines({"              cmcnt    Pozoln   AggCoase  AggFine "});
    Row gravities, costs;
    gravities.a("spcgrv      :", 13);
    costs.a("cost ($/lb) :", 13);
    for (int c = 1; c <= kConstituents; ++c) {
        gravities.f(constituents(c).spcgrv, 9, 3);
        costs.f(constituents(c).cost, 9, 3);
    }
    r.put(gravities.str());
    r.put(costs.str());

    r.boxed("===============================", "=   Proportioning Factorial   =");
    r.lines({"Case   wcratio  pctcoagg  cmnticnt  pctcmntma1 "});
    r.blank();
    for (int j = 1; j <= levels; ++j) {
        Row row;
        row.i5(j);
        // Levels are stored per factor but printed per level: row 2 shows x_level[1] of each
        // factor.
        for (int k = 0; k < kPropFactors; ++k) row.f(factors[k].x_level[j - 1], 9, 2);
        r.put(row.str());
    }
    r.lines({" weights "});
    Row weights;
    // Six blanks stand for the five-character case number and its separator, which puts the
    // weights under their factors' columns.
    weights.skip(6);
    for (int k = 0; k < kPropFactors; ++k) weights.f(factors[k].x_weight, 9, 2);
    r.put(weights.str());

    r.boxed("==================================", "=  Mix Proportioning Parameters  =");
    r.lines({" num  mix_id  wcratio  pctcoagg  cmnticnt pctcmntma1 "});
    r.blank();
    for (int i = 1; i <= n; ++i) {
        const t_mix& m = mixes[i - 1];
        Row row;
        row.i5(i).i5(m.mix_id).f(m.wcratio, 9, 2).f(m.pctcoagg, 9, 2).f(m.cmnticnt, 9, 2).f(m.pctcmntma1, 9, 2);
        r.put(row.str());
    }

    // The member pointer picks which five values are printed and d the number of decimals: 3 for
    // volumes, which are fractions of a cubic yard, and 1 for weights in pounds.
    const auto five_columns = [&](std::string_view title, float(t_mix::*values)[5], int d) {
        r.boxed("==================================", title);
        r.lines({" num   mix_id   cmnt     ma1     water    aggco    aggfi "});
        r.blank();
        for (int i = 1; i <= n; ++i) {
            const t_mix& m = mixes[i - 1];
            Row row;
            row.i5(i).i5(m.mix_id);
            for (float v : m.*values) row.f(v, 9, d);
            r.put(row.str());
        }
    };
    five_columns("=    Mix Volumetric (cy/cy)      =", &t_mix::x_volumetric, 3);
    five_columns("=    Mix Gravimetric (pcy)       =", &t_mix::x_gravimetric, 1);

    r.boxed("=====================================", "=          Mix responses            =");
    r.lines({"mix_num  cost  strngea  strng28d"});
    r.blank();
    for (int i = 1; i <= n; ++i) {
        const t_mix& m = mixes[i - 1];
        Row row;
        row.i5(i).f(m.cost, 10, 1).f(m.strngea, 10, 1).f(m.strng28d, 10, 1);
        r.put(row.str());
    }
}

// Prints four tables: regressors, coefficients, the user's desirability curves and the
// desirabilities of each mix. n bounds the first and last; the other two go by kCoefficients and
// the point count of each curve.
void prnt_fitting_results(int32_t unit, int32_t n, const DesirabilityView& curves,
                          const model_coefficients& coefficients, const t_mix* mixes) {
    Report r(unit);
    r.boxed("===================================", "=  Regressors for model fitting   =");
    r.lines({"num  mix_id  regressors ..... "});
    r.blank();
    for (int i = 1; i <= n; ++i) {
        const t_mix& m = mixes[i - 1];
        Row row;
        row.i5(i).i5(m.mix_id);
        for (float v : m.x_regressor) row.f(v, 7, 4);
        r.put(row.str());
    }

    r.boxed("=====================================", "=    Model fitting coefficients     =");
    r.lines({"CoefNo   cost    strngea    strng28d"});
    r.blank();
    for (int j = 1; j <= kCoefficients; ++j) {
        Row row;
        row.i5(j);
        // Coefficients are stored per response, so a printed row takes element j - 1 of each. Row
        // 1 is the constant term with which predict_mix_responses starts its sum.
        for (int k = 0; k < kResponses; ++k) row.e(coefficients[k][j - 1], 10, 4);
        r.put(row.str());
    }

    r.boxed("=====================================", "=  User-defined Desirability curve  =");
    for (int k = 1; k <= kResponses; ++k) {
        const t_desirability& curve = curves(k);
        r.lines({padded(kResponseNames[k - 1], kResponseNameLength)});
        r.put(ListRecord().text("Num Points= ").integer(curve.i_npoints).str());
        r.lines({"response    desirability"});
        // At most ten rows are printed whatever the record says: a count of 12 still shows as 12
        // in the line above, followed by ten rows, and a count of 0 gives none.
        for (int p = 1; p <= curve.i_npoints && p <= 10; ++p) {
            Row row;
            row.f(curve.x_response[p - 1], 10, 3).f(curve.x_desire[p - 1], 10, 3);
            r.put(row.str());
        }
        r.blank();
    }

    r.boxed("=====================================", "=  Responses Desirability Values    =");
    r.lines({"num  mix_id     cost    strngea  strng28d    overall"});
    r.blank();
    for (int i = 1; i <= n; ++i) {
        const t_mix& m = mixes[i - 1];
        Row row;
        row.i5(i)
            .i5(m.mix_id)
            .f(m.x_desirecost, 10, 3)
            .f(m.x_desireea, 10, 3)
            .f(m.x_desire28d, 10, 3)
            .f(m.overall, 10, 3);
        r.put(row.str());
    }
}

// Goes table by table, not response by response: the variance analysis of all three responses,
// then their regressors, then their coefficients.
void prnt_regression_stats(int32_t unit, const t_regstat (&statistics)[kResponses]) {
    Report r(unit);
    const auto labelled = [&](std::string_view label, float value) {
        r.put(ListRecord().text(padded(label, kLabelLength)).text(" = ").real(value).str());
    };

    r.boxed("=====================================", "=    Analysis of Variance (AOV)     =");
    for (int k = 0; k < kResponses; ++k) {
        r.lines({padded(kResponseNames[k], kResponseNameLength)});
        r.blank();
        // Label a names x_aov[a], so the order of kAovLabels must follow that of the statistics.
        for (int a = 0; a < 15; ++a) labelled(kAovLabels[a], statistics[k].x_aov[a]);
        r.blank();
    }

    // One table per response: for each effect its number and its labelled values.
    const auto effects = [&](std::string_view title, std::string_view numberText, auto table, const auto& labels) {
        r.boxed("=====================================", title);
        for (int k = 0; k < kResponses; ++k) {
            r.lines({padded(kResponseNames[k], kResponseNameLength)});
            r.blank();
            // The first index is the statistic, the second the effect: in the regressor table the
            // p-value of regressor 2 is columns[3][1].
            const auto& columns = statistics[k].*table;
            for (int j = 1; j <= static_cast<int>(std::size(columns[0])); ++j) {
                r.lines({"-----"});
                r.put(ListRecord().text(numberText).integer(j).str());
                // The label list decides how many statistics are read, 4 for regressors and 5 for
                // coefficients, so it must not be longer than the table's first dimension.
                for (std::size_t c = 0; c < std::size(labels); ++c) labelled(labels[c], columns[c][j - 1]);
            }
            r.blank();
        }
    };
    effects("=    Analysis of Regressors         =", "regressor num = ", &t_regstat::x_seqss, kRegressorLabels);
    effects("=    Analysis of Coefficients         =", "coeff num = ", &t_regstat::x_coefstat, kCoefficientLabels);
}

// Opens a file only when i_debug equals kDebugReports. The folder is then read as exactly
// kFolderLength characters, with no terminator needed, so the pointer must reach 128 characters.
ReportFile::ReportFile(const char* folder, std::string_view routine, int32_t i_debug) {
    if (i_debug != kDebugReports) return;
    int32_t unit = -1;
    orfkv3::debug::FILE_OPEN_IN(std::string_view(folder, kFolderLength), kFolderLength, routine, unit);
    if (unit > 0) unit_ = unit;
}

// Closes a file that neither succeeded nor failed has ended, for example when a step throws. Both
// set unit_ to 0, so the file is not closed twice.
ReportFile::~ReportFile() {
    if (unit_ > 0) orfkv3::debug::FILE_CLOSE(unit_);
}

void ReportFile::succeeded() {
    Report(unit_).put(ListRecord().text(">>> run successfully! ").str());
    orfkv3::debug::FILE_CLOSE(unit_);
    unit_ = 0;
}

void ReportFile::failed() {
    if (unit_ <= 0) return;
    Report(unit_).put(ListRecord().text(">>> Failed in calling routine! ").str());
    // Needs the stream still open, so it comes before FILE_CLOSE.
    orfkv3::PRNT_ERR_MSG(orfkv3::debug::unit_file(unit_));
    orfkv3::debug::FILE_CLOSE(unit_);
    unit_ = 0;
}

int32_t run_reported(const char* folder, std::string_view routine, int32_t i_debug,
                     const std::function<bool(int32_t unit)>& steps) {
    ReportFile report(folder, routine, i_debug);
    // The first check keeps the steps from running on top of an earlier error; the second makes
    // the run a failure when its steps returned true but left an error recorded.
    if (!ORF_ERR() && steps(report.unit()) && !ORF_ERR()) {
        report.succeeded();
        return 1;
    }
    // Comes before failed, so the routine is already on the trail when PRNT_ERR_MSG runs.
    orfkv3::APPEND_TRAIL(routine);
    report.failed();
    return 3;
}

}  // namespace orf_vanto
