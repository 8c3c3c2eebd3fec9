#pragma once
// The print preview of a page: one PDF of it, made once by the web engine, shown with Qt's PDF
// viewer. The viewer renders the pages at screen resolution as they come into view, so the
// memory it takes is bounded by the pages on screen, not by the length of the page previewed.
// While the PDF is being made the dialog says so and can be cancelled.
#include <QByteArray>
#include <QDialog>

class QBuffer;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;
class QScrollBar;

namespace platform::browser {

class PdfPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PdfPreviewDialog(QWidget* parent = nullptr);
    ~PdfPreviewDialog() override;

    // The engine's PDF of the page: shown from its first page. An empty or unreadable one is
    // said to have failed.
    void showPdf(const QByteArray& pdf);

    // The pages of the PDF shown (0 while it is being prepared).
    int pageCount() const;
    // The status line's text: "Preparing the preview..." (the engine tells no pages done while
    // it makes the PDF), then the page count or the failure.
    QString statusText() const;
    // The scroll bar that moves through the pages.
    QScrollBar* pageScrollBar() const;

signals:
    // The user asked to print what the preview shows.
    void printRequested();

private:
    QLabel* status_ = nullptr;
    QPdfView* view_ = nullptr;
    QPdfDocument* document_ = nullptr;
    QBuffer* buffer_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace platform::browser
