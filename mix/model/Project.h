#pragma once
// One mix-optimisation study: an XML document of numbered properties (root Project, Property
// elements with iID and sName), read and written by property id and 1-based array positions,
// converted between the metric and the US customary units, invalidated when inputs change,
// loaded and saved as a compressed XML file, and the target of the mix engine's event reports.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "mix/engine/VantoRecords.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Events.h"
#include "platform/automation/Handles.h"
#include "platform/xml/Node.h"
#include "platform/xml/XslTemplate.h"
#include "platform/xml/XmlObjects.h"
#include "shared/datalib/clsOVXML2.h"

namespace ovvantodom {

class Application;
class ApplicationServices;

// Property ids (19 is not used).
enum eProperties : int32_t {
    sConstSpecificGravity = 1,
    sConstCost,
    sProportionLimitCoarse,
    sProportionLimitCementitious,
    sProportionLimitPozzolan,
    sProportionLimitWater,
    sVolumetric,
    sGravimetric,
    TrialPredictionCost,
    TrialPredictionEAStrength,
    TrialPrediction28DayStrength,
    DesireRangeCostX,
    DesireRangeCostY,
    DesireRangeEAStrengthX,
    DesireRangeEAStrengthY,
    DesireRange28DayStrengthX,
    DesireRange28DayStrengthY,
    MixIDs,
    AnalysisProportionCoarse = 20,
    AnalysisProportionCementitious,
    AnalysisProportionPozzolan,
    AnalysisProportionWater,
    sLevel2Volumetric,
    sLevel2Gravimetric,
    AnalysisPredictionCost,
    AnalysisPredictionEAStrength,
    AnalysisPrediction28DayStrength,
    sLevel2DesireOverall,
    sLevel2DesireCost,
    sLevel2DesireEAStrength,
    sLevel2Desire28DayStrength,
    sLabCost,
    sLabEAStrength,
    sLab28DayStrength,
    bTrialBatchesCreated,
    bOptimized,
};

enum eStatusTypes : int32_t { StatusNew = 1, StatusModified, StatusValidated, StatusAnalyzed, StatusInvalid };

// The dispatch ids by which the mix engine calls its project.
inline constexpr platform::automation::DispId kProjectParent = 0x68030003;
inline constexpr platform::automation::DispId kProjectAddEventTech = 0x60030017;

class Project : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;
    using Node = platform::xml::Node;

    Project() = default;

    // The owning application (set once, before anything else).
    std::shared_ptr<ApplicationServices> Parent() const { return parent_.lock(); }
    void SetParent(const std::shared_ptr<ApplicationServices>& parent) { parent_ = parent; }

    // Releases the project document; an empty object reference.
    Variant ClearXMLDOM();
    // The project document's DOM object; raises without a document.
    std::shared_ptr<platform::xml::DOMDocumentObject> GetXMLDOM() const;
    bool OpenFile(const std::string& as_File, bool ab_SetFile = true);
    // After OpenFile of a project file: how many of its values were no number where the
    // installed Default.xml holds a number (NaN, infinities, text, hexadecimal, a value beyond a
    // double) and were replaced by that default, each with a "Project.OpenFile" event.
    int32_t iReplacedValues() const noexcept { return iReplacedValues_; }
    bool SaveFile(const std::string& as_File = {});
    bool bChanged() const noexcept { return bChanged_; }
    void SetbChanged(bool value) { bChanged_ = value; }
    const std::string& sFile() const noexcept { return sFile_; }
    bool bAllowEvents() const noexcept { return bAllowEvents_; }
    void SetbAllowEvents(bool value) { bAllowEvents_ = value; }
    // Renders a page (section "Report", "EventLog", else the page style sheet by Section) into
    // the local folder's Temp.html; False on a logged failure.
    bool ApplyStylesheet(const std::string& as_SectionName, const std::string& as_Title);
    // The page actions: the two engine actions, "Reset", a chart ("UpdateChart_<x>_<y>"),
    // "EventLogClear" and "EventLogRefresh". False for any other name.
    bool ApplyAction(const std::string& as_Action);
    // The laboratory responses that "Reset" would replace: those typed (not empty) whose text
    // differs from the predicted response of the same batch or that have no prediction.
    int32_t TypedLabResponses() const;
    // The output document and the page processor of Main.xsl with its extension objects.
    bool InitProject();
    // Invalidates the results that depend on input property ai_ID.
    void SetStatus(int32_t ai_ID);
    // The text of vValue (no position), of the i-th ArrayElement, or of the j-th element of the
    // i-th row; raises for a node that does not exist.
    std::string GetPropValue(int32_t ai_ID, int32_t ai_Index1 = -1, int32_t ai_Index2 = -1) const;
    // Writes the text there (rounded to iNumSigDigits significant digits when the property has
    // them) and sets bChanged; raises for a node that does not exist.
    void SetPropValue(int32_t ai_ID, const std::string& as_Value, int32_t ai_Index1 = -1, int32_t ai_Index2 = -1);
    // Converts a document (the project document when none is given) to the unit system of the
    // options, when the unit system changed or ab_ForceConversion; False when nothing was to do
    // or on a logged failure.
    bool SetUnits(bool ab_ForceConversion = false,
                  std::shared_ptr<platform::xml::DOMDocumentObject> ao_XMLDOM = nullptr);
    // The mix engine's report: trimmed texts, number and type to the mix side's log. True only
    // when the log answers with a text.
    bool AddEventTech(Variant& sDescription, Variant& sSource, Variant& iNumber, Variant& iType);

    // The element of property id; none when absent (or without a document).
    Node GetPropertyNode(int32_t id) const;
    void ClearBatches();
    void ClearOptimizedMixes();
    void RaiseDataChange(const std::string& PropertyName, const Variant& vData, const Variant& vIndexes);
    platform::automation::Event<const std::string&, const Variant&, const Variant&> DataChange;

    // A handle of this project for the mix engine, released when it goes out of scope.
    platform::automation::ScopedHandle engineHandle();

    // The record arrays handed to the mix engine, kept between actions, zeroed at creation.
    std::array<orf_vanto::t_constituent, orf_vanto::kConstituents> t_constituents{};
    std::array<orf_vanto::t_propfactor, orf_vanto::kPropFactors> t_propfactors{};
    std::array<orf_vanto::t_desirability, orf_vanto::kResponses> t_desirabilities{};
    std::array<orf_vanto::t_mix, orf_vanto::kMixes> t_batches{};
    std::array<orf_vanto::t_mix, orf_vanto::kMixes> t_optmixes{};

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::shared_ptr<ApplicationServices> app() const;
    Node valueNode(int32_t ai_ID, int32_t ai_Index1, int32_t ai_Index2) const;
    void clearArrays(std::initializer_list<int32_t> ids, const char* source, bool stopAtFirstError);
    void convertProperty(const ApplicationServices& app, Node property, bool bMetric, bool bUSCS);
    void runChartActions();
    std::shared_ptr<Application> application() const;

    // The engine actions (ProjectActions.cpp).
    bool engineAction(Application& application, bool optimise);
    void FillEngineInputs();
    void FillFactorRecord(int32_t factor, int32_t propertyId, bool percent);
    void FillBatchResponses(int32_t n);
    void FillDesirabilityCurve(int32_t curve, int32_t xProperty, int32_t yProperty);
    void checkCurves() const;
    void checkInputs(const Application& application, bool optimise) const;
    void rebuildDesignedBatches(Application& application, int32_t n);
    void writeProportionRow(const ApplicationServices& application, int32_t i, int32_t volumetric, int32_t gravimetric,
                            const orf_vanto::t_mix& mix);
    void WriteTrialBatches(int32_t n);
    void WriteOptimizedMixes(int32_t n);
    void resetLabResponses();
    void copyPredictionsToLab(bool onlyUnfit);
    int32_t elementCount(int32_t propertyId) const;
    // The chart action (ProjectPages.cpp).
    bool chartAction(Application& application, const std::string& as_Action);

    // Late-bound faces.
    bool SaveFileLate(std::optional<std::string> as_File);
    bool OpenFileLate(std::string as_File, std::optional<bool> ab_SetFile);
    std::string GetPropValueLate(int32_t ai_ID, std::optional<int32_t> ai_Index1,
                                 std::optional<int32_t> ai_Index2) const;
    void SetPropValueLate(int32_t ai_ID, std::string as_Value, std::optional<int32_t> ai_Index1,
                          std::optional<int32_t> ai_Index2);
    bool SetUnitsLate(std::optional<bool> ab_ForceConversion);

    std::weak_ptr<ApplicationServices> parent_;
    std::shared_ptr<ovdatlib::clsOVXML2> document_;
    std::shared_ptr<ovdatlib::clsOVXML2> output_;
    std::shared_ptr<platform::xml::XslProcessor> pageProcessor_;
    std::string sFile_;
    bool bChanged_ = false;
    int32_t iReplacedValues_ = 0;
    bool bAllowEvents_ = false;
};

}  // namespace ovvantodom
