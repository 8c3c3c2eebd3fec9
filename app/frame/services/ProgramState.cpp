/*
 * Holds the start's shared objects and folders, and releases them together. The pointers are empty
 * until the start routine fills them, and ReleaseProgramState can be called at any stage, since
 * resetting an empty pointer does nothing.
 */
#include "app/frame/services/ProgramState.h"

#include "app/frame/services/clsKV3Options.h"
#include "model/core/Application.h"
#include "platform/automation/Rounding.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/utility/InstanceChannel.h"
#include "shared/utility/clsOVFileDialog.h"
#include "shared/utility/clsOVMRU.h"
#include "shared/utility/clsOVWindowLibrary.h"

namespace kestravo3 {

std::string gsExeName;
std::unique_ptr<clsKV3Options> gOptions;
std::shared_ptr<ovevent::clsEventLog> gEventLog;
std::shared_ptr<ovutillib::clsOVMRU> gMRU;
std::shared_ptr<ovutillib::clsOVFileDialog> gFileDialog;
std::shared_ptr<platform::automation::Dispatch> gAppManager;
std::unique_ptr<ovutillib::instance::InstanceClaim> gInstanceClaim;

std::string gsPathAppData;
std::string gsPathLocalAppData;
std::string gsPathDefaultData;

// Ties go to the even neighbour: 14.5 gives 14 and 15.5 gives 16.
int32_t WholeTwipsPerPixel(double twipsPerPixel) { return platform::automation::RoundHalfEvenToLong(twipsPerPixel); }

void ReleaseProgramState() {
    gAppManager.reset();
    gFileDialog.reset();
    gMRU.reset();
    gOptions.reset();  // writes the options
    gEventLog.reset();
    gApplication.reset();
    gWindowLibrary.reset();
    // Released last, so no new instance takes over while the options are still being written.
    gInstanceClaim.reset();
}

}  // namespace kestravo3
