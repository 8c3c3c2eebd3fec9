/*
 * Shows a self-drawn tool tip for a window given by its handle. clsOVTooltip stores the settings,
 * and CreateTooltip passes them to a new TipWindow, which filters the mouse events of the parent's
 * client area, waits on a timer, places itself and paints. Title, icon, colours and text can be
 * set before or after creation, since their setters store the value and also update an existing
 * tip. Parent handle, balloon style and centring are taken over when CreateTooltip runs.
 */
#include "shared/utility/clsOVTooltip.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include "platform/forms/WindowHandles.h"

namespace ovutillib {
namespace forms = platform::forms;
using namespace tooltip;

namespace {
constexpr int initialDelayMs = 500;
constexpr int autoPopMs = 5000;
// Height of the strip above a balloon's body that holds the stem. place adds it to the window's
// height and bodyRect takes it off again.
constexpr int stemHeight = 12;

// The part of a window that the mouse moves over: a scrolling window's (a tree's, a list's)
// is its viewport, which gets the mouse events; any other window's is the window itself.
QWidget* clientArea(QWidget* window) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(window); area && area->viewport()) return area->viewport();
    return window;
}

// Red is in the lowest byte, then green, then blue; the top byte is dropped. 0x00FF8000 gives red
// 0, green 128, blue 255.
QColor fromColorRef(int32_t c) {
    const auto u = static_cast<uint32_t>(c);
    return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF));
}
}  // namespace

// The tip window: watches its owner's mouse (the tool's subclass flag), shows the text after the
// pointer rests over the tool's rectangle and hides when the pointer leaves it, is pressed or
// the tip has been up for a while.
class TipWindow : public QWidget {
public:
    // The tip is a top-level window without a Qt parent, so deleting the owner does not delete it;
    // clsOVTooltip has to do that.
    TipWindow(QWidget* owner, int32_t style)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
          owner_(clientArea(owner)),
          style_(style) {
        // The translucent background leaves the area around a balloon's outline clear. Showing
        // without activation keeps the focus where it is, and letting the mouse through prevents
        // the tip from taking the pointer away from the owner, which would hide it again.
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        delay_.setSingleShot(true);
        autoPop_.setSingleShot(true);
        QObject::connect(&delay_, &QTimer::timeout, this, [this] { popUp(); });
        QObject::connect(&autoPop_, &QTimer::timeout, this, [this] { hide(); });
        // Without tracking, Qt reports moves only while a button is held, and hovering would not
        // start the delay.
        owner_->setMouseTracking(true);
        owner_->installEventFilter(this);
    }

    int32_t tipStyle() const { return style_; }
    int32_t toolFlags = 0;
    QRect toolRect;
    QString text;
    QString title;
    int32_t icon = 0;
    QColor back{Qt::black};
    QColor fore{Qt::black};

    // Text and title determine the size, so a visible tip is measured and placed again at its last
    // anchor. A hidden one is measured when it pops up.
    void contentChanged() {
        if (isVisible()) place(anchor_);
        update();
    }

protected:
    // Returns false on every path, so the owner still handles its own events.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != owner_) return false;
        switch (event->type()) {
        case QEvent::MouseMove: {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            // Each move inside the rectangle restarts the delay, so the tip appears once the
            // pointer has rested: moves at 0, 200 and 400 ms bring it up at 900 ms. While it is
            // visible, moves inside leave it in place.
            if (!toolRect.contains(p)) hideTip();
            else if (!isVisible()) delay_.start(initialDelayMs);
            break;
        }
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::Hide: hideTip(); break;
        default: break;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, (style_ & TTS_BALLOON) != 0);
        const QRectF body = bodyRect();
        QPainterPath path;
        if (style_ & TTS_BALLOON) {
            // The half-pixel inset centres the one-pixel border on whole pixels and keeps it
            // inside the window.
            path.addRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            const qreal sx = stemX_;
            QPainterPath stem;
            stem.moveTo(sx, 0.5);
            // The stem's base reaches one pixel below the body's top, so the two shapes overlap
            // and united gives one outline without a line between them.
            stem.lineTo(sx + stemHeight * 1.2, body.top() + 1);
            stem.lineTo(sx + 2, body.top() + 1);
            stem.closeSubpath();
            path = path.united(stem);
        } else {
            path.addRect(body.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        p.fillPath(path, back);
        p.setPen(QPen(fore.darker(110), 1));
        p.drawPath(path);

        const Padding pad = padding();
        QRectF content = body.adjusted(pad.side, pad.top, -pad.side, -pad.bottom);
        p.setPen(fore);
        // An icon without a title also takes up this line. The 4-pixel gaps beside the icon and
        // below the title are counted in contentSize as well; change them together, or the text no
        // longer fits.
        if (!title.isEmpty() || icon != 0) {
            const int iconSize = icon != 0 ? titleHeight() : 0;
            if (const QIcon ic = iconOf(); !ic.isNull())
                ic.paint(&p, QRect(content.topLeft().toPoint(), QSize(iconSize, iconSize)));
            QFont bold = font();
            bold.setBold(true);
            p.setFont(bold);
            p.drawText(content.adjusted(iconSize ? iconSize + 4 : 0, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, title);
            content.setTop(content.top() + titleHeight() + 4);
            p.setFont(font());
        }
        p.drawText(content, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, displayText());
    }

private:
    // Room between the border and the text, from the font: more than half a line at the sides
    // (the bold title is the widest line) and the font's descent and a little below the last
    // line, so that neither the title nor the descenders run into the border.
    struct Padding {
        int side, top, bottom;
    };
    Padding padding() const {
        const QFontMetrics metrics(font());
        // The side padding is three fifths of the line height, rounded up by the + 4: a height of
        // 16 gives 52 / 5 = 10.
        return {(metrics.height() * 3 + 4) / 5, std::max(3, metrics.descent()), metrics.descent() + 2};
    }
    // Used for measuring and painting alike, so the size matches the lines drawn.
    QString displayText() const {
        QString t = text;
        t.replace("\r\n", "\n");
        return t;
    }
    QIcon iconOf() const {
        switch (icon) {
        case 1: return style()->standardIcon(QStyle::SP_MessageBoxInformation);
        case 2: return style()->standardIcon(QStyle::SP_MessageBoxWarning);
        case 3: return style()->standardIcon(QStyle::SP_MessageBoxCritical);
        default: return {};
        }
    }
    int titleHeight() const {
        QFont bold = font();
        bold.setBold(true);
        return QFontMetrics(bold).height();
    }
    QRectF bodyRect() const {
        const int top = (style_ & TTS_BALLOON) ? stemHeight : 0;
        return QRectF(0, top, width(), height() - top);
    }
    // Example: text 100 by 30, title 140 wide, bold line height 16 and an icon. The width is
    // max(100, 20 + 140) = 160 and the height 30 + 20 = 50. With paddings of 10 at the sides, 4
    // above and 6 below, the result is 180 by 60, without the stem strip.
    QSize contentSize() const {
        const QSize textSize = fontMetrics().size(Qt::TextExpandTabs, displayText());
        int w = textSize.width(), h = textSize.height();
        if (!title.isEmpty() || icon != 0) {
            QFont bold = font();
            bold.setBold(true);
            const int iconSize = icon != 0 ? titleHeight() + 4 : 0;
            const QFontMetrics boldMetrics(bold);
            // The ink of a bold text can reach past its advance.
            const int titleWidth =
                std::max(boldMetrics.horizontalAdvance(title), boldMetrics.boundingRect(title).right() + 1);
            w = std::max(w, iconSize + titleWidth);
            h += titleHeight() + 4;
        }
        const Padding pad = padding();
        return {w + 2 * pad.side, h + pad.top + pad.bottom};
    }
    void place(QPoint anchor) {
        // Applies the style's font before anything is measured.
        ensurePolished();
        anchor_ = anchor;
        QSize s = contentSize();
        if (style_ & TTS_BALLOON) s.rheight() += stemHeight;
        resize(s);
        QPoint origin;
        if (toolFlags & TTF_CENTERTIP) {
            // Centred below the tool's rectangle.
            const QRect tool(owner_->mapToGlobal(toolRect.topLeft()), toolRect.size());
            origin = QPoint(tool.center().x() - s.width() / 2, tool.bottom() + 1);
            // The stem then points at the middle of the tool's lower edge and not at the pointer.
            anchor_ = QPoint(tool.center().x(), tool.bottom() + 1);
        } else if (style_ & TTS_BALLOON) {
            origin = QPoint(anchor.x() - 16, anchor.y() + 2);  // the stem just below the pointer
        } else {
            origin = anchor + QPoint(0, 20);
        }
        if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
            const QRect avail = screen->availableGeometry();
            // The inner max keeps the upper bound from falling below the lower one, which
            // std::clamp requires. A tip wider than the screen starts at its left edge.
            origin.setX(std::clamp(origin.x(), avail.left(), std::max(avail.left(), avail.right() - s.width())));
            // No room below (a tool at the screen's foot, large fonts): above the pointer.
            if (origin.y() + s.height() > avail.bottom() + 1)
                origin.setY(std::max(avail.top(), anchor.y() - s.height() - 4));
        }
        // Computed after the origin has been moved onto the screen, so the stem still aims at the
        // anchor. Anchor x 1900 with a 200 pixel wide tip and a screen from 0 to 1919: the origin
        // moves from 1884 to 1719, the difference is 181, and the limit 200 - 24 makes it 176.
        stemX_ = std::clamp(anchor_.x() - origin.x(), 4, std::max(4, s.width() - 24));
        move(origin);
    }
    void popUp() {
        // Checked again because the owner may have been deleted or hidden, or the text emptied,
        // during the delay.
        if (!owner_ || text.isEmpty() || !owner_->isVisible()) return;
        if (!toolRect.contains(owner_->mapFromGlobal(QCursor::pos())) && !(style_ & TTS_ALWAYSTIP)) return;
        place(QCursor::pos());
        show();
        raise();
        autoPop_.start(autoPopMs);
    }
    // The delay timer must stop too, or a tip still waiting would appear after the pointer has
    // left.
    void hideTip() {
        delay_.stop();
        autoPop_.stop();
        hide();
    }

    // Becomes null by itself when the owner is deleted; popUp relies on this.
    QPointer<QWidget> owner_;
    int32_t style_;
    QTimer delay_;
    QTimer autoPop_;
    QPoint anchor_;
    int stemX_ = 16;
};

clsOVTooltip::~clsOVTooltip() { destroyTip(); }

// Called by the destructor, by CreateTooltip and when the parent window is destroyed. Deleting
// null does nothing, so a repeated call is harmless.
void clsOVTooltip::destroyTip() {
    delete tip_.data();
    tip_.clear();
}

// An existing tip is removed first, so a failed call leaves none. The result is false when the
// handle is not positive or belongs to no known window.
bool clsOVTooltip::CreateTooltip() {
    destroyTip();
    int32_t style = TTS_ALWAYSTIP | TTS_NOPREFIX;
    if (balloon_) style |= TTS_BALLOON;
    if (parentHwnd_ <= 0) return false;
    QWidget* parent = forms::windowFromHandle(parentHwnd_);
    if (!parent) return false;
    try {
        tip_ = new TipWindow(parent, style);
        tip_->toolFlags = TTF_SUBCLASS | (centered_ ? TTF_CENTERTIP : 0);
        tip_->toolRect = clientArea(parent)->rect();
        tip_->text = QString::fromStdString(tipText_);
        // The tip is the context of this connection, so the connection ends with it. As the
        // destructor deletes the tip, the lambda cannot run on a destroyed clsOVTooltip.
        QObject::connect(parent, &QObject::destroyed, tip_.data(), [this] { destroyTip(); });
        // The setters run again with the stored values to carry them into the new tip; SetsTitle
        // brings the icon along.
        SetsTitle(title_);
        SetiForeColor(foreColor_);
        SetiBackColor(backColor_);
    } catch (...) {
    }
    return tip_ != nullptr;
}

void clsOVTooltip::SetsTitle(const std::string& v) {
    title_ = v;
    if (!tip_) return;
    tip_->title = QString::fromStdString(title_);
    tip_->icon = iconType_;
    tip_->contentChanged();
}

// Goes through SetsTitle because the icon shares the title line and changes the tip's size.
void clsOVTooltip::SetiIconType(int32_t v) {
    iconType_ = v;
    SetsTitle(title_);
}

void clsOVTooltip::SetiBackColor(int32_t v) {
    backColor_ = v;
    if (!tip_) return;
    // Colours do not affect the size, so a repaint is enough here and for the text colour.
    tip_->back = fromColorRef(v);
    tip_->update();
}

void clsOVTooltip::SetiForeColor(int32_t v) {
    foreColor_ = v;
    if (!tip_) return;
    tip_->fore = fromColorRef(v);
    tip_->update();
}

void clsOVTooltip::SetsTipText(const std::string& v) {
    tipText_ = v;
    if (!tip_) return;
    tip_->text = QString::fromStdString(v);
    tip_->contentChanged();
}

// The rectangle is a copy taken at creation and does not follow the window's size. Call this after
// the parent is resized, or the tip keeps reacting to the old area.
bool clsOVTooltip::ResetParentArea() {
    if (!tip_) return false;
    QWidget* parent = forms::windowFromHandle(parentHwnd_);
    if (!parent) return false;
    tip_->toolRect = clientArea(parent)->rect();
    return true;
}

QWidget* clsOVTooltip::tipWindow() const { return tip_.data(); }
int32_t clsOVTooltip::tipWindowStyle() const { return tip_ ? tip_->tipStyle() : 0; }
int32_t clsOVTooltip::toolFlags() const { return tip_ ? tip_->toolFlags : 0; }

const platform::automation::MemberTable& clsOVTooltip::memberTable() const {
    using namespace platform::automation;
    using C = clsOVTooltip;
    static const MemberTable table("clsOVTooltip", {
                                                       method<&C::CreateTooltip>("CreateTooltip"),
                                                       getter<&C::bCentered>("bCentered"),
                                                       letter<&C::SetbCentered>("bCentered"),
                                                       getter<&C::sTitle>("sTitle"),
                                                       letter<&C::SetsTitle>("sTitle"),
                                                       getter<&C::iBackColor>("iBackColor"),
                                                       letter<&C::SetiBackColor>("iBackColor"),
                                                       getter<&C::iForeColor>("iForeColor"),
                                                       letter<&C::SetiForeColor>("iForeColor"),
                                                       getter<&C::sTipText>("sTipText"),
                                                       letter<&C::SetsTipText>("sTipText"),
                                                       getter<&C::iIconType>("iIconType"),
                                                       letter<&C::SetiIconType>("iIconType"),
                                                       getter<&C::iParentHwnd>("iParentHwnd"),
                                                       letter<&C::SetiParentHwnd>("iParentHwnd"),
                                                       getter<&C::bBalloon>("bBalloon"),
                                                       letter<&C::SetbBalloon>("bBalloon"),
                                                       method<&C::ResetParentArea>("ResetParentArea"),
                                                   });
    return table;
}

}  // namespace ovutillib
