#pragma once
// One pavement project document: its information, environment (with its weather stations),
// strategies and comparisons, its file and folder and whether it changed since it was saved. It
// reads its content from the template project or from a project file.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/core/ProjectParts.h"
#include "model/core/clsProjectInfo.h"
#include "model/inputs/colStrategies.h"
#include "model/results/clsComparison.h"
#include "platform/automation/Events.h"
#include "shared/datalib/clsXMLFunctions.h"

namespace kv3dom {

class Project : public platform::automation::Dispatch {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    using XmlPtr = std::shared_ptr<ovdatlib::clsXMLFunctions>;
    // DataChange (PropertyName, vData, vIndexes), raised only while bAllowEvents is true.
    platform::automation::Event<const std::string&, const Variant&, const Variant&> DataChange;

    // A project with its four children made, listened to and events off.
    static std::shared_ptr<Project> create();
    ~Project() override;

    // Project information, environment and stations from ao_XML (the template without one);
    // values only with bUseDefaults. Failures: one event "Project.LoadProjectData".
    void LoadProjectData(bool bUseDefaults, const XmlPtr& ao_XML = nullptr);
    std::shared_ptr<kv3dom::colStrategies> colStrategies() const { return strategies_; }
    std::shared_ptr<kv3dom::colComparisons> colComparisons() const { return comparisons_; }
    std::string sKey() const { return sKey_; }
    void setSKey(const std::string& value) {
        if (value != sKey_) sKey_ = value;
    }
    bool bRunning() const noexcept { return bRunning_; }
    void setBRunning(bool value) noexcept { bRunning_ = value; }
    bool bCanceled() const noexcept { return bCanceled_; }
    void setBCanceled(bool value) noexcept { bCanceled_ = value; }
    // Reads a project file ("kv3"; "kvo" and "k25" imports). False when the file is missing,
    // does not load or fails on the way (event "Project.OpenFile"). Events are on again and
    // bChanged false afterwards.
    bool OpenFile(const std::string& as_File = {}, std::optional<Variant> bSetFile = std::nullopt);
    // The strategies and comparisons of a type that the template project does not hold (a file
    // of a newer version, or a damaged one): a save could not write them. One line each, naming
    // it by title, key and type.
    std::vector<std::string> ItemsOfUnknownType() const;
    // After OpenFile: how many values of the file were none their property may hold (NaN,
    // infinities, text in a number, a value beyond its type or range) and were replaced by the
    // template's default, each with a "Project.OpenFile" event.
    int32_t iReplacedValues() const noexcept { return iReplacedValues_; }
    // Removes those, marks the project changed and forgets its file name, so that its next save
    // asks for a name and never replaces the file that still holds them.
    void RemoveItemsOfUnknownType();
    // Runs the engine for the strategy under sStrategyKey through the engine input marshaller
    // (created by ProgID for this one call) and gives its run status; with ab_MockData the
    // strategy is marked analysed without a run (1). Finished runs (1, 5) mark the strategy
    // analysed and the project changed. Raises "RunAnalysisStart" and "RunAnalysisEnd" around
    // the run; a failure is one "Project.RunAnalysis" event and 0 when no status was known.
    int32_t RunAnalysis(const std::string& sStrategyKey, std::optional<bool> ab_MockData = std::nullopt);
    bool bChanged() const noexcept { return bChanged_; }
    void setBChanged(bool value);
    std::string sFile() const { return sFile_; }
    void setSFile(const std::string& value) { sFile_ = value; }
    std::string sPath() const { return sPath_; }
    void setSPath(const std::string& value) { sPath_ = value; }
    bool bAllowEvents() const noexcept { return bAllowEvents_; }
    // Stores the flag and passes it to the strategies, comparisons, information and environment.
    void setBAllowEvents(bool value);
    std::shared_ptr<kv3dom::clsProjectInfo> clsProjectInfo() const { return info_; }
    std::shared_ptr<PropertyTableObject> clsProjectEnv() const { return env_; }
    // The environment and every strategy to their metric or US customary units; True.
    bool SetUnitSystem(bool ab_Metric);

    // Saving (ProjectSave.cpp). Writes a filled-in copy of the template to as_File (sFile when
    // empty; a new name with bSetFile becomes sFile and sPath first, whatever the outcome), or
    // with ab_SaveComparisonData the report document. The previous file is replaced only once
    // the new one is complete, and not at all when anything was logged meanwhile (a strategy or
    // comparison without a template element, a value that could not be written): then the file
    // stays as it was and the result is False. A project save clears bChanged; a report save never does.
    bool SaveFile(const std::string& as_File = {}, bool bSetFile = true, bool ab_SaveComparisonData = false);
    // Why the last save failed, one cause a line, for the user ("" after a save that succeeded).
    const std::string& sSaveFailure() const noexcept { return sSaveFailure_; }
    // Writes the strategy's key and every table it keeps into e, a copy of its type's template
    // element, through the project's working XML object. True; raises what the writers raise.
    bool WriteStrategy(const platform::xml::Node& e, clsStrategy& strategy);
    // Writes obj into n by n's ObjectType (Collection, Class/CollectionItem, Property, Array),
    // members read by name. A failure is one "Document.WriteNextNode" event and ends that level.
    void WriteNextNode(const platform::xml::Node& n, const DispatchPtr& obj);
    // The report's part of a report save: the comparison's rows and chart images into e
    // (ProjectReport.cpp).
    void WriteComparisonData(const platform::xml::Node& e, const DispatchPtr& comparison, int32_t iStrategyType);
    // The HTML report (ProjectReport.cpp) of the project, of one strategy (with the early-age
    // charts filled when ab_Fill) or of one comparison, as "Report.html" with its pictures in the
    // local data folder. The project's own events are off meanwhile. False, with one
    // "Project.PrintItems2" event (or the save's), when it was not written.
    bool PrintItems2(const std::shared_ptr<clsStrategy>& ao_Strategy = nullptr,
                     const std::shared_ptr<clsComparison>& ao_Comparison = nullptr, bool ab_Fill = true);

    // Creating, copying and defaulting (ProjectDefaults.cpp).
    // A new strategy of the type from its template element ("New Strategy " + the count of new
    // strategies of its group in this project, early-age and long-term apart); its key.
    std::string CreateNewStrategy(bool bDefaultData, int32_t iStrategyType);
    // A new comparison of the type from its template element ("New Comparison " + n); its key.
    std::string CreateNewComparison(int32_t iStrategyType);
    // A copy of the strategy under a new key ("Copy of " + title) with its inputs, results and
    // status; "" when the template copy does not load.
    std::string DuplicateStrategy(const std::string& sKey);
    // The strategy becomes its type's template element, saved as the user's default.xml; the
    // template is restored when that fails.
    bool StrategyUseAsDefault(int32_t ai_StrategyType, const std::string& as_StrategyKey);
    // The installed template element of the type replaces the user's, saved likewise.
    bool StrategyUseOriginalDefaults(int32_t ai_StrategyType);

    // For the model.
    void LoadStrategy(bool bLoadValues, clsStrategy& s, const platform::xml::Node& e);
    void LoadComparison(bool bLoadValues, clsComparison& c, const platform::xml::Node& e);
    void RaiseDataChange(const std::string& PropertyName, const Variant& vData, const Variant& vIndexes) const;
    // Before removal: the environment forgets the project and the strategies go.
    void ReleaseChildren();

    const platform::automation::MemberTable& memberTable() const override;

private:
    Project() = default;
    void onStrategiesChange(const Variant& vData);
    void markAnalysed(clsStrategy& strategy);
    void writeStrategies(bool report);
    // Loads a table from e's elements of the selection; while a file is opened, each value the
    // load refused takes the value of the same property in templateElement (replaceRefusedValues).
    void loadTable(const DispatchPtr& object, const platform::xml::Node& e, const std::string& selection,
                   bool bLoadValues, const platform::xml::Node& templateElement = {});
    // LoadProperties on the table, refusing unfit values while a file is opened.
    void loadRefusing(PropertyTableObject& table, const std::optional<platform::xml::NodeList>& nodes,
                      bool bLoadValues);
    void replaceRefusedValues(PropertyTableObject& table, const std::string& selection,
                              const platform::xml::Node& templateElement);
    void writeComparisons(bool report);
    // A copy, for the save's document, of a model strategy or comparison element.
    platform::xml::Node copyOfModel(const platform::xml::Node& model) const;
    bool SaveFileLate(std::optional<std::string> as_File, std::optional<bool> bSetFile,
                      std::optional<bool> ab_SaveComparisonData);
    bool PrintItems2Late(std::optional<std::shared_ptr<clsStrategy>> ao_Strategy,
                         std::optional<std::shared_ptr<clsComparison>> ao_Comparison, std::optional<bool> ab_Fill);

    bool bAllowEvents_ = false, bCanceled_ = false, bChanged_ = false, bRunning_ = false;
    std::string sFile_, sPath_, sKey_;
    std::string sSaveFailure_;
    // The file OpenFile is reading (empty otherwise), and the values it replaced.
    std::string sOpening_;
    int32_t iReplacedValues_ = 0;
    std::shared_ptr<kv3dom::clsProjectInfo> info_;
    std::shared_ptr<PropertyTableObject> env_;
    std::shared_ptr<kv3dom::colStrategies> strategies_;
    std::shared_ptr<kv3dom::colComparisons> comparisons_;
    // The save object while a save runs, the working object while a copy or a default is written.
    XmlPtr xml_;
    // While a save runs: the template's elements holding the model strategies and comparisons,
    // when the save's document was copied without them (empty handles when it holds them).
    struct SaveModels {
        platform::xml::Node strategies, comparisons;
    } models_;
    // New strategies and comparisons made in this project, early-age and long-term apart.
    int32_t newEAStrategies_ = 0, newLTStrategies_ = 0, newEAComparisons_ = 0, newLTComparisons_ = 0;
    PropertyTableObject::DataChangeEvent::Connection infoSink_, envSink_, strategiesSink_, comparisonsSink_;
};

// A new XML object of the data library (by its ProgID) with the shared event log; raises 429
// when it cannot be made.
std::shared_ptr<ovdatlib::clsXMLFunctions> NewXMLFunctions();

// The selections of a template project's strategy and comparison elements of a type, relative
// to "Project/colStrategies" and "Project/colComparisons".
std::string templateStrategyPath(int32_t iStrategyType);
std::string templateComparisonPath(int32_t iStrategyType);

}  // namespace kv3dom
