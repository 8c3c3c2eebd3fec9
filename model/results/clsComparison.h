#pragma once
// Comparisons of strategies: the collection, a comparison's table, its selection of strategies
// and base strategy, its rows of input differences and the comparison object of its strategy
// type, and the early-life CRCP comparison object.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/core/PropertyTableObject.h"
#include "model/core/mod_ColFunctions.h"
#include "model/results/ResultSupport.h"

namespace kv3dom {

enum ePropsComparison : int32_t {
    compTitle = 1,
    compStatus = 2,
    compStrategyType = 3,
    compSelectedStrategies = 4,
    compBaseStrategyKey = 5,
    compConstantConstructionTime = 6,
};

enum eKV3ComparisonEACRCP : int32_t {
    crcpCompAnalysis = 1,
    crcpCompXData = 2,
    crcpCompCrackSpacingAverage = 3,
    crcpCompCrackSpacingSD = 4,
    crcpCompCrackWidthAverage = 5,
    crcpCompMaxSteelStress = 6,
    crcpCompBondDevelopmentLength = 7,
};

// One row of a comparison's table of input differences.
struct tKV3Comparison {
    static constexpr std::string_view kRecordName = "tKV3Comparison";

    std::vector<Boolean16> bConverted;  // per selected strategy: converted into the base's unit
    std::string sSection;
    std::string sPropString;
    std::vector<std::string> sValues;  // per selected strategy, in the base's unit
    std::string sUnits;
    int32_t iLookupID = 0;
};

enum eKV3ComparisonEAJPCP : int32_t {
    jpcpCompAnalysis = 1,
    jpcpCompXData = 2,
    jpcpCompFirstSeries = 3,  // one series per selected strategy from here on
};

// What both comparison objects share: a table whose changed non-text values mark the project
// changed (no event), and the chart they are drawn on, set up as soon as it is bound.
class ComparisonObject : public PropertyTableObject {
public:
    // A changed scalar is stored; a changed non-text value marks the project changed. No event.
    void SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex = std::nullopt) override;
    virtual void InitChart() = 0;
    // Stores the chart; one that is not nothing is set up at once.
    void Chart(const DispatchPtr& chart);
    results::ChartPtr GetChart() const { return chart_; }

protected:
    // Both set-ups: grey background, bold header, grid lines on both axes, the x axis numbered
    // from 0, the y axis's minimum automatic, and group 1 drawing lines without series.
    void initCommonChart(platform::chart::Chart& chart);

    results::ChartPtr chart_;
};

// The early-life CRCP comparison object: its table and a prepared chart; it draws nothing.
class clsComparisonEACRCP : public ComparisonObject {
public:
    void SetUnit(int32_t, int32_t, bool) override {}
    void InitData();
    void Plot() {}
    void InitChart() override;

    void LoadPropertyNodes(const std::optional<platform::xml::NodeList>& nodes, bool bLoadValues) {
        LoadProperties(nodes, bLoadValues);
    }
    void ResetSeries() {}
    void AddStrategyResults(const DispatchPtr&, const DispatchPtr&) {}

    const platform::automation::MemberTable& memberTable() const override;
};

// The early-age JPCP comparison object: one hourly series per selected strategy (strength,
// critical stress, their difference or their ratio, by iAnalysis) in the base strategy's unit,
// drawn over the 73 hours in the comparison colours.
class clsComparisonEAJPCP : public ComparisonObject {
public:
    // Ids 2 to 5 (those the table has) become 73 holes each.
    void InitData();
    // Elapsed hours, or the time of day from the construction hour in 13 labels every 6 hours.
    // The third argument is not used.
    void UpdateXAxis(bool ab_ElapsedTime, int32_t iConstructionTime, std::optional<int32_t> unused = std::nullopt);
    // Draws every series (nothing without one); the ratio with its 100 % line.
    void PlotAll();
    // Every series into the unit, then drawn again.
    void SetYUnit(int32_t ai_NewUnit);
    void InitChart() override;

    // For the document model.
    void LoadPropertyNodes(const std::optional<platform::xml::NodeList>& nodes, bool bLoadValues);
    void ResetSeries();
    void AddSeries(const std::vector<float>& values, int32_t unit);
    // Adds the strategy's series of iAnalysis, converted into the base strategy's unit.
    void AddStrategyResults(const DispatchPtr& baseStrategy, const DispatchPtr& strategy);

    const platform::automation::MemberTable& memberTable() const override;

private:
    void SetYAxisTitle();
    int32_t iAnalysis() const;
};

class clsComparison : public PropertyTableObject {
public:
    tKV3Comparison tComparisonUDT(int32_t iIndex) const;
    const std::string& sKey() const noexcept { return sKey_; }
    void setSKey(std::string key) { sKey_ = std::move(key); }
    // A changed value is stored and marks the project changed; elements only of a text array.
    // Id 3 makes a new comparison object of its type every time. No event.
    void SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex = std::nullopt) override;
    void AddStrategy(const std::string& sKey);
    void RemoveStrategy(const std::string& sKey);
    int32_t iNumItems() const { return static_cast<int32_t>(rows_.size()); }
    void setINumItems(int32_t n);
    // The rows of every input in which the selected strategies differ, in the base strategy's
    // units; sets property 6. False (and logged) when a section or the base failed.
    bool CompareStrategies(const DispatchPtr& ao_Strategies);
    // Rebuilds the series of the type object from the selected strategies' results and sets the
    // status to analysed. False without a base strategy (nothing logged) or on a logged failure.
    bool CompareAnalyses(const DispatchPtr& ao_Strategies);
    DispatchPtr clsComparisonEAJPCPObject() const { return eajpcp_; }
    DispatchPtr clsComparisonEACRCPObject() const { return eacrcp_; }
    DispatchPtr clsComparisonCurrent() const { return current_; }
    void setClsComparisonCurrent(const DispatchPtr& object) { current_ = object; }

    // For the document model.
    void LoadPropertyNodes(const std::optional<platform::xml::NodeList>& nodes, bool bLoadValues);
    void CreateComparisonObject(int32_t iStrategyType);
    std::vector<tKV3Comparison>& rows() { return rows_; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    bool compareClasses(const std::string& sSection, const DispatchPtr& strategies, const DispatchPtr& base);

    std::string sKey_;
    std::vector<tKV3Comparison> rows_;
    std::shared_ptr<clsComparisonEAJPCP> eajpcp_;
    std::shared_ptr<clsComparisonEACRCP> eacrcp_;
    DispatchPtr current_;
};

class colComparisons : public platform::automation::Dispatch {
public:
    // DataChange (iPropID, vData, vIndexes).
    platform::automation::Event<int32_t, const Variant&, const Variant&> DataChange;

    bool Exists(const std::string& sKey) const { return KeyExists(items_, sKey); }
    std::shared_ptr<clsComparison> Item(const Variant& vntIndexKey) const { return items_.Item(vntIndexKey); }
    // Removes the item and raises EventColRemove (2) with vntIndexKey as given; a missing one raises.
    void Remove(const Variant& vntIndexKey);
    // A new comparison under sKey (COMP and the first free number when empty), raising
    // EventColAdd (1); none, with nothing added, raised or logged, when anything fails (a title
    // above all: a new comparison has no table to take it).
    std::shared_ptr<clsComparison> Add(std::optional<std::string> sKey = std::nullopt,
                                       std::optional<std::string> sTitle = std::nullopt);
    int32_t Count() const { return items_.Count(); }
    Variant NewEnum() const;
    bool bAllowEvents() const noexcept { return bAllowEvents_; }
    void setBAllowEvents(bool value) noexcept { bAllowEvents_ = value; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    ObjectCollection<clsComparison> items_;
    bool bAllowEvents_ = false;
};

}  // namespace kv3dom
