#pragma once
// The embedded browser pane, in place of the web browser control: shows the program's res:
// pages and local files, refuses every other address (NavigationPolicy.h), opens no new
// windows, prints and copies. Page scripting is off unless the program turns it on for a pane.
// All panes share one private, off-the-record engine profile: nothing is kept on disk.
#include <QWidget>

#include <memory>
#include <string>

class QPrinter;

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

    // The print dialog, then the page is printed on the chosen printer.
    void print();
    // The page as a PDF file; printFinished tells the outcome.
    void printToPdf(const std::string& path);
    // Copies the page's selection to the clipboard.
    void copy();

    // True while the pane (the page inside it) has the input focus.
    bool hasFocusInside() const;

    QWebEngineView* view() const { return view_; }

signals:
    void documentComplete(bool ok);
    void printFinished(bool ok);
    void focusGained();
    void focusLost();

private:
    void onFocusChanged(QWidget* old, QWidget* now);

    QWebEngineView* view_ = nullptr;
    std::unique_ptr<QPrinter> printer_;  // kept while the engine prints on it
    BrowserPage* page_ = nullptr;
    bool busy_ = false;
    bool focused_ = false;
    QMetaObject::Connection focusWatch_;
};

}  // namespace platform::browser
