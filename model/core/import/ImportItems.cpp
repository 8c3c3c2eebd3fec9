/*
 * Fills a new project from an older project file, writing its items to the strategy's input
 * objects or the project information as a table of rows directs. ImportItems opens the file,
 * checkCounts walks a copy of the reader through the table, and one Importer then applies the rows
 * in order. Some rows only leave a flag or texts in the Importer for later ones, so the maturity
 * flag must precede the datum temperature and maturity units, and the hourly flag and texts must
 * precede ApplyHourly. Each row must take exactly as many items as itemsOf gives, or the two walks
 * drift apart.
 */
#include "model/core/import/ImportItems.h"

#include <array>
#include <vector>

#include "model/core/ConstructionDay.h"
#include "model/core/ModelEvents.h"
#include "model/core/Project.h"
#include "model/core/import/ItemReader.h"
#include "model/core/mod_Utility.h"
#include "model/inputs/clsEAConstruction.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsPCC.h"
#include "model/inputs/clsCement.h"
#include "model/inputs/clsSlabSupport.h"
#include "model/inputs/clsStrategy.h"
#include "platform/automation/ComError.h"
#include "platform/automation/FileNumber.h"
#include "platform/automation/OleDate.h"
#include "platform/automation/Rounding.h"

namespace kv3dom::import {

using platform::automation::ComError;
using platform::automation::SafeArray;
using platform::automation::VarType;

namespace {

constexpr int32_t kEventWarning = 48;
// Unit ids of the constituent flags and the datum temperature.
constexpr int32_t kUnitKGPerCUM = 13, kUnitPCY = 11, kUnitDegreesC = 33, kUnitDegreesF = 35;
// The constituent element each flag of the block belongs to, in the order the flags are read.
constexpr std::array<int32_t, 8> kConstituentFlagOrder = {3, 4, 6, 5, 7, 2, 0, 1};

// One Importer serves one file: its flags start false and its hourly texts empty, and a row that
// depends on them gets those defaults if the row that sets them has not run. It holds references
// only, so the project, strategy and reader must outlive it.
class Importer {
public:
    Importer(Project& project, clsStrategy& strategy, ItemReader& reader)
        : project_(project), strategy_(strategy), reader_(reader) {}

    void apply(const Row& row);

private:
    PropertyTableObject& object(Target target) const;
    std::string next() { return reader_.next(); }
    // Element writes keep only what the property's list holds.
    void setElement(PropertyTableObject& o, int32_t id, int32_t index, const Variant& value) const {
        // The caller has already taken the item from the file, so a dropped element still moves
        // the reader on. With a list of 12 elements, a row of 4 items starting at element 10
        // writes 10 and 11 and drops the other two.
        if (index < o.arrayRecord(id).iNumElements) o.SetPropValue(id, value, index);
    }
    void constituentUnits(const Row& row);
    void admixtures();
    void datumTemperature(const std::string& item);

    Project& project_;
    clsStrategy& strategy_;
    ItemReader& reader_;
    bool metricMaturity_ = false, estimateHourly_ = false;
    std::vector<std::string> hourly_;
};

// The local pointer ends with the call, so the returned reference relies on the strategy or the
// project keeping the object alive.
PropertyTableObject& Importer::object(Target target) const {
    std::shared_ptr<platform::automation::Dispatch> o;
    switch (target) {
    case Target::EAConstruction: o = strategy_.eaConstruction(); break;
    case Target::EAEnvironment: o = strategy_.eaEnvironment(); break;
    case Target::SlabSupport: o = strategy_.child(StrategyChild::SlabSupport); break;
    case Target::Geometry: o = strategy_.child(StrategyChild::Geometry); break;
    case Target::StrategyInfo: o = strategy_.child(StrategyChild::StrategyInfo); break;
    case Target::PCC: o = strategy_.pcc(); break;
    case Target::Cement: o = strategy_.cement(); break;
    case Target::ProjectInfo: o = project_.clsProjectInfo(); break;
    }
    auto* table = dynamic_cast<PropertyTableObject*>(o.get());
    // The cast gives null both for an absent object and for one that is no property table, so
    // either case raises 91.
    if (!table) throw ComError(91, "", "Object variable or With block variable not set");
    return *table;
}

void Importer::apply(const Row& row) {
    // Looked up before the operation is considered, so even a row that only skips items or keeps a
    // flag fails when its target is absent.
    PropertyTableObject& o = object(row.target);
    const auto setBool = [&](int32_t id, bool value) { o.SetPropValue(id, Variant(value)); };
    switch (row.op) {
    case Op::Skip:
        for (int32_t i = 0; i < row.count; ++i) next();
        break;
    case Op::Text:
    case Op::Count: o.SetPropValue(row.id, Variant(next())); break;
    case Op::Elements:
        for (int32_t i = 0; i < row.count; ++i) setElement(o, row.id, row.a + i, Variant(next()));
        break;
    case Op::ValueElements:
        for (int32_t i = 0; i < row.count; ++i) setElement(o, row.id, row.a + i, Variant(ItemValue(next())));
        break;
    case Op::FlyAshElement: {
        const std::string item = next();
        // The item is taken whether or not it is used, to keep the reader in step. iFlyAsh is read
        // back from the object, so the row that sets it must come earlier.
        if (o.GetPropValue(iFlyAsh).toLong() == row.b) setElement(o, row.id, row.a, Variant(item));
        break;
    }
    case Op::Value: o.SetPropValue(row.id, Variant(ItemValue(next()))); break;
    case Op::ValuePlusOne: o.SetPropValue(row.id, Variant(ItemValue(next()) + 1)); break;
    case Op::WholePlusOne:
        // The 1 is added before rounding half to even: 2.5 becomes 3.5 and then 4, where rounding
        // first would give 3.
        o.SetPropValue(row.id, Variant(platform::automation::RoundHalfEvenToLong(ItemValue(next()) + 1)));
        break;
    case Op::ConstructionTime: {
        const double value = ItemValue(next());
        o.SetPropValue(row.id, Variant(value == 0 ? 24.0 : value));
        break;
    }
    case Op::Unit:
    case Op::UnitConverting:
        o.SetUnit(row.id, ItemIsMetric(next()) ? row.a : row.b, row.op == Op::UnitConverting);
        break;
    case Op::Sawing: {
        const std::string item = next();
        o.SetPropValue(sUserDefinedSawing, Variant(item));
        const double value = ItemValue(item);
        // Between the two bounds neither flag is written: 0 turns green sawcutting on, 72 turns
        // the user-defined sawing on, and 12 keeps the flags the object already had.
        if (value < 0.05) {
            setBool(bGreenSawcutting, true);
            setBool(bUserDefinedSawing, false);
        } else if (value > 71.95) {
            setBool(bGreenSawcutting, false);
            setBool(bUserDefinedSawing, true);
        }
        break;
    }
    case Op::SawcutTiming: {
        const std::string item = next();
        o.SetPropValue(sTiming, Variant(item));
        setBool(bSkipSawcutting, ItemValue(item) >= 0.05);
        o.SetPropValue(iSkipSawcutting, Variant(int16_t{2}));
        break;
    }
    case Op::Restraint: {
        const bool byDefault = ItemValue(next()) == 1;
        setBool(bDefaultRestraint, byDefault);
        setBool(bLinearRestraint, !byDefault);
        setBool(bNonLinearRestraint, false);
        break;
    }
    case Op::StrengthGain: {
        const bool byDefault = ItemValue(next()) == 1;
        setBool(bDefaultStrengthGain, byDefault);
        setBool(bMaturity, !byDefault);
        break;
    }
    case Op::CementFlags: {
        const bool byType = ItemValue(next()) == 1;
        setBool(bCementType, byType);
        setBool(bUserDefinedOxides, false);
        setBool(bUserDefinedCompounds, !byType);
        break;
    }
    case Op::MaturityFlag: metricMaturity_ = ItemValue(next()) == 1; break;
    case Op::HourlyFlag: estimateHourly_ = ItemValue(next()) == 1; break;
    case Op::DatumTemp: datumTemperature(next()); break;
    case Op::HourlyTemps:
        hourly_.clear();
        // The texts are taken even when the temperatures will be estimated, because the rows after
        // this one count on the reader having passed them.
        for (int32_t i = 0; i < row.count; ++i) hourly_.push_back(next());
        break;
    case Op::ConstituentUnits: constituentUnits(row); break;
    // Only the value 1 selects unit a here, whereas a Unit row takes any nonzero value as metric:
    // an item of 2 gives b here and a there.
    case Op::MixUnit: o.SetUnit(row.id, ItemValue(next()) == 1 ? row.a : row.b, false); break;
    case Op::AdmixtureFlags: admixtures(); break;
    // The cast keeps 16 bits, so a must lie within -32768 to 32767.
    case Op::SetShort: o.SetPropValue(row.id, Variant(static_cast<int16_t>(row.a))); break;
    case Op::SetLong: o.SetPropValue(row.id, Variant(row.a)); break;
    case Op::SetBool: setBool(row.id, row.a != 0); break;
    case Op::SetText: o.SetPropValue(row.id, Variant(row.text)); break;
    case Op::SetTextElement: setElement(o, row.id, row.a, Variant(row.text)); break;
    case Op::SetNow: o.SetPropValue(row.id, Variant::fromDate(ConstructionClock())); break;
    case Op::MaturityUnit: o.SetUnit(row.id, metricMaturity_ ? row.a : row.b, false); break;
    case Op::ApplyHourly: {
        auto* env = dynamic_cast<clsEAEnvironment*>(&o);
        if (!env) throw ComError(91, "", "Object variable or With block variable not set");
        if (estimateHourly_) {
            env->LoadHourlyData(sHourlyAvgTemp);
        } else {
            // Both bounds are inclusive, so 24 texts give the range 0 to 23.
            SafeArray texts(VarType::String, {{0, static_cast<int32_t>(hourly_.size()) - 1}});
            for (std::size_t i = 0; i < hourly_.size(); ++i) texts.set({static_cast<int32_t>(i)}, Variant(hourly_[i]));
            env->SetTemperatures(texts);
        }
        break;
    }
    }
}

void Importer::datumTemperature(const std::string& item) {
    PropertyTableObject& pcc = object(Target::PCC);
    pcc.SetPropValue(sDatumTemp, Variant(item));
    // The item is rounded half to even before the 4 comes off: 14.5 gives 14 and then 10.
    const int32_t d = ItemWholeValue(item) - 4;  // °F
    if (metricMaturity_) {
        float celsius = 0;
        if (!TryConvertUnit(kUnitDegreesF, kUnitDegreesC, Variant(static_cast<double>(d)), celsius))
            throw ComError(5, "", "The datum temperature could not be converted to degrees Celsius.");
        // The number is already in Celsius, so the unit is set without converting. An item of 36
        // gives 32 °F and is stored as 0 °C.
        pcc.SetUnit(sDatumTemp, kUnitDegreesC, false);
        pcc.SetPropValue(sDatumTemp, Variant(platform::automation::SingleText(celsius)));
    } else {
        pcc.SetPropValue(sDatumTemp, Variant(std::to_string(d)));
        pcc.SetUnit(sDatumTemp, kUnitDegreesF, false);
    }
}

// Brings the constituents to one common unit. The list must hold its values already, since they
// are read back here, and the row's count may be at most 8, the size of both arrays.
void Importer::constituentUnits(const Row& row) {
    // Every flag is read before any is applied, so a file that ends in the block changes none.
    std::array<int32_t, 8> unitOf{};
    for (int32_t i = 0; i < row.count; ++i) {
        const int32_t unit = ItemWholeValue(next()) == 1 ? kUnitKGPerCUM : kUnitPCY;
        // Flags arrive in file order but are stored by element: the first belongs to element 3,
        // the seventh to element 0.
        unitOf[static_cast<std::size_t>(kConstituentFlagOrder[static_cast<std::size_t>(i)])] = unit;
    }
    PropertyTableObject& pcc = object(Target::PCC);
    // Element 0 lends its unit to the whole property, so its own value needs no conversion and the
    // loop below starts at 1.
    pcc.SetUnit(sConstituents, unitOf[0], false);
    const int32_t propertyUnit = pcc.GetPropUDT(sConstituents).iUnit;
    const int32_t n = pcc.arrayRecord(sConstituents).iNumElements;
    for (int32_t k = 1; k < 8 && k < n; ++k) {
        const int32_t from = unitOf[static_cast<std::size_t>(k)];
        Variant value = pcc.GetPropValue(sConstituents, k);
        // If the property is in unit 13 and element 2 was flagged 11, its value is converted from
        // 11 to 13; a value flagged 13 is written back as read.
        if (from != propertyUnit) value = ConvertValue(DataTypeString, value, from, propertyUnit);
        pcc.SetPropValue(sConstituents, value, k);
    }
}

// Reads four flags whatever the row's count says, so the row must carry a count of 4 for
// checkCounts to stay in step. A and B count as one: flags 1, 0, 1, 0 set ab and c and give 4,
// while A alone leaves 1.
void Importer::admixtures() {
    std::array<bool, 4> set{};
    for (bool& flag : set) flag = ItemWholeValue(next()) == 1;
    const bool ab = set[0] || set[1], c = set[2], d = set[3];
    int16_t value = 1;
    if (c && d) value = ab ? 6 : 1;
    else if (c) value = ab ? 4 : 2;
    else if (d) value = ab ? 5 : 3;
    object(Target::PCC).SetPropValue(iAdmixtures, Variant(value));
}

// Every count of the file against the most its row allows, before anything is sized from it.
// A count is a whole number from 0 to that limit: any other text (NaN, infinities, hexadecimal,
// suffixes, negative or overflowing numbers) refuses the file.
void checkCounts(ItemReader reader, std::span<const Row> rows) {
    const auto next = [&](std::string& item) {
        try {
            item = reader.next();
            return true;
        } catch (const ComError&) {
            return false;  // the file ends here: the rows themselves say so when they get there
        }
    };
    std::string item;
    for (const Row& row : rows) {
        if (row.op != Op::Count) {
            // Passes over the items of other rows so that each count is met at the position where
            // the real run will read it.
            for (int32_t i = 0; i < itemsOf(row); ++i)
                if (!next(item)) return;
            continue;
        }
        if (!next(item)) return;
        if (!platform::automation::fileWholeNumber(item, 0, row.a))
            throw ComError(platform::automation::errors::InvalidProcedureCall, "",
                           "Item " + std::to_string(row.item) + " of the file is a count of \"" + item +
                               "\"; a count is a whole number from 0 to " + std::to_string(row.a) +
                               ". Nothing of the file was imported.");
    }
}

}  // namespace

// Fixed settings keep the default count of 1, so it is the item number 0 that marks them as
// reading nothing.
int32_t itemsOf(const Row& row) { return row.item == 0 ? 0 : row.count; }

bool ImportItems(Project& project, clsStrategy& strategy, const std::string& sFile, std::span<const Row> rows,
                 const std::string& sSource) {
    bool result = false;
    strategy.setBAllowEvents(false);
    try {
        // Opened inside the try, so a file that cannot be read is logged and gives False just as a
        // failing row does.
        ItemReader reader = ItemReader::open(sFile);
        // The reader is passed by value, so the scan leaves this one at the first item. It must
        // come before the Importer, whose writes are not undone.
        checkCounts(reader, rows);
        Importer importer(project, strategy, reader);
        for (const Row& row : rows) importer.apply(row);
        result = true;
    } catch (...) {
        logEvent(currentError(), sSource + sFile, {}, kEventWarning);
    }
    // Stands after the handler so that a failed import reaches it too; it does not restore an
    // earlier setting.
    strategy.setBAllowEvents(true);
    return result;
}

}  // namespace kv3dom::import
