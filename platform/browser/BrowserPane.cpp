#include "platform/browser/BrowserPane.h"

#include <QApplication>
#include <QBuffer>
#include <QPrintDialog>
#include <QPrinter>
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
#include "platform/browser/ResourcePages.h"

namespace platform::browser {

namespace {

// Serves the program's own pages from the resource table.
class ResourceSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const auto name = parseResourceAddress(job->requestUrl().toString().toStdString());
        const auto page = name ? findResource(name->module, name->id) : std::nullopt;
        if (!page) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* buffer = new QBuffer(job);
        buffer->setData(QByteArray::fromStdString(page->bytes));
        job->reply(QByteArray::fromStdString(page->mimeType), buffer);
    }
};

// Blocks whatever a page would load from outside the program and the local files.
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!isAllowedResource(info.requestUrl().scheme().toStdString())) info.block(true);
    }
};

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

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        return isAllowedNavigation(url.scheme().toStdString(), url.toString().toStdString());
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

BrowserPane::BrowserPane(QWidget* parent) : QWidget(parent) {
    view_ = new QWebEngineView(this);
    page_ = new BrowserPage(view_);
    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    QWebEngineSettings* s = page_->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFocusProxy(view_);

    connect(page_, &QWebEnginePage::loadStarted, this, [this] { busy_ = true; });
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        busy_ = false;
        emit documentComplete(ok);
    });
    connect(view_, &QWebEngineView::printFinished, this, [this](bool ok) {
        printer_.reset();
        emit printFinished(ok);
    });
    connect(page_, &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString&, bool ok) { emit printFinished(ok); });
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &BrowserPane::onFocusChanged);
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
    if (printer_) return;  // the previous print is still being made
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    printer_ = std::move(printer);
    view_->print(printer_.get());
}

void BrowserPane::printToPdf(const std::string& path) { page_->printToPdf(QString::fromStdString(path)); }

void BrowserPane::copy() { page_->triggerAction(QWebEnginePage::Copy); }

bool BrowserPane::hasFocusInside() const { return focused_; }

void BrowserPane::onFocusChanged(QWidget*, QWidget* now) {
    const bool inside = now && (now == this || isAncestorOf(now));
    if (inside == focused_) return;
    focused_ = inside;
    if (inside) emit focusGained();
    else emit focusLost();
}

}  // namespace platform::browser
