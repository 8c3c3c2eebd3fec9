/*
 * Gives each test of the viewer a fresh folder tree and points the environment variables at it
 * before a viewer starts. A test usually writes a database with install and then calls
 * startViewer, which creates the form, loads it and returns a reference while the fixture keeps
 * ownership. Message boxes go to a hook that records them in boxes_ and answers at once, so a test
 * reads them afterwards instead of waiting on a dialog. TearDown undoes this in order: viewer,
 * hook, folders.
 */
#pragma once
// What the viewer's tests share: a folder of the test's own that stands in for the program
// folder, the user's data folder, the temporary folder and the registry hives; the classes the
// viewer creates by ProgID, registered in this process; databases written from XML text; the
// message boxes the viewer would have shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/Component.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/browser/tests/BrowserTestApp.h"
#include "platform/http/ServerXmlHttp.h"
#include "platform/xml/Document.h"
#include "platform/xml/XmlObjects.h"
#include "shared/datalib/clsOVXML.h"
#include "shared/datalib/clsOVXSLTemplate.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/clsOVzlib.h"
#include "tools/refdb/CompressedDatabase.h"
#include "tools/refdb/frm_Main.h"

namespace ovrefdb::testing {

namespace fs = std::filesystem;

struct ShownBox {
    std::string prompt;
    int32_t flags;
    std::string title;
};

inline void registerViewerClasses() {
    // SetUp calls this for every test; the static initialiser makes the registration run once per
    // process.
    static const bool done = [] {
        using platform::automation::createObject;
        using platform::automation::registerClass;
        platform::xml::registerXmlClasses();
        registerClass("projOVDataLibrary.clsOVXML", &createObject<ovdatlib::clsOVXML>);
        registerClass("projOVDataLibrary.clsOVXSLTemplate", &createObject<ovdatlib::clsOVXSLTemplate>);
        registerClass("projOVUtilityLibrary.clsOVzlib", &createObject<ovutillib::clsOVzlib>);
        registerClass("projOVUtilityLibrary.clsOVFileLibrary", &createObject<ovutillib::clsOVFileLibrary>);
        registerClass("MSXML2.ServerXMLHTTP.4.0", &createObject<platform::http::ServerXmlHttpRequest>);
        return true;
    }();
    (void)done;
}

inline std::string readFile(const fs::path& path) {
    // A file that cannot be opened gives an empty string and no error, so a wrong path shows only
    // later, when the text is used.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline fs::path sourcePath(const std::string& relative) {
    const char* src = std::getenv("OV_SOURCE_DIR");
    return fs::path(src ? src : ".") / relative;
}

inline std::string fixtureXml(const std::string& name) {
    return readFile(sourcePath("tools/refdb/tests/fixtures/" + name));
}
inline std::string sampleXml() { return readFile(sourcePath("data/refdb/ovrefdb.xml")); }

// The XML text of a database with its version replaced.
inline std::string withVersion(std::string xml, const std::string& version) {
    // The 9 is the length of "<version>", so start is the first character after the tag. In
    // "<version>3</version>" one character is replaced. The text must contain the element, as the
    // result of find is not checked.
    const auto start = xml.find("<version>") + 9;
    return xml.replace(start, xml.find("</version>") - start, version);
}

class RefDbTest : public ::testing::Test, public platform::browser::testing::WithBrowserApplication {
protected:
    void SetUp() override {
        registerViewerClasses();
        const char* tmp = std::getenv("OV_TEST_TMP");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Names of parameterised tests contain slashes, which would split the folder name into
        // nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::path(tmp && *tmp ? tmp : fs::temp_directory_path().string()) / name;
        // Clears what an earlier run left if it ended before TearDown.
        fs::remove_all(dir_);
        // The data folder has to exist before the start: without it the viewer reads the installed
        // file in place.
        for (const char* sub : {"program", "data", "tmp", "registry-user", "registry-machine"})
            fs::create_directories(dir_ / sub);
        programFolder_ = (dir_ / "program").string() + "/";
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        ::setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
        ::setenv("OV_REGISTRY_DIR", (dir_ / "registry-user").c_str(), 1);
        ::setenv("OV_MACHINE_REGISTRY_DIR", (dir_ / "registry-machine").c_str(), 1);
        // The hook captures this fixture, so it must be taken out again before the fixture goes
        // away.
        previousHook_ =
            ovutillib::setMessageBoxHook([this](const std::string& prompt, int32_t flags, const std::string& title) {
                boxes_.push_back({prompt, flags, title});
                return 1;
            });
    }
    void TearDown() override {
        // The viewer goes first, while the hook and its folders still exist, so that a box shown
        // during its destruction is still recorded.
        viewer_.reset();
        ovutillib::setMessageBoxHook(previousHook_);
        std::error_code ec;
        // With the error code, a folder that cannot be deleted throws no exception out of
        // TearDown.
        fs::remove_all(dir_, ec);
    }

    // The data folder the viewer makes below the user's data folder.
    fs::path dataFolder() const { return dir_ / "data" / "The Orvell Group" / "Refernce Database" / "1"; }
    fs::path installedPath() const { return fs::path(programFolder_) / "ovrefdb.xml"; }

    // Writes a container file of the XML text.
    static void writeDatabase(const fs::path& path, const std::string& xml) {
        auto document = platform::xml::Document::create();
        document->setPreserveWhiteSpace(false);
        // A failed ASSERT leaves only this function; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(document->loadXML(xml)) << document->parseError().reason;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(SaveCompressedDatabase(*document, path.string()));
    }
    void install(const std::string& xml) { writeDatabase(installedPath(), xml); }

    // The viewer started on the program folder, as the program starts it.
    frm_Main& startViewer() {
        // A second call destroys the earlier viewer, and references to it end there.
        viewer_ = std::make_unique<frm_Main>(programFolder_);
        viewer_->FormLoad();
        return *viewer_;
    }

    fs::path dir_;
    std::string programFolder_;
    std::vector<ShownBox> boxes_;
    std::unique_ptr<frm_Main> viewer_;
    ovutillib::MessageBoxHook previousHook_;
};

}  // namespace ovrefdb::testing
