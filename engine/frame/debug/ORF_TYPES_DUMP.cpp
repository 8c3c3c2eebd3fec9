/*
 * Writes the contents of the engine's input records to a text file, section by section, for
 * reading by eye. A constant table pairs each heading with a function that picks the records;
 * these functions loop over groups, layers or material arrays, write an index line before each
 * element and hand a record's name and address to the writer. The writer looks up the field table
 * under that name and reads the values from raw memory by offset, so name and address must belong
 * to the same type. Output stops at the first failed write.
 */
#include "engine/frame/debug/ORF_TYPES_DUMP.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/frame/debug/FortranFormat.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/frame/records/RecordTable.h"
#include "numeric/unitconv/UnitTable.h"
#include "platform/system/Utf8Text.h"

namespace orfkv3::debug {

namespace {

using records::DumpForm;
using records::DumpLayout;
using records::FieldSpec;
using records::FieldType;

// A scalar line is 45 + 1 + 15 = 61 columns. Array lines hold ten numbers of 10 + 1 columns, 110
// in all, or five unit names of 15 + 1 columns, 80 in all.
constexpr int kLabelWidth = 45;
constexpr int kScalarWidth = 15;
constexpr int kElementWidth = 10;
constexpr int kNameWidth = 15;
constexpr int kNumbersPerLine = 10;
constexpr int kNamesPerLine = 5;
constexpr int kRealDecimals = 3;

// Copying the bytes avoids reading through a cast pointer, which would break the aliasing rules
// and could be misaligned.
int32_t read_int(const unsigned char* base, std::uint32_t offset) {
    int32_t v;
    std::memcpy(&v, base + offset, sizeof v);
    return v;
}

float read_real(const unsigned char* base, std::uint32_t offset) {
    float v;
    std::memcpy(&v, base + offset, sizeof v);
    return v;
}

// Writes lines to the dump file until a write fails.
class DumpWriter {
public:
    explicit DumpWriter(std::FILE* file) : file_(file) {}

    void line(const std::string& text) {
        // Once a write has failed ok_ stays false, so later lines are dropped and the file never
        // continues after a gap.
        if (!ok_) return;
        ok_ = std::fputs(text.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF;
    }

    void heading(std::string_view text) {
        // With the blank that begins a list record, the rule is 1 + 1 + 78 = 80 columns wide.
        const std::string rule = "!" + std::string(78, '*');
        line(ListRecord().text(rule).str());
        line(ListRecord().text(text).str());
        line(ListRecord().text(rule).str());
    }

    // ">>>i = 1" (and j, k) before an element; "   >>>l = 1" before a column.
    void index(char name, int number) {
        // The blank after the equals sign comes from the text, since an integer that follows a
        // text gets none of its own.
        line(ListRecord().text(">>>").text(std::string(1, name) + " = ").integer(number).str());
    }
    void column(int number) { line(ListRecord().text("   >>>").text("l = ").integer(number).str()); }

    // Every dumped field of the record named so, from the field table.
    void record(std::string_view name, const void* address) {
        // The address comes in without a type, so nothing checks it against the name: a wrong pair
        // would read at offsets meant for another record.
        const auto* base = static_cast<const unsigned char*>(address);
        for (const FieldSpec& f : records::fields_of(name)) {
            // Nested records are skipped rather than followed; the section functions pass their
            // addresses in separate calls, as for maturity_data.
            if (f.form == DumpForm::None || f.type == FieldType::Record) continue;
            // Labels are right-aligned, so they end in the same column next to the values; one
            // longer than 45 characters loses its end.
            const std::string label = format_a(f.label, kLabelWidth);
            switch (f.layout()) {
            case DumpLayout::Scalar: line(label + " " + value(f, base, 0, kScalarWidth)); break;
            case DumpLayout::List:
                line(label);
                elements(f, base, 0, f.extent0, 1);
                break;
            case DumpLayout::Columns:
                // Column l holds the elements whose fast (second) index is l.
                for (std::uint32_t l = 1; l <= f.extent1; ++l) {
                    column(static_cast<int>(l));
                    line(label);
                    elements(f, base, l - 1, f.extent0, f.extent1);
                }
                break;
            }
        }
    }

private:
    // The value of element `index` of a field, in `width` columns.
    static std::string value(const FieldSpec& f, const unsigned char* base, std::uint32_t index, int width) {
        // Each element takes four bytes, whether integer or float; a field of another size would
        // need its own step here.
        const std::uint32_t offset = f.offset + 4 * index;
        switch (f.form) {
        case DumpForm::Real: return format_e(read_real(base, offset), width, kRealDecimals);
        // The width is not passed on: unit names fill kNameWidth columns, which equals
        // kScalarWidth, so scalar lines still line up.
        case DumpForm::UnitName: return dump_unit_name(read_int(base, offset));
        default: return format_i(read_int(base, offset), width);
        }
    }

    // `count` elements from `first`, `stride` apart, each followed by one blank, ten numbers
    // or five unit names to a line.
    void elements(const FieldSpec& f, const unsigned char* base, std::uint32_t first, std::uint32_t count,
                  std::uint32_t stride) {
        const bool names = f.form == DumpForm::UnitName;
        const std::uint32_t perLine = names ? kNamesPerLine : kNumbersPerLine;
        const int width = names ? kNameWidth : kElementWidth;
        std::string text;
        for (std::uint32_t n = 0; n < count; ++n) {
            text += value(f, base, first + n * stride, width);
            text += ' ';
            // A line goes out when it is full or at the last element: 12 numbers give lines of 10
            // and 2, while 20 give exactly two lines with no empty one after them. A count of zero
            // writes nothing.
            if ((n + 1) % perLine == 0 || n + 1 == count) {
                line(text);
                text.clear();
            }
        }
    }

    std::FILE* file_;
    bool ok_ = true;
};

// Loop counts never pass the extent of the array they walk.
std::uint32_t bounded(int32_t count, std::size_t extent) {
    // The sign is tested before the cast, because a negative count would become a huge unsigned
    // value and be cut to the full extent instead of 0. With an extent of 5, a count of 7 gives 5
    // and -1 gives 0.
    return count <= 0 ? 0u : static_cast<std::uint32_t>(std::min<std::size_t>(static_cast<std::size_t>(count), extent));
}

// Groups 1 to i_numlayergrps, in each its layers 1 to i_numlayers, with their index lines.
template <typename Fn>
void for_each_layer(DumpWriter& d, const dump_records& r, Fn fn) {
    // Both counts come from the records being dumped, so each is held to its array. A group
    // without layers still gets its index line.
    const std::uint32_t groups = bounded(r.geogen.i_numlayergrps, r.lyrgrp.size());
    for (std::uint32_t i = 0; i < groups; ++i) {
        d.index('i', static_cast<int>(i + 1));
        const layer_group& group = r.lyrgrp[i];
        const std::uint32_t layers = bounded(group.i_numlayers, std::size(group.t_geolyr));
        for (std::uint32_t j = 0; j < layers; ++j) {
            d.index('j', static_cast<int>(j + 1));
            // The callback runs after both index lines, so whatever it writes belongs to the i and
            // j just shown. It is a template parameter so that callers can pass lambdas that
            // capture the writer.
            fn(group.t_geolyr[j]);
        }
    }
}

// Elements 1 to count of an array of records, each after its index line.
template <typename T, std::size_t N>
void for_each_element(DumpWriter& d, std::span<const T, N> array, int32_t count, void (*fn)(DumpWriter&, const T&)) {
    const std::uint32_t n = bounded(count, N);
    for (std::uint32_t i = 0; i < n; ++i) {
        d.index('i', static_cast<int>(i + 1));
        fn(d, array[i]);
    }
}

// A plain function pointer lets the whole table be constexpr; the section lambdas therefore
// capture nothing and reach the data only through their two arguments.
struct Section {
    std::string_view heading;
    void (*write)(DumpWriter&, const dump_records&);
};

// The sections in the order they are written.
constexpr Section kSections[] = {
    {"type general:", [](DumpWriter& d, const dump_records& r) { d.record("general", &r.gen); }},
    {"type ea_analysis_info  :", [](DumpWriter& d, const dump_records& r) { d.record("ea_analysis_info", &r.ea); }},
    {"type lt_analysis_info  :", [](DumpWriter& d, const dump_records& r) { d.record("lt_analysis_info", &r.lt); }},
    {"type horizontal_geometry:",
     [](DumpWriter& d, const dump_records& r) { d.record("horizontal_geometry", &r.hgeo); }},
    {"type geolayer_general:Instance: t_geogen",
     [](DumpWriter& d, const dump_records& r) { d.record("geolayer_general", &r.geogen); }},
    {"type master_layertable:Instances:  t_mlyrtbl(t_geogen%i_totalnumlayers) - top-down sequential",
     [](DumpWriter& d, const dump_records& r) {
         // The count stands in the geolayer_general record, not beside the table itself, and at
         // most 10 rows are written.
         for_each_element<master_layertable, 10>(
             d, r.mlyrtbl, r.geogen.i_totalnumlayers,
             [](DumpWriter& w, const master_layertable& row) { w.record("master_layertable", &row); });
     }},
    {"type steelbar:Instances: t_loadtransfer(2) and t_reinforce",
     [](DumpWriter& d, const dump_records& r) {
         for_each_layer(d, r, [&](const geometric_layers& layer) {
             // Both load transfer bars are written for each layer, with k as a third index under i
             // and j; t_reinforce follows in a later section of its own.
             for (int k = 0; k < 2; ++k) {
                 d.index('k', k + 1);
                 d.record("steelbar", &layer.t_loadtransfer[k]);
             }
         });
     }},
    {"type thermal_properties:Instance: t_therm",
     [](DumpWriter& d, const dump_records& r) {
         for_each_layer(d, r, [&](const geometric_layers& layer) { d.record("thermal_properties", &layer.t_therm); });
     }},
    {"type geometric_layers:Instance: t_geolyr(20) ",
     [](DumpWriter& d, const dump_records& r) {
         for_each_layer(d, r, [&](const geometric_layers& layer) { d.record("geometric_layers", &layer); });
     }},
    {"type layer_group:Instances:  t_lyrgrp(t_geogen%i_numlayergrps) - not top-down sequential",
     [](DumpWriter& d, const dump_records& r) {
         // Uses the same group count as for_each_layer, but writes the fields of the group itself
         // without going into its layers.
         for_each_element<layer_group, 3>(d, r.lyrgrp, r.geogen.i_numlayergrps,
                                          [](DumpWriter& w, const layer_group& g) { w.record("layer_group", &g); });
     }},
    {"type slab_support:Instance: t_suprt",
     [](DumpWriter& d, const dump_records& r) { d.record("slab_support", &r.suprt); }},
    {"type toplayer_properties:Instance: t_toplyrprop - looks duplicated but useful",
     [](DumpWriter& d, const dump_records& r) { d.record("toplayer_properties", &r.toplyrprop); }},
    {"type steelbar:Instances: t_loadtransfer(2) and t_reinforce - addtional instance",
     [](DumpWriter& d, const dump_records& r) {
         // Walks the layers a second time for the other steelbar member, so the i and j lines
         // repeat those of the first steelbar section.
         for_each_layer(d, r, [&](const geometric_layers& layer) { d.record("steelbar", &layer.t_reinforce); });
     }},
    {"type material_general:", [](DumpWriter& d, const dump_records& r) { d.record("material_general", &r.matgen); }},
    {"type aggregate:",
     [](DumpWriter& d, const dump_records& r) {
         // This and the other material sections take their counts from material_general, each
         // capped at 5 elements.
         for_each_element<aggregate, 5>(d, r.agg, r.matgen.i_numagg,
                                        [](DumpWriter& w, const aggregate& a) { w.record("aggregate", &a); });
     }},
    {"type cement:",
     [](DumpWriter& d, const dump_records& r) {
         for_each_element<cement, 5>(d, r.cmnt, r.matgen.i_numcmnt,
                                     [](DumpWriter& w, const cement& c) { w.record("cement", &c); });
     }},
    {"type pcc_mixproportion:",
     [](DumpWriter& d, const dump_records& r) {
         // The loop runs over the pcc materials but writes only the mix proportion nested in each,
         // so i is the number of the material.
         for_each_element<pcc_material, 5>(d, r.pcc, r.matgen.i_numpcc, [](DumpWriter& w, const pcc_material& p) {
             w.record("pcc_mixproportion", &p.t_mixprprtn);
         });
     }},
    {"type maturity_data:",
     [](DumpWriter& d, const dump_records& r) {
         for_each_element<pcc_material, 5>(d, r.pcc, r.matgen.i_numpcc, [](DumpWriter& w, const pcc_material& p) {
             // There is no count for the maturity entries here: the whole array is written for
             // each material, filled or not.
             for (std::size_t j = 0; j < std::size(p.t_maturity); ++j) {
                 w.index('j', static_cast<int>(j + 1));
                 w.record("maturity_data", &p.t_maturity[j]);
             }
         });
     }},
    {"type hydration_parameters:",
     [](DumpWriter& d, const dump_records& r) {
         for_each_element<pcc_material, 5>(d, r.pcc, r.matgen.i_numpcc, [](DumpWriter& w, const pcc_material& p) {
             w.record("hydration_parameters", &p.t_hydrparam);
         });
     }},
    {"type pcc_material:",
     [](DumpWriter& d, const dump_records& r) {
         // Writes the material's own fields; its nested mix, maturity and hydration records have
         // had their sections above, and record() passes over them.
         for_each_element<pcc_material, 5>(d, r.pcc, r.matgen.i_numpcc,
                                           [](DumpWriter& w, const pcc_material& p) { w.record("pcc_material", &p); });
     }},
    {"type subbase_subgrade:",
     [](DumpWriter& d, const dump_records& r) {
         for_each_element<subbase_subgrade, 5>(
             d, r.sbsg, r.matgen.i_numsbsg,
             [](DumpWriter& w, const subbase_subgrade& s) { w.record("subbase_subgrade", &s); });
     }},
    {"type enviroment_info:", [](DumpWriter& d, const dump_records& r) { d.record("enviroment_info", &r.env); }},
    {"type monthly_weatherdata:",
     [](DumpWriter& d, const dump_records& r) { d.record("monthly_weatherdata", &r.mnthenv); }},
    {"type hourly_weatherdata:",
     [](DumpWriter& d, const dump_records& r) { d.record("hourly_weatherdata", &r.hrlyenv); }},
    {"type insulation_layers:",
     [](DumpWriter& d, const dump_records& r) {
         // The full array inside the construction record is written, without a count; the
         // construction fields themselves come two sections later.
         for (std::size_t i = 0; i < std::size(r.cnstr.t_insullyr); ++i) {
             d.index('i', static_cast<int>(i + 1));
             d.record("insulation_layers", &r.cnstr.t_insullyr[i]);
         }
     }},
    {"type bco_bond:", [](DumpWriter& d, const dump_records& r) { d.record("bco_bond", &r.bcobnd); }},
    {"type construction:", [](DumpWriter& d, const dump_records& r) { d.record("construction", &r.cnstr); }},
    {"type traffic_parameters:",
     [](DumpWriter& d, const dump_records& r) { d.record("traffic_parameters", &r.trfpar); }},
    {"type vehicle_spectra:", [](DumpWriter& d, const dump_records& r) { d.record("vehicle_spectra", &r.vehspc); }},
    {"type traffic_growth:",
     [](DumpWriter& d, const dump_records& r) { d.record("traffic_growth", &r.trfvol.t_growth); }},
    {"type traffic_volume:", [](DumpWriter& d, const dump_records& r) { d.record("traffic_volume", &r.trfvol); }},
    {"type esal_conversion:", [](DumpWriter& d, const dump_records& r) { d.record("esal_conversion", &r.esal); }},
    {"type traffic_loading:", [](DumpWriter& d, const dump_records& r) { d.record("traffic_loading", &r.trfld); }},
    {"type traffic_growth: - addtional instance",
     [](DumpWriter& d, const dump_records& r) { d.record("traffic_growth", &r.trfld.t_growth); }},
    {"type ltdistress_threshold:",
     [](DumpWriter& d, const dump_records& r) {
         // The count is fixed at the array's extent, so all 9 thresholds are written on every
         // dump.
         for_each_element<ltdistress_threshold, 9>(d, r.ltdistr, 9, [](DumpWriter& w, const ltdistress_threshold& t) {
             w.record("ltdistress_threshold", &t);
         });
     }},
};
// Adding or removing a section stops the build until this number is changed too, so the layout of
// the dump cannot shift unnoticed.
static_assert(std::size(kSections) == 35);

}  // namespace

std::string dump_unit_name(int32_t id) {
    // An id outside the unit table is shown as its number in the same 15 columns, so the line
    // keeps its layout.
    if (!orf_unitcv::is_unit_id(id)) return format_i(id, kNameWidth);
    const auto name = orf_unitcv::unit_name20(id);
    // The cut to 15 happens while the name is still one byte per character; after conversion it
    // may take more than 15 bytes, and cutting then could split a character.
    return platform::system::windows1252ToUtf8(std::string_view(name.data(), kNameWidth), U'?');
}

void DUMP_ORF_TYPES(std::FILE* file, const dump_records& records) {
    // A unit that is not connected arrives here as a null file from the overload below, and the
    // dump then writes nothing.
    if (file == nullptr) return;
    DumpWriter writer(file);
    // The order of the table is the order in the file. The stream is left open, so the caller can
    // go on writing and closes it.
    for (const Section& section : kSections) {
        writer.heading(section.heading);
        section.write(writer, records);
    }
}

void DUMP_ORF_TYPES(int32_t unit, const dump_records& records) { DUMP_ORF_TYPES(unit_file(unit), records); }

}  // namespace orfkv3::debug
