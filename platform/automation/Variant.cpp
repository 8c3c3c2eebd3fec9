#include "platform/automation/Variant.h"

#include <cctype>
#include <cfloat>
#include <cmath>

#include "platform/automation/NumberText.h"
#include "platform/system/AsciiText.h"

namespace platform::automation {

namespace sys = platform::system;

namespace {

// The platform's code of a missing optional argument ("parameter not found").
constexpr int32_t kParamNotFound = static_cast<int32_t>(0x80020004u);

// These are marked noreturn so that a switch case can end in a call to one of them without a
// return or break.
[[noreturn]] void typeMismatch() { throw ComError(errors::TypeMismatch, "", "Type mismatch"); }
[[noreturn]] void overflow() { throw ComError(errors::Overflow, "", "Overflow"); }
[[noreturn]] void invalidUseOfNull() { throw ComError(errors::InvalidUseOfNull, "", "Invalid use of Null"); }

// Text that is a number but too large raises 6; text that is no number leaves the switch and
// raises 13.
double numberFromText(const std::string& text) {
    double v = 0;
    switch (detail::parseNumericText(text, v)) {
    case detail::NumberParse::Ok: return v;
    case detail::NumberParse::Overflow: overflow();
    case detail::NumberParse::NotNumeric: break;
    }
    typeMismatch();
}

}  // namespace

// The array flag is masked off to find the base name and then shown as brackets: 0x2003 is Long
// with the flag and gives "Long()".
std::string varTypeName(VarType t) {
    std::string name;
    switch (elementType(t)) {
    case VarType::Empty: name = "Empty"; break;
    case VarType::Null: name = "Null"; break;
    case VarType::Integer: name = "Integer"; break;
    case VarType::Long: name = "Long"; break;
    case VarType::Single: name = "Single"; break;
    case VarType::Double: name = "Double"; break;
    case VarType::Date: name = "Date"; break;
    case VarType::String: name = "String"; break;
    case VarType::Object: name = "Object"; break;
    case VarType::Error: name = "Error"; break;
    case VarType::Boolean: name = "Boolean"; break;
    case VarType::Variant: name = "Variant"; break;
    case VarType::Byte: name = "Byte"; break;
    case VarType::Record: name = "Record"; break;
    default: name = "Unknown"; break;
    }
    return isArrayType(t) ? name + "()" : name;
}

// type_ is declared before value_, so the kind is read from v before v is moved from.
Variant::Variant(SafeArray v) : type_(VarType::Array | v.elementType()), value_(std::move(v)) {}

Variant Variant::null() {
    Variant v;
    v.type_ = VarType::Null;
    return v;
}

// Built as a Double and then relabelled, so value_ holds the alternative that Date readers expect.
// The range is not checked here; toDate does that.
Variant Variant::fromDate(double date) {
    Variant v(date);
    v.type_ = VarType::Date;
    return v;
}

Variant Variant::error(int32_t code) {
    Variant v(code);
    v.type_ = VarType::Error;
    return v;
}

Variant Variant::missing() { return error(kParamNotFound); }

bool Variant::isMissing() const noexcept {
    // The kind is tested first because std::get on another alternative would throw, which ends the
    // program in a noexcept function. A Long with the same number does not count as missing.
    return type_ == VarType::Error && std::get<int32_t>(value_) == kParamNotFound;
}

bool Variant::isNumberKind() const noexcept {
    switch (type_) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Byte: return true;
    default: return false;
    }
}

// The value as a Double, by the rules every numeric conversion shares.
double Variant::toDouble() const {
    // Null raises 94, while objects, arrays, records and errors reach the default and raise 13. A
    // Date gives its day number.
    switch (type_) {
    case VarType::Empty: return 0;
    case VarType::Null: invalidUseOfNull();
    case VarType::Integer: return std::get<int16_t>(value_);
    case VarType::Long: return std::get<int32_t>(value_);
    case VarType::Single: return std::get<float>(value_);
    case VarType::Double:
    case VarType::Date: return std::get<double>(value_);
    case VarType::Boolean: return std::get<bool>(value_) ? -1 : 0;
    case VarType::Byte: return std::get<uint8_t>(value_);
    case VarType::String: return numberFromText(std::get<std::string>(value_));
    default: typeMismatch();
    }
}

// Range is judged after rounding: 32767.4 gives 32767, but 32767.5 rounds to the even 32768 and
// raises Overflow.
int16_t Variant::toInteger() const { return RoundHalfEvenToInteger(toDouble()); }
int32_t Variant::toLong() const { return RoundHalfEvenToLong(toDouble()); }
uint8_t Variant::toByte() const { return RoundHalfEvenToByte(toDouble()); }

float Variant::toSingle() const {
    double v = toDouble();
    float f = static_cast<float>(v);
    // A finite Double too large for a Single, such as 1E+39, turns infinite in the cast and raises
    // Overflow; a value that was already infinite passes through.
    if (std::isinf(f) && !std::isinf(v)) overflow();
    return f;
}

// Text is first matched against True and False, ignoring case. Other text must be numeric, so "2"
// is True, "0" is False and "yes" raises 13.
bool Variant::toBoolean() const {
    if (type_ == VarType::String) {
        std::string_view t = sys::trimmed(std::get<std::string>(value_));
        if (sys::equalsNoCase(t, "True")) return true;
        if (sys::equalsNoCase(t, "False")) return false;
    }
    if (type_ == VarType::Boolean) return std::get<bool>(value_);
    return toDouble() != 0;
}

// Text is read by the regional settings as a date, not as a number. Other kinds are taken as day
// numbers and must lie in the date range; Empty gives day 0, 30 December 1899.
double Variant::toDate() const {
    if (type_ == VarType::String) {
        auto parsed = platform::system::RegionalSettings::parseDateTime(std::get<std::string>(value_));
        if (!parsed) typeMismatch();
        return FromCivil(parsed->value);
    }
    double v = toDouble();
    if (!IsInDateRange(v)) overflow();
    return v;
}

int32_t Variant::toError() const {
    if (type_ != VarType::Error) typeMismatch();
    return std::get<int32_t>(value_);
}

const std::string& Variant::text() const {
    if (type_ != VarType::String) typeMismatch();
    return std::get<std::string>(value_);
}

std::string Variant::toString() const {
    switch (type_) {
    case VarType::Empty: return {};
    case VarType::Null: invalidUseOfNull();
    case VarType::Integer: return std::to_string(std::get<int16_t>(value_));
    case VarType::Long: return std::to_string(std::get<int32_t>(value_));
    case VarType::Single: return SingleText(std::get<float>(value_));
    case VarType::Double: return DoubleText(std::get<double>(value_));
    case VarType::Date: return DateText(std::get<double>(value_));
    case VarType::String: return std::get<std::string>(value_);
    case VarType::Boolean: return std::get<bool>(value_) ? "True" : "False";
    case VarType::Byte: return std::to_string(std::get<uint8_t>(value_));
    case VarType::Error: return "Error " + std::to_string(std::get<int32_t>(value_));
    default: typeMismatch();
    }
}

std::shared_ptr<Dispatch> Variant::toObject() const {
    if (type_ != VarType::Object) throw ComError(errors::ObjectRequired, "", "Object required");
    return std::get<std::shared_ptr<Dispatch>>(value_);
}

const SafeArray& Variant::array() const {
    if (!isArray()) typeMismatch();
    return std::get<SafeArray>(value_);
}

// The reference points into this Variant. Callers may resize or fill the array, but must not
// assign one of another element kind through it, because type_ would keep the old kind.
SafeArray& Variant::array() {
    if (!isArray()) typeMismatch();
    return std::get<SafeArray>(value_);
}

std::string_view Variant::recordName() const { return recordValue().recordName(); }

// Copies of a Record Variant share one immutable record through the pointer, so the reference is
// const.
const RecordValue& Variant::recordValue() const {
    if (!isRecord()) typeMismatch();
    return *std::get<std::shared_ptr<const RecordValue>>(value_);
}

// Lets the recordAs template in the header raise the same error, since typeMismatch is local to
// this source file.
void Variant::raiseRecordMismatch() { typeMismatch(); }

// The test for an equal kind comes first and is the only way an Object or array target succeeds.
// For the same reason an Error target reaches the switch only from other kinds, where toError
// raises 13.
Variant Variant::convertTo(VarType target) const {
    if (target == type_) return *this;
    switch (target) {
    case VarType::Empty: return Variant();
    case VarType::Null: return null();
    case VarType::Integer: return Variant(toInteger());
    case VarType::Long: return Variant(toLong());
    case VarType::Single: return Variant(toSingle());
    case VarType::Double: return Variant(toDouble());
    case VarType::Date: return fromDate(toDate());
    case VarType::String: return Variant(toString());
    case VarType::Boolean: return Variant(toBoolean());
    case VarType::Byte: return Variant(toByte());
    case VarType::Variant: return *this;
    case VarType::Error: return error(toError());
    default: typeMismatch();  // Object, or an array of another kind
    }
}

namespace {

enum class CompareClass { Empty, Number, Text };

// Null must be handled before this call, as it would raise 13 here along with objects, arrays,
// records and errors.
CompareClass compareClassOf(const Variant& v) {
    switch (v.type()) {
    case VarType::Empty: return CompareClass::Empty;
    case VarType::String: return CompareClass::Text;
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
    case VarType::Boolean:
    case VarType::Byte: return CompareClass::Number;
    default: typeMismatch();
    }
}

Ordering orderOf(int c) { return c < 0 ? Ordering::Less : c > 0 ? Ordering::Greater : Ordering::Equal; }

// Returns a negative, zero or positive number. With textCompare, case is folded byte by byte and
// the first difference decides; if one text is the start of the other, the shorter is less. Bytes
// are compared unsigned, so those from 128 up sort after ASCII, as in the plain comparison.
int compareText(std::string_view a, std::string_view b, bool textCompare) {
    if (!textCompare) return a.compare(b);
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = static_cast<unsigned char>(sys::lowerAscii(a[i]));
        const int cb = static_cast<unsigned char>(sys::lowerAscii(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

Ordering compare(const Variant& a, const Variant& b, bool textCompare) {
    // Tested before the kinds are classified, so Null against an object gives Null and not Type
    // mismatch.
    if (a.isNull() || b.isNull()) return Ordering::Null;
    CompareClass ca = compareClassOf(a), cb = compareClassOf(b);
    if (ca == CompareClass::Empty && cb == CompareClass::Empty) return Ordering::Equal;
    // The text is not converted when the other side is a number: Long 5 is less than "3".
    if (ca == CompareClass::Text || cb == CompareClass::Text) {
        if (ca == CompareClass::Number) return Ordering::Less;  // a number is less than a text
        if (cb == CompareClass::Number) return Ordering::Greater;
        // One side may be Empty here, and text() would raise 13 for it, so a literal takes its
        // place.
        return orderOf(compareText(ca == CompareClass::Text ? std::string_view(a.text()) : "",
                                   cb == CompareClass::Text ? std::string_view(b.text()) : "", textCompare));
    }
    // Both sides are widened to Double without rounding, so Boolean True equals Integer -1, yet
    // Single 0.1 is greater than Double 0.1 because it carries its own rounding error.
    double x = a.toDouble(), y = b.toDouble();  // Empty counts as 0
    if (x < y) return Ordering::Less;
    if (x > y) return Ordering::Greater;
    if (x == y) return Ordering::Equal;
    return Ordering::Null;  // NaN is unordered
}

// Raises 13 for kinds that compare refuses. With Null or NaN on either side the result is false,
// even for a value against itself.
bool operator==(const Variant& a, const Variant& b) { return compare(a, b) == Ordering::Equal; }

}  // namespace platform::automation
