#pragma once
// The host side of the engine during one analysis (class `Wrapper` of projKV3CalcWrapper).
// It owns the four plot arrays the engine writes into through their handles, answers the
// engine's calls by dispatch id and forwards rows, summaries, progress and events by member
// name to the result objects of the strategy under analysis and to the event log.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "bridge/callback/Export.h"
#include "engine/frame/records/PlotRecords.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Handles.h"
#include "shared/eventlog/clsEventLog.h"

namespace KV3CalcWrapper {

using platform::automation::Handle;
using platform::automation::SafeArray;
using platform::automation::Variant;
using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;

// Sizes of the evaporation table the engine sends point by point.
inline constexpr int32_t kMaxEvaporationPoints = 722;
inline constexpr int32_t kWindComponents = 7;

class KV3CALCWRAPPER_API Wrapper : public platform::automation::Dispatch {
public:
    Wrapper();
    ~Wrapper() override;
    Wrapper(const Wrapper&) = delete;
    Wrapper& operator=(const Wrapper&) = delete;

    // References the marshaller hands over (a set releases the one held before).
    void Project(DispatchPtr project);
    void Strategy(DispatchPtr strategy);
    void clsEventLog(std::shared_ptr<ovevent::clsEventLog> log);

    // Property members: they trap nothing.
    bool bCanceled() const;
    void bCanceled(bool value);
    void LTJCPBaseCase(bool value) noexcept { baseCase_ = value; }
    int32_t Version() const noexcept { return version_; }
    void Version(int32_t value) noexcept { version_ = value; }
    // The handles of the four plot arrays: 0 early-age JPCP, 1 bonded overlay, 2 early-life
    // CRCP, 3 long-term JPCP; the same on every call for the life of the object.
    SafeArray ArrayPointers() const;

    // Members the engine calls; each traps its failures and logs one event when a log is set.
    bool AddEventTech(int32_t ai_EventLogPtr);
    void AddPointsEAJPCP(int32_t iCurData, int32_t ibDowel);
    void AddPointsEABCOJPCP(int32_t iCurData);
    void AddPointsEABCOCRCP(int32_t iCurData);
    void AddPointsEAEvapor(int32_t iNumWindsComp, int32_t iMaxPoints, int32_t iCurPoint, float xHour,
                           float xEvaporComp1, float xEvaporComp2, float xEvaporComp3, float xEvaporComp4,
                           float xEvaporComp5, float xEvaporComp6, float xEvaporComp7, float xEvaporActual);
    void AddPointsLTJPCP(int32_t iCurData);
    void SetSummaryEACRCP(int32_t iDayIndex, float axMeanCrackSpace, float axMeanCrackSpaceStd, float axMeanCrackWidth,
                          float axSteelStressAtCrack, float axBondDevLength);
    void SetDataArrayEACRCP(int32_t iDayIndex, int32_t aiSizeArray);
    void UpdateProgress(int32_t aiProgress);
    // The early-age analysis' compressive strength points have no series to go to in the result
    // object: the value is dropped and nothing is logged.
    void AddPointCompressiveStrength(int32_t aiIndex, float afStrength);

    // The arrays themselves, for the marshaller and tests.
    orfkv3::eajpcp_plot_array& EAJPCPPlotArray() noexcept { return *eajpcp_; }
    orfkv3::eabco_plot_array& EABCOPlotArray() noexcept { return *eabco_; }
    orfkv3::eacrcp_plot_array& EACRCPPlotArray() noexcept { return *eacrcp_; }
    orfkv3::ltjpcp_plot_array& LTJPCPPlotArray() noexcept { return *ltjpcp_; }
    const DispatchPtr& project() const noexcept { return project_; }
    const DispatchPtr& strategy() const noexcept { return strategy_; }
    const std::shared_ptr<ovevent::clsEventLog>& eventLog() const noexcept { return eventLog_; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    // Late-bound forms of the overloaded property members.
    bool GetbCanceledValue() const { return bCanceled(); }
    void LetbCanceledValue(bool value) { bCanceled(value); }
    int32_t GetVersionValue() const { return Version(); }
    void LetVersionValue(int32_t value) { Version(value); }

    // Runs a forwarding member: a failure logs one event (the source, the error's own
    // description, the type) when a log is set, and the member returns normally.
    template <class Body>
    void trapped(std::string_view source, int32_t type, Body body);
    void forwardEABCO(int32_t iCurData, std::string_view resultMember);

    DispatchPtr project_;
    DispatchPtr strategy_;
    std::shared_ptr<ovevent::clsEventLog> eventLog_;
    bool baseCase_ = false;
    int32_t version_ = 0;

    std::shared_ptr<orfkv3::eajpcp_plot_array> eajpcp_;
    std::shared_ptr<orfkv3::eabco_plot_array> eabco_;
    std::shared_ptr<orfkv3::eacrcp_plot_array> eacrcp_;
    std::shared_ptr<orfkv3::ltjpcp_plot_array> ltjpcp_;
    std::array<Handle, 4> arrayHandles_{};

    // The evaporation table collected until its last point arrives.
    std::array<float, kMaxEvaporationPoints> evapHours_{};
    std::array<float, kMaxEvaporationPoints> evapActual_{};
    std::array<std::array<float, kWindComponents>, kMaxEvaporationPoints> evapComponents_{};
};

}  // namespace KV3CalcWrapper
