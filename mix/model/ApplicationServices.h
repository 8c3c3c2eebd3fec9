#pragma once
// What the mix document model's routines and the project need of their application: the
// program and local data folders, the mix side's log, the compression object and the options.
// The application object derives from it; tests give a small one of their own.
#include <memory>
#include <string>

#include "platform/automation/Dispatch.h"
#include "shared/applog/clsOVAppManager.h"
#include "shared/utility/clsOVzlib.h"

namespace ovvantodom {

class clsOptions;

// The dispatch id by which the mix engine reads the local data folder.
inline constexpr platform::automation::DispId kApplicationLocalAppDataPath = 0x68030005;

class ApplicationServices : public platform::automation::Dispatch {
public:
    // The program folder (installed data: Default.xml ...), with a trailing separator.
    virtual std::string sAppPath() const = 0;
    // The per-user local data folder with a trailing separator (staging files, pages, debug files).
    virtual std::string sLocalAppDataPath() const = 0;
    // The mix side's log; none while the application has none.
    virtual std::shared_ptr<OVAppManager::clsOVAppManager> AppManager() const = 0;
    virtual std::shared_ptr<ovutillib::clsOVzlib> OVzlib() const = 0;
    virtual std::shared_ptr<clsOptions> Options() const = 0;

    // Appends an event to the mix side's log (nothing without one); the log's result.
    std::string logEvent(const std::optional<ovevent::ErrObject>& error, const std::string& source,
                         const std::string& description, int32_t type = -1, int32_t number = 0) const;

    // sLocalAppDataPath at its fixed dispatch id.
    const platform::automation::MemberTable& memberTable() const override;
};

}  // namespace ovvantodom
