#pragma once
// The embedded browser pane, in place of the web browser control: shows the program's res:
// pages and local files, refuses every other address (NavigationPolicy.h), opens no new
// windows, prints and copies. Page scripting is off unless the program turns it on for a pane.
// All panes share one private, off-the-record engine profile: nothing is kept on disk.
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "platform/browser/HostBindings.h"

class QPageLayout;
class QPrinter;

class QWebChannel;
class QWebEngineView;

namespace platform::browser {

class BrowserPage;

class BrowserPane : public QWidget {
    Q_OBJECT
public:
    explicit BrowserPane(QWidget* parent = nullptr);
    ~BrowserPane() override;

    bool scriptingEnabled() const;
    void setScriptingEnabled(bool enabled);

    // Shows a res: address or a local file (a path or a file: URL). False, and the shown page
    // stays, for any other address. The load completes later (documentComplete).
    bool navigate(const std::string& address);
    // The address of the page shown or being loaded; empty before the first navigation.
    std::string locationURL() const;
    bool busy() const { return busy_; }

    // The print dialog, then the page is printed on the chosen printer at its resolution; a
    // PDF file chosen there is the engine's own PDF (text as text, pictures as pictures).
    void print();
    // The page as the engine's PDF file; printFinished tells the outcome.
    void printToPdf(const std::string& path);
    // Copies the page's selection to the clipboard; cut and paste act on the focused field.
    void copy();
    void cut();
    void paste();
    // The page set-up dialog (its layout is kept for printing), and the print preview: a PDF of
    // the page made once by the engine and shown at screen resolution (PdfPreviewDialog.h).
    // Returns when the preview is closed. A print or preview asked for while one is still
    // being made is refused with a message.
    void pageSetup();
    void printPreview();
    // Whether a print, PDF or preview of the page is still being made.
    bool printing() const { return printing_ != Printing::None; }

    // The host's rules for this pane's pages.
    void setHostPolicy(HostPolicy policy);
    const HostPolicy& hostPolicy() const { return policy_; }

    // The page shown, as the bindings mirror it (empty until the page reported itself).
    std::vector<PageTextInput> textInputs() const;
    bool hasElement(const std::string& id) const;
    void setElementStyle(const std::string& id, const std::string& property, const std::string& value);
    void setElementText(const std::string& id, const std::string& text);
    void setElementDisabled(const std::string& id, bool disabled);
    // Clicks on every element whose id or name is lookupName reach buttonClicked.
    void bindButtons(const std::string& lookupName);
    void reloadFirstImage();
    // The page reports (painted) once it has drawn a frame with what was set on it before.
    void reportNextPaint();

    // True while the pane (the page inside it) has the input focus.
    bool hasFocusInside() const;

    QWebEngineView* view() const { return view_; }

signals:
    // The page has loaded and (when it runs the bindings) reported itself.
    void documentComplete(bool ok);
    void buttonClicked(const QString& name);
    // A bound element was clicked: its name and id.
    void elementClicked(const QString& name, const QString& id);
    // A text input of the page changed (typed, pasted, cut): its name and its value now.
    void inputChanged(const QString& name, const QString& value);
    void printFinished(bool ok);
    // The page drawn a frame since reportNextPaint.
    void painted();
    void focusGained();
    void focusLost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Printing { None, Printer, Pdf, Preview };
    // True, after telling the user, when a print is still being made.
    bool refusedWhilePrinting();
    void startPdfFile(const QString& path, const QPageLayout& layout);
    QPageLayout printLayout() const;
    void onFocusChanged(QWidget* old, QWidget* now);
    void finishLoad();
    void watchKeys(QObject* target);
    void runInBindings(const QString& script);

    QWebEngineView* view_ = nullptr;
    std::unique_ptr<QPrinter> printer_;  // kept while the engine prints on it
    BrowserPage* page_ = nullptr;
    bool busy_ = false;
    Printing printing_ = Printing::None;
    bool loadFinished_ = false;
    bool loadOk_ = false;
    HostPolicy policy_;
    HostBridge* bridge_ = nullptr;
    QWebChannel* channel_ = nullptr;
    std::unique_ptr<QPrinter> layoutPrinter_;  // the page set-up's choices
    bool focused_ = false;
    QMetaObject::Connection focusWatch_;
};

}  // namespace platform::browser
