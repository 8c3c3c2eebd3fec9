#include "app/views/design/InputCheck.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Utililty.h"
#include "model/core/Application.h"
#include "model/core/RangeCheck.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"

namespace kestravo3 {

namespace {

using platform::automation::Variant;

constexpr const char* kMessageName = "lblInputMessage";
constexpr const char* kOwnerProperty = "inputMessageOwner";
constexpr int kMessageMilliseconds = 8000;

bool holdsNumber(int32_t type) {
    return type == kv3dom::DataTypeInteger || type == kv3dom::DataTypeLong || type == kv3dom::DataTypeSingle ||
           type == kv3dom::DataTypeDouble || type == kv3dom::DataTypeByte;
}

bool holdsWholeNumber(int32_t type) {
    return type == kv3dom::DataTypeInteger || type == kv3dom::DataTypeLong || type == kv3dom::DataTypeByte;
}

// A number in the program's regional format, the whole text (blanks around it aside).
std::optional<double> readNumber(const std::string& text) {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(QString::fromStdString(text).trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string caption(int32_t stringId) {
    const auto language = gApplication ? gApplication->clsLanguage() : kv3dom::sharedState().language;
    std::string text = language && stringId != 0 ? language->sStringTable(stringId) : std::string();
    return text.empty() ? std::string("The value") : text;
}

std::string unitText(int32_t unit) {
    if (unit <= 0) return {};
    const auto definitions = gApplication ? gApplication->clsDefinitions() : kv3dom::sharedState().definitions;
    return definitions ? definitions->sUnitText(unit - 1) : std::string();
}

bool hasLimits(const kv3dom::tProperty& p) {
    return p.bHasRange && !p.vMin.isEmpty() && !p.vMax.isEmpty() && !p.vMin.isNull() && !p.vMax.isNull();
}

// " between 4 and 20 in": the limits in the property's own unit.
std::string rangeText(const kv3dom::tProperty& p) {
    if (!hasLimits(p)) return {};
    std::string text =
        " between " + kv3dom::rangeLimitText(p, p.vMin) + " and " + kv3dom::rangeLimitText(p, p.vMax);
    const std::string unit = p.bHasUnits ? unitText(p.iUnit) : std::string();
    if (!unit.empty()) text += " " + unit;
    return text;
}

}  // namespace

TypedNumber judgeTypedNumber(const std::string& text, const kv3dom::tProperty& p) {
    const int32_t type = kv3dom::rangeCheckType(p);
    if (!holdsNumber(type) && !holdsNumber(p.iDataType)) return {};
    const bool whole = holdsWholeNumber(holdsNumber(type) ? type : p.iDataType);
    const std::string label = caption(p.iStringID);
    const auto number = readNumber(text);
    if (!number || (whole && std::trunc(*number) != *number))
        return {false, 0, label + " must be " + (whole ? "a whole number" : "a number") + rangeText(p) + "."};
    if (hasLimits(p)) {
        bool out = true;
        try {
            out = kv3dom::valueOutOfRange(p, whole ? kv3dom::DataTypeLong : kv3dom::DataTypeSingle, Variant(*number));
        } catch (...) {
            // A value the range's type cannot hold is outside it.
        }
        if (out) return {false, *number, label + " must be" + rangeText(p) + "."};
    }
    return {true, *number, {}};
}

namespace {

// The inputs of a window a message must leave visible: the shown widgets that take the focus,
// other than the one the message is about, its parents and its children.
std::vector<QRect> otherInputs(QWidget& top, const QWidget& near, const QWidget& message) {
    std::vector<QRect> inputs;
    for (QWidget* w : top.findChildren<QWidget*>()) {
        if (w == &message || w->isWindow() || !w->isVisibleTo(&top) || w->focusPolicy() == Qt::NoFocus) continue;
        if (w == &near || w->isAncestorOf(&near) || near.isAncestorOf(w)) continue;
        const QRect r(w->mapTo(&top, QPoint(0, 0)), w->size());
        // A page or a frame that takes the focus itself holds the inputs; it is no input.
        if (r.width() * r.height() * 4 > top.width() * top.height()) continue;
        inputs.push_back(r);
    }
    return inputs;
}

int overlap(const QRect& r, const std::vector<QRect>& inputs) {
    int area = 0;
    for (const QRect& i : inputs) {
        const QRect common = r.intersected(i);
        if (!common.isEmpty()) area += common.width() * common.height();
    }
    return area;
}

// Sizes the message for a width: on one line when it fits, else wrapped to the width.
void fitMessage(QLabel& label, int width) {
    label.setWordWrap(false);
    label.setMinimumWidth(0);
    label.setMaximumWidth(QWIDGETSIZE_MAX);
    label.adjustSize();
    if (label.width() <= width) return;
    label.setWordWrap(true);
    label.setFixedWidth(std::max(120, width));
    label.adjustSize();
}

}  // namespace

TextJudge judgeAgainst(PropertyRecordSource record) {
    return [record = std::move(record)](const std::string& text) -> TypedNumber {
        const auto p = record ? record() : std::nullopt;
        if (!p) return {};
        return judgeTypedNumber(text, *p);
    };
}

TypedNumber judgeTypedStation(const std::string& text, const kv3dom::tProperty& record) {
    // Hundreds of feet or kilometres, "+", then feet (two digits) or metres (three), with or
    // without a fraction; or a plain distance.
    static const QRegularExpression station(R"(^\s*[0-9]+(?:\+[0-9]{2,3}(?:\.[0-9]*)?|\.[0-9]*)?\s*$)");
    const QString typed = QString::fromStdString(text);
    if (typed.trimmed().isEmpty() || station.match(typed).hasMatch()) return {};
    return {false, 0,
            caption(record.iStringID) +
                " must be a station such as 125+00 (1+250 in metres), a distance of 0 or more, or empty."};
}

void showInputMessage(QWidget& near, const QString& text, const QRect& area) {
    QWidget* top = near.window();
    auto* label = top->findChild<QLabel*>(kMessageName, Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(top);
        label->setObjectName(kMessageName);
        label->setTextFormat(Qt::PlainText);
        label->setAutoFillBackground(true);
        label->setPalette(QToolTip::palette());
        label->setFrameShape(QFrame::Box);
        label->setMargin(3);
        auto* timer = new QTimer(label);
        timer->setObjectName("inputMessageTimer");
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, label, &QWidget::hide);
    }
    label->setProperty(kOwnerProperty, QVariant::fromValue(static_cast<QObject*>(&near)));
    label->setText(text);
    const QRect r = area.isEmpty() ? near.rect() : area;
    const QRect box(near.mapTo(top, r.topLeft()), r.size());
    const std::vector<QRect> inputs = otherInputs(*top, near, *label);
    // Where the message may go, in order: on the box's line right of it (past the unit or
    // arrows beside it), below the box, above it. The first place that covers no other input
    // wins; where every place covers one, the one that covers least.
    struct Place {
        QPoint at;
        QSize size;
        int covered;
    };
    std::vector<Place> places;
    const auto consider = [&](QPoint at, int width) {
        fitMessage(*label, width);
        at.setX(std::clamp(at.x(), 0, std::max(0, top->width() - label->width())));
        at.setY(std::clamp(at.y(), 0, std::max(0, top->height() - label->height())));
        places.push_back({at, label->size(), overlap(QRect(at, label->size()), inputs)});
        return places.back().covered == 0;
    };
    bool placed = false;
    for (int x = box.right() + 4; !placed && x < top->width() - 120;) {
        placed = consider(QPoint(x, box.top()), top->width() - x - 2);
        if (placed) break;
        // Past the inputs the message met on the line.
        int past = x;
        for (const QRect& i : inputs)
            if (i.intersects(QRect(places.back().at, places.back().size)) && i.right() + 4 > past) past = i.right() + 4;
        if (past == x) break;
        x = past;
    }
    if (!placed) placed = consider(box.bottomLeft() + QPoint(0, 3), top->width() - 8);
    if (!placed) {
        fitMessage(*label, top->width() - 8);
        placed = consider(box.topLeft() - QPoint(0, label->height() + 2), top->width() - 8);
    }
    const Place best = *std::min_element(places.begin(), places.end(),
                                         [](const Place& a, const Place& b) { return a.covered < b.covered; });
    fitMessage(*label, best.size.width());
    label->resize(best.size);
    label->move(best.at);
    label->raise();
    label->show();
    label->findChild<QTimer*>("inputMessageTimer")->start(kMessageMilliseconds);
    SetStatusText(text.toStdString(), true);
}

void hideInputMessage(const QWidget& near) {
    auto* label = near.window()->findChild<QLabel*>(kMessageName, Qt::FindDirectChildrenOnly);
    if (label && label->property(kOwnerProperty).value<QObject*>() == &near) label->hide();
}

bool acceptGridCell(OVIGrid::OVIGrid& grid, int32_t row, int32_t col, const std::string& text,
                    const std::optional<kv3dom::tProperty>& record) {
    if (!record) return true;
    const TypedNumber verdict = judgeTypedNumber(text, *record);
    if (verdict.accepted) return true;
    auto& flex = grid.flex();
    QWidget* cells = flex.widget();
    QRect area;
    if (row >= 0 && row < flex.Rows() && col >= 0 && col < flex.Cols()) {
        namespace forms = platform::forms;
        area = QRect(forms::twipsToPixels(flex.platformTwips(flex.ColPos(col))),
                     forms::twipsToPixels(flex.platformTwips(flex.RowPos(row))),
                     forms::twipsToPixels(flex.platformTwips(flex.ColWidth(col))),
                     forms::twipsToPixels(flex.platformTwips(flex.RowHeight(row))));
    }
    showInputMessage(*cells, QString::fromStdString(verdict.message), area);
    return false;
}

InputCheck::InputCheck(platform::forms::TextBox& box, TextJudge textJudge)
    : QObject(&box), box_(&box), judge_(std::move(textJudge)), good_(box.text()) {
    box.installEventFilter(this);
    // A good text set by code (the form's refresh, a spin's step) is the value the box falls
    // back to.
    connect(&box, &platform::forms::TextBox::change, this, [this] {
        if (box_ && box_->settingText() && !restoring_ && judge(box_->text()).accepted) good_ = box_->text();
    });
}

TypedNumber InputCheck::judge(const QString& text) const {
    return judge_ ? judge_(text.toStdString()) : TypedNumber{};
}

bool InputCheck::accepts() {
    if (!box_) return true;
    // Typing is held until the text is committed; the last good text put back stores nothing.
    if (committing_) return true;
    if (restoring_ || !box_->settingText()) return false;
    return judge(box_->text()).accepted;
}

bool InputCheck::commit() {
    if (!box_) return true;
    const TypedNumber verdict = judge(box_->text());
    if (verdict.accepted) {
        refused_ = false;
        if (box_->text() == good_) return true;
        // A new value takes the message away and reaches the form's handlers now, once.
        hideInputMessage(*box_);
        good_ = box_->text();
        committing_ = true;
        emit box_->change();
        committing_ = false;
        return true;
    }
    refused_ = true;
    showInputMessage(*box_, QString::fromStdString(verdict.message));
    restoring_ = true;
    box_->setText(good_);
    restoring_ = false;
    return false;
}

bool InputCheck::takeRefusal() { return std::exchange(refused_, false); }

bool InputCheck::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) return false;
    if (event->type() == platform::forms::commitTypingEventType()) {
        commit();
        return true;
    }
    switch (event->type()) {
    case QEvent::FocusIn: {
        // Back from a menu or another window (a warning the edit brought up): the edit goes on,
        // its last good value is still the one from before it.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) break;
        good_ = box_->text();
        refused_ = false;
        break;
    }
    case QEvent::FocusOut: {
        // A menu or another window taking the focus for a moment is no leaving.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) commit();
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) commit();
        else hideInputMessage(*box_);
        break;
    }
    default: break;
    }
    return false;
}

}  // namespace kestravo3
