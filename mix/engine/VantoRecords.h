#pragma once
// The records of the mix engine's boundary and the 1-based views through which the engine
// reaches the caller's arrays. The structs come from the one field table, VantoRecordFields.def.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orf_vanto {

// A field of 1 element is a scalar, of more an array.
template <class T, int N>
struct field_type {
    using type = T[N];
};
template <class T>
struct field_type<T, 1> {
    using type = T;
};

#pragma pack(push, 4)
#define VANTO_RECORD(record, bytes) struct record {
#define VANTO_FIELD(record, field, ctype, count, offset) typename field_type<ctype, count>::type field;
#define VANTO_END(record) \
    }                     \
    ;
#include "mix/engine/VantoRecordFields.def"
#undef VANTO_RECORD
#undef VANTO_FIELD
#undef VANTO_END
#pragma pack(pop)

#define VANTO_RECORD(record, bytes) static_assert(sizeof(record) == (bytes), #record " size");
#define VANTO_FIELD(record, field, type, count, offset)                               \
    static_assert(offsetof(record, field) == (offset), #record "." #field " offset"); \
    static_assert(sizeof(record::field) == 4 * (count), #record "." #field " size");
#define VANTO_END(record)
#include "mix/engine/VantoRecordFields.def"
#undef VANTO_RECORD
#undef VANTO_FIELD
#undef VANTO_END

// One row of the field table, for tests and listings.
struct FieldInfo {
    std::string_view record;
    std::string_view field;
    int count;
    std::size_t offset;
};
inline constexpr FieldInfo kFieldTable[] = {
#define VANTO_RECORD(record, bytes)
#define VANTO_FIELD(record, field, type, count, offset) {#record, #field, count, offset},
#define VANTO_END(record)
#include "mix/engine/VantoRecordFields.def"
#undef VANTO_RECORD
#undef VANTO_FIELD
#undef VANTO_END
};

// Numbers of records of each caller array.
inline constexpr int kConstituents = 4;  // cement, pozzolan, coarse aggregate, fine aggregate
inline constexpr int kPropFactors = 4;   // w/cm ratio, coarse aggregate factor, content, pozzolan share
inline constexpr int kResponses = 3;     // cost, early-age strength, 28-day strength
inline constexpr int kMixes = 100;       // trial batches and optimised mixes

// The words of a mix by number: factor f (1 to 4), response r and its desirability (1 to 3).
inline constexpr float t_mix::*kMixFactors[kPropFactors] = {&t_mix::wcratio, &t_mix::pctcoagg, &t_mix::cmnticnt,
                                                            &t_mix::pctcmntma1};
inline constexpr float t_mix::*kMixResponses[kResponses] = {&t_mix::cost, &t_mix::strngea, &t_mix::strng28d};
inline constexpr float t_mix::*kMixDesirabilities[kResponses] = {&t_mix::x_desirecost, &t_mix::x_desireea,
                                                                 &t_mix::x_desire28d};

// A caller array seen as records 1 to N (N fixed by the array's role).
template <class Record, int N>
class RecordView {
public:
    static constexpr int extent = N;
    static constexpr std::size_t element_size = sizeof(Record);

    explicit RecordView(Record* first) : first_(first) {}
    Record& operator()(int i) const { return first_[i - 1]; }
    Record* data() const { return first_; }

private:
    Record* first_;
};

using ConstituentView = RecordView<t_constituent, kConstituents>;
using PropFactorView = RecordView<t_propfactor, kPropFactors>;
using DesirabilityView = RecordView<t_desirability, kResponses>;
using MixView = RecordView<t_mix, kMixes>;

// Sets every word of every record of the view to 0, over its whole extent.
template <class View>
void clear_records(const View& view) {
    for (int i = 1; i <= View::extent; ++i) view(i) = {};
}

template <int N>
void clear_mixes(const RecordView<t_mix, N>& mixes) {
    clear_records(mixes);
}
template <int N>
void clear_propfactors(const RecordView<t_propfactor, N>& factors) {
    clear_records(factors);
}

}  // namespace orf_vanto
