/*
 * Shows, hides, locks, raises and finds windows, and hands them text. Callers pass a window handle
 * or a form object, which is asked for its hWnd at run time. The two searches return handles or 0,
 * and a handle from OVFindWindowByCaption may stand for another running program instead of a
 * widget. SendStringData tells the two kinds apart and picks the socket or a copy-data message.
 * The one state shared between calls is the window whose updating is locked.
 */
#include "shared/utility/clsOVWindowLibrary.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/automation/Handles.h"
#include "platform/forms/CopyData.h"
#include "platform/forms/WindowProcedure.h"
#include "shared/utility/InstanceChannel.h"
#include "platform/system/AsciiText.h"

namespace ovutillib {
namespace forms = platform::forms;
using namespace platform::automation;

namespace {

// A running instance's main window, found through its socket.
struct InstanceWindow {
    // The program key under which the instance was found; SendStringData addresses its text with
    // it.
    std::string key;
};

// Only one window of the desktop may have its updating locked at a time.
QPointer<QWidget>& lockedWindow() {
    // A QPointer turns null when its widget is destroyed, so a window that dies while locked frees
    // the lock by itself.
    static QPointer<QWidget> w;
    return w;
}

// The hWnd of a form object; nothing when it has none that names a window.
QWidget* windowOfObject(Variant& object) {
    try {
        // The object is bound late, so a missing hWnd member, a value that is no number or an
        // object that is nothing all end as nullptr, and the callers fall back to setVisibleOf.
        auto dispatch = object.toObject();
        if (!dispatch) return nullptr;
        return forms::windowFromHandle(dispatch->invoke("hWnd", CallKind::PropertyGet).toLong());
    } catch (...) {
        return nullptr;
    }
}

void setVisibleOf(Variant& object, bool visible) {
    // Last resort for objects without a usable hWnd. An object that has no Visible either is
    // passed over in silence.
    try {
        if (auto dispatch = object.toObject()) dispatch->invoke("Visible", CallKind::PropertyLet, {Arg(visible)});
    } catch (...) {
    }
}

// This program's top-level windows, owned ones included, in the order their handles were
// given out.
std::vector<QWidget*> topLevelWindows() {
    std::vector<QWidget*> out;
    // Without a QApplication (none yet, or only a core application) there are no widgets to list.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow()) out.push_back(w);
    // Qt promises no order for its top-level widgets. Sorting by handle makes a search with
    // several matches return the same window each time, the one with the lowest handle.
    std::sort(out.begin(), out.end(),
              [](QWidget* a, QWidget* b) { return forms::windowHandle(a) < forms::windowHandle(b); });
    return out;
}

}  // namespace

bool IsOwnModule(const std::string& fileName) {
    const std::string exe =
        std::filesystem::path(QCoreApplication::applicationFilePath().toStdString()).filename().string();
    // Only the bare file name is compared, so a name with a directory in front does not match, and
    // neither does an empty one.
    return !fileName.empty() && platform::system::equalsNoCase(fileName, exe);
}

void clsOVWindowLibrary::SetRedraw(int32_t ai_hWnd, bool ab_AllowRedraw, std::optional<bool> ab_UseSendMessage) {
    // By default the window gets WM_SETREDRAW and the shared lock is not involved, so several
    // windows can be switched off at once this way.
    if (ab_UseSendMessage.value_or(true)) {
        forms::sendMessage(ai_hWnd, forms::wm::WM_SETREDRAW, ab_AllowRedraw ? -1 : 0, 0);
        return;
    }
    QPointer<QWidget>& locked = lockedWindow();
    // Unlocking ignores ai_hWnd and releases whichever window holds the lock. The redraw catches
    // up on what was not painted meanwhile.
    if (ab_AllowRedraw) {
        if (locked) {
            locked->setUpdatesEnabled(true);
            forms::redrawWithChildren(*locked);
        }
        locked = nullptr;
    } else if (QWidget* w = forms::windowFromHandle(ai_hWnd); w && !locked) {
        // The first lock wins: while one window holds it, a request for another has no effect.
        w->setUpdatesEnabled(false);
        locked = w;
    }
}

void clsOVWindowLibrary::ShowWindowNoFocus(Variant& ao_Window) {
    QWidget* w = windowOfObject(ao_Window);
    if (!w) {
        setVisibleOf(ao_Window, true);
        return;
    }
    // Must be set before show(), which reads it to decide whether the window takes the focus.
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w->show();
    w->raise();
}

void clsOVWindowLibrary::HideWindow(Variant& ao_Window) {
    QWidget* w = windowOfObject(ao_Window);
    if (!w) {
        setVisibleOf(ao_Window, false);
        return;
    }
    w->hide();
}

bool clsOVWindowLibrary::foreground(int32_t hWnd, bool move, int top, int left) {
    QWidget* w = forms::windowFromHandle(hWnd);
    if (!w) return false;
    // A handle of a child control stands for the whole window around it.
    QWidget* window = w->window();
    if (window->isActiveWindow()) return true;  // already in front: nothing restored or moved
    window->activateWindow();
    window->raise();
    const bool result = true;  // the request was made; the window manager has the last word
    // A minimised window is only restored; the position asked for is applied to windows that were
    // not minimised.
    if (window->isMinimized()) {
        // Restored to the state it had before (a maximised window comes back maximised).
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
    } else {
        // The parameters run top, left but move() takes x, y: ShowWindowAndMove(h, 10, 20) puts
        // the window at x = 20, y = 10.
        if (move) window->move(left, top);
        window->show();
        window->raise();
    }
    return result;
}

bool clsOVWindowLibrary::ForceForeground(int32_t ai_hWnd) { return foreground(ai_hWnd, false, 0, 0); }

bool clsOVWindowLibrary::ShowWindowAndMove(int32_t ai_hWnd, int32_t ai_TopPixels, int32_t ai_LeftPixels) {
    return foreground(ai_hWnd, true, ai_TopPixels, ai_LeftPixels);
}

bool clsOVWindowLibrary::SendStringData(int32_t hWnd, std::string& as_Data) {
    // Zero and negative values are refused before any lookup.
    if (hWnd <= 0) return false;
    const std::u16string text = QString::fromStdString(as_Data).toStdU16String();
    // An instance handle is tried first, as it names no widget here. On both routes true means
    // that the receiver answered with something other than 0; a failed transfer gives false.
    if (auto remote = resolveHandle<InstanceWindow>(hWnd)) {
        const auto result = instance::sendText(remote->key, text);
        return result && *result != 0;
    }
    if (!forms::isWindow(hWnd)) return false;
    return forms::sendCopyData(hWnd, text) != 0;
}

int32_t clsOVWindowLibrary::OVFindWindowByCaption(const std::string& sClassString, const std::string& as_Title,
                                                  std::optional<std::string> as_FileName) {
    const std::string file = as_FileName.value_or(std::string());
    const QString cls = QString::fromStdString(sClassString);
    const QString title = QString::fromStdString(as_Title);
    // Own windows are searched when no file name is given or it is this program's. If an own name
    // finds nothing here, the search goes on to a running instance under the same name.
    if (file.empty() || IsOwnModule(file)) {
        for (QWidget* w : topLevelWindows())
            if (instance::windowMatches(*w, cls, title)) return forms::windowHandle(w);
    }
    if (file.empty()) return 0;
    // Another program (or another instance of this one): its running instance, if any.
    const auto key = instance::programKey(file);
    // A name with a path separator is not looked up among the instances; they are found by plain
    // file name.
    if (!key || file.find_first_of("\\/") != std::string::npos) return 0;
    if (!instance::findInstance(*key, sClassString, as_Title)) return 0;
    // The handle wraps the key, not a window, so among the methods here it is of use to
    // SendStringData.
    return addHandle(std::make_shared<InstanceWindow>(InstanceWindow{*key}));
}

int32_t clsOVWindowLibrary::OVFindWindowByClass(const std::string& sClassString, std::optional<std::string> as_FileName,
                                                std::optional<int32_t> ai_hWndParent) {
    const std::string file = as_FileName.value_or(std::string());
    // Unlike the caption search, this one has no route to other instances: a foreign file name
    // gives 0.
    if (!file.empty() && !IsOwnModule(file)) return 0;
    const QString cls = QString::fromStdString(sClassString);
    const int32_t parent = ai_hWndParent.value_or(0);
    std::vector<QWidget*> candidates;
    // Parent 0 means the top-level windows. A parent handle that names no window leaves the list
    // empty, and the result is 0.
    if (parent == 0) {
        candidates = topLevelWindows();
    } else if (QWidget* p = forms::windowFromHandle(parent)) {
        // A window the parent owns (a dialog, a pop-up) is a top-level window, not its child.
        for (QWidget* child : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow()) candidates.push_back(child);
    }
    for (QWidget* w : candidates)
        if (instance::windowClassName(*w) == cls) return forms::windowHandle(w);
    return 0;
}

const MemberTable& clsOVWindowLibrary::memberTable() const {
    // Built on the first call and shared by all instances; the strings are the names under which
    // late-bound callers reach the methods.
    static const MemberTable table("clsOVWindowLibrary",
                                   {
                                       method<&clsOVWindowLibrary::SetRedraw>("SetRedraw"),
                                       method<&clsOVWindowLibrary::ShowWindowNoFocus>("ShowWindowNoFocus"),
                                       method<&clsOVWindowLibrary::ShowWindowAndMove>("ShowWindowAndMove"),
                                       method<&clsOVWindowLibrary::SendStringData>("SendStringData"),
                                       method<&clsOVWindowLibrary::OVFindWindowByCaption>("OVFindWindowByCaption"),
                                       method<&clsOVWindowLibrary::ForceForeground>("ForceForeground"),
                                       method<&clsOVWindowLibrary::OVFindWindowByClass>("OVFindWindowByClass"),
                                       method<&clsOVWindowLibrary::HideWindow>("HideWindow"),
                                   });
    return table;
}

}  // namespace ovutillib
