#include "platform/browser/BrowserEngine.h"

#include <QByteArray>
#include <QWebEngineUrlScheme>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/browser/ResourcePages.h"

namespace platform::browser {
namespace {

constexpr const char* kQuietFlags =
    "--disable-gpu --disable-background-networking --disable-component-update --disable-sync";

// Adds our flags to whatever flags the environment already gives the engine.
void setChromiumFlags() {
    const char* current = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    std::string flags = current ? current : "";
    if (flags.find("--disable-background-networking") != std::string::npos) return;
    if (!flags.empty()) flags += ' ';
    flags += kQuietFlags;
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

}  // namespace

void initBrowserEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    setChromiumFlags();
    if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);

    QWebEngineUrlScheme scheme{QByteArray(kResourceScheme)};
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local: pages of the program may show local files and other res: pages, and no web page
    // may reach them.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                    QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

}  // namespace platform::browser
