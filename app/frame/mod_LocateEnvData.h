#pragma once
// Finds the environment data folder (map layers in "Layers", climate files in "Weather Data"):
// the option's folder, the program folder's "EnvData\", then the installation folder on each CD
// drive. A folder found is stored in the option EnvDataPath. Shows nothing; the callers report.
#include <functional>
#include <string>
#include <vector>

namespace kestravo3::mod_LocateEnvData {

bool LocateEnvData();
// Whether a "Layers" folder (ending with a separator) holds "ws\wstation.dbf" and
// "counties\counties.dbf".
bool IsEnvDataFolder(const std::string& sLayersPath);
bool TryOptionFolder();
bool TryProgramFolder();
bool TryCDDrives();

// The CD drives' root folders as the search walks them; false when the list cannot be read.
// The system's mounted optical discs unless a test puts another list in place (an empty
// function restores it).
using CDDriveList = std::function<bool(std::vector<std::string>& roots)>;
void setCDDriveList(CDDriveList list);

}  // namespace kestravo3::mod_LocateEnvData
