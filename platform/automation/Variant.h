#pragma once
// The automation value: one of the platform's kinds (Empty, Null, Integer, Long, Single, Double,
// Date, String, Object, Error, Boolean, Byte, arrays) with the platform's conversions between
// them, comparison and text forms. Arrays are SafeArrays over the C descriptor of safearray.h.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/automation/ComError.h"
#include "platform/automation/safearray.h"

namespace platform::automation {

// The platform's type numbers.
enum class VarType : uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,  // 16-bit signed
    Long = 3,     // 32-bit signed
    Single = 4,
    Double = 5,
    Date = 7,    // days from 30 December 1899 (OleDate.h)
    String = 8,  // UTF-8 text
    Object = 9,
    Error = 10,     // an error code; also marks a missing optional argument
    Boolean = 11,   // True is -1
    Variant = 12,   // array elements of any kind
    Byte = 17,      // unsigned 8-bit
    Record = 36,    // a record (user-defined type) carried by value
    Array = 0x2000  // flag: an array of the kind in the low bits
};

constexpr VarType operator|(VarType a, VarType b) {
    return static_cast<VarType>(static_cast<uint16_t>(a) | static_cast<uint16_t>(b));
}
constexpr VarType elementType(VarType t) { return static_cast<VarType>(static_cast<uint16_t>(t) & 0x0FFF); }
constexpr bool isArrayType(VarType t) { return (static_cast<uint16_t>(t) & 0x2000) != 0; }

// The platform's name of a kind ("Integer", "String", "Long()" ...).
std::string varTypeName(VarType t);

// The late-bound object base, defined by the object layer (Dispatch.h).
class Dispatch;

class Variant;

// A record type that travels in Variants: a C++ value type with a static kRecordName, the
// record's name in the type library (TypeName of the Variant).
template <class T>
concept AutomationRecord = std::copyable<T> && requires {
    { T::kRecordName } -> std::convertible_to<std::string_view>;
};

// The value of a Record Variant: an immutable copy of the record, so every copy of the Variant
// and every read gives a value independent of the original.
class RecordValue {
public:
    virtual ~RecordValue() = default;
    virtual std::string_view recordName() const noexcept = 0;
    virtual const std::type_info& recordType() const noexcept = 0;
};

template <AutomationRecord T>
class RecordOf final : public RecordValue {
public:
    explicit RecordOf(T value) : value_(std::move(value)) {}
    std::string_view recordName() const noexcept override { return T::kRecordName; }
    const std::type_info& recordType() const noexcept override { return typeid(T); }
    const T& value() const noexcept { return value_; }

private:
    T value_;
};

// A typed array with bounds per dimension and contiguous storage (first dimension fastest).
// Copying copies the elements. The descriptor is the C layout of safearray.h.
class SafeArray {
public:
    struct Bound {
        int32_t lowerBound;
        int32_t upperBound;  // lowerBound - 1 for an empty dimension
    };

    // An array without dimensions (like an array declared but not yet sized).
    explicit SafeArray(VarType elementType = VarType::Variant);
    // An array of the given kind and bounds; elements start as the kind's zero (Empty for Variant
    // elements). Supported kinds: Integer, Long, Single, Double, Date, String, Object, Error,
    // Boolean, Variant, Byte; others raise Type mismatch (13).
    SafeArray(VarType elementType, std::vector<Bound> bounds);
    // A one-dimensional array of Variant elements from lowerBound, holding the given values.
    static SafeArray ofVariants(std::vector<Variant> values, int32_t lowerBound = 0);
    // A copy of an array that C code described (numeric, Date and Boolean kinds only).
    static SafeArray copyOf(const ov_safearray& descriptor);

    SafeArray(const SafeArray& other);
    SafeArray(SafeArray&& other) noexcept;
    SafeArray& operator=(const SafeArray& other);
    SafeArray& operator=(SafeArray&& other) noexcept;
    ~SafeArray();

    VarType elementType() const noexcept { return static_cast<VarType>(desc_.varType); }
    uint32_t elementSize() const noexcept { return desc_.elementSize; }
    int dims() const noexcept { return desc_.dims; }
    int32_t lowerBound(int dim = 1) const;  // dimensions numbered from 1, as the platform does
    int32_t upperBound(int dim = 1) const;
    std::size_t count() const noexcept;  // total number of elements

    // Sizes the array anew. Without preserve the elements start as zero; with preserve, elements
    // whose indices lie inside both the old and the new bounds keep their values.
    void redim(std::vector<Bound> bounds, bool preserve = false);

    // Element access by indices (one per dimension); an index out of bounds raises Subscript out of
    // range (9). set() converts the value to the element kind by the platform's rules.
    Variant get(std::initializer_list<int32_t> indices) const;
    void set(std::initializer_list<int32_t> indices, const Variant& value);
    Variant get(const int32_t* indices) const;
    void set(const int32_t* indices, const Variant& value);

    // Contiguous storage. T must match the element kind: int16_t (Integer, Boolean), int32_t
    // (Long, Error), float, double (Double, Date), uint8_t, std::string, Variant,
    // std::shared_ptr<Dispatch> (Object).
    template <class T>
    T* data() noexcept {
        return static_cast<T*>(desc_.data);
    }
    template <class T>
    const T* data() const noexcept {
        return static_cast<const T*>(desc_.data);
    }
    void* rawData() noexcept { return desc_.data; }
    const void* rawData() const noexcept { return desc_.data; }

    // The descriptor, for C code. Its data pointer stays valid until the array is sized again or
    // destroyed.
    ov_safearray* descriptor() noexcept { return &desc_; }
    const ov_safearray* descriptor() const noexcept { return &desc_; }

private:
    std::size_t offsetOf(const int32_t* indices) const;  // element number; raises 9
    void allocate();
    void release() noexcept;
    void copyElementsFrom(const SafeArray& other);

    ov_safearray desc_{};
};

class Variant {
public:
    Variant() noexcept = default;  // Empty
    Variant(int16_t v) : type_(VarType::Integer), value_(v) {}
    Variant(int32_t v) : type_(VarType::Long), value_(v) {}
    Variant(float v) : type_(VarType::Single), value_(v) {}
    Variant(double v) : type_(VarType::Double), value_(v) {}
    Variant(bool v) : type_(VarType::Boolean), value_(v) {}
    Variant(uint8_t v) : type_(VarType::Byte), value_(v) {}
    Variant(std::string v) : type_(VarType::String), value_(std::move(v)) {}
    Variant(const char* v) : type_(VarType::String), value_(std::string(v ? v : "")) {}
    Variant(std::string_view v) : type_(VarType::String), value_(std::string(v)) {}
    Variant(std::shared_ptr<Dispatch> v) : type_(VarType::Object), value_(std::move(v)) {}
    Variant(SafeArray v);
    // A record, copied.
    template <AutomationRecord T>
    static Variant record(T value) {
        Variant v;
        v.type_ = VarType::Record;
        v.value_ = std::shared_ptr<const RecordValue>(std::make_shared<RecordOf<T>>(std::move(value)));
        return v;
    }

    static Variant null();
    static Variant fromDate(double date);
    static Variant error(int32_t code);
    // The value of an optional argument that the caller left out (Error with the platform's
    // "parameter not found" code).
    static Variant missing();

    VarType type() const noexcept { return type_; }
    bool isEmpty() const noexcept { return type_ == VarType::Empty; }
    bool isNull() const noexcept { return type_ == VarType::Null; }
    bool isObject() const noexcept { return type_ == VarType::Object; }
    bool isArray() const noexcept { return isArrayType(type_); }
    bool isString() const noexcept { return type_ == VarType::String; }
    bool isError() const noexcept { return type_ == VarType::Error; }
    bool isRecord() const noexcept { return type_ == VarType::Record; }
    bool isMissing() const noexcept;
    // A number kind: Integer, Long, Single, Double or Byte. (The platform's test of values and
    // text, which also takes Boolean, Empty and numeric text, is IsNumeric below.)
    bool isNumberKind() const noexcept;

    // Conversions by the platform's rules: numbers round halves to even into integer kinds; a
    // value out of the kind's range raises Overflow (6); text that is not numeric (or not a date,
    // for toDate) and values of no number kind (Object, Array, Error) raise Type mismatch (13);
    // Null raises Invalid use of Null (94); Empty is 0, "" or False; Boolean True is -1.
    int16_t toInteger() const;
    int32_t toLong() const;
    float toSingle() const;
    double toDouble() const;
    bool toBoolean() const;
    uint8_t toByte() const;
    std::string toString() const;  // the kind's general text form
    double toDate() const;
    int32_t toError() const;  // the code of an Error value; else Type mismatch (13)
    // The text of a String value without a copy; other kinds raise Type mismatch (13).
    const std::string& text() const;
    Variant convertTo(VarType target) const;  // Empty and Null targets give Empty and Null

    // The object of an Object value (nullptr for an Object value that is nothing); other kinds
    // raise Object required (424).
    std::shared_ptr<Dispatch> toObject() const;
    // The array of an Array value; other kinds raise Type mismatch (13).
    const SafeArray& array() const;
    SafeArray& array();

    // The record's name (TypeName); other kinds raise Type mismatch (13).
    std::string_view recordName() const;
    // A copy of the record as T; any other kind, or a record of another type, raises Type
    // mismatch (13).
    template <AutomationRecord T>
    T recordAs() const {
        const RecordValue& r = recordValue();
        if (r.recordType() != typeid(T)) raiseRecordMismatch();
        return static_cast<const RecordOf<T>&>(r).value();
    }

private:
    const RecordValue& recordValue() const;
    [[noreturn]] static void raiseRecordMismatch();

    VarType type_ = VarType::Empty;
    // Date is held as double and Error as int32_t; type_ tells them apart from Double and Long.
    std::variant<std::monostate, int16_t, int32_t, float, double, bool, uint8_t, std::string, std::shared_ptr<Dispatch>,
                 SafeArray, std::shared_ptr<const RecordValue>>
        value_;
};

// Comparison by the platform's rules for two Variants:
// - numbers (Integer, Long, Single, Double, Date, Boolean, Byte) compare numerically across
//   kinds (Long 5 equals Single 5); Empty counts as 0 against a number and as "" against text;
// - two texts compare by code units, or ignoring case with textCompare;
// - a number is less than a text;
// - Null against anything gives Null.
// Objects, arrays, records and errors raise Type mismatch (13).
enum class Ordering { Less = -1, Equal = 0, Greater = 1, Null = 2 };
Ordering compare(const Variant& a, const Variant& b, bool textCompare = false);
// Equal by compare(); a Null on either side is not equal.
bool operator==(const Variant& a, const Variant& b);

// The number a text starts with: blanks (space, tab, line feed, carriage return) are skipped
// anywhere, "." is the decimal point, an optional sign and exponent (E or D) are read, &H and &O
// introduce hexadecimal and octal whole numbers; reading stops at the first other character.
// "12abc" gives 12, "abc" gives 0.
double Val(std::string_view text);

// The platform's numeric test: numbers, Boolean and Empty are numeric; a text is numeric when,
// blanks around it aside, it is a number with an optional sign, "," digit grouping, "."
// decimals and exponent, or an &H / &O number. Null, dates, objects and arrays are not.
bool IsNumeric(const Variant& value);
// The number of a numeric text (as IsNumeric reads it); false when the text is not numeric.
bool ParseNumericText(std::string_view text, double& result);
// True for a Date value and for text that the regional settings read as a date or time.
bool IsDate(const Variant& value);

// General text forms of numbers: the shortest text that keeps 7 (Single) or 15 (Double)
// significant digits, no digit grouping, "." decimals; exponent form ("1E+07", "1.5E-05") for
// numbers from 10^digits up and below 10^-4.
std::string SingleText(float value);
std::string DoubleText(double value);
// The general date form of the regional settings ("12/19/2026 4:05:00 PM"); a date outside the
// platform's range raises Overflow (6).
std::string DateText(double date);

}  // namespace platform::automation

#include "platform/automation/Format.h"
#include "platform/automation/OleDate.h"
#include "platform/automation/Rounding.h"
