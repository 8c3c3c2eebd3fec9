// The record structs against the field table: every record's size and every field's
// offset, size, dimensions and element type as the compiler lays them out.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/frame/records/EngineRecords.h"
#include "engine/frame/records/RecordTable.h"

namespace {

using orfkv3::records::FieldType;

template <FieldType T>
struct element_of;
template <>
struct element_of<FieldType::Int32> {
    using type = std::int32_t;
};
template <>
struct element_of<FieldType::UnitId> {
    using type = std::int32_t;
};
template <>
struct element_of<FieldType::Handle> {
    using type = std::int32_t;
};
template <>
struct element_of<FieldType::Real32> {
    using type = float;
};
template <>
struct element_of<FieldType::Text> {
    using type = char;
};

// A record as the compiler lays it out.
struct ActualRecord {
    std::string_view name;
    std::size_t size;
    std::size_t align;
    bool plain;  // standard layout and trivially copyable: may be passed as raw bytes
};

// A field as the compiler lays it out.
struct ActualField {
    std::string_view record;
    std::string_view field;
    std::size_t offset;
    std::size_t size;
    std::size_t rank;
    std::size_t extent0;
    std::size_t extent1;
    bool element_type_matches;
};

template <typename M>
constexpr std::size_t rank_of = std::rank_v<M>;
template <typename M>
constexpr std::size_t extent0_of = std::extent_v<M, 0>;
template <typename M>
constexpr std::size_t extent1_of = std::extent_v<M, 1>;

#define ORF_RECORD(record, instance, size, extent)                         \
    ActualRecord{#record, sizeof(orfkv3::record), alignof(orfkv3::record), \
                 std::is_standard_layout_v<orfkv3::record> && std::is_trivially_copyable_v<orfkv3::record>},
const ActualRecord kActualRecords[] = {
#include "engine/frame/records/RecordFields.def"
};

#define ORF_ACTUAL(record, field, element)                   \
    ActualField{#record,                                     \
                #field,                                      \
                offsetof(orfkv3::record, field),             \
                sizeof(orfkv3::record::field),               \
                rank_of<decltype(orfkv3::record::field)>,    \
                extent0_of<decltype(orfkv3::record::field)>, \
                extent1_of<decltype(orfkv3::record::field)>, \
                std::is_same_v<std::remove_all_extents_t<decltype(orfkv3::record::field)>, element>},
#define ORF_FIELD(record, field, offset, kind, extent1, extent2, form, label) \
    ORF_ACTUAL(record, field, typename element_of<FieldType::kind>::type)
#define ORF_NESTED(record, field, offset, nested, extent) ORF_ACTUAL(record, field, orfkv3::nested)
const ActualField kActualFields[] = {
#include "engine/frame/records/RecordFields.def"
};
#undef ORF_ACTUAL

TEST(EngineRecordLayout, EveryRecordHasTheTablesSize) {
    const auto table = orfkv3::records::all_records();
    ASSERT_EQ(std::size(kActualRecords), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ActualRecord& actual = kActualRecords[i];
        SCOPED_TRACE(std::string(table[i].name));
        ASSERT_EQ(actual.name, table[i].name);
        EXPECT_EQ(actual.size, table[i].size);
        EXPECT_EQ(actual.align, 4u) << "records are 4-byte aligned, with no padding";
        EXPECT_TRUE(actual.plain);
    }
}

TEST(EngineRecordLayout, EveryFieldHasTheTablesOffsetTypeAndDimensions) {
    const auto table = orfkv3::records::all_fields();
    ASSERT_EQ(std::size(kActualFields), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ActualField& actual = kActualFields[i];
        const auto& spec = table[i];
        SCOPED_TRACE(std::string(spec.record) + "::" + std::string(spec.field));
        ASSERT_EQ(actual.record, spec.record);
        ASSERT_EQ(actual.field, spec.field);
        EXPECT_EQ(actual.offset, spec.offset);
        EXPECT_EQ(actual.size, orfkv3::records::field_size(spec));
        const std::size_t rank = spec.extent0 == 0 ? 0 : spec.extent1 == 0 ? 1 : 2;
        EXPECT_EQ(actual.rank, rank);
        EXPECT_EQ(actual.extent0, spec.extent0);
        EXPECT_EQ(actual.extent1, spec.extent1);
        EXPECT_TRUE(actual.element_type_matches);
    }
}

// Byte position of an element inside a record.
template <typename R, typename M>
std::size_t position(const R& record, const M& member) {
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&record));
}

struct Position {
    const char* what;
    std::size_t actual;
    std::size_t expected;
};

// The array orders and nested positions as the interface states them, each case computed
// from its own formula: a reversed pair of dimensions or a misplaced nested record shows.
TEST(EngineRecordLayout, ArrayOrdersAndNestedPositions) {
    static const orfkv3::pcc_material pcc{};
    static const orfkv3::vehicle_spectra vehicle{};
    static const orfkv3::traffic_loading loading{};
    static const orfkv3::monthly_weatherdata monthly{};
    static const orfkv3::hourly_weatherdata hourly{};
    static const orfkv3::layer_group groups[3]{};
    static const orfkv3::construction cnstr{};

    std::vector<Position> cases;
    for (std::size_t k = 1; k <= 4; ++k) {
        // Strength conversion: multiplier a_k at 88 + 4(k-1), exponent b_k at 104 + 4(k-1).
        cases.push_back({"x_strngcoef a_k", position(pcc, pcc.x_strngcoef[0][k - 1]), 88 + 4 * (k - 1)});
        cases.push_back({"x_strngcoef b_k", position(pcc, pcc.x_strngcoef[1][k - 1]), 104 + 4 * (k - 1)});
    }
    for (std::size_t k = 1; k <= 8; ++k)
        for (std::size_t p = 1; p <= 2; ++p)
            // Two-peak constant k of peak p at 92 + 8(k-1) + 4(p-1) of the hydration record.
            cases.push_back({"x_2pkhydrcnsts", position(pcc.t_hydrparam, pcc.t_hydrparam.x_2pkhydrcnsts[k - 1][p - 1]),
                             92 + 8 * (k - 1) + 4 * (p - 1)});
    for (std::size_t bin : {1u, 2u, 45u})
        for (std::size_t col : {1u, 2u, 6u}) {
            // Spectra: column stride 4, bin stride 24.
            cases.push_back({"x_vehspectra", position(vehicle, vehicle.x_vehspectra[bin - 1][col - 1]),
                             36 + 24 * (bin - 1) + 4 * (col - 1)});
            cases.push_back({"x_axlespectra", position(loading, loading.x_axlespectra[bin - 1][col - 1]),
                             24 + 24 * (bin - 1) + 4 * (col - 1)});
        }
    for (std::size_t col = 1; col <= 8; ++col) {
        // Weather rows: column stride 4, row stride 32, after the eight unit ids.
        cases.push_back(
            {"monthly December", position(monthly, monthly.x_data[11][col - 1]), 32 + 32 * 11 + 4 * (col - 1)});
        // Hourly row 1,417 is the first hour of 29 February; row 8,784 the last of the year.
        cases.push_back(
            {"hourly 29 February", position(hourly, hourly.x_data[1416][col - 1]), 32 + 32 * 1416 + 4 * (col - 1)});
        cases.push_back(
            {"hourly last row", position(hourly, hourly.x_data[8783][col - 1]), 32 + 32 * 8783 + 4 * (col - 1)});
    }
    for (std::size_t i = 1; i <= 3; ++i)
        for (std::size_t j = 1; j <= 5; ++j) {
            // Layer j of group i at 2168(i-1) + 8 + 432(j-1); bars at +160 + 60(k-1), the
            // reinforcement at +280, the thermal record at +340.
            const auto& layer = groups[i - 1].t_geolyr[j - 1];
            const std::size_t at = 2168 * (i - 1) + 8 + 432 * (j - 1);
            cases.push_back({"layer", position(groups[0], layer), at});
            cases.push_back({"dowel bar", position(groups[0], layer.t_loadtransfer[0]), at + 160});
            cases.push_back({"tie bar", position(groups[0], layer.t_loadtransfer[1]), at + 220});
            cases.push_back({"reinforcement", position(groups[0], layer.t_reinforce), at + 280});
            cases.push_back({"thermal", position(groups[0], layer.t_therm), at + 340});
        }
    for (std::size_t j = 1; j <= 20; ++j)
        cases.push_back({"maturity point", position(pcc, pcc.t_maturity[j - 1]), 208 + 24 * (j - 1)});
    cases.push_back({"second insulation layer", position(cnstr, cnstr.t_insullyr[1]), 60});
    cases.push_back({"loading growth", position(loading, loading.t_growth), 1104});

    for (const Position& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

}  // namespace
