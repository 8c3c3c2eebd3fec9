#pragma once
// The pavement program's options, kept under the current user's key
// "Software\The Orvell Group\KV3\Options", and the stored positions of its windows under
// "...\WindowPos\<form key>". Created once at start (it reads every option) and written back
// when it is released.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/automation/Variant.h"

class QWidget;
class QSize;

namespace ovutillib {
class clsOVRegistry;
}

namespace kestravo3 {

class clsKV3Options {
public:
    using Variant = platform::automation::Variant;

    // Opens the options key (created when missing) and reads every option; raises the
    // registry's error when the key cannot be opened.
    clsKV3Options();
    // Writes the options.
    ~clsKV3Options();
    clsKV3Options(const clsKV3Options&) = delete;
    clsKV3Options& operator=(const clsKV3Options&) = delete;

    void LoadOptions();
    void SaveOptions();
    // Places the window as stored under the form key; nothing on any failure.
    void GetRegFormPosition(QWidget& form, const std::string& formKey);
    // Stores the window's state, and its rectangle when it is a normal window.
    void SaveRegFormPosition(QWidget& form, const std::string& formKey);

    bool bShowValidation() const { return bShowValidation_; }
    void bShowValidation(bool v) { bShowValidation_ = v; }
    const std::string& sEngineerName() const { return sEngineerName_; }
    void sEngineerName(std::string v) { sEngineerName_ = std::move(v); }
    bool bMRUFullPaths() const { return bMRUFullPaths_; }
    void bMRUFullPaths(bool v) { bMRUFullPaths_ = v; }
    int32_t iNumMRUFiles() const { return iNumMRUFiles_; }
    void iNumMRUFiles(int32_t v) { iNumMRUFiles_ = v; }
    bool bCreateNewProject() const { return bCreateNewProject_; }
    void bCreateNewProject(bool v) { bCreateNewProject_ = v; }
    const std::string& sEnvDataPath() const { return sEnvDataPath_; }
    void sEnvDataPath(std::string v) { sEnvDataPath_ = std::move(v); }
    bool bFillStrategy() const { return bFillStrategy_; }
    void bFillStrategy(bool v) { bFillStrategy_ = v; }
    bool bShowStatusBar() const { return bShowStatusBar_; }
    void bShowStatusBar(bool v) { bShowStatusBar_ = v; }
    const std::string& sDefaultDataFilePath() const { return sDefaultDataFilePath_; }
    // Marks the folder changed only when the text differs.
    void sDefaultDataFilePath(const std::string& v);
    bool bInitMap() const { return bInitMap_; }
    void bInitMap(bool v) { bInitMap_ = v; }
    bool bSaveWindowPos() const { return bSaveWindowPos_; }
    void bSaveWindowPos(bool v) { bSaveWindowPos_ = v; }
    bool bHasPrintPreview() const { return bHasPrintPreview_; }
    void bHasPrintPreview(bool v) { bHasPrintPreview_ = v; }
    bool bEAJPCPFill() const { return bEAJPCPFill_; }
    void bEAJPCPFill(bool v) { bEAJPCPFill_ = v; }
    bool bUSCS() const { return bUSCS_; }
    void bUSCS(bool v) { bUSCS_ = v; }
    bool bMetric() const { return bMetric_; }
    void bMetric(bool v) { bMetric_ = v; }
    bool bPromptAnalysisSave() const { return bPromptAnalysisSave_; }
    void bPromptAnalysisSave(bool v) { bPromptAnalysisSave_ = v; }

    // The screen's size in twips that the position routines fit windows into; the primary
    // screen unless a test puts another in place (an empty function restores it).
    using ScreenSize = std::function<QSize()>;
    static void setScreenSize(ScreenSize size);

private:
    struct Option;
    static const Option* findOption(const char* name);
    bool OpenOptionsKey();
    Variant GetOptionValue(const std::string& name, const Variant& defaultValue, int32_t iType) const;
    void SetOptionValue(const std::string& name, const Variant& value);
    void writeOption(const char* name);

    std::shared_ptr<ovutillib::clsOVRegistry> registry_;

    bool bPromptAnalysisSave_ = true;
    bool bEAJPCPFill_ = true;
    bool bHasPrintPreview_ = false;
    bool bCreateNewProject_ = true;
    bool bFillStrategy_ = true;
    bool bShowStatusBar_ = true;
    bool bShowValidation_ = true;
    bool bMRUFullPaths_ = true;
    std::string sEnvDataPath_;
    std::string sEngineerName_;
    std::string sDefaultDataFilePath_;
    int32_t iNumMRUFiles_ = 4;
    bool bSaveWindowPos_ = true;
    bool bMetric_ = false;
    bool bUSCS_ = true;

    bool bInitMap_ = false;
    bool bDefaultDataFilePathDirty_ = false;
};

}  // namespace kestravo3
