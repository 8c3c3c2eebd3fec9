/*
 * Builds the preview window in its waiting state, with Print disabled and the other button reading
 * Cancel, and fills it once showPdf delivers the bytes. The document reads those bytes out of a
 * QBuffer rather than owning them, so the buffer has to outlive the document's use of it. The
 * view, the page count and the scroll bar all follow that one document.
 */
#include "platform/browser/PdfPreviewDialog.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::browser {

namespace {
const char* const kPreparing = "Preparing the preview...";
}  // namespace

PdfPreviewDialog::PdfPreviewDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("printPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    document_ = new QPdfDocument(this);
    view_ = new QPdfView(this);
    view_->setObjectName(QStringLiteral("previewPages"));
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view_->setPageSpacing(12);
    view_->setDocument(document_);
    view_->setBackgroundRole(QPalette::Dark);
    status_ = new QLabel(QString::fromUtf8(kPreparing), this);
    status_->setObjectName(QStringLiteral("previewStatus"));
    print_ = new QPushButton(QStringLiteral("&Print..."), this);
    print_->setObjectName(QStringLiteral("previewPrint"));
    print_->setEnabled(false);
    close_ = new QPushButton(QStringLiteral("Cancel"), this);
    close_->setObjectName(QStringLiteral("previewClose"));
    // The dialog is hidden before the signal goes out, so a directly connected slot runs with the
    // preview already off the screen.
    connect(print_, &QPushButton::clicked, this, [this] {
        accept();
        emit printRequested();
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(print_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(view_, 1);

    // Most of the screen it opens on, whole on it.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        resize(std::min(area.width(), 900), area.height() * 9 / 10);
        // Both centres are needed because move() places the top left corner. On a free area of
        // 1920 by 1040 at the origin the dialog is 900 by 936, and (959, 519) minus (449, 467)
        // puts it at (510, 52).
        move(area.center() - rect().center());
    }
}

PdfPreviewDialog::~PdfPreviewDialog() {
    // The document reads from the buffer: it lets go of it first.
    document_->close();
}

void PdfPreviewDialog::showPdf(const QByteArray& pdf) {
    // The document must let go of the old buffer before that buffer is deleted. On the first call
    // buffer_ is null and the delete does nothing.
    document_->close();
    delete buffer_;
    buffer_ = new QBuffer(this);
    buffer_->setData(pdf);
    buffer_->open(QIODevice::ReadOnly);
    if (pdf.isEmpty()) {
        status_->setText(QStringLiteral("The preview could not be prepared."));
        close_->setText(QStringLiteral("Close"));
        return;
    }
    document_->load(buffer_);
    // A QBuffer is random access, so load() has finished when it returns and the status and page
    // count can be read at once.
    const int pages = document_->pageCount();
    if (document_->status() != QPdfDocument::Status::Ready || pages < 1) {
        status_->setText(QStringLiteral("The preview could not be prepared."));
    } else {
        status_->setText(pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages));
        print_->setEnabled(true);
    }
    // Success or failure, nothing is left to cancel.
    close_->setText(QStringLiteral("Close"));
}

QScrollBar* PdfPreviewDialog::pageScrollBar() const { return view_->verticalScrollBar(); }

int PdfPreviewDialog::pageCount() const { return document_->pageCount(); }

QString PdfPreviewDialog::statusText() const { return status_->text(); }

}  // namespace platform::browser
