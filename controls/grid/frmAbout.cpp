/*
 * Builds a fixed-size dialog from an AboutInfo and lays it out in twips. The constructor makes the
 * child widgets and then calls layoutTwips, which measures them, so fonts and texts must be set
 * before that. The link's colour depends on two handlers: eventFilter turns it red for events on
 * the label, and mouseMoveEvent turns it blue once the form itself gets a move. Two process-wide
 * function objects, one for opening links and one for running the box, replace the default
 * behaviour while they are set.
 */
#include "controls/grid/frmAbout.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

#include "platform/automation/OleColor.h"
#include "platform/forms/OleColors.h"
#include "platform/forms/Twips.h"

namespace OVIGrid {

namespace forms = platform::forms;
namespace sc = platform::automation::sysColor;

namespace {

// Being a function-local static, the opener is made on first use and starts empty, which
// Label1_Click takes as a request for the desktop's handler.
frmAbout::LinkOpener& opener() {
    static frmAbout::LinkOpener o;
    return o;
}

QImage neutralIcon() {
    // A small grid: the control's own sign, naming nobody.
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the margin around the sign must be cleared first.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(QRect(2, 2, 28, 28), QColor(255, 255, 255));
    p.fillRect(QRect(2, 2, 28, 7), forms::toQColor(sc::ButtonFace));
    p.setPen(QColor(90, 90, 90));
    // A one-pixel pen draws one pixel beyond the given width and height, so 27 outlines the
    // 28-pixel fill exactly, from 2 to 29.
    p.drawRect(QRect(2, 2, 27, 27));
    // Lines fall at x = 11, 20 and 29, the last on the right border; the rows below fall at y = 9,
    // 16 and 23, the first just under the header band, which fills 2 to 8.
    for (int x = 11; x < 30; x += 9) p.drawLine(x, 2, x, 29);
    for (int y = 9; y < 30; y += 7) p.drawLine(2, y, 29, y);
    return img;
}

void setColour(QLabel* l, const QColor& c) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

// Plain text keeps QLabel from reading markup in the configured strings. The parent owns the
// label.
QLabel* label(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// The height in twips a word-wrapped label needs at its width.
int neededHeight(const QLabel* l, int widthTwips) {
    // The width is rounded to whole pixels before measuring, because the label wraps at its pixel
    // width.
    return forms::pixelsToTwips(l->heightForWidth(forms::twipsToPixels(widthTwips)));
}

}  // namespace

AboutInfo aboutInfoOfBuild() {
    AboutInfo a;
    a.title = OVIGRID_ABOUT_TITLE;
    a.description = OVIGRID_ABOUT_DESCRIPTION;
    a.major = OVIGRID_VERSION_MAJOR;
    a.minor = OVIGRID_VERSION_MINOR;
    a.revision = OVIGRID_VERSION_REVISION;
    a.legalNotice = OVIGRID_ABOUT_LEGAL_NOTICE;
    a.ownerLine = OVIGRID_ABOUT_OWNER_LINE;
    a.webAddress = OVIGRID_ABOUT_WEB_ADDRESS;
    a.mailLink = OVIGRID_ABOUT_MAIL_LINK;
    a.iconFile = OVIGRID_ABOUT_ICON;
    a.pointerFile = OVIGRID_ABOUT_POINTER;
    return a;
}

// The opener is looked up at the click, so a change also reaches boxes that are already open.
void frmAbout::setLinkOpener(LinkOpener o) { opener() = std::move(o); }

namespace {
frmAbout::ModalRunner& modalRunner() {
    static frmAbout::ModalRunner r;
    return r;
}
}  // namespace

void frmAbout::setModalRunner(ModalRunner r) { modalRunner() = std::move(r); }

void frmAbout::showModal(QWidget* parent) {
    // The box is destroyed on return, so a runner must not keep the reference it is given.
    auto box = std::make_unique<frmAbout>(parent);
    if (modalRunner()) modalRunner()(*box);
    else box->exec();
}

frmAbout::frmAbout(QWidget* parent, const AboutInfo& info, const QFont* formFont)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    if (formFont) setFont(*formFont);
    setModal(true);
    // Without tracking, the form would get moves only while a button is held, and the link would
    // stay red after the pointer left it.
    setMouseTracking(true);
    setWindowTitle(QString::fromStdString("About " + info.title));
    const QString title = QString::fromStdString(info.title);

    QImage icon = info.iconFile.empty() ? QImage() : QImage(QString::fromStdString(info.iconFile));
    // An empty file name and a file that cannot be loaded both end here.
    if (icon.isNull()) icon = neutralIcon();
    image_ = new QLabel(this);
    image_->setPixmap(QPixmap::fromImage(icon.scaled(forms::twipsToPixels(384), forms::twipsToPixels(384),
                                                     Qt::KeepAspectRatio, Qt::SmoothTransformation)));

    QFont titleFont("Impact");
    titleFont.setPointSize(24);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    title0_ = label(this, title);
    title0_->setFont(titleFont);
    setColour(title0_, forms::toQColor(sc::ButtonShadow));
    // Made after title0_, this label is stacked above it, so the coloured title covers its shadow.
    title1_ = label(this, title);
    title1_->setFont(titleFont);
    setColour(title1_, forms::toQColor(sc::ActiveCaption));

    version_ = label(this, QString("Version %1.%2.%3").arg(info.major).arg(info.minor).arg(info.revision));
    version_->setWordWrap(true);
    description_ = label(this, QString::fromStdString(info.description));
    description_->setWordWrap(true);
    setColour(description_, Qt::black);

    line1_ = new QWidget(this);
    // A plain child widget paints no background by itself; with this set, the palette's Window
    // colour becomes the visible line.
    line1_->setAutoFillBackground(true);
    QPalette grey = line1_->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    line1_->setPalette(grey);
    line0_ = new QWidget(this);
    line0_->setAutoFillBackground(true);
    QPalette white = line0_->palette();
    white.setColor(QPalette::Window, Qt::white);
    line0_->setPalette(white);

    disclaimer_ = label(this, QString::fromStdString(info.legalNotice));
    disclaimer_->setWordWrap(true);
    setColour(disclaimer_, Qt::black);

    QFont arial("Arial");
    arial.setPointSize(9);
    arial.setBold(true);
    owner_ = label(this, QString::fromStdString(info.ownerLine));
    owner_->setFont(arial);
    setColour(owner_, forms::toQColor(sc::ActiveCaption));

    QFont linkFont = arial;
    linkFont.setUnderline(true);
    link_ = label(this, QString::fromStdString(info.webAddress));
    link_->setFont(linkFont);
    link_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    link_->setToolTip("Send Me an Email");
    // Needed for eventFilter to see moves over the link while no button is held.
    link_->setMouseTracking(true);
    QCursor pointer(Qt::PointingHandCursor);
    if (!info.pointerFile.empty()) {
        QPixmap pm(QString::fromStdString(info.pointerFile));
        if (!pm.isNull()) pointer = QCursor(pm);
    }
    link_->setCursor(pointer);
    link_->installEventFilter(this);
    // The target is kept apart from the visible address; Label1_Click uses only this.
    tag_ = info.mailLink;
    setLinkColour(false);

    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    layoutTwips();
}

// Works from top to bottom: each top is the larger of its designed place and the end of what lies
// above plus a gap, so growth is passed down.
void frmAbout::layoutTwips() {
    auto place = [](QWidget* w, int l, int t, int wd, int h) { forms::setGeometryTwips(*w, {l, t, wd, h}); };
    place(image_, 180, 180, 384, 384);
    const int titleH = std::max(753, forms::pixelsToTwips(title0_->sizeHint().height()));
    const int titleW = std::max(4686, forms::pixelsToTwips(title0_->sizeHint().width()));
    place(title0_, 1050, 150, titleW, titleH);
    place(title1_, 1050 + 40, 150, titleW, titleH);

    const int versionH = std::max(225, neededHeight(version_, 3885));
    place(version_, 1050, 780, 3885, versionH);
    // The designed 1110 holds until the version needs more than 300 twips, as 780 + 300 + 30 =
    // 1110.
    const int descTop = std::max(1110, 780 + versionH + 30);
    const int descH = std::max(645, neededHeight(description_, 3885));
    place(description_, 1050, descTop, 3885, descH);
    // How far everything from the lines down must shift. At the designed sizes 1110 + 645 + 60 =
    // 1815 lies above 1910, giving 0; a description 900 high gives 2070 - 1910 = 160.
    const int dy = std::max(0, descTop + descH + 60 - 1910);

    // Subtracting each line's own left edge makes both end at 5660.
    place(line1_, 90, 1910 + dy, 5660 - 90, forms::twipsPerPixel);
    place(line0_, 105, 1925 + dy, 5660 - 105, 2 * forms::twipsPerPixel);
    const int okW = std::max(1260, forms::pixelsToTwips(ok_->sizeHint().width()));
    const int okH = std::max(345, forms::pixelsToTwips(ok_->sizeHint().height()));
    place(ok_, 4428, 2085 + dy, okW, okH);
    const int discTop = 2040 + dy;
    const int discW = 4116;
    const int discText = neededHeight(disclaimer_, discW);
    place(disclaimer_, 120, discTop, discW, std::max(1188, discText));

    // Uses the height of the notice's text, not of its label: the label is at least 1188 high and
    // would reach 3228, past the designed 3120. Text up to 1050 high leaves the owner's line at
    // 3120 + dy.
    const int ownerTop = std::max(3120 + dy, discTop + discText + 30);
    const QSize ownerSize = owner_->sizeHint();
    place(owner_, 120, ownerTop, forms::pixelsToTwips(ownerSize.width()), forms::pixelsToTwips(ownerSize.height()));
    const int linkTop = std::max(3420 + dy, ownerTop + forms::pixelsToTwips(ownerSize.height()) + 60);
    const QSize linkSize = link_->sizeHint();
    place(link_, 120, linkTop, forms::pixelsToTwips(linkSize.width()), forms::pixelsToTwips(linkSize.height()));

    int width = 5808, height = 3804;
    // The designed size is a minimum: it grows only for what no longer fits.
    for (QWidget* w : {static_cast<QWidget*>(title1_), static_cast<QWidget*>(owner_), static_cast<QWidget*>(link_),
                       static_cast<QWidget*>(ok_)})
        width = std::max(width, forms::pixelsToTwips(w->geometry().right() + 1));
    height = std::max(height, forms::pixelsToTwips(link_->geometry().bottom() + 1) + 60);
    setFixedSize(forms::twipsToPixels(width), forms::twipsToPixels(height));
}

void frmAbout::setLinkColour(bool hot) { setColour(link_, hot ? Qt::red : Qt::blue); }

// Sees the link's events before the label does. Enter and the button release still go on to the
// label; only the move is consumed.
bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == link_) {
        switch (event->type()) {
        case QEvent::Enter: setLinkColour(true); break;
        case QEvent::MouseMove: setLinkColour(true); return true;  // the form's own move would turn it blue again
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Label1_Click();
            break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Leave is not handled for the link, so it is a move reaching the form that takes the red away.
void frmAbout::mouseMoveEvent(QMouseEvent* e) {
    setLinkColour(false);
    QDialog::mouseMoveEvent(e);
}

void frmAbout::Label1_Click() {
    // The result is not used: a failed hand-over leaves the box as it is.
    const QString link = QString::fromStdString(tag_);
    if (opener()) opener()(link);
    else QDesktopServices::openUrl(QUrl(link));
}

}  // namespace OVIGrid
