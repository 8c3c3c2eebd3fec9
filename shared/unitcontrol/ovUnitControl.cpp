#include "shared/unitcontrol/ovUnitControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <unordered_map>

#include "platform/automation/ComError.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WindowHandles.h"
#include "shared/unitcontrol/clsDropDownWindow.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/clsOVTrackMouse.h"

namespace OVUnitControl {

namespace forms = platform::forms;
using platform::automation::Variant;

namespace {

int& twipsSetting() {
    static int tpp = forms::twipsPerPixel;
    return tpp;
}

// Designed places and sizes, in twips.
constexpr QRect designCurrentUnit(60, 60, 1032, 240);
constexpr QRect designArrow(1440, 60, 252, 192);
constexpr QRect designList(0, 276, 1692, 1872);
constexpr QRect designEntry(12, 12, 1212, 240);
constexpr QRect designCheckBox(60, 1620, 1512, 252);
constexpr const char* widthSample = "WWWWConvertValue";

bool strictlyInside(const QRect& r, QPoint p) {
    return p.x() > r.left() && p.x() < r.left() + r.width() && p.y() > r.top() && p.y() < r.top() + r.height();
}

// A font that changes only the weight, so the label keeps following its parent's font.
QFont weightOnly(bool bold) {
    QFont font;
    font.setBold(bold);
    return font;
}

void prepareEntry(QLabel& label) {
    label.setAttribute(Qt::WA_TransparentForMouseEvents);
    label.setAutoFillBackground(true);
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label.setTextFormat(Qt::PlainText);
}

// The mouse capture: while a widget holds it, the mouse events of every other widget of the
// program go to it (with its own coordinates), as they go to the capture window of the
// platform. Its own child controls (the list's check box) keep theirs: where the platform sends
// a captured press on to the window under the pointer, they get it straight away.
// The filter is installed on the program's widgets while the capture is held and removed when
// it is released; it looks only at the widgets it was installed on, never at other objects
// (the web view's internal items among them).
class MouseCapture : public QObject {
public:
    static MouseCapture& instance() {
        static auto* capture = new MouseCapture;  // lives as long as the process
        return *capture;
    }
    void set(QWidget* w) {
        target_ = w;
        watchWidgets();
    }
    void release(QWidget* w) {
        if (target_ == w) target_.clear();
        if (!held()) unwatchWidgets();
    }
    // The widget that a press was sent on to keeps the mouse until the button is released, as
    // the window that gets a press does.
    void holdUntilRelease(QWidget* w) {
        pressed_ = w;
        watchWidgets();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: break;
        default: return false;
        }
        // The copy sent on, and its propagation to the parents when the target ignores it (a
        // hidden selector does), go their normal way.
        if (forwarding_) return false;
        const auto* e = static_cast<QMouseEvent*>(event);
        // A move with no button down reaches a widget only when it tracks the mouse: such moves
        // are taken where the window gets them, for the widget under the pointer. Everything
        // else is taken where the widget gets it.
        const bool hover = e->type() == QEvent::MouseMove && e->buttons() == Qt::NoButton;
        QWidget* w = nullptr;
        if (const auto window = windows_.find(watched); window != windows_.end()) {
            if (!hover || !window->second) return false;
            w = widgetUnder(window->second.data(), e->position().toPoint(), e->globalPosition().toPoint());
        } else if (const auto widget = widgets_.find(watched); widget != widgets_.end()) {
            if (hover || !widget->second) return false;
            w = widget->second.data();
        } else {
            return false;
        }
        const bool release = event->type() == QEvent::MouseButtonRelease;
        QPointer<QWidget> target = pressed_ ? pressed_ : target_;
        if (!target) return false;
        if (release) pressed_.clear();
        const bool own = w && (w == target.data() || (target == target_ && target_->isAncestorOf(w)));
        if (!own) {
            const QPointF local = target->mapFromGlobal(e->globalPosition());
            QMouseEvent copy(e->type(), local, local, e->globalPosition(), e->button(), e->buttons(),
                             e->modifiers());
            forwarding_ = true;
            QCoreApplication::sendEvent(target.data(), &copy);
            forwarding_ = false;
        }
        if (release && !held()) unwatchWidgets();  // the press sent on is over
        return !own;
    }

private:
    bool held() const { return target_ || pressed_; }
    // The widget that a window gives a mouse event at `local` to: the child of its top-level
    // widget under the point, or the widget under the pointer elsewhere on the screen.
    static QWidget* widgetUnder(const QWindow* window, QPoint local, QPoint global) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() != window) continue;
            if (!top->rect().contains(local)) break;
            QWidget* child = top->childAt(local);
            return child ? child : top;
        }
        return QApplication::widgetAt(global);
    }
    void watchWidgets() {
        for (QWidget* w : QApplication::allWidgets()) {
            if (!widgets_.count(w)) {
                w->installEventFilter(this);
                widgets_.emplace(w, w);
            }
            QWindow* window = w->isWindow() ? w->windowHandle() : nullptr;
            if (window && !windows_.count(window)) {
                window->installEventFilter(this);
                windows_.emplace(window, window);
            }
        }
    }
    void unwatchWidgets() {
        for (const auto& [object, widget] : widgets_)
            if (widget) widget->removeEventFilter(this);
        for (const auto& [object, window] : windows_)
            if (window) window->removeEventFilter(this);
        widgets_.clear();
        windows_.clear();
    }

    QPointer<QWidget> target_;
    QPointer<QWidget> pressed_;
    bool forwarding_ = false;
    // The widgets and top-level windows the filter is installed on, by their object's address
    // (looked up, never dereferenced); a destroyed one's entry reads null.
    std::unordered_map<const QObject*, QPointer<QWidget>> widgets_;
    std::unordered_map<const QObject*, QPointer<QWindow>> windows_;
};

}  // namespace

QString UnitLabel::displayedText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

bool UnitLabel::isElided() const { return displayedText() != text(); }

void UnitLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), displayedText(), foregroundRole());
}

void setScreenTwipsPerPixel(int twipsPerPixel) { twipsSetting() = std::max(1, twipsPerPixel); }
int screenTwipsPerPixel() { return twipsSetting(); }

// The drop arrow: this desktop's down arrow, drawn one pixel lower and to the right while pressed.
class ArrowLabel : public QWidget {
public:
    explicit ArrowLabel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    bool pressed = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOption option;
        option.initFrom(this);
        const int side = std::min(width(), height()) - 4;
        option.rect =
            QRect((width() - side) / 2, (height() - side) / 2, side, side).translated(pressed ? 1 : 0, pressed ? 1 : 0);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &p, this);
    }
};

// The control's surface: hands its events to the control object.
class UnitControlView : public QWidget {
public:
    explicit UnitControlView(ovUnitControl* owner) : owner_(owner) {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }
    ovUnitControl* owner_;

protected:
    void paintEvent(QPaintEvent*) override {
        if (owner_) owner_->paintControl(*this);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (owner_) owner_->onControlMouseMove(e->position().toPoint());
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (owner_) owner_->onControlPress(e->button(), e->position().toPoint());
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (owner_ && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_Escape))
            owner_->onKey(e->key());
        else QWidget::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        // The list is the control's own: focus moving to it and back is no focus change.
        if (owner_ && e->reason() != Qt::PopupFocusReason) owner_->onFocusIn();
    }
    void focusOutEvent(QFocusEvent* e) override {
        if (owner_ && e->reason() != Qt::PopupFocusReason) owner_->onFocusOut();
    }
    void resizeEvent(QResizeEvent*) override {
        if (owner_) owner_->onControlResize();
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (owner_ && e->type() == QEvent::FontChange) owner_->onFontChange();
    }
};

// The list (a picture box of the control, shown as the drop-down window).
class UnitListView : public QWidget {
public:
    UnitListView(ovUnitControl* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        setMouseTracking(true);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
        setFocusPolicy(Qt::StrongFocus);
        // Shown as a pop-up window, it keeps the control's font.
        setAttribute(Qt::WA_WindowPropagation);
    }
    ovUnitControl* owner_;

protected:
    void paintEvent(QPaintEvent*) override {
        if (owner_) owner_->paintList(*this);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (owner_) owner_->onListMouseMove(e->position().toPoint());
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (owner_) owner_->onListPress(e->button(), e->position().toPoint(), e->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (owner_) owner_->onListRelease(e->button(), e->position().toPoint());
    }
    void keyPressEvent(QKeyEvent* e) override {
        // The control previews its children's keys.
        if (owner_ && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_Escape))
            owner_->onKey(e->key());
        else QWidget::keyPressEvent(e);
    }
    void resizeEvent(QResizeEvent*) override {
        if (owner_) owner_->onListResize();
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (owner_ && e->type() == QEvent::FontChange) owner_->onFontChange();
    }
    bool event(QEvent* e) override {
        if (owner_ && e->type() == QEvent::ToolTip) {
            // Entries let the mouse through to the list: the list shows the tooltip of the
            // entry under the pointer, the whole text of an elided one.
            const auto* help = static_cast<QHelpEvent*>(e);
            const QString tip = owner_->entryToolTip(owner_->entryAt(help->pos()));
            if (tip.isEmpty()) {
                QToolTip::hideText();
                e->ignore();
            } else {
                QToolTip::showText(help->globalPos(), tip, this);
            }
            return true;
        }
        return QWidget::event(e);
    }
    void hideEvent(QHideEvent*) override {
        if (owner_ && isWindow()) owner_->onListClosedBySystem();
    }
};

ovUnitControl::ovUnitControl() : tpp_(screenTwipsPerPixel()) {
    view_ = new UnitControlView(this);
    lblCurrentUnit_ = new UnitLabel(view_);
    lblCurrentUnit_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblCurrentUnit_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblCurrentUnit_->setTextFormat(Qt::PlainText);
    label1_ = new ArrowLabel(view_);
    picUnitList_ = new UnitListView(this, view_);
    auto* entry0 = new UnitLabel(picUnitList_);
    prepareEntry(*entry0);
    lblUnitList_ = std::make_unique<forms::ControlArray<QLabel>>([](const QLabel& model) {
        auto* label = new UnitLabel(model.parentWidget());
        forms::copyCommonProperties(model, *label);
        label->setFont(weightOnly(false));
        prepareEntry(*label);
        return label;
    });
    lblUnitList_->add(0, entry0);
    chkConvertValue_ = new QCheckBox(QStringLiteral("Convert Value"), picUnitList_);
    QObject::connect(chkConvertValue_.data(), &QCheckBox::clicked, chkConvertValue_.data(), [this](bool checked) {
        listTakesCapture();
        convert_ = checked;
    });
    layoutDesigned();
    setNormalColours(0);
    picUnitList_->hide();

    ddWindow_ = std::make_shared<clsDropDownWindow>(tpp_);
    trackMouse_ = std::dynamic_pointer_cast<ovutillib::clsOVTrackMouse>(
        ovutillib::OVUtilCreateObject("projOVUtilityLibrary.clsOVTrackMouse"));
    if (trackMouse_) enterCookie_ = trackMouse_->MouseEnter.advise([this] { onTrackerEnter(); });
    ReadProperties({});
}

ovUnitControl::~ovUnitControl() {
    if (ddWindow_) ddWindow_->Destroy();
    trackMouse_.reset();  // unhooks the control's window first
    if (view_) view_->owner_ = nullptr;
    if (picUnitList_) picUnitList_->owner_ = nullptr;
    lblUnitList_.reset();
    delete view_.data();
}

int ovUnitControl::px(int twips) const { return (twips + tpp_ / 2) / tpp_; }

void ovUnitControl::layoutDesigned() {
    auto place = [this](QWidget& w, const QRect& t) {
        w.setGeometry(px(t.x()), px(t.y()), px(t.width()), px(t.height()));
    };
    place(*lblCurrentUnit_, designCurrentUnit);
    place(*label1_, designArrow);
    place(*picUnitList_, designList);
    place(*lblUnitList_->at(0), designEntry);
    place(*chkConvertValue_, designCheckBox);
    view_->resize(px(designList.width()), 1);  // the height follows the sizing rule
    layoutRows();
}

void ovUnitControl::layoutRows() {
    if (!view_) return;
    view_->ensurePolished();
    picUnitList_->ensurePolished();
    // The current-unit text: its designed height, or its font's when that needs more; the arrow
    // stays centred on it.
    const int designedText = px(designCurrentUnit.height());
    const int textHeight = std::max(designedText, lblCurrentUnit_->fontMetrics().height());
    lblCurrentUnit_->resize(lblCurrentUnit_->width(), textHeight);
    label1_->move(label1_->x(), px(designArrow.y()) + (textHeight - designedText) / 2);
    // The entries and the check box likewise; the entries follow one another from entry 0.
    QLabel* entry0 = lblUnitList_->at(0);
    const int rowHeight = std::max(px(designEntry.height()), picUnitList_->fontMetrics().height());
    for (int i : lblUnitList_->indices()) {
        QLabel* entry = lblUnitList_->at(i);
        entry->setGeometry(entry0->x(), i == 0 ? entry0->y() : rowHeight * i + entry0->y(), entry->width(), rowHeight);
    }
    chkConvertValue_->resize(chkConvertValue_->width(),
                             std::max(px(designCheckBox.height()), chkConvertValue_->sizeHint().height()));
    sizeList();
    onControlResize();
}

void ovUnitControl::sizeList() {
    const int entryHeight = lblUnitList_->at(0)->height();
    picUnitList_->resize(picUnitList_->width(), (entryHeight + 2) * entryCount() + chkConvertValue_->height());
    onListResize();  // also while hidden, when no resize event comes
}

void ovUnitControl::onFontChange() { layoutRows(); }

QWidget* ovUnitControl::widget() const { return view_.data(); }
QLabel* ovUnitControl::currentUnitLabel() const { return lblCurrentUnit_.data(); }
QWidget* ovUnitControl::arrowLabel() const { return label1_.data(); }
QWidget* ovUnitControl::list() const { return picUnitList_.data(); }
QLabel* ovUnitControl::entryLabel(int index) const {
    return lblUnitList_ && lblUnitList_->exists(index) ? lblUnitList_->at(index) : nullptr;
}
QCheckBox* ovUnitControl::convertCheckBox() const { return chkConvertValue_.data(); }
bool ovUnitControl::isListShown() const { return ddWindow_ && ddWindow_->IsShown(); }
int32_t ovUnitControl::UCHwnd() const { return forms::windowHandle(view_.data()); }
int ovUnitControl::entryCount() const { return lblUnitList_ ? lblUnitList_->count() : 0; }

void ovUnitControl::checkIndex(int32_t index) const {
    if (index < 0 || index >= numUnits_)
        throw platform::automation::ComError(platform::automation::errors::SubscriptOutOfRange, "ovUnitControl",
                                             "Subscript out of range");
}

std::string ovUnitControl::sUnitList(int16_t Index) const {
    checkIndex(Index);
    return unitList_[static_cast<std::size_t>(Index)];
}
void ovUnitControl::SetsUnitList(int16_t Index, const std::string& value) {
    checkIndex(Index);
    unitList_[static_cast<std::size_t>(Index)] = value;
}
int32_t ovUnitControl::iUnitListData(int16_t Index) const {
    checkIndex(Index);
    return unitListData_[static_cast<std::size_t>(Index)];
}
void ovUnitControl::SetiUnitListData(int16_t Index, int32_t value) {
    checkIndex(Index);
    unitListData_[static_cast<std::size_t>(Index)] = value;
}

void ovUnitControl::SetiNumUnits(int32_t value) {
    if (value <= 0) return;
    numUnits_ = value;
    unitList_.assign(static_cast<std::size_t>(value), std::string());
    unitListData_.assign(static_cast<std::size_t>(value), 0);
}

void ovUnitControl::AddUnit(int32_t iIndex, const std::string& sUnitText, int32_t iUnitListData) {
    checkIndex(iIndex);
    unitList_[static_cast<std::size_t>(iIndex)] = sUnitText;
    unitListData_[static_cast<std::size_t>(iIndex)] = iUnitListData;
    QLabel* entry0 = lblUnitList_->at(0);
    const QString caption = QStringLiteral(" ") + QString::fromStdString(sUnitText);
    if (iIndex == 0) {
        entry0->setText(caption);
    } else {
        QLabel* entry = lblUnitList_->load(iIndex);  // raises 360 when already loaded
        entry->move(entry0->x(), entry0->height() * iIndex + entry0->y());
        entry->setText(caption);
        setNormalColours(iIndex);
        entry->setVisible(true);
    }
    sizeList();
    markShownEntry();
}

void ovUnitControl::SetCurrentUnit(int32_t iUnitData) {
    for (int32_t i = 0; i < numUnits_; ++i) {
        if (unitListData_[static_cast<std::size_t>(i)] == iUnitData) {
            setShownText(QString::fromStdString(unitList_[static_cast<std::size_t>(i)]), i);
            current_ = i;
            return;
        }
    }
}

bool ovUnitControl::Enabled() const { return view_ && view_->isEnabled(); }

void ovUnitControl::SetEnabled(bool value) {
    if (!view_) return;
    view_->setEnabled(value);
    lblCurrentUnit_->setEnabled(value);
    label1_->setEnabled(value);
    propertiesChanged_ = true;
}

void ovUnitControl::Clear() {
    // Entry labels that were never loaded (fewer AddUnit calls than entries) are skipped.
    for (int32_t i = numUnits_ - 1; i >= 1; --i)
        if (lblUnitList_->exists(i)) lblUnitList_->unload(i);
    setNormalColours(0);
    numUnits_ = 0;
    unitList_.clear();
    unitListData_.clear();
    setShownText(QString(), -1);
    current_ = 0;
}

void ovUnitControl::setShownText(const QString& text, int index) {
    lblCurrentUnit_->setText(text);
    shownIndex_ = index;
    markShownEntry();
    updateToolTip();
}

void ovUnitControl::markShownEntry() {
    // The entry of the unit the box shows is drawn bold, whatever the highlight.
    for (int i : lblUnitList_->indices()) {
        QLabel* entry = lblUnitList_->at(i);
        if (entry->font().bold() != (i == shownIndex_)) entry->setFont(weightOnly(i == shownIndex_));
    }
}

void ovUnitControl::updateToolTip() {
    if (view_) view_->setToolTip(lblCurrentUnit_->isElided() ? lblCurrentUnit_->text() : QString());
}

QString ovUnitControl::entryToolTip(int index) const {
    const auto* entry = static_cast<const UnitLabel*>(entryLabel(index));
    return entry && entry->isElided() ? entry->text() : QString();
}

void ovUnitControl::ReadProperties(const PropertyBag& bag) {
    ddWindow_->Create(picUnitList_.data());
    const auto it = bag.find("Enabled");
    const bool enabled = it == bag.end() ? true : it->second.toBoolean();
    view_->setEnabled(enabled);
    lblCurrentUnit_->setEnabled(enabled);
    label1_->setEnabled(enabled);
    if (trackMouse_) trackMouse_->SubClass(UCHwnd());
}

void ovUnitControl::WriteProperties(PropertyBag& bag) const {
    if (!Enabled()) bag["Enabled"] = Variant(false);  // True is the default and is not written
    else bag.erase("Enabled");
}

// ---- colours and painting ----

void ovUnitControl::setNormalColours(int index) {
    if (QLabel* entry = entryLabel(index)) {
        entry->setBackgroundRole(QPalette::Button);
        entry->setForegroundRole(QPalette::ButtonText);
        entry->update();
    }
}

void ovUnitControl::setHighlightColours(int index) {
    if (QLabel* entry = entryLabel(index)) {
        entry->setBackgroundRole(QPalette::Highlight);
        entry->setForegroundRole(QPalette::HighlightedText);
        entry->update();
    }
}

void ovUnitControl::highlight(int n) {
    if (n >= 0 && n < entryCount()) {
        setNormalColours(current_);
        current_ = n;
        setHighlightColours(n);
    } else {
        setNormalColours(current_);
    }
}

void ovUnitControl::repaint() {
    if (label1_) {
        label1_->pressed = pressed_;
        label1_->update();
    }
    if (view_) view_->update();
    if (picUnitList_) picUnitList_->update();
}

void ovUnitControl::drawBox(QPainter& painter, const QWidget& target, const Box& b) {
    const QPalette& pal = target.palette();
    const QColor hi = pal.color(QPalette::Light), shadow = pal.color(QPalette::Dark),
                 dark = pal.color(QPalette::Shadow);
    const int X = static_cast<int>(b.x), Y = static_cast<int>(b.y), cx = static_cast<int>(b.cx),
              cy = static_cast<int>(b.cy);
    // Single-pixel lines whose end point is not drawn.
    auto hline = [&](int x1, int x2, int y, const QColor& c) {
        if (x2 > x1) painter.fillRect(x1, y, x2 - x1, 1, c);
    };
    auto vline = [&](int x, int y1, int y2, const QColor& c) {
        if (y2 > y1) painter.fillRect(x, y1, 1, y2 - y1, c);
    };
    if (!b.dkShadow) {
        const QColor& tl = b.pressed ? shadow : hi;
        const QColor& br = b.pressed ? hi : shadow;
        hline(X, X + cx - 1, Y, tl);
        vline(X, Y, Y + cy - 1, tl);
        vline(X + cx - 1, Y, Y + cy, br);
        hline(X, X + cx, Y + cy - 1, br);
    } else if (!b.pressed) {
        hline(X, X + cx - 1, Y, hi);
        vline(X, Y, Y + cy - 1, hi);
        vline(X + cx - 2, Y + 1, Y + cy - 1, shadow);
        hline(X + 1, X + cx - 1, Y + cy - 2, shadow);
        vline(X + cx - 1, Y, Y + cy, dark);
        hline(X, X + cx, Y + cy - 1, dark);
    } else {
        hline(X, X + cx - 1, Y, dark);
        vline(X, Y, Y + cy - 1, dark);
        hline(X + 1, X + cx - 2, Y + 1, shadow);
        vline(X + 1, Y + 1, Y + cy - 2, shadow);
        vline(X + cx - 1, Y, Y + cy, hi);
        hline(X, X + cx, Y + cy - 1, hi);
    }
}

void ovUnitControl::drawFlatBox(QPainter& painter, const QWidget& target, const QRect& r) {
    painter.save();
    painter.setPen(QPen(target.palette().color(QPalette::Dark), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0, 0, -1, -1));  // the outline on the rectangle's own pixels
    painter.restore();
}

void ovUnitControl::DrawShadowBox(float X, float Y, float cx, float cy, bool Pressed, bool DKShadow) {
    const Box b{X, Y, cx, cy, Pressed, DKShadow};
    if (controlPainter_) drawBox(*controlPainter_, *view_, b);
    else if (view_) {
        pendingBoxes_.push_back(b);
        view_->update();
    }
}

void ovUnitControl::DrawShadowBoxP(float X, float Y, float cx, float cy, bool Pressed, bool DKShadow) {
    const Box b{X, Y, cx, cy, Pressed, DKShadow};
    if (listPainter_) drawBox(*listPainter_, *picUnitList_, b);
    else if (picUnitList_) {
        pendingListBoxes_.push_back(b);
        picUnitList_->update();
    }
}

void ovUnitControl::paintControl(QWidget& target) {
    QPainter painter(&target);
    controlPainter_ = &painter;
    const QRect cu = lblCurrentUnit_->geometry(), arrow = label1_->geometry();
    const float boxHeight = static_cast<float>(cu.y() + cu.height() + 1);
    if (hot_) {
        DrawShadowBox(0, 0, static_cast<float>(cu.x() + cu.width() + 1), boxHeight, false, false);
        DrawShadowBox(static_cast<float>(arrow.x()), 0, static_cast<float>(arrow.width() + 1), boxHeight, pressed_,
                      false);
    } else {
        const QColor face = target.palette().color(QPalette::Button);
        const QRect textArea(QPoint(0, 0), QPoint(cu.x() + cu.width(), cu.y() + cu.height()));
        const QRect arrowArea(QPoint(arrow.x(), 0), QPoint(arrow.x() + arrow.width(), cu.y() + cu.height()));
        painter.fillRect(textArea, face);
        painter.fillRect(arrowArea, face);
        // A flat frame round the same boxes the hot look raises, so that the box reads as a
        // drop-down before the pointer or the focus reaches it.
        drawFlatBox(painter, target, textArea);
        drawFlatBox(painter, target, arrowArea);
    }
    for (const Box& b : std::exchange(pendingBoxes_, {})) drawBox(painter, target, b);
    controlPainter_ = nullptr;
}

void ovUnitControl::paintList(QWidget& target) {
    QPainter painter(&target);
    listPainter_ = &painter;
    if (hot_ && isListShown()) {
        const int top = chkConvertValue_->y();
        DrawShadowBoxP(0, 0, static_cast<float>(target.width()), static_cast<float>(top - 1), false, false);
        DrawShadowBoxP(0, static_cast<float>(top - 1), static_cast<float>(target.width()),
                       static_cast<float>(chkConvertValue_->height() + 2), false, false);
    }
    for (const Box& b : std::exchange(pendingListBoxes_, {})) drawBox(painter, target, b);
    listPainter_ = nullptr;
}

// ---- sizing ----

void ovUnitControl::onControlResize() {
    if (!view_) return;
    const int minWidth = picUnitList_->fontMetrics().horizontalAdvance(QString::fromLatin1(widthSample));
    const int height = lblCurrentUnit_->y() + lblCurrentUnit_->height() + 1;
    const int width = std::max(view_->width(), minWidth);
    // A hidden control gets its resize event only when shown: the parts are laid out to the
    // size it takes now, not to the size it had.
    if (width != view_->width() || height != view_->height()) view_->resize(width, height);
    picUnitList_->resize(width, picUnitList_->height());
    onListResize();
    label1_->move(width - label1_->width() - 1, label1_->y());
    lblCurrentUnit_->resize(label1_->x() - lblCurrentUnit_->x() - 1, lblCurrentUnit_->height());
    updateToolTip();
}

void ovUnitControl::onListResize() {
    const int w = picUnitList_->width(), h = picUnitList_->height();
    for (int i : lblUnitList_->indices()) {
        QLabel* entry = lblUnitList_->at(i);
        entry->resize(w - entry->x() - 1, entry->height());
    }
    chkConvertValue_->setGeometry(chkConvertValue_->x(), h - chkConvertValue_->height() - 1,
                                  w - chkConvertValue_->x() - 1, chkConvertValue_->height());
}

// ---- capture, opening and closing ----

void ovUnitControl::takeCapture() {
    if (!view_) return;
    MouseCapture::instance().set(view_.data());
    captured_ = true;
}

void ovUnitControl::releaseCapture() {
    if (captured_) MouseCapture::instance().release(view_.data());
    captured_ = false;
}

void ovUnitControl::listTakesCapture() {
    listCaptured_ = true;
    if (picUnitList_) MouseCapture::instance().set(picUnitList_.data());
}

void ovUnitControl::listReleasesCapture() {
    listCaptured_ = false;
    if (picUnitList_) MouseCapture::instance().release(picUnitList_.data());
}

void ovUnitControl::openList(bool fromArrow) {
    const int32_t y = (lblCurrentUnit_->y() + lblCurrentUnit_->height() + 1) * tpp_;
    ddWindow_->Show(0, y, forms::windowHandle(view_->window()));
    if (fromArrow) pressed_ = true;
    releaseCapture();
    repaint();
    if (fromArrow) highlight(current_);
    listTakesCapture();
}

void ovUnitControl::hideList() {
    listReleasesCapture();
    pressedEntry_ = -1;
    ddWindow_->Hide();
}

void ovUnitControl::onListClosedBySystem() {
    // The pop-up closed without the control (another application became active, say): the
    // drop-down window hides as it does when the form's activation changes.
    if (!ddWindow_->IsShown()) return;
    listReleasesCapture();
    pressedEntry_ = -1;
    ddWindow_->Hide();
    ddWindow_->Hidden.raise();
}

void ovUnitControl::arrowAction() {
    if (isListShown() || !hot_) hideList();
    else openList(true);
}

void ovUnitControl::showUnit(int index) {
    // A current index left beyond the entries (iNumUnits set lower without Clear) steps nowhere.
    if (index < 0 || index >= numUnits_) return;
    current_ = index;
    setShownText(QString::fromStdString(unitList_[static_cast<std::size_t>(index)]), index);
}

void ovUnitControl::stepUnit(int index) {
    // A keyboard step is a change of the shown unit like a pick: the container hears of it, so
    // the page never shows a unit its values are not in.
    if (index < 0 || index >= numUnits_) return;
    const QString before = lblCurrentUnit_->text();
    showUnit(index);
    if (lblCurrentUnit_->text() != before) Change.raise(unitListData_[static_cast<std::size_t>(index)]);
}

void ovUnitControl::pick(int index) {
    releaseCapture();
    hideList();
    hot_ = false;
    repaint();
    if (index < 0 || index >= numUnits_) return;
    current_ = index;
    const QString text = QString::fromStdString(unitList_[static_cast<std::size_t>(index)]);
    if (lblCurrentUnit_->text() != text) {
        setShownText(text, index);
        Change.raise(unitListData_[static_cast<std::size_t>(index)]);
    } else {
        shownIndex_ = index;
        markShownEntry();
    }
}

void ovUnitControl::resendPress(QPoint global, Qt::MouseButton button) {
    // To the widget under the pointer, after the press being handled is done, so that it gets
    // the press as if the list had never been there; the release that follows goes to it too.
    QWidget* under = QApplication::widgetAt(global);
    if (!under) return;
    const QPointF local = under->mapFromGlobal(QPointF(global));
    QCoreApplication::postEvent(under, new QMouseEvent(QEvent::MouseButtonPress, local, local, QPointF(global), button,
                                                       button, Qt::NoModifier));
    MouseCapture::instance().holdUntilRelease(under);
}

void ovUnitControl::passPressOn(QPoint global, Qt::MouseButton button) {
    QWidget* under = QApplication::widgetAt(global);
    if (!under || under == view_.data() || view_->isAncestorOf(under)) return;
    const QPointF local = under->mapFromGlobal(QPointF(global));
    QMouseEvent press(QEvent::MouseButtonPress, local, local, QPointF(global), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &press);
}

// ---- events ----

void ovUnitControl::onTrackerEnter() {
    if (!trackMouse_ || trackMouse_->LeaveEventActive()) return;
    hot_ = true;
    if (!isListShown() && !captured_) takeCapture();
    trackMouse_->TrackMouseLeave();
    repaint();
}

void ovUnitControl::onControlMouseMove(QPoint p) {
    if (!captured_ || !Enabled() || view_->rect().contains(p)) return;
    if (!isListShown()) {
        hot_ = false;
        releaseCapture();
    }
    repaint();
}

void ovUnitControl::onControlPress(Qt::MouseButton button, QPoint p) {
    if (!captured_) return;
    if (!view_->rect().contains(p)) {
        // A press away from the box while it holds the capture (the focus came with Tab and
        // the pointer has not moved since): the capture lets go and the press goes on at once
        // to the control under the pointer, which then gets its release too.
        releaseCapture();
        hot_ = false;
        repaint();
        passPressOn(view_->mapToGlobal(p), button);
        return;
    }
    if (button != Qt::LeftButton) return;
    releaseCapture();
    if (strictlyInside(label1_->geometry(), p)) {
        arrowAction();
    } else if (strictlyInside(lblCurrentUnit_->geometry(), p)) {
        if (isListShown()) hideList();
        else openList(false);
    }
}

void ovUnitControl::onKey(int key) {
    switch (key) {
    case Qt::Key_Down:
        if (current_ + 1 < numUnits_) {
            if (isListShown()) highlight(current_ + 1);
            else stepUnit(current_ + 1);
        }
        break;
    case Qt::Key_Up:
        if (current_ - 1 >= 0 && numUnits_ > 0) {
            if (isListShown()) highlight(current_ - 1);
            else stepUnit(current_ - 1);
        }
        break;
    case Qt::Key_Escape:
        releaseCapture();
        hideList();
        setNormalColours(current_);
        hot_ = false;
        repaint();
        break;
    default: break;
    }
}

void ovUnitControl::onFocusIn() {
    if (!Enabled()) return;
    hot_ = true;
    takeCapture();
    repaint();
}

void ovUnitControl::onFocusOut() {
    hideList();
    hot_ = false;
    repaint();
}

int ovUnitControl::entryAt(QPoint p) const {
    for (int i : lblUnitList_->indices())
        if (lblUnitList_->at(i)->isVisibleTo(picUnitList_) && lblUnitList_->at(i)->geometry().contains(p)) return i;
    return -1;
}

bool ovUnitControl::inArrowColumn(QPoint listPoint) const {
    const int x = view_->mapFromGlobal(picUnitList_->mapToGlobal(listPoint)).x();
    const QRect arrow = label1_->geometry();
    return x > arrow.left() && x < arrow.left() + arrow.width();
}

void ovUnitControl::onListMouseMove(QPoint p) {
    if (picUnitList_->rect().contains(p)) {
        const int h = lblUnitList_->at(0)->height();
        if (h > 0) highlight(p.y() / h);
    }
    const QRect arrow = label1_->geometry();
    if (listCaptured_ && inArrowColumn(p) && (p.y() > 0 || p.y() <= -(arrow.y() + arrow.height() + 5)) && pressed_) {
        pressed_ = false;
        repaint();
    }
}

void ovUnitControl::onListPress(Qt::MouseButton button, QPoint p, QPoint global) {
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    if (picUnitList_->rect().contains(p)) {
        // The press goes on to what lies under the pointer: an entry (picked on release).
        listReleasesCapture();
        pressedEntry_ = entryAt(p);
        return;
    }
    listReleasesCapture();
    hideList();
    setNormalColours(current_);
    hot_ = false;
    if (view_->rect().contains(view_->mapFromGlobal(global))) {
        hot_ = true;  // a press on the box itself only closes the list
        repaint();
        return;
    }
    repaint();
    resendPress(global, button);
}

void ovUnitControl::onListRelease(Qt::MouseButton button, QPoint p) {
    const bool inside = picUnitList_->rect().contains(p);
    if (listCaptured_) {
        if (inside) {
            pressed_ = false;
            listReleasesCapture();
            const int entry = entryAt(p);
            if ((button == Qt::LeftButton || button == Qt::RightButton) && entry >= 0) pick(entry);
            else repaint();
        } else {
            listTakesCapture();
            const QRect arrow = label1_->geometry();
            if (inArrowColumn(p) && p.y() > -(arrow.y() + arrow.height() + 1)) {
                pressed_ = false;
                repaint();
            }
        }
        return;
    }
    const int entry = pressedEntry_;
    pressedEntry_ = -1;
    if (entry >= 0) pick(entry);
    else listTakesCapture();
}

const platform::automation::MemberTable& ovUnitControl::memberTable() const {
    using namespace platform::automation;
    using C = ovUnitControl;
    static const MemberTable table("ovUnitControl", {
                                                        getter<&C::sUnitList>("sUnitList"),
                                                        letter<&C::SetsUnitList>("sUnitList"),
                                                        getter<&C::iUnitListData>("iUnitListData"),
                                                        letter<&C::SetiUnitListData>("iUnitListData"),
                                                        method<&C::AddUnit>("AddUnit"),
                                                        getter<&C::iNumUnits>("iNumUnits"),
                                                        letter<&C::SetiNumUnits>("iNumUnits"),
                                                        getter<&C::UCHwnd>("UCHwnd"),
                                                        method<&C::DrawShadowBox>("DrawShadowBox"),
                                                        method<&C::DrawShadowBoxP>("DrawShadowBoxP"),
                                                        getter<&C::bConvert>("bConvert"),
                                                        letter<&C::SetbConvert>("bConvert"),
                                                        method<&C::SetCurrentUnit>("SetCurrentUnit"),
                                                        getter<&C::Enabled>("Enabled"),
                                                        letter<&C::SetEnabled>("Enabled"),
                                                        method<&C::Clear>("Clear"),
                                                    });
    return table;
}

}  // namespace OVUnitControl
