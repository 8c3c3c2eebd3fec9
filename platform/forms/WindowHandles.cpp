/*
 * Maps widgets to numbers and back, and keeps named numbers on the widgets. The handle is stored
 * both in the process-wide table, for finding the widget, and on the widget itself, so that asking
 * again gives the same number. The property functions first resolve the handle and do nothing when
 * no live widget is behind it.
 */
#include "platform/forms/WindowHandles.h"

#include <QPointer>
#include <QVariant>

#include <string>

#include "platform/automation/Handles.h"

namespace platform::forms {
namespace {

constexpr const char* handleProperty = "_ov_hwnd";
constexpr const char* windowPropertyPrefix = "_ov_prop:";

// The QPointer neither owns the widget nor dangles: it turns null when the widget is destroyed.
struct WindowRecord {
    QPointer<QWidget> widget;
};

QByteArray propertyName(std::string_view name) {
    // The size is passed because a string_view need not end in a null character. The prefix keeps
    // a caller's name from colliding with handleProperty.
    return QByteArray(windowPropertyPrefix) + QByteArray(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

HWnd windowHandle(QWidget* widget) {
    if (!widget) return 0;
    const QVariant known = widget->property(handleProperty);
    if (known.isValid()) return known.toInt();
    const HWnd handle = automation::addHandle(std::make_shared<WindowRecord>(WindowRecord{QPointer<QWidget>(widget)}));
    widget->setProperty(handleProperty, handle);
    // Captures the number alone, as the widget is already being torn down when this runs.
    QObject::connect(widget, &QObject::destroyed, [handle] { automation::releaseHandle(handle); });
    return handle;
}

QWidget* windowFromHandle(HWnd handle) {
    auto record = automation::resolveHandle<WindowRecord>(handle);
    return record ? record->widget.data() : nullptr;
}

bool setWindowProperty(HWnd handle, std::string_view name, intptr_t value) {
    QWidget* w = windowFromHandle(handle);
    if (!w) return false;
    w->setProperty(propertyName(name).constData(), QVariant::fromValue<qlonglong>(value));
    return true;
}

std::optional<intptr_t> windowProperty(HWnd handle, std::string_view name) {
    QWidget* w = windowFromHandle(handle);
    if (!w) return std::nullopt;
    const QVariant v = w->property(propertyName(name).constData());
    // A stored 0 is still a valid QVariant, so it is told apart from a property that was not set.
    if (!v.isValid()) return std::nullopt;
    return static_cast<intptr_t>(v.toLongLong());
}

bool removeWindowProperty(HWnd handle, std::string_view name) {
    QWidget* w = windowFromHandle(handle);
    if (!w) return false;
    const QByteArray n = propertyName(name);
    if (!w->property(n.constData()).isValid()) return false;
    // Setting an invalid QVariant is how Qt removes a dynamic property.
    w->setProperty(n.constData(), QVariant());
    return true;
}

}  // namespace platform::forms
