#pragma once
// A start of the program inside the test: its own hives, data and runtime folders, the message
// boxes and the options dialog recorded, a main window that records the calls later windows
// take over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "app/frame/frm_Helper.h"
#include "app/frame/frm_MDI.h"
#include "app/frame/IGUIView.h"
#include "app/frame/Views.h"
#include "app/frame/mod_Main.h"
#include "app/frame/mod_LocateEnvData.h"
#include "app/frame/tests/RecordingPopUpBrowser.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/colStrategies.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/forms/Twips.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/clsOVRegistry.h"
#include "testsupport/TestSupport.h"

namespace kestravo3::testing {

struct Box {
    std::string prompt;
    int32_t flags;
    std::string title;
};

// The main window as Main builds it, recording what the later issues' members receive.
class RecordingMDI : public frm_MDI {
public:
    void MenuAction(const std::string& sKey) override {
        actions.push_back(sKey);
        if (runActions) frm_MDI::MenuAction(sKey);
    }
    bool runActions = false;  // the real dispatcher after recording the key
    bool StartNewProject(bool bClearTree, bool bAsk) override {
        calls.push_back(std::string("StartNewProject ") + (bClearTree ? "1" : "0") + (bAsk ? "1" : "0"));
        return false;
    }
    // Recorded; with realViews also run by the window itself; with followCurrent the row's
    // strategy becomes mo_Strategy, as the views make it.
    bool realViews = false;
    bool followCurrent = false;
    void SetCurrentStrategy(QTreeWidgetItem* oItem) override {
        madeCurrent.push_back(oItem);
        if (realViews) frm_MDI::SetCurrentStrategy(oItem);
        else if (followCurrent && oItem && mo_Strategies)
            mo_Strategy = mo_Strategies->Item(
                platform::automation::Variant(oItem->data(0, Qt::UserRole).toString().toStdString()));
    }
    std::vector<QTreeWidgetItem*> madeCurrent;
    void SetView(int32_t iView) override {
        views.push_back(iView);
        if (realViews) frm_MDI::SetView(iView);
    }
    std::vector<int32_t> views;
    void OpenProjectFiles(const std::string& sFile, int32_t iNumFiles,
                          const std::vector<std::string>& sFiles) override {
        opened.push_back({sFile, iNumFiles, sFiles});
    }
    struct Open {
        std::string single;
        int32_t count;
        std::vector<std::string> names;
    };
    std::string GetSaveAsFileName(bool& bCanceled) override {
        calls.push_back("GetSaveAsFileName");
        bCanceled = saveAsName.empty();
        return saveAsName;
    }
    bool SaveProjectFile(const std::string& file) override {
        calls.push_back("SaveProjectFile " + file);
        return saveSucceeds;
    }
    std::vector<std::string> calls;
    std::string saveAsName;
    bool saveSucceeds = true;
    bool HandOver(const std::u16string& text) override {
        handOvers.push_back(text);
        return frm_MDI::HandOver(text);
    }
    std::vector<std::string> actions;
    std::vector<Open> opened;
    std::vector<std::u16string> handOvers;
    bool shown = false;
    platform::forms::TwipRect placeAtFirstShow;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Show && !shown) {
            shown = true;
            placeAtFirstShow = platform::forms::geometryTwips(*this);
        }
        return frm_MDI::event(e);
    }
};

class Kv3StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ovtest::freshTestFolder();
        env.set("OV_REGISTRY_DIR", (dir / "registry").string());
        env.set("OV_MACHINE_REGISTRY_DIR", std::string(OV_BUILD_DIR_PATH) + "/registry/machine");
        env.set("XDG_DATA_HOME", (dir / "data").string());
        env.set("HOME", (dir / "home").string());
        runtime = ovtest::shortFolder("kv3");
        env.set("XDG_RUNTIME_DIR", runtime.string());
        std::filesystem::create_directories(dir / "data");
        savedHook = ovutillib::setMessageBoxHook([this](const std::string& p, int32_t f, const std::string& t) {
            boxes.push_back({p, f, t});
            return boxAnswer;
        });
        mod_Main::setOptionsDialog([this](const std::string& page) {
            optionPages.push_back(page);
            if (onOptions) onOptions();
        });
        mod_LocateEnvData::setCDDriveList([](std::vector<std::string>&) { return true; });
        RegisterProgramClasses();
        // The pop-up's pages are not looked at here: a stand-in in place of the browser engine.
        setPopUpBrowserFactory([this](QWidget* parent) {
            auto browser = std::make_unique<RecordingPopUpBrowser>(parent);
            popUpBrowser = browser.get();
            return browser;
        });
        // No application manager unless a test asks for one.
        platform::automation::registerClass("projAppManager.clsAppManager", [] { return nullptr; });
    }
    void TearDown() override {
        mod_Main::EndProgram();
        setPopUpBrowserFactory({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mod_Main::setOptionsDialog({});
        mod_LocateEnvData::setCDDriveList({});
        platform::automation::unregisterClass("projAppManager.clsAppManager");
        platform::automation::unregisterClass("projKV3DOM.Application");
        ovutillib::setMessageBoxHook(savedHook);
        std::error_code ec;
        std::filesystem::remove_all(runtime, ec);
    }

    // A program folder with the installed data of the build, less the files named.
    std::string programFolder(const std::vector<std::string>& without = {}) {
        const std::filesystem::path bin = std::string(OV_BUILD_DIR_PATH) + "/bin";
        const std::filesystem::path folder = dir / "program";
        std::filesystem::create_directories(folder);
        for (const char* name : {"default.xml", "definitions.xml", "Languages", "wstation.mdb", "appdesk.xml"}) {
            if (std::find(without.begin(), without.end(), name) != without.end()) continue;
            std::filesystem::create_symlink(bin / name, folder / name);
        }
        return folder.string();
    }
    static std::string envDataFolder() { return std::string(OV_BUILD_DIR_PATH) + "/bin/EnvData/"; }

    static void storeOption(const std::string& subKey, const std::string& name, const std::string& text) {
        ovutillib::clsOVRegistry reg;
        reg.SetRoot(ovutillib::HkeyCurrentUser);
        reg.SetKey(std::string(kProgramRegistryKey) + "\\" + subKey);
        reg.SetValue(platform::automation::Variant(name), text);
    }

    // The build's environment data, and no project made at start.
    void storeQuietStartOptions() {
        storeOption("Options", "EnvDataPath", envDataFolder());
        storeOption("Options", "CreateNewProject", "False");
    }

    // The program started in a main window of the test's own class; nullptr when it ended early.
    template <class Window>
    Window* startWindow(const std::string& folder, const std::string& commandLine = {},
                        const std::string& programName = {}) {
        Window* window = nullptr;
        StartupSettings settings;
        settings.programFolder = folder;
        settings.programName = programName;
        settings.commandLine = commandLine;
        settings.createMainWindow = [&window] {
            auto w = std::make_unique<Window>();
            window = w.get();
            return w;
        };
        mod_Main::Main(settings);
        return gMDI ? window : nullptr;
    }
    RecordingMDI* start(const std::string& folder, const std::string& commandLine = {},
                        const std::string& programName = {}) {
        return startWindow<RecordingMDI>(folder, commandLine, programName);
    }

    platform::forms::testing::WithApplication app;
    ovtest::ScopedEnv env;
    std::filesystem::path dir;
    std::filesystem::path runtime;
    ovutillib::MessageBoxHook savedHook;
    std::vector<Box> boxes;
    int32_t boxAnswer = 1;
    std::vector<std::string> optionPages;
    std::function<void()> onOptions;
    RecordingPopUpBrowser* popUpBrowser = nullptr;
};

// The program started on the build's data, no project created at start: its main window.
class Kv3StartedWindowTest : public Kv3StartupTest {
protected:
    void SetUp() override {
        Kv3StartupTest::SetUp();
        storeQuietStartOptions();
        window = start(programFolder());
        ASSERT_NE(window, nullptr);
        boxes.clear();
    }
    // The window's model references and the views and program values a test set, released
    // before the program ends.
    void releaseWindowModel() {
        window->mo_StrategySink_.disconnect();
        window->mo_Project = nullptr;
        window->mo_Strategies = nullptr;
        window->mo_Comparisons = nullptr;
        window->mo_Strategy = nullptr;
        window->mo_Comparison = nullptr;
        gCurrentForm = nullptr;
        ReleaseViews();
        giProjectType = 0;
        giStrategyType = 0;
        giCurrentView = 0;
    }
    RecordingMDI* window = nullptr;
};

}  // namespace kestravo3::testing
