#include "app/views/design/InputCheck.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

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
    label->setWordWrap(false);
    label->setText(text);
    label->adjustSize();
    if (label->width() > top->width() - 8) {
        label->setWordWrap(true);
        label->setFixedWidth(std::max(120, top->width() - 8));
        label->adjustSize();
    }
    const QRect r = area.isEmpty() ? near.rect() : area;
    QPoint at = near.mapTo(top, r.bottomLeft() + QPoint(0, 2));
    if (at.y() + label->height() > top->height()) at = near.mapTo(top, r.topLeft()) - QPoint(0, label->height() + 2);
    at.setX(std::clamp(at.x(), 0, std::max(0, top->width() - label->width())));
    at.setY(std::max(0, at.y()));
    label->move(at);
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

InputCheck::InputCheck(platform::forms::TextBox& box, PropertyRecordSource record)
    : QObject(&box), box_(&box), record_(std::move(record)), good_(box.text()) {
    box.installEventFilter(this);
    // A good text set by code (the form's refresh) is the value the box falls back to.
    connect(&box, &platform::forms::TextBox::change, this, [this] {
        if (box_ && !box_->hasFocus() && !restoring_ && judge(box_->text()).accepted) good_ = box_->text();
    });
}

TypedNumber InputCheck::judge(const QString& text) const {
    const auto record = record_ ? record_() : std::nullopt;
    if (!record) return {};
    return judgeTypedNumber(text.toStdString(), *record);
}

bool InputCheck::accepts() {
    if (!box_) return true;
    // Putting the last good text back rewrites it only when the edit stored another one.
    if (restoring_) return storedInEdit_;
    const bool accepted = judge(box_->text()).accepted;
    if (accepted && box_->hasFocus()) storedInEdit_ = true;
    return accepted;
}

bool InputCheck::commit() {
    if (!box_) return true;
    const TypedNumber verdict = judge(box_->text());
    if (verdict.accepted) {
        // A new value takes the message away; the last good value put back keeps it.
        if (box_->text() != good_) hideInputMessage(*box_);
        good_ = box_->text();
        refused_ = false;
        storedInEdit_ = false;
        return true;
    }
    refused_ = true;
    showInputMessage(*box_, QString::fromStdString(verdict.message));
    restoring_ = true;
    box_->setText(good_);
    restoring_ = false;
    storedInEdit_ = false;
    return false;
}

bool InputCheck::takeRefusal() { return std::exchange(refused_, false); }

bool InputCheck::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        good_ = box_->text();
        refused_ = false;
        storedInEdit_ = false;
        break;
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
