#pragma once
// What the child forms and the hosting routines reach of the main window, through one small
// interface that the main window implements (tests use a recording double). Sizes in twips.
#include <QString>

#include <string>

class QWidget;

namespace kestravo3 {

class IMainWindowHost {
public:
    virtual ~IMainWindowHost();

    // The main window itself (owner of message boxes and help) and its client area, the
    // parent of the shown child form.
    virtual QWidget* mainWindow() = 0;
    virtual QWidget* clientArea() = 0;
    virtual int clientScaleWidth() const = 0;
    virtual int clientScaleHeight() const = 0;

    // lblLocation's caption.
    virtual void setLocationCaption(const QString& caption) = 0;

    // The client area's scroll bars (clsScrollbars): the ranges and pages, both bars hidden;
    // then SetScrollbars shows the ones the client area needs.
    virtual void setScrollRanges(int vMax, int hMax, int vPage, int hPage) = 0;
    virtual void SetScrollbars() = 0;

    // The lists the focus leaves a child form for.
    virtual bool strategyListVisible() const = 0;
    virtual void focusStrategyList() = 0;
    virtual bool validationTreeVisible() const = 0;
    virtual void focusValidationTree() = 0;
    virtual void focusContentsTree() = 0;

    // The contents tree (tvContents), by node key.
    virtual int contentsNodeCount() const = 0;
    virtual bool contentsNodeExists(const std::string& key) const = 0;
    virtual void addContentsNode(const std::string& key, const std::string& text, const std::string& image) = 0;
    virtual void removeContentsNode(const std::string& key) = 0;

    // Enabled of the main window (a shown pop-up disables it).
    virtual void setMainWindowEnabled(bool enabled) = 0;
    // The comparison commands; and whether "StrategyStop" is enabled (an analysis is running).
    virtual void EnableComparisonTools(bool bHasDoc, bool bHasComparison, bool bRunning) = 0;
    virtual bool strategyStopEnabled() const = 0;
};

// The main window while the program runs; nullptr before it exists (the routines that need it
// then do nothing).
extern IMainWindowHost* gMainWindow;

}  // namespace kestravo3
