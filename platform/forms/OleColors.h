#pragma once
// OLE colours on Qt: the colour a code draws in, resolved by the automation layer's one routine.
#include <QColor>

#include "platform/automation/OleColor.h"

namespace platform::forms {

inline QColor toQColor(automation::OleColor color) {
    const automation::OleColor c = automation::resolveColor(color);
    return QColor(automation::redOf(c), automation::greenOf(c), automation::blueOf(c));
}

inline automation::OleColor toOleColor(const QColor& c) { return automation::rgb(c.red(), c.green(), c.blue()); }

}  // namespace platform::forms
