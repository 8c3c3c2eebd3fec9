#include "app/frame/mod_LocateEnvData.h"

#include "app/frame/services/ProgramState.h"
#include "app/frame/services/clsKV3Options.h"
#include "platform/automation/Variant.h"
#include "platform/system/SystemPath.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace kestravo3::mod_LocateEnvData {

namespace {

using platform::system::toSystemPath;

constexpr const char* kCDInstallFolder = "Program Files\\ZEHA\\Kestravo II\\EnvData\\";

CDDriveList& driveListSource() {
    static CDDriveList source;
    return source;
}

bool systemCDDrives(std::vector<std::string>& roots) {
    ovutillib::clsOVFileLibrary files;
    platform::automation::SafeArray drives;
    int32_t count = 0;
    if (!files.GetAllCDDrives(drives, count)) return false;
    for (int32_t i = 1; i <= count; ++i) roots.push_back(drives.get({i}).toString());
    return true;
}

}  // namespace

void setCDDriveList(CDDriveList list) { driveListSource() = std::move(list); }

bool IsEnvDataFolder(const std::string& sLayersPath) {
    ovutillib::clsOVFileLibrary files;
    return files.FileExists(toSystemPath(sLayersPath + "ws\\wstation.dbf")) &&
           files.FileExists(toSystemPath(sLayersPath + "counties\\counties.dbf"));
}

bool TryOptionFolder() {
    ovutillib::clsOVFileLibrary files;
    // A folder stored with "\" separators is kept in this system's form.
    const std::string folder = toSystemPath(gOptions->sEnvDataPath());
    if (!IsEnvDataFolder(files.AddDirSep(folder + "Layers"))) return false;
    if (folder != gOptions->sEnvDataPath()) gOptions->sEnvDataPath(folder);
    return true;
}

bool TryProgramFolder() {
    ovutillib::clsOVFileLibrary files;
    const std::string folder = toSystemPath(gsPathApp + "EnvData\\");
    if (!IsEnvDataFolder(files.AddDirSep(folder + "Layers"))) return false;
    gOptions->sEnvDataPath(folder);
    return true;
}

bool TryCDDrives() {
    std::vector<std::string> roots;
    const CDDriveList& source = driveListSource();
    if (!(source ? source(roots) : systemCDDrives(roots))) return false;
    ovutillib::clsOVFileLibrary files;
    for (const std::string& root : roots) {
        if (!files.IsPath(root)) continue;  // no disc in the drive
        const std::string folder = toSystemPath(files.AddDirSep(root) + kCDInstallFolder);
        if (IsEnvDataFolder(files.AddDirSep(folder + "Layers"))) {
            gOptions->sEnvDataPath(folder);
            return true;
        }
    }
    return false;
}

bool LocateEnvData() {
    const std::string stored = gOptions->sEnvDataPath();
    if (!(TryOptionFolder() || TryProgramFolder() || TryCDDrives())) return false;
    // A folder found elsewhere than the options said is stored at once, so that the options
    // read again later (Cancel in Options) still hold it.
    if (gOptions->sEnvDataPath() != stored) {
        const bool initMap = gOptions->bInitMap();
        gOptions->SaveOptions();
        gOptions->bInitMap(initMap);  // the map has not been drawn from another folder yet
    }
    return true;
}

}  // namespace kestravo3::mod_LocateEnvData
