#pragma once
// The import of the older sequential project files into a new project: each format is one
// table of rows, read and applied in order by one executor. A row reads its items (none for
// the fixed settings that stand between them) and hands the values to the strategy's input
// objects or the project information.
#include <cstdint>
#include <span>
#include <string>

namespace kv3dom {

class Project;
class clsStrategy;

namespace import {

// The object a row writes to.
enum class Target : uint8_t {
    EAConstruction,
    EAEnvironment,
    SlabSupport,
    Geometry,
    StrategyInfo,
    PCC,
    Cement,
    ProjectInfo
};

enum class Op : uint8_t {
    // Reading rows.
    Skip,              // count items not used
    Text,              // id = the item's text
    Count,             // id = the item's text, a count of at most a (checked before any row applies)
    Elements,          // elements a, a + 1 ... of id = the texts of count items (those the list holds)
    ValueElements,     // the same with the items' values
    FlyAshElement,     // element a of id = the text, only when the concrete's iFlyAsh is b
    Value,             // id = the value
    ValuePlusOne,      // id = the value + 1
    WholePlusOne,      // id = the whole value of (the value + 1)
    ConstructionTime,  // id = the value; 0 becomes 24
    Unit,              // the unit of id: a when metric, b when not, without converting
    UnitConverting,    // the same, converting the values held
    Sawing,            // sUserDefinedSawing and the sawing flags
    SawcutTiming,      // sTiming, bSkipSawcutting and iSkipSawcutting
    Restraint,         // the slab support's restraint flags
    StrengthGain,      // default strength gain or maturity data
    CementFlags,       // cement type, oxides or compounds
    MaturityFlag,      // the unit system of the maturity data (1: metric)
    HourlyFlag,        // 1: estimate the hourly temperatures from the weather data
    DatumTemp,         // sDatumTemp from the whole value less 4 (°F)
    HourlyTemps,       // count hourly air temperatures, kept for ApplyHourly
    ConstituentUnits,  // count unit flags of the constituent elements of the order table
    MixUnit,           // the unit of every mix proportion: a when the value is 1, else b
    AdmixtureFlags,    // count admixture flags A to D giving iAdmixtures
    // Fixed settings (no item read).
    SetShort,        // id = a as a short integer
    SetLong,         // id = a as a long integer
    SetBool,         // id = (a != 0)
    SetText,         // id = text
    SetTextElement,  // element a of id = text
    SetNow,          // id = the current date and time (the construction clock)
    MaturityUnit,    // the unit of id: a with metric maturity data, b without, not converting
    ApplyHourly,     // the hourly temperatures: estimated, or the texts read
};

struct Row {
    int32_t item;  // the first item the row reads; 0 for a fixed setting
    Op op;
    Target target;
    int32_t id;
    int32_t a = 0, b = 0;
    int32_t count = 1;
    const char* text = nullptr;
};

// The maturity points a strength-gain list of the files and the concrete's form hold.
inline constexpr int32_t kMaturityPoints = 20;

// Items a row reads.
int32_t itemsOf(const Row& row);

// The rows of the format tables.
namespace rows {
constexpr Row skip(int32_t item, int32_t count = 1) { return {item, Op::Skip, Target::EAConstruction, 0, 0, 0, count}; }
constexpr Row read(int32_t item, Op op, Target target, int32_t id = 0) { return {item, op, target, id}; }
constexpr Row elements(int32_t item, Op op, Target target, int32_t id, int32_t first, int32_t count = 1) {
    return {item, op, target, id, first, 0, count};
}
constexpr Row count(int32_t item, Target target, int32_t id, int32_t most) {
    return {item, Op::Count, target, id, most};
}
constexpr Row flyAsh(int32_t item, int32_t id, int32_t element, int32_t iFlyAsh) {
    return {item, Op::FlyAshElement, Target::PCC, id, element, iFlyAsh};
}
constexpr Row unit(int32_t item, Target target, int32_t id, int32_t metric, int32_t us, bool converting = false) {
    return {item, converting ? Op::UnitConverting : Op::Unit, target, id, metric, us};
}
constexpr Row block(int32_t item, Op op, Target target, int32_t count) { return {item, op, target, 0, 0, 0, count}; }
constexpr Row fixed(Op op, Target target, int32_t id, int32_t a = 0, int32_t b = 0) {
    return {0, op, target, id, a, b};
}
constexpr Row fixedText(Op op, Target target, int32_t id, const char* text, int32_t element = 0) {
    return {0, op, target, id, element, 0, 1, text};
}
}  // namespace rows

// Reads the file and applies the rows in order, with the strategy's events off; True when
// every row was applied. A count above the most its row allows fails the import before any row
// is applied, with one event naming the item, its value and the limit. A failure stops the import where it is (nothing is rolled back) with
// one event of source sSource + sFile and type 48. The strategy's events are on afterwards.
bool ImportItems(Project& project, clsStrategy& strategy, const std::string& sFile, std::span<const Row> rows,
                 const std::string& sSource);

}  // namespace import
}  // namespace kv3dom
