// The field table on its own: each record's fields tile it without gap or overlap, the
// dump forms fit the field types, and the lookups find what the dump will ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/frame/records/RecordTable.h"

namespace {

using namespace orfkv3::records;

// The table is usable at compile time (the engine sizes its array views from it).
static_assert(record_extent("aggregate") == 5 && record_size("pcc_material") == 912);
static_assert(record_size("no_such_record") == 0);
static_assert(field_size(fields_of("layer_group")[2]) == 5 * 432);

TEST(EngineRecordTable, FieldsTileEveryRecord) {
    for (const RecordSpec& record : all_records()) {
        SCOPED_TRACE(std::string(record.name));
        const auto fields = fields_of(record.name);
        ASSERT_FALSE(fields.empty());
        // All of the record's rows stand together in the table.
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(all_fields().begin(), all_fields().end(),
                                                         [&](const FieldSpec& f) { return f.record == record.name; })),
                  fields.size());

        std::vector<FieldSpec> by_offset(fields.begin(), fields.end());
        std::sort(by_offset.begin(), by_offset.end(),
                  [](const FieldSpec& a, const FieldSpec& b) { return a.offset < b.offset; });
        std::uint32_t next = 0;
        std::set<std::string_view> names;
        for (const FieldSpec& f : by_offset) {
            EXPECT_EQ(f.offset, next) << f.field << ": gap or overlap";
            EXPECT_GT(field_size(f), 0u) << f.field;
            EXPECT_TRUE(names.insert(f.field).second) << f.field << " twice";
            next = f.offset + field_size(f);
        }
        EXPECT_EQ(next, record.size);
    }
}

TEST(EngineRecordTable, NestedRecordsAreRecordsOfTheTable) {
    for (const FieldSpec& f : all_fields()) {
        if (f.type != FieldType::Record) continue;
        SCOPED_TRACE(std::string(f.record) + "::" + std::string(f.field));
        EXPECT_NE(find_record(f.nested), nullptr);
        EXPECT_NE(f.nested, f.record);
        EXPECT_EQ(f.extent1, 0u);
    }
}

TEST(EngineRecordTable, DumpFormsFitTheFieldTypes) {
    for (const FieldSpec& f : all_fields()) {
        SCOPED_TRACE(std::string(f.record) + "::" + std::string(f.field));
        switch (f.type) {
        case FieldType::Int32:
        case FieldType::Handle: EXPECT_EQ(f.form, DumpForm::Integer); break;
        case FieldType::Real32: EXPECT_EQ(f.form, DumpForm::Real); break;
        case FieldType::UnitId: EXPECT_TRUE(f.form == DumpForm::UnitName || f.form == DumpForm::Integer); break;
        case FieldType::Text:
        case FieldType::Record: EXPECT_EQ(f.form, DumpForm::None); break;
        }
        if (f.form == DumpForm::None) {
            EXPECT_TRUE(f.label.empty());
        } else {
            // Every dump label is indented by three blanks and ends in "= ".
            EXPECT_TRUE(f.label.starts_with("   ")) << '"' << f.label << '"';
            EXPECT_TRUE(f.label.ends_with("= ")) << '"' << f.label << '"';
        }
    }
}

TEST(EngineRecordTable, RowsFollowTheDumpOrder) {
    // Offset order everywhere, but the mix proportions write coarse before fine aggregate.
    for (const RecordSpec& record : all_records()) {
        const auto fields = fields_of(record.name);
        const bool sorted = std::is_sorted(fields.begin(), fields.end(),
                                           [](const FieldSpec& a, const FieldSpec& b) { return a.offset < b.offset; });
        EXPECT_EQ(sorted, record.name != "pcc_mixproportion") << record.name;
    }
    const auto mix = fields_of("pcc_mixproportion");
    const auto at = [&](std::string_view name) {
        return std::find_if(mix.begin(), mix.end(), [&](const FieldSpec& f) { return f.field == name; }) - mix.begin();
    };
    EXPECT_EQ(at("x_coarseagg") + 1, at("x_fineagg"));
}

TEST(EngineRecordTable, ArraysPassedToTheEngineHaveTheirExtents) {
    // Bytes of the array arguments of the engine export; every other record travels alone.
    const struct {
        std::string_view record;
        std::uint32_t bytes;
    } arrays[] = {{"master_layertable", 160}, {"layer_group", 6504},     {"aggregate", 100},           {"cement", 400},
                  {"pcc_material", 4560},     {"subbase_subgrade", 680}, {"ltdistress_threshold", 180}};
    for (const RecordSpec& record : all_records()) {
        const auto it =
            std::find_if(std::begin(arrays), std::end(arrays), [&](const auto& a) { return a.record == record.name; });
        if (it == std::end(arrays)) EXPECT_EQ(record.extent, 1u) << record.name;
        else EXPECT_EQ(record.extent * record.size, it->bytes) << record.name;
    }
}

TEST(EngineRecordTable, LookupsAndLayouts) {
    EXPECT_EQ(find_record("enviroment_info")->size, 96u);
    EXPECT_EQ(find_record("general")->instance, "t_gen");
    EXPECT_EQ(find_record("no_such_record"), nullptr);
    EXPECT_TRUE(fields_of("no_such_record").empty());
    EXPECT_EQ(find_field("general", "no_such_field"), nullptr);
    EXPECT_EQ(find_field("slab_support", "i_dbug_prt"), nullptr);

    // The dump's worked example: this 25-character label is right-aligned in 45 columns.
    const FieldSpec* debug = find_field("general", "i_dbug_prt");
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->label, "   Debug print flag    = ");
    EXPECT_EQ(debug->layout(), DumpLayout::Scalar);

    EXPECT_EQ(find_field("general", "c_path")->form, DumpForm::None);
    EXPECT_EQ(find_field("general", "iptr_hostwrapper")->type, FieldType::Handle);
    EXPECT_EQ(find_field("cement", "x_oxides")->layout(), DumpLayout::List);
    EXPECT_EQ(find_field("thermal_properties", "i_thrmcndtunit")->form, DumpForm::Integer);
    EXPECT_EQ(find_field("thermal_properties", "i_spcheatunit")->form, DumpForm::UnitName);

    // Two-dimensional fields are written column by column over their fastest index.
    const FieldSpec* coef = find_field("pcc_material", "x_strngcoef");
    EXPECT_EQ(coef->layout(), DumpLayout::Columns);
    EXPECT_EQ(coef->extent1, 4u);  // columns l = 1 to 4, each the pair a_k, b_k
    EXPECT_EQ(find_field("hydration_parameters", "x_2pkhydrcnsts")->extent1, 2u);
    EXPECT_EQ(find_field("hourly_weatherdata", "x_data")->extent0, 8784u);
}

}  // namespace
