#pragma once
// Dates between the model and a date picker: the model's Date values are day numbers from
// 30 December 1899 (the time of day dropped here), the picker's are QDate.
#include <QDate>

#include <cmath>

#include "platform/automation/Variant.h"

namespace kestravo3 {

inline QDate pickerDate(const platform::automation::Variant& v) {
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(v.toDate())));
}
inline platform::automation::Variant modelDate(const QDate& d) {
    return platform::automation::Variant::fromDate(static_cast<double>(QDate(1899, 12, 30).daysTo(d)));
}

}  // namespace kestravo3
