#pragma once
// What a user cannot read in a shown window: a caption, label, button, check box, option,
// frame title, combo box's shown item, read-only box or list row whose text is wider than the
// room its control gives it (or, wrapped, taller), a control reaching past its container's edge,
// and a control whose text another control covers. Each problem is one line naming the control
// and the text, for a test's failure message.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>

#include "platform/forms/Frame.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace platform::forms::testing {

struct Legibility {
    std::vector<std::string> problems;
    // Widgets of other layers that draw their own texts (a grid's cells) add their problems here
    // and answer true when the widget's own children need no look.
    std::vector<std::function<bool(QWidget&, std::vector<std::string>&)>> drawers;
    // The room of the window's own controls where it is larger than the window (a form that its
    // host scrolls shows that much); empty: the window's rectangle.
    QSize rootRoom;
};

inline std::string describe(const QWidget& w) {
    std::string name = w.objectName().toStdString();
    if (name.empty()) name = w.metaObject()->className();
    for (const QWidget* p = w.parentWidget(); p && name.size() < 160; p = p->parentWidget())
        if (!p->objectName().isEmpty()) {
            name = p->objectName().toStdString() + "/" + name;
            break;
        }
    return name;
}

inline void noteCut(std::vector<std::string>& out, const QWidget& w, const QString& text, int needed, int room) {
    out.push_back(describe(w) + " \"" + text.left(60).toStdString() + "\" needs " + std::to_string(needed) +
                  " px, has " + std::to_string(room));
}

// The shown text's rectangle of a control, in its parent's coordinates (empty: no text).
inline QRect textPlace(const QWidget& w) {
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        if (l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText) return l->geometry();
        const QFontMetrics fm(l->font());
        QSize size(0, 0);
        for (const QString& line : l->text().split('\n'))
            size = size.expandedTo({fm.horizontalAdvance(line), 0});
        size.setHeight(fm.height() * static_cast<int>(l->text().count('\n') + 1));
        const QRect r = QStyle::alignedRect(l->layoutDirection(), l->alignment(), size, l->contentsRect());
        return r.translated(l->pos()).intersected(l->geometry());
    }
    return w.geometry();
}

inline bool isTextControl(const QWidget& w) {
    if (const auto* l = qobject_cast<const QLabel*>(&w)) return !l->text().isEmpty();
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) return !b->text().isEmpty();
    return qobject_cast<const QComboBox*>(&w) || qobject_cast<const QLineEdit*>(&w);
}

inline void checkOwnText(QWidget& w, std::vector<std::string>& out) {
    const QFontMetrics fm(w.font());
    QStyle* style = w.style();
    if (auto* l = qobject_cast<QLabel*>(&w)) {
        if (l->text().isEmpty() || l->pixmap().cacheKey() != 0) return;
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->wordWrap()) {
            const int needed = l->heightForWidth(l->width());
            if (needed > l->height() + 1) noteCut(out, w, l->text(), needed, l->height());
            return;
        }
        QString text = l->text();
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            doc.setHtml(text);
            doc.setDocumentMargin(0);
            const int needed = static_cast<int>(doc.idealWidth());
            if (needed > room.width() + 1) noteCut(out, w, doc.toPlainText(), needed, room.width());
            return;
        }
        int needed = 0;
        for (const QString& line : text.split('\n')) needed = std::max(needed, fm.horizontalAdvance(line));
        const int lines = static_cast<int>(text.count('\n') + 1);
        if (needed > room.width() + 1) noteCut(out, w, text, needed, room.width());
        else if (fm.height() * lines > room.height() + 3)
            noteCut(out, w, text, fm.height() * lines, room.height());
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(&w)) {
        QString text = b->text();
        text.remove('&');
        if (text.isEmpty()) return;
        int besides = 4;
        if (qobject_cast<QCheckBox*>(b))
            besides += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                       style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        else if (qobject_cast<QRadioButton*>(b))
            besides += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
                       style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
        if (!b->icon().isNull()) besides += b->iconSize().width() + 4;
        const int needed = fm.horizontalAdvance(text) + besides;
        if (needed > b->width() + 1) noteCut(out, w, text, needed, b->width());
        if (fm.height() > b->height() + 2) noteCut(out, w, text, fm.height(), b->height());
        return;
    }
    if (auto* g = qobject_cast<QGroupBox*>(&w)) {
        if (g->title().isEmpty()) return;
        if (auto* f = qobject_cast<Frame*>(g); f && !f->bordered()) return;
        const int needed = fm.horizontalAdvance(g->title()) + 2 * fm.averageCharWidth();
        if (needed > g->width() + 1) noteCut(out, w, g->title(), needed, g->width());
        return;
    }
    if (auto* c = qobject_cast<QComboBox*>(&w)) {
        if (c->currentText().isEmpty()) return;
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        o.frame = c->hasFrame();
        const QRect field = style->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        const int needed = fm.horizontalAdvance(c->currentText()) + (c->isEditable() ? 4 : 2);
        if (needed > field.width() + 1) noteCut(out, w, c->currentText(), needed, field.width());
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(&w)) {
        // Only what the user cannot scroll into view: a box showing a value it does not take.
        if (!e->isReadOnly() || e->text().isEmpty()) return;
        const QMargins m = e->textMargins();
        const int room = e->contentsRect().width() - m.left() - m.right() - (e->hasFrame() ? 6 : 2);
        const int needed = fm.horizontalAdvance(e->text());
        if (needed > room + 1) noteCut(out, w, e->text(), needed, room);
        return;
    }
    if (auto* v = qobject_cast<QAbstractItemView*>(&w)) {
        QAbstractItemModel* model = v->model();
        if (!model) return;
        const QRect shown = v->viewport()->rect();
        const auto checkIndex = [&](const QModelIndex& index) {
            const QRect r = v->visualRect(index);
            if (r.isEmpty() || !shown.intersects(r)) return;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) return;
            QStyleOptionViewItem o;
            o.initFrom(v);
            o.font = v->font();
            o.rect = r;
            o.features |= QStyleOptionViewItem::HasDisplay;
            const int needed = v->itemDelegateForIndex(index)->sizeHint(o, index).width();
            if (needed > r.width() + 1) noteCut(out, w, text, needed, r.width());
        };
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < model->rowCount(parent) && r < 200; ++r)
                for (int c = 0; c < model->columnCount(parent); ++c) {
                    const QModelIndex index = model->index(r, c, parent);
                    checkIndex(index);
                    if (c == 0 && model->hasChildren(index)) walk(index);
                }
        };
        walk(QModelIndex());
        return;
    }
}

// Children whose own parts need no look: the inner parts of composite platform controls.
inline bool innerPart(const QWidget& w) {
    const QWidget* p = w.parentWidget();
    if (!p) return false;
    if (qobject_cast<const QScrollBar*>(&w)) return true;
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)) return true;
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(p))
        return &w != area->viewport() ? true : qobject_cast<const QAbstractItemView*>(p) != nullptr;
    return qobject_cast<const QHeaderView*>(&w) || qobject_cast<const QTabBar*>(p);
}

inline void checkChildren(QWidget& parent, QWidget& root, Legibility& result) {
    std::vector<QWidget*> shown;
    for (QObject* o : parent.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(&root) || w->width() <= 0 || w->height() <= 0 || innerPart(*w))
            continue;
        if (w->objectName() == QLatin1String("cmdTab")) continue;  // the focus hand-over, off the form on purpose
        shown.push_back(w);
    }
    QRect room = parent.rect().adjusted(0, 0, 1, 1);
    if (&parent == &root && result.rootRoom.isValid()) room = room.united(QRect(QPoint(0, 0), result.rootRoom + QSize(1, 1)));
    for (QWidget* w : shown) {
        bool handled = false;
        for (const auto& drawer : result.drawers) handled = drawer(*w, result.problems) || handled;
        if (!handled) checkOwnText(*w, result.problems);
        // Inside its container (a pixel of rounding allowed), unless the container scrolls it.
        if (!room.contains(w->geometry()) && !qobject_cast<QAbstractScrollArea*>(parent.parentWidget()))
            result.problems.push_back(describe(*w) + " reaches past its container " + describe(parent) + " (" +
                                      std::to_string(w->geometry().right() + 1) + "," +
                                      std::to_string(w->geometry().bottom() + 1) + " beyond " +
                                      std::to_string(room.width() - 1) + "," + std::to_string(room.height() - 1) + ")");
        if (!handled) checkChildren(*w, root, result);
    }
    // Nothing covers a control's text; a control other than a text one is covered where another
    // lies over it. Two pixels of overlap are allowed for frames drawn edge to edge.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = 0; j < shown.size(); ++j) {
            if (i == j) continue;
            QWidget& a = *shown[i];
            QWidget& b = *shown[j];
            if (!isTextControl(a)) continue;
            const QRect overlap = textPlace(a).intersected(b.geometry());
            if (overlap.width() > 2 && overlap.height() > 2)
                result.problems.push_back(describe(b) + " covers the text of " + describe(a));
        }
}

// The problems of a shown window (or form) and everything in it.
inline std::vector<std::string> illegibleTexts(QWidget& root, Legibility result = {}) {
    checkChildren(root, root, result);
    return std::move(result.problems);
}

// The desktop fonts of a legibility test, in points: the window's own size (0: the platform's font
// as it comes) and 14 pt; with the fonts at another dpi than 96 (QT_FONT_DPI) the first alone.
inline std::vector<int> legibilityFontPoints(int ownPoints = 0) {
    const char* dpi = std::getenv("QT_FONT_DPI");
    if (dpi && std::string(dpi) != "96") return {0};
    return {ownPoints, 14};
}

}  // namespace platform::forms::testing
