/*
 * Lets several clients listen to chosen messages of one window through a single shared window
 * procedure. attach installs that procedure with the window's first subscription and adds the
 * client to the message's list; detach removes it and restores the previous procedure with the
 * last one. For each message sharedWindowProc walks the list in order of attachment and runs the
 * previous procedure before, after or not at all, as the clients' MsgResponse says. The lists live
 * in window properties, while the current message and previous procedure are kept per thread for
 * currentMessage and callOldWindowProc.
 */
#include "shared/utility/mod_OVSubclass.h"

#include <unistd.h>

#include <QObject>

#include <memory>
#include <utility>

#include "platform/automation/ComError.h"
#include "shared/utility/clsOVSubclass.h"

namespace ovutillib::mod_OVSubclass {
namespace forms = platform::forms;
using forms::WindowProc;
using platform::automation::ComError;

namespace {

// Set before each client call and kept afterwards, per thread.
thread_local int32_t tCurrentMessage = 0;
thread_local WindowProc tPreviousProc;

WindowSystem& windowSystem() {
    static WindowSystem system;
    return system;
}

pid_t ownerProcess(int32_t hWnd) {
    const auto& f = windowSystem().ownerProcess;
    if (f) return f(hWnd);
    return forms::isWindow(hWnd) ? ::getpid() : 0;  // every window this layer knows is ours
}

WindowProc replaceProc(int32_t hWnd, WindowProc proc) {
    const auto& f = windowSystem().replaceProc;
    return f ? f(hWnd, std::move(proc)) : forms::setWindowProc(hWnd, std::move(proc));
}

// The thrown code is the sum of base and code: errInvalidWindow, 13083 or 0x331B, becomes
// 0x8004331B. A code not named here gets the text for an external window.
[[noreturn]] void raise(int32_t code) {
    const char* text = code == errCantSubclass     ? "Can't subclass window"
                       : code == errAlreadyHandled ? "Message already handled by another class"
                       : code == errInvalidWindow  ? "Invalid window"
                                                   : "Can't modify external window";
    throw ComError(errorBase + code, errorSource, text);
}

// A missing property reads as 0, so "never set" and "count 0" or "no client" are the same to all
// callers.
intptr_t getProp(int32_t hWnd, const std::string& name) { return forms::windowProperty(hWnd, name).value_or(0); }
void setProp(int32_t hWnd, const std::string& name, intptr_t value) { forms::setWindowProperty(hWnd, name, value); }

// The index (from 1) of the client in the list of the message, 0 when it is not there.
int32_t findClient(IOVSubclass* client, int32_t hWnd, int32_t iMsg) {
    const auto n = static_cast<int32_t>(getProp(hWnd, messageCountName(hWnd, iMsg)));
    for (int32_t i = 1; i <= n; ++i)
        if (getProp(hWnd, clientName(hWnd, iMsg, i)) == reinterpret_cast<intptr_t>(client)) return i;
    return 0;
}

// The previous procedure of a subclassed window, kept by a child object of the window, so that
// a window destroyed while subclassed takes it along.
class PreviousProc : public QObject {
public:
    PreviousProc(WindowProc p, QObject* window) : QObject(window), proc(std::move(p)) {}
    WindowProc proc;
};

PreviousProc* storedHolder(int32_t hWnd) { return reinterpret_cast<PreviousProc*>(getProp(hWnd, procName(hWnd))); }

// Returns a copy, so a dispatch under way still has a procedure to call when a client detaches and
// the holder is deleted. Without a holder the default procedure stands in.
WindowProc storedPreviousProc(int32_t hWnd) {
    const PreviousProc* stored = storedHolder(hWnd);
    return stored ? stored->proc : WindowProc(&forms::defaultWindowProc);
}

// Runs the previous procedure at most once itself, guarded by previousRan. Only the first client
// can ask for it beforehand and only the last one for it afterwards; if neither does, it runs only
// when a client calls callOldWindowProc. The result is that of the last call made, except that the
// run beforehand is ignored.
int32_t sharedWindowProc(int32_t hWnd, int32_t iMsg, int32_t wParam, int32_t lParam) {
    const WindowProc previous = storedPreviousProc(hWnd);
    const auto n = static_cast<int32_t>(getProp(hWnd, messageCountName(hWnd, iMsg)));
    if (n <= 0) return previous(hWnd, iMsg, wParam, lParam);

    int32_t result = 0;
    bool previousRan = false;
    for (int32_t i = 1; i <= n; ++i) {
        auto* client = reinterpret_cast<IOVSubclass*>(getProp(hWnd, clientName(hWnd, iMsg, i)));
        // An empty place in the list is answered by the previous procedure, if that has not run
        // yet.
        if (!client) {
            if (!previousRan) {
                result = previous(hWnd, iMsg, wParam, lParam);
                previousRan = true;
            }
            continue;
        }
        // A counted reference for the duration of the call, when the client is shared-owned.
        const std::shared_ptr<platform::automation::Dispatch> hold = client->weak_from_this().lock();
        // Set again for every client, because a client's call may send further messages on this
        // thread and so overwrite both.
        tCurrentMessage = iMsg;
        tPreviousProc = previous;
        if (i == 1 && client->MsgResponse() == emrPreprocess && !previousRan) {
            previous(hWnd, iMsg, wParam, lParam);
            previousRan = true;
        }
        result = client->WindowProc(hWnd, iMsg, wParam, lParam);
        if (i == n && client->MsgResponse() == emrPostProcess && !previousRan) {
            result = previous(hWnd, iMsg, wParam, lParam);
            previousRan = true;
        }
    }
    return result;
}

}  // namespace

std::string procName(int32_t hWnd) { return std::to_string(hWnd); }
std::string windowCountName(int32_t hWnd) { return "C" + std::to_string(hWnd); }
// For window 1234, message 15 and client 2 the names are "1234#15C" for the count and "1234#15#2"
// for the client; the ending keeps the two kinds apart.
std::string messageCountName(int32_t hWnd, int32_t iMsg) {
    return std::to_string(hWnd) + "#" + std::to_string(iMsg) + "C";
}
std::string clientName(int32_t hWnd, int32_t iMsg, int32_t i) {
    return std::to_string(hWnd) + "#" + std::to_string(iMsg) + "#" + std::to_string(i);
}

void setWindowSystem(WindowSystem system) { windowSystem() = std::move(system); }

void attach(IOVSubclass* client, int32_t hWnd, int32_t iMsg) {
    // Everything is checked before anything is altered.
    if (!forms::isWindow(hWnd)) raise(errInvalidWindow);
    if (ownerProcess(hWnd) != ::getpid()) raise(errExternalWindow);
    // One client may take many messages of a window, but each only once.
    if (findClient(client, hWnd, iMsg) != 0) raise(errAlreadyHandled);

    auto count = static_cast<int32_t>(getProp(hWnd, windowCountName(hWnd)));
    if (count == 0) {
        WindowProc previous = replaceProc(hWnd, &sharedWindowProc);
        // Raised before any property is written, so a failed replacement leaves the bookkeeping as
        // it was.
        if (!previous) raise(errCantSubclass);
        auto* holder = new PreviousProc(std::move(previous), forms::windowFromHandle(hWnd));
        setProp(hWnd, procName(hWnd), reinterpret_cast<intptr_t>(holder));
        count = 1;
    } else {
        ++count;
    }
    setProp(hWnd, windowCountName(hWnd), count);

    // The new client goes to the end of the list, so it is now the one whose MsgResponse decides
    // about running the previous procedure afterwards.
    const auto n = static_cast<int32_t>(getProp(hWnd, messageCountName(hWnd, iMsg))) + 1;
    setProp(hWnd, messageCountName(hWnd, iMsg), n);
    setProp(hWnd, clientName(hWnd, iMsg, n), reinterpret_cast<intptr_t>(client));
}

void detach(IOVSubclass* client, int32_t hWnd, int32_t iMsg) {
    const int32_t index = findClient(client, hWnd, iMsg);
    // Detaching something that was not attached does nothing.
    if (index == 0) return;

    const auto count = static_cast<int32_t>(getProp(hWnd, windowCountName(hWnd)));
    if (count == 1) {
        if (PreviousProc* stored = storedHolder(hWnd)) {
            // The previous procedure goes back before its holder is deleted, and the property goes
            // right after, so that no later lookup finds the deleted object.
            replaceProc(hWnd, stored->proc);
            delete stored;
        }
        forms::removeWindowProperty(hWnd, procName(hWnd));
        forms::removeWindowProperty(hWnd, windowCountName(hWnd));
    } else {
        setProp(hWnd, windowCountName(hWnd), count - 1);
    }

    const auto n = static_cast<int32_t>(getProp(hWnd, messageCountName(hWnd, iMsg)));
    // Closes the gap and keeps the order: with A, B and C in the list and B leaving, C moves to
    // place 2, place 3 is removed and the count becomes 2.
    for (int32_t i = index; i < n; ++i)
        setProp(hWnd, clientName(hWnd, iMsg, i), getProp(hWnd, clientName(hWnd, iMsg, i + 1)));
    forms::removeWindowProperty(hWnd, clientName(hWnd, iMsg, n));
    setProp(hWnd, messageCountName(hWnd, iMsg), n - 1);
}

int32_t currentMessage() { return tCurrentMessage; }

int32_t callOldWindowProc(int32_t hWnd, int32_t iMsg, int32_t wParam, int32_t lParam) {
    // Uses the procedure noted for the latest client call on this thread; before the first one
    // there is none and the result is 0.
    return tPreviousProc ? tPreviousProc(hWnd, iMsg, wParam, lParam) : 0;
}

}  // namespace ovutillib::mod_OVSubclass
