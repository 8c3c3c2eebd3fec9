/*
 * Sets up and holds the parts a mix design session shares: the user's data folder, event log,
 * definitions, string table, options, style sheets and the open project. The constructor only
 * creates objects; InitApp finds the folders, merges the event log, then loads the XML files and
 * style sheets, and must run before a project can open the default file. Both XML loaders go
 * through one reader that turns exceptions into logged events. Style sheets call back into the
 * application and the definitions through two small extension objects, and automation callers
 * reach the members by name through the member table.
 */
#include "mix/model/Application.h"

#include <cstring>
#include <filesystem>
#include <set>

#include "mix/model/Project.h"
#include "mix/model/PageStyles.h"
#include "mix/model/clsDefinitions.h"
#include "mix/model/clsOptions.h"
#include "mix/model/mo_XML.h"
#include "platform/automation/Format.h"
#include "platform/system/ReplaceFile.h"
#include "platform/system/SharedLibrary.h"
#include "platform/system/StagingFolder.h"
#include "platform/system/SystemPath.h"
#include "platform/system/UserFolders.h"
#include "shared/datalib/clsOVXML2.h"
#include "shared/datalib/clsOVXMLFunctions.h"
#include "shared/eventlog/ErrObject.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace ovvantodom {

using namespace platform::automation;
using platform::xml::Node;
using platform::xml::XPathValue;

namespace {

constexpr int32_t kRoamingAppData = 26;
// Both numbers are passed on to GetSpecialFolder by dataFolder.
constexpr int32_t kLocalAppData = 28;
// The hidden chart form's chart: 5760 x 5040 twips (384 x 336 pixels).
constexpr double kChartWidthTwips = 5760;
// Both sizes rest on 15 twips to the pixel: 5760 / 15 = 384 and 5040 / 15 = 336.
constexpr double kChartHeightTwips = 5040;

// Passes its own address, so the folder found is that of the module containing this code, which
// need not be the folder of the running program.
std::string libraryFolder() { return platform::system::moduleFolder(reinterpret_cast<const void*>(&libraryFolder)); }

// Turns whatever XPath type a style sheet passes into a whole number. A double loses its fraction
// (3.9 gives 3), a boolean gives 1 or 0, and a node list counts by the text of its first node, or
// as 0 when empty. Only an argument that is absent altogether throws.
long numberArgument(const std::vector<XPathValue>& arguments, std::size_t i) {
    if (i >= arguments.size()) throw std::runtime_error("missing argument");
    const XPathValue& v = arguments[i];
    if (const auto* d = std::get_if<double>(&v)) return static_cast<long>(*d);
    if (const auto* s = std::get_if<std::string>(&v)) return static_cast<long>(Val(*s));
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    const auto& nodes = std::get<platform::xml::NodeList>(v);
    return nodes.length() > 0 ? static_cast<long>(Val(nodes.item(0).text())) : 0;
}

// The members a style sheet may call on the application ("urn:Application").
class ApplicationExtension : public platform::xml::ExtensionObject {
public:
    explicit ApplicationExtension(const Application* app) : app_(app) {}
    bool hasMember(const std::string& name) const override { return name == "sStringTable"; }
    // The name is not looked at, because hasMember admits just one.
    XPathValue call(const std::string&, const std::vector<XPathValue>& arguments) override {
        return app_->sStringTable(static_cast<int32_t>(numberArgument(arguments, 0)));
    }

private:
    const Application* app_;  // the application outlives the processors it makes
};

// The members a style sheet may call on the definitions ("urn:clsDefinitions").
class DefinitionsExtension : public platform::xml::ExtensionObject {
public:
    explicit DefinitionsExtension(std::shared_ptr<clsDefinitions> definitions) : definitions_(std::move(definitions)) {}
    bool hasMember(const std::string& name) const override { return name == "sUnitText" || name == "GetNameByData"; }
    // Any name other than sUnitText is handled as GetNameByData, so a member added to hasMember
    // needs its own branch here.
    XPathValue call(const std::string& name, const std::vector<XPathValue>& arguments) override {
        if (name == "sUnitText") return definitions_->sUnitText(static_cast<int32_t>(numberArgument(arguments, 0)));
        return definitions_->GetNameByData(static_cast<int32_t>(numberArgument(arguments, 0)),
                                           static_cast<int32_t>(numberArgument(arguments, 1)));
    }

private:
    // Shared, so the definitions live at least as long as a processor that may call them.
    std::shared_ptr<clsDefinitions> definitions_;
};

}  // namespace

// An empty programFolder is allowed: InitApp then uses the folder of this library.
Application::Application(std::string programFolder) : programFolder_(std::move(programFolder)) {
    zlib_ = std::make_shared<ovutillib::clsOVzlib>();
    log_ = std::make_shared<OVAppManager::clsOVAppManager>();
    options_ = std::make_shared<clsOptions>();
    chart_ = platform::chart::Chart::create();
    chart_->setSizeTwips(kChartWidthTwips, kChartHeightTwips);
    definitions_ = std::make_shared<clsDefinitions>();
}

// The cleanup touches the disk and may throw, and an exception leaving a destructor would end the
// program, so it is dropped here. The project is released in the body, while the log, options and
// definitions still exist.
Application::~Application() {
    try {
        cleanLocalFolder();
    } catch (...) {
    }
    project_.reset();
}

void Application::cleanLocalFolder() const {
    // The path is empty until InitApp has made the folder. Without this check the last line would
    // delete a Temp.html in the current folder.
    if (sLocalAppDataPath_.empty()) return;
    const ovutillib::clsOVFileLibrary files;
    std::error_code ec;
    // Looks at the folder itself and not at its subfolders. If it cannot be opened, the error code
    // keeps the constructor from throwing and the loop has nothing to visit.
    for (const auto& entry : std::filesystem::directory_iterator(sLocalAppDataPath_, ec)) {
        if (entry.path().extension() == ".png" && entry.is_regular_file(ec))
            files.OVDeleteFile(entry.path().string(), true);
    }
    files.OVDeleteFile(sLocalAppDataPath_ + "Temp.html", false);
}

// Makes the application's folder below the given special folder and returns its path with a
// closing separator. An empty result means failure, with the reason left in dataFolderFailure_ for
// InitApp to log.
std::string Application::dataFolder(int32_t specialFolder, const std::string& as_AppName) {
    const ovutillib::clsOVFileLibrary files;
    const std::string special = files.GetSpecialFolder(specialFolder);
    if (special.empty()) {
        dataFolderFailure_ = "The user's data folder is not known (neither XDG_DATA_HOME nor a home folder is set).";
        return {};
    }
    const std::string folder =
        files.AddDirSep(files.AddDirSep(files.AddDirSep(special) + "The Orvell Group") + as_AppName);
    if (const int e = platform::system::makeUserFolder(platform::system::toSystemPath(folder))) {
        dataFolderFailure_ = folder + ": " + std::strerror(e);
        return {};
    }
    return folder;
}

// Once a step fails, the loading steps after it are skipped, but only a failure to make the data
// folder returns at once. In the other cases the style file and options further down are still
// handled, and the result is false.
bool Application::InitApp(const std::string& as_AppName) {
    bool ok = false;
    const ovutillib::clsOVFileLibrary files;
    try {
        sAppPath_ = files.AddDirSep(programFolder_.empty() ? libraryFolder() : programFolder_);
        dataFolderFailure_.clear();
        sLocalAppDataPath_.clear();
        // The roaming folder only has to exist; its path is not kept. If it cannot be made, the
        // local one is not tried, so the failure text still describes the first problem.
        if (!dataFolder(kRoamingAppData, as_AppName).empty())
            sLocalAppDataPath_ = dataFolder(kLocalAppData, as_AppName);
        if (sLocalAppDataPath_.empty()) {
            logEvent(std::nullopt, "Application.InitApp", "The data folder could not be made: " + dataFolderFailure_);
            return false;
        }
        // What a killed process left there goes now: its staging copies and the temporary files
        // of the saves it did not finish.
        platform::system::removeAbandonedStaging(sLocalAppDataPath_);
        // The merge replaces the user's file as a whole, so it comes before the log is pointed at
        // that file.
        ok = MergeAppDeskFile(sAppPath_ + "appdesk.xml", sLocalAppDataPath_ + "appdesk.xml");
        log_->sAppDeskFile(sLocalAppDataPath_ + "appdesk.xml");
        if (ok) ok = LoadDefinitions(sAppPath_ + "Definitions.xml");
        if (ok) ok = LoadLanguage(sAppPath_ + "Languages\\English.xml");
        // Both templates are created even after a failed step, so the pointers are set either way.
        // Only loading the style sheets depends on ok.
        reportStylesheet_ = std::make_shared<ovdatlib::clsOVXSLTemplate2>();
        reportStylesheet_->setClsOVAppManager(log_);
        eventLogStylesheet_ = std::make_shared<ovdatlib::clsOVXSLTemplate2>();
        eventLogStylesheet_->setClsOVAppManager(log_);
        if (ok) {
            Variant eventLog(sAppPath_ + "Stylesheets\\EventLog.xsl");
            ok = eventLogStylesheet_->LoadStylesheet(eventLog);
        }
        if (ok) {
            Variant report(sAppPath_ + "Stylesheets\\Report.xsl");
            if (reportStylesheet_->LoadStylesheet(report)) {
                reportProcessor_ = reportStylesheet_->XSLTemplate()->xslTemplate()->createProcessor();
                if (reportProcessor_) addExtensionObjects(*reportProcessor_);
            } else {
                ok = false;
            }
        }
    } catch (...) {
        logEvent(ovevent::currentErrObject(), "Application.InitApp", "");
        ok = false;
    }
    // A block of its own, so that an exception above does not keep the user from getting styles
    // and options.
    try {
        files.FileCopyEx(sAppPath_ + "Stylesheets\\styles.css", sLocalAppDataPath_ + "styles.css", true);
        SetStyleColors(*this);
        options_->LoadOptions();
    } catch (...) {
        logEvent(ovevent::currentErrObject(), "Application.InitApp", "");
        ok = false;
    }
    return ok;
}

void Application::addExtensionObjects(platform::xml::XslProcessor& processor) {
    // A style sheet reaches these objects by binding a prefix to the same URN, so the texts must
    // match the style sheets letter for letter.
    processor.addObject(std::make_shared<ApplicationExtension>(this), "urn:Application");
    processor.addObject(std::make_shared<DefinitionsExtension>(definitions_), "urn:clsDefinitions");
}

// The result is the installed document with the user's own events added, written over the user's
// file. Everything else in the user's file gives way to the installed content, and events marked
// original are not carried over.
bool Application::MergeAppDeskFile(const std::string& source, const std::string& target) {
    const ovutillib::clsOVFileLibrary files;
    // The installed log is only read: merged into itself it would take this user's events.
    std::error_code same;
    // When the target does not exist yet, equivalent reports an error and gives false, so the
    // first start goes on to the plain copy below.
    if (std::filesystem::equivalent(platform::system::toSystemPath(source), platform::system::toSystemPath(target),
                                    same))
        return true;
    if (!files.FileExists(target)) {
        files.FileCopyEx(source, target);
        return true;
    }
    auto user = std::make_shared<ovdatlib::clsOVXML2>();
    auto installed = std::make_shared<ovdatlib::clsOVXML2>();
    user->setClsOVAppManager(log_);
    installed->setClsOVAppManager(log_);
    Variant targetPath(target);
    if (!user->OVLoadXMLData(targetPath)) return false;
    const auto userDocument = user->XMLDOMDocument()->document();
    const std::vector<Node> events = userDocument->selectNodes("AppManager/EventLog/Event[not(@original)]").toVector();
    Variant sourcePath(source);
    if (!installed->OVLoadXMLData(sourcePath)) return false;
    const auto installedDocument = installed->XMLDOMDocument()->document();
    if (!events.empty()) {
        Node sourceLog = installedDocument->selectSingleNode("AppManager/EventLog");
        const Node targetLog = userDocument->selectSingleNode("AppManager/EventLog");
        if (sourceLog) {
            const auto nextID = targetLog ? targetLog.getAttribute("iNextID") : std::nullopt;
            // The user's counter goes on counting in the merged log. It may be too low for the
            // installed events, which MakeEventIdsUnique puts right below.
            if (nextID && sourceLog.getAttribute("iNextID")) sourceLog.setAttribute("iNextID", *nextID);
            // Deep copies, so the events arrive with all their content and the user's document
            // stays as it was.
            for (const Node& event : events) sourceLog.appendChild(event.cloneNode(true));
            MakeEventIdsUnique(sourceLog);
        }
    }
    // Written beside the user's file and renamed over it: a failed save leaves the user's log whole.
    return platform::system::replaceFileContent(target, installedDocument->xml()) == 0;
}

// Renumbers events whose iID is already taken; the first holder in document order keeps it. After
// a merge the installed events come first, so the user's are the ones to change. For example, 1,
// 2, 2, 3 becomes 1, 2, 4, 3, and a stored iNextID below 5 is raised to 5.
void MakeEventIdsUnique(Node& eventLog) {
    std::set<long> used;
    long next = 0;
    const std::vector<Node> events = eventLog.selectNodes("Event").toVector();
    // The highest id is found before anything is renumbered, so a new id cannot meet one that
    // comes later in the list. A missing iID counts as 0.
    for (const Node& event : events) next = std::max(next, static_cast<long>(Val(event.getAttribute("iID").value_or(""))) + 1);
    for (Node event : events) {
        const long id = static_cast<long>(Val(event.getAttribute("iID").value_or("")));
        if (used.insert(id).second) continue;
        used.insert(next);
        event.setAttribute("iID", std::to_string(next++));
    }
    const auto stored = eventLog.getAttribute("iNextID");
    // The counter is only ever raised, and a log without one does not get one.
    if (stored && static_cast<long>(Val(*stored)) < next) eventLog.setAttribute("iNextID", std::to_string(next));
}

// Reads an installed compressed XML file and hands its document to use; any error is logged under
// source with the document; False then, or when the read fails or use says so.
template <class Use>
bool readInstalledFile(const Application& app, const std::string& sFile, const char* source, Use use) {
    const auto holder = std::make_shared<ovdatlib::clsOVXML2>();
    holder->setClsOVAppManager(app.AppManager());
    // Declared outside the try block so that the handler can pass the document to the log. It is
    // still empty if the error came before the document was there.
    Node root;
    try {
        if (!OpenXMLCompressed(app, *holder, sFile)) return false;
        const auto document = holder->XMLDOMDocument()->document();
        root = document->node();
        return use(*document);
    } catch (...) {
        ovdatlib::clsOVXMLFunctions().OVLogXMLEvent2(app.AppManager(), nullptr, ovevent::currentErrObject(), root,
                                                     source);
        return false;
    }
}

bool Application::LoadDefinitions(const std::string& sFile) {
    return readInstalledFile(*this, sFile, "Application.LoadDefinitions", [&](const platform::xml::Document& document) {
        // The definitions are read before the units are looked for, so a file without Units
        // returns false with its definitions already taken in.
        definitions_->ReadDefinitionNodes(document.selectNodes("Definitions/Definition").toVector());
        const Node units = document.selectSingleNode("Definitions/Units");
        if (!units) return false;
        definitions_->ReadUnitNodes(units);
        return true;
    });
}

bool Application::LoadLanguage(const std::string& sFile) {
    return readInstalledFile(*this, sFile, "Application.LoadLanguage", [&](const platform::xml::Document& document) {
        const auto elements = document.selectNodes("Language/sStringTable/ArrayElement").toVector();
        if (elements.empty())
            throw ComError(9, "Application", "Subscript out of range: the language file holds no strings");
        // Filled on the side and moved in at the end, so an error on the way leaves the earlier
        // strings in place. The order of the elements sets the ids: the first one becomes string
        // 1.
        std::vector<std::string> table;
        table.reserve(elements.size());
        for (const Node& e : elements) table.push_back(e.text());
        stringTable_ = std::move(table);
        return true;
    });
}

std::string Application::sStringTable(int32_t ai_ID) const {
    // Ids count from 1. With three strings, 1 to 3 are valid, while 0 and 4 are logged and give an
    // empty text. Negative ids are caught before the cast to an unsigned type could make them
    // huge.
    if (ai_ID < 1 || static_cast<std::size_t>(ai_ID) > stringTable_.size()) {
        logEvent(std::nullopt, "Application.sStringTable", "String ID = " + std::to_string(ai_ID));
        return {};
    }
    return stringTable_[static_cast<std::size_t>(ai_ID) - 1];
}

// True means that the default file was opened. Without ab_OpenDefaultFile the result is false
// although a new, empty project is there, so false alone does not mean that there is no project.
bool Application::CreateNewProject(bool ab_OpenDefaultFile) {
    project_.reset();
    project_ = std::make_shared<Project>();
    // shared_from_this works only while a shared_ptr owns the application; otherwise it throws.
    // The parent is set before InitProject runs.
    project_->SetParent(std::static_pointer_cast<ApplicationServices>(shared_from_this()));
    project_->InitProject();
    if (!ab_OpenDefaultFile) return false;
    if (project_->OpenFile(sAppPath_ + "Default.xml", false)) return true;
    // A project whose default file did not open is dropped, so Project then gives null.
    project_.reset();
    return false;
}

void Application::CloseProject() { project_.reset(); }

// Lets go of the processor before the template it came from. The result is false on every call, so
// it says nothing about success.
bool Application::CloseApp() {
    reportProcessor_.reset();
    reportStylesheet_.reset();
    return false;
}

// These getters return the shared Dispatch base, the form in which the member table gives objects
// out. ProjectValue is null while no project is open.
std::shared_ptr<Dispatch> Application::ProjectValue() const { return project_; }
std::shared_ptr<Dispatch> Application::DefinitionsValue() const { return definitions_; }
std::shared_ptr<Dispatch> Application::OptionsValue() const { return options_; }
std::shared_ptr<Dispatch> Application::AppManagerValue() const { return log_; }

const MemberTable& Application::memberTable() const {
    using C = Application;
    // Built on the first call and then shared by all instances. The texts are the names callers
    // use and may differ from the C++ ones: clsOptions leads to OptionsValue. bDebugPrint has only
    // a letter entry, so it can be set but not read through this table.
    static const MemberTable table("Application",
                                   {
                                       method<&C::CreateNewProject>("CreateNewProject"),
                                       method<&C::InitApp>("InitApp"),
                                       method<&C::CloseApp>("CloseApp"),
                                       getter<&C::sAppPath>("sAppPath"),
                                       getter<&C::sLocalAppDataPath>("sLocalAppDataPath", kApplicationLocalAppDataPath),
                                       getter<&C::sStringTable>("sStringTable"),
                                       getter<&C::DefinitionsValue>("clsDefinitions"),
                                       getter<&C::OptionsValue>("clsOptions"),
                                       getter<&C::ProjectValue>("Project"),
                                       method<&C::CloseProject>("CloseProject"),
                                       getter<&C::AppManagerValue>("AppManager"),
                                       method<&C::LoadLanguage>("LoadLanguage"),
                                       letter<&C::SetbDebugPrint>("bDebugPrint"),
                                   });
    return table;
}

}  // namespace ovvantodom
