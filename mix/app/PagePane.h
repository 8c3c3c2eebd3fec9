#pragma once
// The page pane of a window of the mix program, as the windows use it: go to an address, the
// address shown, the browser's standard commands (cut, copy, paste, page setup, print, print
// preview) and their status, and the page shown as the host mirrors it (its text inputs, its
// elements by id, its buttons). The program's pane is the embedded browser (BrowserPagePane.h);
// tests put a recording pane in its place.
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ovvanto1 {

// The browser's standard command ids and execution options.
namespace olecmd {
inline constexpr int32_t OLECMDID_PAGESETUP = 8;
inline constexpr int32_t OLECMDID_PRINT = 6;
inline constexpr int32_t OLECMDID_PRINTPREVIEW = 7;
inline constexpr int32_t OLECMDID_CUT = 11;
inline constexpr int32_t OLECMDID_COPY = 12;
inline constexpr int32_t OLECMDID_PASTE = 13;
inline constexpr int32_t OLECMDEXECOPT_DODEFAULT = 0;
inline constexpr int32_t OLECMDEXECOPT_DONTPROMPTUSER = 2;
inline constexpr int32_t OLECMDF_SUPPORTED = 1;
inline constexpr int32_t OLECMDF_ENABLED = 2;
}  // namespace olecmd

// A text input of a form of the page shown: its name and its value as last typed.
struct PageInput {
    std::string name;
    std::string value;
};

// Which window's host rules a pane follows: the main window's or the busy pop-up's.
enum class PaneRole { Main, PopUp };

class IPagePane {
public:
    virtual ~IPagePane() = default;

    virtual QWidget* widget() = 0;
    virtual void Navigate(const std::string& address) = 0;
    // The address of the page shown or being loaded; empty before the first navigation.
    virtual std::string LocationURL() const = 0;
    virtual void ExecWB(int32_t cmdId, int32_t execOption) = 0;
    // OLECMDF_SUPPORTED and OLECMDF_ENABLED bits of a command.
    virtual int32_t QueryStatusWB(int32_t cmdId) const = 0;

    // The page shown, as mirrored for the host: text inputs inside its forms in document order,
    // and its elements by id.
    virtual std::vector<PageInput> TextInputs() const = 0;
    virtual bool HasElement(const std::string& id) const = 0;
    virtual void SetElementStyle(const std::string& id, const std::string& property, const std::string& value) = 0;
    virtual void SetElementText(const std::string& id, const std::string& text) = 0;
    // Makes every element whose id or name is `lookupName` report its clicks (onButtonClick).
    virtual void BindButtons(const std::string& lookupName) = 0;
    // Assigns the first image of the page its own address again (the file is read anew).
    virtual void ReloadFirstImage() = 0;
    // Whether the pane has drawn the page's content (more than one blank colour on it).
    virtual bool ShowsContent() const = 0;
    // The page reports (onPainted) once it has drawn a frame with what was set on it before.
    virtual void ReportNextPaint() = 0;

    // What the pane reports to its window.
    std::function<void()> onDocumentComplete;
    std::function<void()> onPainted;
    std::function<void(bool hasFocus)> onFocusChange;
    // A text input of the page changed as the user typed: its name and its value now.
    std::function<void(const std::string& name, const std::string& value)> onInputChange;
    // A click on a bound button: the button's name.
    std::function<void(const std::string& name)> onButtonClick;
    // A key with Ctrl held in a page of the main window: true when the host handled it.
    std::function<bool(int virtualKey, bool ctrl)> onTranslateAccelerator;
};

// Makes the panes of the program's windows; the program's own makes the embedded browser.
// Tests set their own (an empty factory restores the program's).
using PaneFactory = std::function<std::unique_ptr<IPagePane>(PaneRole role, QWidget* parent)>;
void setPaneFactory(PaneFactory factory);
std::unique_ptr<IPagePane> createPagePane(PaneRole role, QWidget* parent);

}  // namespace ovvanto1
