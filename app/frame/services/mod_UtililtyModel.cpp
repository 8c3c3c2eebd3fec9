/*
 * Connects the frame to the model for error logging, help, hourly data and traffic estimates.
 * Errors of the help call go to the model's event log, while a failed traffic estimate is reported
 * by its return value and, if wanted, a message box. The hourly data load ends quietly when the
 * application, its project or the strategies are absent.
 */
#include "app/frame/services/MainWindowHost.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Utililty.h"

#include "model/core/Application.h"
#include "model/core/ModelEvents.h"
#include "model/core/Project.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsTrafficLoading.h"
#include "platform/automation/ComError.h"
#include "platform/forms/MessageBox.h"
#include "platform/system/YieldHook.h"

namespace kestravo3 {

// Call it from inside a catch block, while the exception is still the current one. Being noexcept,
// it would end the program if the logging itself threw.
void LogCurrentError(const std::string& source) noexcept { kv3dom::logEvent(kv3dom::currentError(), source); }

void ShowHelp(int32_t contextId) {
    try {
        if (!platform::forms::openHelp(gsPathApp + "Kestravo II.chm", contextId))
            throw platform::automation::ComError(5, "ShowHelp", "Invalid procedure call or argument");
    } catch (...) {
        LogCurrentError("ShowHelp");
    }
}

void LoadHourlyDataAllStrategies() {
    if (!gApplication) return;
    auto projects = gApplication->Projects();
    if (!projects || projects->Count() == 0) return;
    // Only the first project is served; these collections are indexed from 1.
    auto project = projects->Item(platform::automation::Variant(int32_t{1}));
    auto strategies = project ? project->colStrategies() : nullptr;
    if (!strategies) return;
    constexpr int32_t kEarlyAgeJPCP = 3;
    for (int32_t i = 1; i <= strategies->Count(); ++i) {
        auto strategy = strategies->Item(platform::automation::Variant(i));
        if (!strategy || strategy->GetPropValue(kv3dom::iStrategyType).toLong() != kEarlyAgeJPCP) continue;
        auto environment = std::dynamic_pointer_cast<kv3dom::clsEAEnvironment>(strategy->eaEnvironment());
        // A strategy of the right type whose environment is of another class is passed over.
        if (!environment) continue;
        for (int32_t data = 1; data <= 4; ++data) {
            environment->LoadHourlyData(data);
            // Pending events are handled after each of the four loads, so the program keeps
            // responding during a long run.
            platform::system::yieldEvents();
        }
    }
}

bool EstimateTrafficWithWarning(kv3dom::clsTrafficLoading& traffic, bool bWarn) {
    // True also means that no estimate was asked for, so false stands only for an estimate that
    // failed.
    if (!traffic.GetPropValue(kv3dom::bEstimateSpectra).toBoolean()) return true;
    if (traffic.EstimateTrafficForUser()) return true;
    // The caller still learns of the failure when the message is suppressed.
    if (!bWarn) return false;
    platform::forms::MessageBoxRequest box;
    box.prompt =
        "ESAL to Spectra conversion could be not performed.\r\nPlease view the Event Log for more information.";
    box.flags = platform::forms::msgbox::Exclamation;
    box.title = gsTitle;
    platform::forms::messageBox(box, gMainWindow ? gMainWindow->mainWindow() : nullptr);
    return false;
}

}  // namespace kestravo3
