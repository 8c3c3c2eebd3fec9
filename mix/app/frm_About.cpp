/*
 * Builds the fixed-size About dialog: a picture drawn in code, the program name, a version line
 * and the notices. The version comes from the caller or, failing that, from the running program's
 * own file, and passes as dotted text through a parser and a formatter before it is shown. All
 * layout happens in the constructor, in twips, and afterwards only the key handling is left.
 */
#include "mix/app/frm_About.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include <cstdio>

#include "platform/forms/Twips.h"
#include "platform/system/FileVersion.h"

namespace ovvanto1 {

namespace forms = platform::forms;

namespace {
// A twip is 1/1440 inch, so the dialog measures about 4.51 by 2.38 inches.
constexpr int kWidthTwips = 6492;
constexpr int kHeightTwips = 3432;
constexpr int kEscape = 27;
const QColor kBlue(0, 0, 255);

// The product picture: a mix of aggregate in a blue frame.
QPixmap productPicture() {
    QPixmap pixmap(300, 72);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBlue, 2));
    p.drawRoundedRect(QRectF(1, 1, 70, 70), 8, 8);
    const QColor stones[] = {QColor(150, 150, 150), QColor(110, 110, 110), QColor(190, 180, 160)};
    const QPointF centres[] = {{18, 20}, {40, 16}, {56, 30}, {22, 44}, {44, 50}, {58, 56}, {30, 30}};
    int i = 0;
    // The seven stones take the three colours in turn (0, 1, 2, 0, 1, 2, 0). The 8 and 6 are
    // radii, so each is 16 by 12 pixels.
    for (const QPointF& c : centres) {
        p.setPen(Qt::NoPen);
        p.setBrush(stones[i++ % 3]);
        p.drawEllipse(c, 8, 6);
    }
    QFont title("Verdana");
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(kBlue);
    p.drawText(QRectF(84, 0, 216, 72), Qt::AlignVCenter | Qt::AlignLeft, "Vanto");
    return pixmap;
}

std::string ownVersion() {
    const auto v = platform::system::readFileVersion(QCoreApplication::applicationFilePath().toStdString());
    return v ? v->text() : std::string("0.0.0.0");
}
}  // namespace

// Pads the minor number to two digits and the revision to four: 1, 2, 45 gives "Version:
// 1.02.0045". Even three times 65535 fits the buffer easily.
std::string AboutVersionText(uint16_t major, uint16_t minor, uint16_t revision) {
    char text[64];
    std::snprintf(text, sizeof text, "Version: %u.%02u.%04u", static_cast<unsigned>(major),
                  static_cast<unsigned>(minor), static_cast<unsigned>(revision));
    return text;
}

frm_About::frm_About(QWidget* owner, std::optional<std::string> version)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frm_About");
    setWindowTitle("About...");
    QFont face = font();
    face.setPointSize(8);
    setFont(face);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    picProduct = new QLabel(this);
    picProduct->setPixmap(productPicture());
    forms::moveTwips(*picProduct, 120, 60);
    picProduct->adjustSize();

    // A copy of the dialog's palette, so these labels differ from the others in text colour alone.
    QPalette blue = palette;
    blue.setColor(QPalette::WindowText, kBlue);
    Label1 = new QLabel("Vanto 1.0", this);
    Label1->setPalette(blue);
    forms::setGeometryTwips(*Label1, forms::TwipRect{120, 1260, 6000, 255});

    // The version resource's four numbers: major, minor, build, revision.
    unsigned parts[4] = {0, 0, 0, 0};
    // The argument of value_or is evaluated in either case, so the program file is read even when
    // a version was passed in.
    const std::string text = version.value_or(ownVersion());
    std::sscanf(text.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
    Label2[0] = new QLabel(
        QString::fromStdString(AboutVersionText(static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]),
                                                static_cast<uint16_t>(parts[3]))),
        this);
    Label2[0]->setPalette(blue);
    forms::setGeometryTwips(*Label2[0], forms::TwipRect{120, 1500, 6000, 255});

    lblNotices = new QLabel(
        "Concrete mix optimisation: trial batches, response models and desirability. "
        "Copyright \u00A9 The Orvell Group. All rights reserved. This program is protected by copyright "
        "law; unauthorised copying or distribution of it, or of any part of it, is not permitted.",
        this);
    forms::setGeometryTwips(*lblNotices, forms::TwipRect{120, 1860, 6240, 1200});
    lblNotices->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblNotices->setWordWrap(true);

    forms::resizeTwips(*this, kWidthTwips, kHeightTwips);
    setFixedSize(size());
    // Centring needs the final size, so it comes after the resize; the available geometry leaves
    // out task bars and the like.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frm_About::keyPressEvent(QKeyEvent* event) {
    // Qt's Key_Escape is not the character code 27, so the two tests cover different values;
    // either closes the dialog, and other keys keep the standard dialog handling.
    if (event->key() == Qt::Key_Escape || event->key() == kEscape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ovvanto1
