/*
 * Keeps the one SharedState of the process and hands it out by reference through sharedState().
 * Library paths are fixed at construction from the folder this code was loaded from, while folders
 * set later pass through setFolder so file names can be appended. bindExport turns a failed symbol
 * lookup into a numbered ComError.
 */
#include "model/core/SharedState.h"

#include "platform/automation/ComError.h"

namespace kv3dom {

namespace {

// Built on first use; the owning pointer itself is returned so that resetSharedState can swap the
// object.
std::unique_ptr<SharedState>& instance() {
    static std::unique_ptr<SharedState> state = std::make_unique<SharedState>();
    return state;
}

// Either slash counts as a separator: "data" becomes "data/", while "data\" stays as it is.
void setFolder(std::string& field, std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    field = std::move(folder);
}

}  // namespace

SharedState::SharedState()
    : unitLibrary(modelLibraryFolder() + "liborf_unitcv.so"),
      stationPickLibrary(modelLibraryFolder() + "liborf_wsp.so"),
      traffic(modelLibraryFolder() + "libaxleconv.so") {}

ovutillib::clsOVFileLibrary& SharedState::fileLibrary() {
    if (!fileLibrary_) fileLibrary_ = std::make_shared<ovutillib::clsOVFileLibrary>();
    return *fileLibrary_;
}

void SharedState::setEnvDatabasePath(std::string folder) { setFolder(sEnvDatabasePath_, std::move(folder)); }
void SharedState::setAppDataPath(std::string folder) { setFolder(sAppDataPath_, std::move(folder)); }
void SharedState::setLocalAppDataPath(std::string folder) { setFolder(sLocalAppDataPath_, std::move(folder)); }
void SharedState::setPathApp(std::string folder) { setFolder(sPathApp_, std::move(folder)); }
void SharedState::setPathAppDataAllUsers(std::string folder) { setFolder(sPathAppDataAllUsers_, std::move(folder)); }

SharedState& sharedState() { return *instance(); }

// The new state is built before the old one is destroyed. References obtained from sharedState()
// earlier dangle afterwards, so fetch it again.
void resetSharedState() { instance() = std::make_unique<SharedState>(); }

std::string modelLibraryFolder() {
    // The function's own address identifies the module that contains it, whichever program loaded
    // it.
    return platform::system::moduleFolder(reinterpret_cast<const void*>(&modelLibraryFolder));
}

void* bindExport(platform::system::SharedLibrary& library, const char* name) {
    // The platform's "File not found" and "Can't find DLL entry point".
    constexpr int32_t kErrLibraryNotFound = 53;
    constexpr int32_t kErrEntryPointNotFound = 453;
    std::string why;
    void* address = library.symbol(name, why);
    if (!address) {
        // The two failures are told apart only by this phrase in the reason text, so it must match
        // the wording SharedLibrary uses.
        const bool loaded = why.find(" has no export ") != std::string::npos;
        throw platform::automation::ComError(loaded ? kErrEntryPointNotFound : kErrLibraryNotFound, "kv3dom", why);
    }
    return address;
}

}  // namespace kv3dom
