#pragma once
// The field table of the engine's input records (RecordFields.def) as constexpr data:
// offsets, types and dimensions of every field, and the labels and value forms with
// which the record dump writes them.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace orfkv3::records {

enum class FieldType : std::uint8_t {
    Int32,   // signed 32-bit integer
    Real32,  // IEEE single
    UnitId,  // int32 unit id of the unit conversion library
    Handle,  // int32 handle standing in a 32-bit address field
    Text,    // single-byte characters, blank-padded, no terminator
    Record,  // a nested record (FieldSpec::nested names its type)
};

// How the dump writes a field's value (or each of its elements).
enum class DumpForm : std::uint8_t {
    None,      // not written in the record's own section
    Integer,   // right-aligned integer
    Real,      // exponent form, three decimals
    UnitName,  // the unit's name from the unit-name table
};

// How the dump lays out a field's elements.
enum class DumpLayout : std::uint8_t {
    Scalar,   // one value after the label
    List,     // the label alone, then the elements in order
    Columns,  // per column l = 1 .. extent1 of a two-dimensional field: its extent0 elements
};

struct RecordSpec {
    std::string_view name;
    std::string_view instance;  // the record's instance name, empty where none is given
    std::uint32_t size;         // bytes
    std::uint32_t extent;       // elements when passed as an array, 1 otherwise
};

struct FieldSpec {
    std::string_view record;
    std::string_view field;
    std::uint32_t offset;
    FieldType type;
    std::uint32_t extent0;    // 0: scalar
    std::uint32_t extent1;    // 0: at most one dimension; else the index that runs fastest
    std::string_view nested;  // record type of a FieldType::Record field
    DumpForm form;
    std::string_view label;  // empty when form is None

    constexpr std::uint32_t count() const { return (extent0 ? extent0 : 1) * (extent1 ? extent1 : 1); }
    constexpr DumpLayout layout() const {
        if (extent0 == 0) return DumpLayout::Scalar;
        return extent1 == 0 ? DumpLayout::List : DumpLayout::Columns;
    }
};

namespace detail {

inline constexpr RecordSpec kRecords[] = {
#define ORF_RECORD(record, instance, size, extent) RecordSpec{#record, instance, size, extent},
#include "engine/frame/records/RecordFields.def"
};

inline constexpr FieldSpec kFields[] = {
#define ORF_FIELD(record, field, offset, type, extent1, extent2, form, label) \
    FieldSpec{#record, #field, offset, FieldType::type, extent1, extent2, {}, DumpForm::form, label},
#define ORF_NESTED(record, field, offset, nested, extent) \
    FieldSpec{#record, #field, offset, FieldType::Record, extent, 0, #nested, DumpForm::None, {}},
#include "engine/frame/records/RecordFields.def"
};

}  // namespace detail

// Every record, in table order.
constexpr std::span<const RecordSpec> all_records() { return detail::kRecords; }

// Every field of every record: each record's fields together, in dump order.
constexpr std::span<const FieldSpec> all_fields() { return detail::kFields; }

// No such record.
inline constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Position of the record named so in all_records(), or npos.
constexpr std::size_t record_index(std::string_view name) {
    for (std::size_t i = 0; i < std::size(detail::kRecords); ++i)
        if (detail::kRecords[i].name == name) return i;
    return npos;
}

// The record named so, or nullptr.
constexpr const RecordSpec* find_record(std::string_view name) {
    const std::size_t i = record_index(name);
    return i == npos ? nullptr : &detail::kRecords[i];
}

// Size in bytes of the record named so (0 for an unknown record).
constexpr std::uint32_t record_size(std::string_view name) {
    const std::size_t i = record_index(name);
    return i == npos ? 0 : detail::kRecords[i].size;
}

// Elements of the record named so when it is passed as an array (0 for an unknown record).
constexpr std::uint32_t record_extent(std::string_view name) {
    const std::size_t i = record_index(name);
    return i == npos ? 0 : detail::kRecords[i].extent;
}

// The fields of one record in dump order (empty for an unknown record).
constexpr std::span<const FieldSpec> fields_of(std::string_view record) {
    const std::span<const FieldSpec> all = detail::kFields;
    std::size_t first = 0;
    while (first < all.size() && all[first].record != record) ++first;
    std::size_t last = first;
    while (last < all.size() && all[last].record == record) ++last;
    return all.subspan(first, last - first);
}

// One field of a record, or nullptr.
constexpr const FieldSpec* find_field(std::string_view record, std::string_view field) {
    for (const FieldSpec& f : fields_of(record))
        if (f.field == field) return &f;
    return nullptr;
}

// Bytes of one element of a field (a nested record's size for FieldType::Record; 0 when
// the nested record is unknown).
constexpr std::uint32_t element_size(const FieldSpec& f) {
    switch (f.type) {
    case FieldType::Text: return 1;
    case FieldType::Record: return record_size(f.nested);
    default: return 4;
    }
}

// Bytes of the whole field.
constexpr std::uint32_t field_size(const FieldSpec& f) { return element_size(f) * f.count(); }

}  // namespace orfkv3::records
