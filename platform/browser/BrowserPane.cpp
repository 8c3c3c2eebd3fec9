/*
 * Loads allowed addresses into a web engine view, mirrors the page's inputs and element ids to the
 * host, and prints the page. A load runs from navigate, or from a link, through loadStarted, which
 * empties the bridge, to loadFinished and the bindings' report. Those two may come in either
 * order; finishLoad emits documentComplete once both are in, the load has failed or the wait has
 * run out. Element changes go out as scripts into the bindings' world. One printing_ state covers
 * printer, PDF and preview, so a second job is refused while one is under way.
 */
#include "platform/browser/BrowserPane.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include "platform/browser/BrowserEngine.h"
#include "platform/browser/NavigationPolicy.h"
#include "platform/browser/PdfPreviewDialog.h"
#include "platform/browser/ResourcePages.h"

namespace platform::browser {

namespace {

// Serves the program's own pages from the resource table.
class ResourceSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    // An address that does not parse and a name absent from the table end the same way, as
    // UrlNotFound.
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const auto name = parseResourceAddress(job->requestUrl().toString().toStdString());
        const auto page = name ? findResource(name->module, name->id) : std::nullopt;
        if (!page) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The engine reads the buffer after this method has returned, so the job owns it and both
        // go together.
        auto* buffer = new QBuffer(job);
        buffer->setData(QByteArray::fromStdString(page->bytes));
        job->reply(QByteArray::fromStdString(page->mimeType), buffer);
    }
};

// Blocks whatever a page would load from outside the program and the local files.
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    // Judges by scheme alone: an https picture in a local page is blocked, a data: picture passes.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!isAllowedResource(info.requestUrl().scheme().toStdString())) info.block(true);
    }
};

// Built on first use and owned by qApp, so the application object must exist by then.
// initBrowserEngine returns at once if start-up already ran it. The handler and the interceptor
// belong to the profile and live as long as it does.
QWebEngineProfile* sharedProfile() {
    static QWebEngineProfile* profile = [] {
        initBrowserEngine();
        auto* p = new QWebEngineProfile(qApp);  // no storage name: off the record
        p->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        p->installUrlSchemeHandler(kResourceScheme, new ResourceSchemeHandler(p));
        p->setUrlRequestInterceptor(new LocalOnlyInterceptor(p));
        return p;
    }();
    return profile;
}

// "/tmp/a#1.html" becomes a file URL with the # kept as part of the path. Other text is parsed as
// a URL, so a relative "a.html" has no scheme and navigate refuses it.
QUrl addressToUrl(const std::string& address) {
    const QString text = QString::fromStdString(address);
    if (text.startsWith('/')) return QUrl::fromLocalFile(text);
    return QUrl(text);
}

}  // namespace

// Keeps every navigation, also one a link or a script starts, on allowed addresses, and opens
// no windows.
class BrowserPage : public QWebEnginePage {
public:
    explicit BrowserPage(QObject* parent) : QWebEnginePage(sharedProfile(), parent) {}

    // A navigation of the page itself was just refused: its load signals are not a new page.
    bool takeRefused() {
        // Reading clears the flag, so it is for loadFinished, the end of a load; loadStarted asks
        // refused() instead and leaves the flag standing.
        const bool was = refused_;
        refused_ = false;
        return was;
    }
    bool refused() const { return refused_; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        const bool ok = isAllowedNavigation(url.scheme().toStdString(), url.toString().toStdString());
        // A refused subframe does not count: the main page goes on loading and its signals must
        // still be heard.
        if (!ok && isMainFrame) refused_ = true;
        return ok;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    bool refused_ = false;
};

namespace {
// How long a loaded page may take to report itself before it counts as complete without.
constexpr int kBindingsWaitMs = 3000;
}  // namespace

BrowserPane::BrowserPane(QWidget* parent) : QWidget(parent) {
    view_ = new QWebEngineView(this);
    page_ = new BrowserPage(view_);
    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    QWebEngineSettings* s = page_->settings();
    // Governs the page's own scripts in the main world; the bindings run in kBindingsWorld and
    // still report with this off.
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFocusProxy(view_);

    // The bindings: a channel that only their own script world can reach.
    bridge_ = new HostBridge(this);
    channel_ = new QWebChannel(this);
    // The name must match channel.objects.host in the bindings script.
    channel_->registerObject("host", bridge_);
    // The same world id as the script's below, or the script finds no qt.webChannelTransport and
    // gives up.
    page_->setWebChannel(channel_, kBindingsWorld);
    QWebEngineScript bindings;
    bindings.setName("ov-host-bindings");
    bindings.setWorldId(kBindingsWorld);
    // The forms and ids exist by now, though pictures may still be loading, so the report can
    // arrive before or after loadFinished.
    bindings.setInjectionPoint(QWebEngineScript::DocumentReady);
    bindings.setRunsOnSubFrames(false);
    bindings.setSourceCode(bindingsScript());
    page_->scripts().insert(bindings);
    // Covers the report that comes after loadFinished; when it comes first, the loadFinished
    // handler finds isReady() true and finishes instead.
    connect(bridge_, &HostBridge::pageReady, this, [this] {
        if (loadFinished_) finishLoad();
    });
    connect(bridge_, &HostBridge::buttonClicked, this, &BrowserPane::buttonClicked);
    connect(bridge_, &HostBridge::elementClicked, this, &BrowserPane::elementClicked);
    connect(bridge_, &HostBridge::inputEdited, this, &BrowserPane::inputChanged);
    connect(bridge_, &HostBridge::framePainted, this, &BrowserPane::painted);

    // After a refused navigation the old page stays shown, so its mirror must not be reset. Loads
    // started by a link never pass through navigate, hence busy_ is set here too.
    connect(page_, &QWebEnginePage::loadStarted, this, [this] {
        if (page_->refused()) return;
        busy_ = true;
        loadFinished_ = false;
        bridge_->reset();
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        // takeRefused stands first so that it runs, and clears the flag, whatever ok is.
        if (page_->takeRefused() && !ok) return;
        loadFinished_ = true;
        loadOk_ = ok;
        if (!ok || bridge_->isReady()) {
            finishLoad();
            return;
        }
        // When the time is up the page may have reported (busy_ is false) or a new load may have
        // begun (loadFinished_ is false); in both cases nothing is left to do.
        QTimer::singleShot(kBindingsWaitMs, this, [this] {
            if (loadFinished_ && busy_) finishLoad();
        });
    });
    connect(view_, &QWebEngineView::printFinished, this, [this](bool ok) {
        // The engine prints on printer_ after print() has returned, so it is released only here.
        printer_.reset();
        printing_ = Printing::None;
        emit printFinished(ok);
    });
    connect(page_, &QWebEnginePage::pdfPrintingFinished, this, [this](const QString&, bool ok) {
        printing_ = Printing::None;
        emit printFinished(ok);
    });
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QWebEngineContextMenuRequest* request = view_->lastContextMenuRequest();
        // Without a request the point counts as not editable, and EditableOnly keeps the menu
        // shut.
        const bool editable = request && request->isContentEditable();
        if (!contextMenuAllowed(policy_.contextMenu, editable)) return;
        QMenu* menu = view_->createStandardContextMenu();
        // popup returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(view_->mapToGlobal(at));
    });
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &BrowserPane::onFocusChanged);
    view_->installEventFilter(this);
    if (view_->focusProxy()) watchKeys(view_->focusProxy());
}

// Reached from the page's report, loadFinished and the timer; the busy_ test lets the first one
// through. busy_ is cleared before the signal, so a slot sees the pane idle and may navigate
// again.
void BrowserPane::finishLoad() {
    if (!busy_) return;
    busy_ = false;
    emit documentComplete(loadOk_);
}

// The property marks a widget already watched, since child events keep offering the same one. A
// null target is ignored: the view may have no focus proxy yet.
void BrowserPane::watchKeys(QObject* target) {
    if (target && !target->property("ovKeysWatched").toBool()) {
        target->setProperty("ovKeysWatched", true);
        target->installEventFilter(this);
    }
}

// Watches two kinds of object: the view, only to find new render widgets, and those widgets, for
// their keys. A plain A goes to the page, Ctrl+C is offered to keyHandler, and Ctrl pressed alone
// passes by as modifierOnly.
bool BrowserPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_) {
        // The engine's render widget comes and goes with the pages: watch each one's keys.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            watchKeys(view_->focusProxy());
        return false;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Tested before the rest so that plain keys, releases and shortcut overrides are swallowed
    // too.
    if (policy_.takeAllKeys) {
        event->accept();
        return true;
    }
    const int code = key->key();
    const bool modifierOnly = code == Qt::Key_Control || code == Qt::Key_Shift || code == Qt::Key_Alt ||
                              code == Qt::Key_Meta || code == Qt::Key_AltGr;
    if (!policy_.keyHandler || modifierOnly || !(key->modifiers() & Qt::ControlModifier)) return false;
    // Qt sends this ahead of the key press. Accepting it makes the key arrive as an ordinary
    // KeyPress, and the handler is asked there, not twice.
    if (type == QEvent::ShortcutOverride) {
        // The page's keys with Ctrl are the host's to decide: no window shortcut fires here.
        event->accept();
        return false;
    }
    if (type == QEvent::KeyRelease) return false;
    return policy_.keyHandler(code, key->modifiers(), key->isAutoRepeat());
}

// Only the scroll bars are pushed to the engine; the menu and key rules are read from policy_ at
// each event.
void BrowserPane::setHostPolicy(HostPolicy policy) {
    policy_ = std::move(policy);
    page_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, policy_.scrollBars);
}

std::vector<PageTextInput> BrowserPane::textInputs() const { return bridge_->inputs(); }

// Answers from the ids listed when the page reported; elements a script adds later are not among
// them.
bool BrowserPane::hasElement(const std::string& id) const { return bridge_->hasId(QString::fromStdString(id)); }

void BrowserPane::runInBindings(const QString& script) { page_->runJavaScript(script, kBindingsWorld); }

void BrowserPane::setElementStyle(const std::string& id, const std::string& property, const std::string& value) {
    runInBindings(
        setStyleScript(QString::fromStdString(id), QString::fromStdString(property), QString::fromStdString(value)));
}

void BrowserPane::setElementText(const std::string& id, const std::string& text) {
    runInBindings(setTextScript(QString::fromStdString(id), QString::fromStdString(text)));
}

void BrowserPane::setElementDisabled(const std::string& id, bool disabled) {
    runInBindings(setDisabledScript(QString::fromStdString(id), disabled));
}

// Call it after documentComplete and again for each new page: until the bindings are connected the
// script finds no __ovBind and does nothing, and bindings go with their document.
void BrowserPane::bindButtons(const std::string& lookupName) {
    runInBindings(bindButtonsScript(QString::fromStdString(lookupName)));
}

void BrowserPane::reloadFirstImage() { runInBindings(reloadFirstImageScript()); }

void BrowserPane::reportNextPaint() { runInBindings(paintReportScript()); }

void BrowserPane::cut() { page_->triggerAction(QWebEnginePage::Cut); }

void BrowserPane::paste() { page_->triggerAction(QWebEnginePage::Paste); }

void BrowserPane::pageSetup() {
    // Made on first use and kept, so the dialog opens with the last choices and printLayout can
    // use them.
    if (!layoutPrinter_) layoutPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPageSetupDialog dialog(layoutPrinter_.get(), this);
    dialog.exec();
}

QPageLayout BrowserPane::printLayout() const {
    if (layoutPrinter_) return layoutPrinter_->pageLayout();
    return QPrinter(QPrinter::HighResolution).pageLayout();
}

bool BrowserPane::refusedWhilePrinting() {
    if (printing_ == Printing::None) return false;
    QMessageBox::information(this, QStringLiteral("Print"),
                             printing_ == Printing::Preview
                                 ? QStringLiteral("The preview is still being prepared. Try again when it is done.")
                                 : QStringLiteral("The page is still being printed. Try again when it is done."));
    return true;
}

// The dialog runs its own event loop while the engine makes the PDF, and the callback may come
// after the dialog or the pane is gone; the two QPointers are null then. Closing early leaves
// printing_ at Preview until the callback runs.
void BrowserPane::printPreview() {
    if (refusedWhilePrinting()) return;
    printing_ = Printing::Preview;
    PdfPreviewDialog dialog(this);
    QPointer<PdfPreviewDialog> shown(&dialog);
    QPointer<BrowserPane> self(this);
    // The engine makes the PDF in memory; a preview cancelled before it is done lets it go.
    page_->printToPdf(
        [self, shown](const QByteArray& pdf) {
            if (self) self->printing_ = Printing::None;
            if (shown) shown->showPdf(pdf);
        },
        printLayout());
    // The request is only noted here; print() opens its own dialog once the preview has closed.
    bool printAfter = false;
    connect(&dialog, &PdfPreviewDialog::printRequested, this, [&printAfter] { printAfter = true; });
    dialog.exec();
    if (printAfter) print();
}

BrowserPane::~BrowserPane() {
    // The widgets inside lose their focus while the base class destroys them: not ours to report.
    disconnect(focusWatch_);
}

bool BrowserPane::scriptingEnabled() const {
    return page_->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
}

void BrowserPane::setScriptingEnabled(bool enabled) {
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

bool BrowserPane::navigate(const std::string& address) {
    const QUrl url = addressToUrl(address);
    if (!url.isValid() || !isAllowedNavigation(url.scheme().toStdString(), url.toString().toStdString())) return false;
    // Set before the engine's loadStarted, so busy() is true as soon as navigate returns true.
    busy_ = true;
    page_->load(url);
    return true;
}

std::string BrowserPane::locationURL() const {
    const QUrl url = page_->requestedUrl().isEmpty() ? page_->url() : page_->requestedUrl();
    if (url.isEmpty()) return {};
    return (url.isLocalFile() ? url.toLocalFile() : url.toString()).toStdString();
}

void BrowserPane::print() {
    if (refusedWhilePrinting()) return;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (layoutPrinter_) printer->setPageLayout(layoutPrinter_->pageLayout());
    QPrintDialog dialog(printer.get(), this);
    // Cancelling leaves printing_ at None and emits no printFinished.
    if (dialog.exec() != QDialog::Accepted) return;
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        // A file, not a printer: the engine's own PDF, not pages drawn at printer resolution.
        startPdfFile(printer->outputFileName(), printer->pageLayout());
        return;
    }
    printer_ = std::move(printer);
    printing_ = Printing::Printer;
    view_->print(printer_.get());
}

void BrowserPane::startPdfFile(const QString& path, const QPageLayout& layout) {
    printing_ = Printing::Pdf;
    page_->printToPdf(path, layout);
}

// A refusal is also signalled as a failed print, so a caller waiting for printFinished is not left
// hanging.
void BrowserPane::printToPdf(const std::string& path) {
    if (refusedWhilePrinting()) {
        emit printFinished(false);
        return;
    }
    startPdfFile(QString::fromStdString(path), printLayout());
}

void BrowserPane::copy() { page_->triggerAction(QWebEnginePage::Copy); }

bool BrowserPane::hasFocusInside() const { return focused_; }

// Hears focus changes of the whole application and signals only when the pane's state flips, so
// moves between widgets inside it are silent. A null now, as when the application loses focus,
// counts as outside. isAncestorOf does not include the pane itself, hence the separate test.
void BrowserPane::onFocusChanged(QWidget*, QWidget* now) {
    const bool inside = now && (now == this || isAncestorOf(now));
    if (inside == focused_) return;
    focused_ = inside;
    if (inside) emit focusGained();
    else emit focusLost();
}

}  // namespace platform::browser
