/*
 * Creates the services the document model shares through sharedState(), fills them from installed
 * files and takes them down again. The constructor puts each service into the shared state, the
 * path setters say where files live, and the load methods then hand a parsed document or recordset
 * to a service that already exists. Definitions and language strings share one XML path, stations
 * come from a database, and the default project comes from the compressed template. The local data
 * path has to be set before LoadDefaultFile if the user's own copy is to be used. On destruction
 * the event log outlives the services that may still write to it.
 */
#include "model/core/Application.h"

#include <cstdlib>
#include <filesystem>

#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/core/convert/Convert30File.h"
#include "model/core/clsLanguage.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_UtilityCharts.h"
#include "model/core/mod_XML.h"
#include "model/inputs/clsWSList.h"
#include "platform/system/StagingFolder.h"
#include "model/inputs/colWSData.h"
#include "model/inputs/mod_Traffic.h"
#include "platform/automation/ComError.h"
#include "platform/system/FileOperations.h"
#include "platform/system/ReplaceFile.h"
#include "platform/system/SystemPath.h"
#include "platform/system/YieldHook.h"
#include "shared/datalib/clsDBFunctions.h"
#include "shared/datalib/clsOVXML.h"
#include "shared/datalib/clsOVXMLFunctions.h"

namespace kv3dom {

using namespace platform::automation;
using platform::xml::Node;

// The closing nullptr is what stops the destructor's loop, so a new picture goes in before it.
const char* const kModelPictureFiles[] = {"slabsupport.png",
                                          "monthlyrain.png",
                                          "hourlytemp.png",
                                          "hourlyhumidity.png",
                                          "hourlywind.png",
                                          "hourlyovercast.png",
                                          "chemistry.png",
                                          "strengthgain.png",
                                          "analysiseajpcp.png",
                                          "analysisevap.png",
                                          "dowelanalysis.png",
                                          "TLGrowthAnnual.png",
                                          "TLGrowthCumulative.png",
                                          "singlesingle.png",
                                          "singledual.png",
                                          "singletotal.png",
                                          "tandemsingle.png",
                                          "tandemdual.png",
                                          "tandemtotal.png",
                                          "triedemsingle.png",
                                          "tridemdual.png",
                                          "tridemtotal.png",
                                          nullptr};

namespace {

// Given to the weather-data cache as its limit when the constructor creates it.
constexpr int32_t kStationCacheLimit = 20;

// An object that was created but is not a T comes back as null, just like no object at all, so one
// null test by the caller covers both.
template <class T>
std::shared_ptr<T> createAs(const char* progId) {
    return std::dynamic_pointer_cast<T>(TryCreateObject(progId));
}

// The parser logs to the shared event log, which is itself null when its creation failed in the
// constructor.
std::shared_ptr<ovdatlib::clsOVXML> newOVXML() {
    auto x = createAs<ovdatlib::clsOVXML>("projOVDataLibrary.clsOVXML");
    if (x) x->setClsEventLog(sharedState().eventLog);
    return x;
}

std::shared_ptr<ovdatlib::clsXMLFunctions> newXmlFunctions() {
    auto x = createAs<ovdatlib::clsXMLFunctions>("projOVDataLibrary.clsXMLFunctions");
    if (x) x->setClsEventLog(sharedState().eventLog);
    return x;
}

// Raises error 91 when the parser holds no document. The callers run this inside a try block, so a
// missing document ends in their catch and not in work on an empty node.
Node documentNode(const ovdatlib::clsOVXML& x) {
    const auto doc = x.XMLDOMDocument();
    if (!doc) throw ComError(91, "", "Object variable or With block variable not set");
    return doc->document()->node();
}

// A trapped failure of a load, logged with the parser's details of the document.
void logXmlFailure(const ovdatlib::clsOVXML* x, const char* source) {
    // The error is captured first because inside the nested catch below currentError() would give
    // the newer failure and not the one of the load.
    const ErrInfo err = currentError();
    try {
        Node node;
        if (x && x->XMLDOMDocument()) node = x->XMLDOMDocument()->document()->node();
        ovdatlib::clsOVXMLFunctions().OVLogXMLEvent(sharedState().eventLog, err, node, source);
    } catch (...) {
        // Collecting the parser's details failed, so the original error is logged without them.
        logEvent(err, source);
    }
}

// Runs one action and swallows whatever it raises, so the caller goes on with its next action. An
// exception skips the rest of that action only, which is why statements that depend on each other
// share one step.
template <class F>
void step(F&& f) noexcept {
    try {
        f();
    } catch (...) {
    }
}

}  // namespace

std::string ConvertStatusText(int32_t iStatus) {
    switch (iStatus) {
    case 1: return "New";
    case 2: return "Modified";
    case 3: return "Validated";
    case 4: return "Analyzed";
    case 5: return "Invalid";
    default: return "";
    }
}

// getenv gives null for a variable that is not set, and a std::string must not be built from null,
// hence the test.
std::string stationDatabasePassword() {
    const char* value = std::getenv("KV3_STATION_DB_PASSWORD");
    return value ? value : "";
}

Application::Application() {
    SharedState& s = sharedState();
    step([&] {
        s.zlib = std::dynamic_pointer_cast<ovutillib::clsOVzlib>(
            ovutillib::OVUtilCreateObject("projOVUtilityLibrary.clsOVzlib"));
    });
    step([&] { s.eventLog = createAs<ovevent::clsEventLog>("projOVEventLog.clsEventLog"); });
    // The shared state and projects_ hold the same collection. Both pointers have to be reset
    // before it is released, as the destructor does.
    step([&] {
        s.wsList = std::make_shared<kv3dom::clsWSList>();
        projects_ = kv3dom::Projects::create();
        s.projects = projects_;
    });
    step([&] { s.hiddenChart = CreateHiddenChart(); });
    step([&] {
        s.wsData = std::make_shared<colWSData>();
        s.wsData->setICacheLimit(kStationCacheLimit);
    });
    step([&] {
        s.definitions = std::make_shared<kv3dom::clsDefinitions>();
        s.language = std::make_shared<kv3dom::clsLanguage>();
    });
    step([&] {
        s.comparisonColors = SharedState::kComparisonColors;
        s.evaporationColors = SharedState::kEvaporationColors;
    });
    step([] { InitTrafficVehicles2(); });
}

// Goes through the report files, the services, the saving of the log and the last two pointers in
// that order. Each risky stage is a step of its own, so a failed one does not stop the next and no
// exception leaves the destructor.
Application::~Application() {
    SharedState& s = sharedState();
    // Only the model's own report files go: the local data folder may hold the user's files.
    step([&] {
        // With an empty folder, folder + name would be a bare relative name and the deletes would
        // work in the current directory.
        const std::string folder = s.sLocalAppDataPath();
        if (folder.empty()) return;
        for (const char* const* name = kModelPictureFiles; *name; ++name)
            s.fileLibrary().OVDeleteFile(folder + *name, true);
        s.fileLibrary().OVDeleteFile(folder + "Report.html", false);
    });
    // The event log and zlib are not in this list: they stay set while the projects and the other
    // services are destroyed.
    step([&] {
        s.xmlTemplate.reset();
        s.language.reset();
        s.definitions.reset();
        s.wsData.reset();
        s.wsList.reset();
        s.hiddenChart.reset();
        s.currentProject.reset();
        s.projects.reset();
        projects_.reset();
    });
    // Saved after the services are gone, so that events added during their release are included,
    // and before the pointer to the log is dropped.
    step([&] {
        if (s.eventLog) s.eventLog->SaveEvents(true, "");
    });
    s.eventLog.reset();
    s.zlib.reset();
}

void Application::setBReleaseBuild(bool value) { sharedState().bReleaseBuild = value; }
std::shared_ptr<kv3dom::clsLanguage> Application::clsLanguage() const { return sharedState().language; }
std::shared_ptr<kv3dom::clsDefinitions> Application::clsDefinitions() const { return sharedState().definitions; }
std::shared_ptr<kv3dom::clsWSList> Application::clsWSList() const { return sharedState().wsList; }
Application::DispatchPtr Application::clsEventLog() const { return sharedState().eventLog; }
std::string Application::sEnvDatabasePath() const { return sharedState().sEnvDatabasePath(); }
void Application::setSEnvDatabasePath(const std::string& value) { sharedState().setEnvDatabasePath(value); }
std::string Application::sAppDataPath() const { return sharedState().sAppDataPath(); }
void Application::setSAppDataPath(const std::string& value) { sharedState().setAppDataPath(value); }
std::string Application::sLocalAppDataPath() const { return sharedState().sLocalAppDataPath(); }
void Application::setSLocalAppDataPath(const std::string& value) {
    SharedState& s = sharedState();
    // The lines below read the path back from the shared state and do not use value, so they work
    // with the path as the state holds it.
    s.setLocalAppDataPath(value);
    // What a killed process left there goes now: its staging copies and the temporary files of
    // the saves it did not finish.
    platform::system::removeAbandonedStaging(s.sLocalAppDataPath());
    // The name is appended without a separator, so the stored path has to end in one. Without a
    // log the step is skipped.
    if (s.eventLog) s.eventLog->sFile(s.sLocalAppDataPath() + "appdesk.xml");
}
void Application::setSPathApp(const std::string& value) { sharedState().setPathApp(value); }
std::string Application::sPathAppDataAllUsers() const { return sharedState().sPathAppDataAllUsers(); }
void Application::setSPathAppDataAllUsers(const std::string& value) { sharedState().setPathAppDataAllUsers(value); }

namespace {

// Loads an installed document into a new XML document object and hands its document node to
// the loader; a trapped failure is logged with the parser's details under source.
template <class Loader>
bool loadInstalledDocument(const std::string& sFile, const char* source, Loader&& load) {
    // Declared outside the try so that the catch can read the parser's details from it; it is
    // still null there if the creation itself raised.
    std::shared_ptr<ovdatlib::clsOVXML> x;
    try {
        x = newOVXML();
        if (!x) return false;
        // A file that does not open returns false without an entry from this function; only raised
        // errors reach the catch and are logged under source.
        if (!OpenXMLCompressed2(*x, sFile)) return false;
        platform::system::yieldEvents();
        return load(documentNode(*x));
    } catch (...) {
        logXmlFailure(x.get(), source);
        return false;
    }
}

// Turns a service that was never created into error 91, which the catch of loadInstalledDocument
// logs, where a plain dereference would crash.
template <class T>
T& service(const std::shared_ptr<T>& object) {
    if (!object) throw ComError(91, "", "Object variable or With block variable not set");
    return *object;
}

}  // namespace

// The definitions object is looked up inside the lambda, so that a missing one raises within the
// try of loadInstalledDocument and ends as a logged false. By then the document has already been
// parsed.
bool Application::LoadDefinitions(const std::string& sFile) {
    return loadInstalledDocument(sFile, "Application.LoadDefinitions", [](const Node& document) {
        return LoadDefinitionsDocument(service(sharedState().definitions), document);
    });
}

bool Application::LoadLanguage(const std::string& sFile) {
    return loadInstalledDocument(sFile, "Application.LoadLanguage", [](const Node& document) {
        return LoadLanguageDocument(service(sharedState().language), document);
    });
}

// Opens the connection, runs the stored query and lets the station list read the recordset; the
// result turns true only after LoadStations has returned. A connection or query that reports
// failure gives false without an entry from this method, while a raised error is logged under its
// name.
bool Application::LoadWeatherStations(const std::string& sFile) {
    SharedState& s = sharedState();
    // Stored before anything can fail, so the path is known even after a load that returned false.
    s.stationDatabasePath = sFile;
    // Both live outside the try because the cleanup after it needs them, whichever way the try
    // ended.
    std::shared_ptr<ovdatlib::clsDBFunctions> db;
    DispatchPtr recordset;
    bool result = false;
    try {
        db = createAs<ovdatlib::clsDBFunctions>("projOVDataLibrary.clsDBFunctions");
        if (!db) throw ComError(429, "", "ActiveX component can't create object");
        db->setClsEventLog(s.eventLog);
        // An event of an earlier start-up step must not keep the list empty.
        if (s.eventLog) s.eventLog->bClear(true);
        if (db->OVOpenConnectionADO(sFile, 2, 17, 2, stationDatabasePassword())) {
            recordset = TryCreateObject("ADODB.Recordset");
            if (!recordset) throw ComError(429, "", "ActiveX component can't create object");
            // The stored query of a file from outside is read within 30 s (many times what it
            // takes on a busy machine) and to at most the rows the list keeps.
            db->BoundReads(recordset, clsWSList::kMaxStations, 30);
            if (db->OpenRecordSet(recordset, "qry_WeatherStations", 0, 1, 4, int16_t{50}, false)) {
                if (!s.wsList) throw ComError(91, "", "Object variable or With block variable not set");
                s.wsList->LoadStations(recordset);
                result = true;
            }
        }
    } catch (...) {
        logEvent(currentError(), "Application.LoadWeatherStations");
        result = false;
    }
    // The recordset is closed before the connection it came from. Each close is its own step, so
    // an error in the first does not leave the connection open.
    if (db) {
        step([&] { db->CloseRecordSet(recordset, true); });
        step([&] { db->CloseConnection(); });
    }
    return result;
}

// Works with the installed sFile and the user's copy of the same name in the local data folder. A
// first start makes the copy and loads the installed file. Later starts load the installed file,
// convert the user's copy, write it back and load it into the same shared template object. A copy
// that the conversion reports as newer is overwritten with the installed template instead.
bool Application::LoadDefaultFile(const std::string& sFile) {
    SharedState& s = sharedState();
    auto& files = s.fileLibrary();
    const std::string name = std::filesystem::path(sFile).filename().string();
    // A local folder "/data/" and an sFile "/app/Default.xml" give "/data/Default.xml".
    std::string u = s.sLocalAppDataPath() + name;
    // The installed template is only read: without a data folder of its own, or with one that
    // is the installation folder, there is no user's copy to make or to update.
    std::error_code same;
    // For a copy that does not exist yet, equivalent yields false and puts any error into same
    // instead of raising it, so ownCopy is true and the copy is made below.
    const bool ownCopy = !s.sLocalAppDataPath().empty() &&
                         !std::filesystem::equivalent(platform::system::toSystemPath(u),
                                                      platform::system::toSystemPath(sFile), same);
    // Taken before the copy is made: a copy made just now equals the installed file and needs
    // neither conversion nor saving, so the method can return early for it.
    const bool existed = ownCopy && files.FileExists(u);
    if (ownCopy && !existed) platform::system::copyFile(sFile, u);
    if (!files.FileExists(u)) u = sFile;
    auto templ = newXmlFunctions();
    // The shared state refers to this object from here on, even if the open below fails. Reloading
    // it at the end therefore changes what every holder of the pointer sees.
    s.xmlTemplate = templ;
    if (!templ) return false;
    if (!OpenXMLCompressed(*templ, sFile)) return false;
    platform::system::yieldEvents();
    if (!existed) return true;
    auto user = newXmlFunctions();
    if (!user || !OpenXMLCompressed(*user, u)) return false;
    platform::system::yieldEvents();
    bool bNewer = false;
    if (!user->clsXMLDOM() || !Convert30File(*user->clsXMLDOM()->document(), bNewer)) return false;
    // The template object still holds the installed document at this point, so saving it to the
    // user's path replaces the copy and nothing has to be reloaded.
    if (bNewer) return SaveXMLCompressed(*templ, u);
    // The converted copy is written first and then read back into the shared template. If the save
    // fails, the template keeps the installed document.
    if (!SaveXMLCompressed(*user, u)) return false;
    const bool loaded = OpenXMLCompressed(*templ, u);
    platform::system::yieldEvents();
    return loaded;
}

// A missing sDest is simply copied, and one at least as new as sSource is left alone. Otherwise
// the merge starts from the installed document and appends the user's events, so everything
// outside the event list comes from sSource. The early returns of the merge leave sDest as it was.
bool Application::CopyAppDeskFile(const std::string& sSource, const std::string& sDest) {
    auto& files = sharedState().fileLibrary();
    // The installed log is only read: merged into itself it would take this user's events.
    std::error_code same;
    if (std::filesystem::equivalent(platform::system::toSystemPath(sSource), platform::system::toSystemPath(sDest),
                                    same))
        return true;
    if (!files.FileExists(sDest)) return platform::system::copyFile(sSource, sDest);
    std::error_code ec1, ec2;
    const auto tSource = std::filesystem::last_write_time(sSource, ec1);
    const auto tDest = std::filesystem::last_write_time(sDest, ec2);
    // The merge is skipped only when both times could be read; a time that cannot be read leads on
    // to the merge. Equal times count as up to date.
    if (!ec1 && !ec2 && tSource <= tDest) return true;
    std::shared_ptr<ovdatlib::clsOVXML> installed;
    try {
        auto user = newOVXML();
        installed = newOVXML();
        if (!user || !installed) return false;
        Variant dest(sDest), source(sSource);
        const bool userLoaded = user->OVLoadXMLData(dest, false, false, false, false, false, false);
        const bool installedLoaded = installed->OVLoadXMLData(source, false, false, false, false, false, false);
        if (!userLoaded || !installedLoaded) return false;
        const auto userEvents =
            documentNode(*user).selectNodes("Application/clsEventLog/colEvents/clsEvent").toVector();
        // One event means the template event alone, so there is nothing of the user's to carry
        // over. With four events the loop below appends clones of those at indexes 1 to 3.
        if (userEvents.size() <= 1) return false;
        Node target = documentNode(*installed).selectSingleNode("Application/clsEventLog/colEvents");
        if (!target) return false;
        // The first event of every log file is its template and stays the installed one.
        for (std::size_t i = 1; i < userEvents.size(); ++i) target.appendChild(userEvents[i].cloneNode(true));
        // The user's log is replaced whole, only once the merged one is written.
        return platform::system::replaceFileContent(sDest, installed->XMLDOMDocument()->xml()) == 0;
    } catch (...) {
        logXmlFailure(installed.get(), "Application.CopyAppDeskFile");
        return false;
    }
}

// Maps the names used by late-bound callers to the methods. The table is static, so it is built at
// the first call and shared by all instances. A name with a letter but no getter, such as
// bReleaseBuild or sPathApp, can be set but not read this way.
const MemberTable& Application::memberTable() const {
    using C = Application;
    static const MemberTable table("Application", {
                                                      letter<&C::setBReleaseBuild>("bReleaseBuild"),
                                                      getter<&C::clsLanguage>("clsLanguage"),
                                                      getter<&C::clsDefinitions>("clsDefinitions"),
                                                      getter<&C::clsWSList>("clsWSList"),
                                                      getter<&C::Projects>("Projects"),
                                                      getter<&C::clsEventLog>("clsEventLog"),
                                                      getter<&C::sEnvDatabasePath>("sEnvDatabasePath"),
                                                      letter<&C::setSEnvDatabasePath>("sEnvDatabasePath"),
                                                      getter<&C::sAppDataPath>("sAppDataPath"),
                                                      letter<&C::setSAppDataPath>("sAppDataPath"),
                                                      getter<&C::sLocalAppDataPath>("sLocalAppDataPath"),
                                                      letter<&C::setSLocalAppDataPath>("sLocalAppDataPath"),
                                                      letter<&C::setSPathApp>("sPathApp"),
                                                      letter<&C::setSPathAppDataAllUsers>("sPathAppDataAllUsers"),
                                                      getter<&C::sPathAppDataAllUsers>("sPathAppDataAllUsers"),
                                                      method<&C::LoadDefinitions>("LoadDefinitions"),
                                                      method<&C::LoadLanguage>("LoadLanguage"),
                                                      method<&C::LoadWeatherStations>("LoadWeatherStations"),
                                                      method<&C::LoadDefaultFile>("LoadDefaultFile"),
                                                      method<&C::CopyAppDeskFile>("CopyAppDeskFile"),
                                                      method<&C::ConvertStatus>("ConvertStatus"),
                                                  });
    return table;
}

}  // namespace kv3dom
