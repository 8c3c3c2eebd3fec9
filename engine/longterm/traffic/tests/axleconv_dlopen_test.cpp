// The traffic conversion library bound by name, as the document model binds it: dlopen of its
// full path, dlsym of each export, records filled field by field.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/longterm/traffic/axleconv.h"
#include "engine/longterm/traffic/tests/records_by_offset.h"

namespace {

// The dynamic dependencies and the defined dynamic symbols of a shared library file.
struct DynamicSection {
    std::vector<std::string> needed;
    std::set<std::string> exported;
};

// Walks the section headers of a 64-bit ELF file. A file that cannot be read or is of another kind
// gives an empty result, which the caller has to test for.
DynamicSection read_dynamic_section(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DynamicSection result;
    if (file.size() < sizeof(Elf64_Ehdr)) return result;
    Elf64_Ehdr header;
    // The structures are copied out of the byte buffer because it gives no promise of their
    // alignment.
    std::memcpy(&header, file.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return result;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    // The section table must lie within the file before it is copied.
    if (header.e_shoff + sections.size() * sizeof(Elf64_Shdr) > file.size()) return result;
    std::memcpy(sections.data(), file.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
    // Names are stored as offsets into a string table and end at a zero byte.
    const auto text = [&](const Elf64_Shdr& strings, std::size_t offset) {
        return std::string(file.data() + strings.sh_offset + offset);
    };
    for (const Elf64_Shdr& s : sections) {
        // For the dynamic section and the dynamic symbol table, sh_link is the index of the string
        // table that holds their names. Sections whose link or extent does not fit the file are
        // passed over.
        if (s.sh_link >= sections.size() || s.sh_offset + s.sh_size > file.size()) continue;
        const Elf64_Shdr& strings = sections[s.sh_link];
        if (s.sh_type == SHT_DYNAMIC) {
            for (std::size_t i = 0; i + sizeof(Elf64_Dyn) <= s.sh_size; i += sizeof(Elf64_Dyn)) {
                Elf64_Dyn entry;
                std::memcpy(&entry, file.data() + s.sh_offset + i, sizeof entry);
                if (entry.d_tag == DT_NEEDED) result.needed.push_back(text(strings, entry.d_un.d_val));
            }
        } else if (s.sh_type == SHT_DYNSYM) {
            for (std::size_t i = 0; i + sizeof(Elf64_Sym) <= s.sh_size; i += sizeof(Elf64_Sym)) {
                Elf64_Sym symbol;
                std::memcpy(&symbol, file.data() + s.sh_offset + i, sizeof symbol);
                const int type = ELF64_ST_TYPE(symbol.st_info);
                // An undefined symbol is an import, so only functions and objects defined in the
                // library itself count as exports.
                if (symbol.st_shndx != SHN_UNDEF && (type == STT_FUNC || type == STT_OBJECT))
                    result.exported.insert(text(strings, symbol.st_name));
            }
        }
    }
    return result;
}

// The library is opened once for the suite and its function pointers are shared by the tests,
// while the parameters are set afresh for each test, which may therefore change a monthly
// percentage freely.
class BoundAxleconv : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // RTLD_NOW resolves the undefined functions at once, so a missing one fails here and not
        // in the middle of a test. RTLD_LOCAL keeps the library's symbols out of the lookups of
        // libraries loaded later.
        library = dlopen(AXLECONV_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        // decltype only takes the signature from the header; the operand is not evaluated, so the
        // test needs no link to the conversion itself.
        i1or2way = reinterpret_cast<decltype(&I1OR2WAY)>(dlsym(library, "I1OR2WAY"));
        adtayt = reinterpret_cast<decltype(&ADTAYT)>(dlsym(library, "ADTAYT"));
        dyspectra = reinterpret_cast<decltype(&DYspectra)>(dlsym(library, "DYspectra"));
        spectra2esal = reinterpret_cast<decltype(&SPECTRA2ESAL)>(dlsym(library, "SPECTRA2ESAL"));
        esal2spectra2 = reinterpret_cast<decltype(&ESAL2SPECTRA2)>(dlsym(library, "ESAL2SPECTRA2"));
    }
    static void TearDownTestSuite() {
        // The library is null here if opening it failed.
        if (library) dlclose(library);
        library = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test calls through a
        // null pointer.
        ASSERT_TRUE(i1or2way && adtayt && dyspectra && spectra2esal && esal2spectra2);
        std::memset(&parameters, 0, sizeof parameters);
        // Twelve times 8.33 is 99.96, not 100; the conversions use the percentage of one month at
        // a time and do not need a full sum.
        for (float& p : parameters.xMonthlyPercent) p = 8.33f;
    }

    // A loading record: annual spectra, no counts, every coefficient of variation zero.
    static esalcv_loading loading(int32_t surface, float SN, float D, float pt) {
        esalcv_loading l;
        // Whatever a test does not set, such as the ESALs and the counts, is zero.
        std::memset(&l, 0, sizeof l);
        l.iRIGIDFLEX = surface;
        l.xStructuralNumber = SN;
        l.xSlabThickness = D;
        l.xTerminalPSI = pt;
        l.iSpectraPeriod = 2;
        l.iSpectraMonth = 2;
        return l;
    }
    // SPECTRA2ESAL reads the structural number for a flexible surface and the slab thickness for a
    // rigid one. The flexible record can thus leave D at 0, and the SN of 3 in the rigid one has
    // no effect on its ESALs.
    static esalcv_loading flexible() { return loading(idx_esalcvsurf_asph, 5.0f, 0.0f, 2.5f); }
    static esalcv_loading rigid() { return loading(idx_esalcvsurf_pcc, 3.0f, 10.0f, 2.5f); }

    // Columns are numbered from 1 here, as in the comments on the axle mix; the array index is one
    // less.
    static double column_sum(const esalcv_loading& l, int column) {
        double sum = 0.0;
        for (const auto& bin : l.xLoadBins) sum += bin[column - 1];
        return sum;
    }
    static double total(const esalcv_loading& l) {
        double sum = 0.0;
        for (int j = 1; j <= esalcv_axle_columns; ++j) sum += column_sum(l, j);
        return sum;
    }

    static inline void* library = nullptr;
    static inline decltype(&I1OR2WAY) i1or2way = nullptr;
    static inline decltype(&ADTAYT) adtayt = nullptr;
    static inline decltype(&DYspectra) dyspectra = nullptr;
    static inline decltype(&SPECTRA2ESAL) spectra2esal = nullptr;
    static inline decltype(&ESAL2SPECTRA2) esal2spectra2 = nullptr;
    esalcv_parameters parameters;
};

// Comparing bytes also catches a write to a field that a test does not name, and treats 0 and -0
// as different.
template <typename Record>
bool same_bytes(const Record& a, const Record& b) {
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

TEST_F(BoundAxleconv, ExportsExactlyTheFiveConversionsAndNeedsOnlyTheRuntimes) {
    const DynamicSection dynamic = read_dynamic_section(AXLECONV_PATH);
    EXPECT_EQ(dynamic.exported,
              (std::set<std::string>{"I1OR2WAY", "ADTAYT", "DYspectra", "SPECTRA2ESAL", "ESAL2SPECTRA2"}));
    // An empty list would mean that the file was not read as expected, and the loop below would
    // then pass without checking anything.
    ASSERT_FALSE(dynamic.needed.empty());
    // The C and C++ runtimes (with the compiler's sanitizer runtimes in an instrumented build).
    const std::vector<std::string> runtimes = {"libc.so",  "libm.so",    "libstdc++.so", "libgcc_s.so",
                                               "ld-linux", "libasan.so", "libubsan.so"};
    for (const std::string& name : dynamic.needed) {
        bool runtime = false;
        // rfind from position 0 tests for a prefix, so libc.so also matches a name with a version
        // number after it.
        for (const std::string& prefix : runtimes) runtime = runtime || name.rfind(prefix, 0) == 0;
        EXPECT_TRUE(runtime) << name;
    }
    // The internal routines must stay hidden. dlsym with a handle searches the library's
    // dependencies too, so a null result means that none of those offers the name either.
    EXPECT_EQ(dlsym(library, "CONVERT2ESAL"), nullptr);
    EXPECT_EQ(dlsym(library, "ERRHNDLR_INI"), nullptr);
}

TEST_F(BoundAxleconv, I1OR2WAYConvertsBothVolumesOrRefusesInOrder) {
    struct Case {
        float distribution;
        int32_t flag;
        float adt, ayt;
        int32_t result;
        float adtAfter, aytAfter;
    };
    // Results follow the order of the tests in the conversion: a distribution under the smallest
    // accepted value gives -1 before the flag is looked at, then an unknown flag gives -2. In
    // refused cases the volumes after equal those before.
    const Case cases[] = {
        {50.0f, 1, 1000.0f, 365000.0f, 1, 500.0f, 182500.0f},
        {50.0f, 2, 1000.0f, 365000.0f, 1, 2000.0f, 730000.0f},
        {25.0f, 1, -400.0f, 0.0f, 1, -100.0f, 0.0f},  // any volume is accepted
        {0.0f, 1, 1000.0f, 365000.0f, -1, 1000.0f, 365000.0f},
        {0.0f, 2, 1000.0f, 365000.0f, -1, 1000.0f, 365000.0f},
        {0.0f, 3, 1000.0f, 365000.0f, -1, 1000.0f, 365000.0f},  // the distribution is tested first
        {-10.0f, 1, 1000.0f, 365000.0f, -1, 1000.0f, 365000.0f},
        {50.0f, 3, 1000.0f, 365000.0f, -2, 1000.0f, 365000.0f},
        {50.0f, 0, 1000.0f, 365000.0f, -2, 1000.0f, 365000.0f},
    };
    for (const Case& c : cases) {
        esalcv_volume v{};
        v.iDirectionFlag = c.flag;
        v.xDirectionalDistribution = c.distribution;
        v.xADT = c.adt;
        v.xAYT = c.ayt;
        // A marker in a field the conversion has no business with; it must come back unchanged.
        v.xReserved16 = 7.0f;
        const int32_t result = i1or2way(&v);
        SCOPED_TRACE(testing::Message() << c.distribution << " % flag " << c.flag);
        EXPECT_EQ(result, c.result);
        EXPECT_FLOAT_EQ(v.xADT, c.adtAfter);
        EXPECT_FLOAT_EQ(v.xAYT, c.aytAfter);
        EXPECT_EQ(v.iDirectionFlag, c.flag);
        EXPECT_EQ(v.xReserved16, 7.0f);
    }
}

TEST_F(BoundAxleconv, ADTAYTDerivesOneVolumeFromTheOther) {
    esalcv_volume v{};
    v.iADTAYTFlag = 1;
    v.iMonth = 2;
    v.xAYT = 100000.0f;
    // The volume to be derived starts at -1, so the expected value can only come from the
    // conversion and not from what was there.
    v.xADT = -1.0f;
    ASSERT_EQ(adtayt(&v, &parameters), 1);
    EXPECT_FLOAT_EQ(v.xADT, 297.5f);  // 100000 x 0.0833 / 28
    EXPECT_EQ(v.xAYT, 100000.0f);

    v.iADTAYTFlag = 2;
    v.xAYT = -1.0f;
    ASSERT_EQ(adtayt(&v, &parameters), 1);
    // 297.5 x 28 / 0.0833 leads back to 100000. Neighbouring floats are about 0.008 apart at this
    // size, so the tolerance allows for a few steps of rounding.
    EXPECT_NEAR(v.xAYT, 100000.0f, 0.02f);
    EXPECT_FLOAT_EQ(v.xADT, 297.5f);
}

TEST_F(BoundAxleconv, ADTAYTRefusalsLeaveBothVolumes) {
    struct Case {
        int32_t month;
        float percent;  // of month 5
        int32_t flag;
        int32_t result;
    };
    const Case cases[] = {
        {5, 0.0f, 1, -1},   {5, 0.0f, 2, -1},  {5, 0.0f, 3, -1},  // the percentage is tested before the flag
        {5, -2.0f, 1, -1},  {5, 8.33f, 3, -3}, {5, 8.33f, 0, -3},
        {13, 8.33f, 1, -4}, {0, 8.33f, 1, -4}, {-1, 8.33f, 3, -4},  // the month before anything else
    };
    for (const Case& c : cases) {
        // Index 4 is month 5. The cases with a month out of range fail before any percentage is
        // read.
        parameters.xMonthlyPercent[4] = c.percent;
        esalcv_volume v{};
        v.iADTAYTFlag = c.flag;
        v.iMonth = c.month;
        v.xADT = 12.0f;
        v.xAYT = 3456.0f;
        const esalcv_volume before = v;
        SCOPED_TRACE(testing::Message() << "month " << c.month << " flag " << c.flag);
        EXPECT_EQ(adtayt(&v, &parameters), c.result);
        // The whole record is compared, so neither volume nor the flags may have moved.
        EXPECT_TRUE(same_bytes(v, before));
    }
}

TEST_F(BoundAxleconv, DYspectraTurnsDailyCountsIntoAnnualOnesAndBack) {
    esalcv_loading l = flexible();
    l.iSpectraMonth = 1;
    // The first and the last cell of the table are filled, so a loop that stops short in bins or
    // columns is noticed.
    l.xLoadBins[0][0] = 10.0f;
    l.xLoadBins[44][5] = 10.0f;
    l.xLoadBinsCV[0][0] = 0.3f;
    l.iSpectraPeriod = 2;
    ASSERT_EQ(dyspectra(&parameters, &l), 1);
    EXPECT_NEAR(l.xLoadBins[0][0], 3721.49f, 0.01f);  // 10 x 31 / 0.0833
    // Equal counts go through the same arithmetic, so the results are compared exactly.
    EXPECT_EQ(l.xLoadBins[44][5], l.xLoadBins[0][0]);
    EXPECT_EQ(l.xLoadBins[3][2], 0.0f);
    EXPECT_EQ(l.xLoadBinsCV[0][0], 0.3f);
    // The conversion does not flip the period; it still says which form was asked for.
    EXPECT_EQ(l.iSpectraPeriod, 2);

    // Asking for period 1 on the annual counts divides by the same factor, 3721.49 x 0.0833 / 31,
    // and returns to 10.
    l.iSpectraPeriod = 1;
    ASSERT_EQ(dyspectra(&parameters, &l), 1);
    EXPECT_FLOAT_EQ(l.xLoadBins[0][0], 10.0f);
    EXPECT_EQ(l.iSpectraPeriod, 1);
}

TEST_F(BoundAxleconv, DYspectraRefusalsLeaveTheCounts) {
    struct Case {
        int32_t month;
        float percent;  // of month 3
        int32_t index;
        int32_t result;
    };
    // A missing percentage gives -1 even with the unknown index 3, because the month is tested
    // first.
    const Case cases[] = {
        {3, 8.33f, 3, -3}, {3, 8.33f, 0, -3}, {3, 0.0f, 2, -1}, {3, 0.0f, 3, -1}, {13, 8.33f, 2, -4}, {0, 8.33f, 1, -4},
    };
    for (const Case& c : cases) {
        parameters.xMonthlyPercent[2] = c.percent;
        esalcv_loading l = flexible();
        l.iSpectraMonth = c.month;
        l.iSpectraPeriod = c.index;
        // One count per bin, moving through the six columns and different in each bin, so that
        // scaling or shifting part of the table would show.
        for (int k = 0; k < esalcv_load_bins; ++k) l.xLoadBins[k][k % 6] = static_cast<float>(k + 1);
        const esalcv_loading before = l;
        SCOPED_TRACE(testing::Message() << "month " << c.month << " index " << c.index);
        EXPECT_EQ(dyspectra(&parameters, &l), c.result);
        EXPECT_TRUE(same_bytes(l, before));
    }
}

// One axle of group a in bin k gives its load equivalency factor as the ESALs.
TEST_F(BoundAxleconv, LoadEquivalencyOfEachAxleGroup) {
    struct Case {
        bool rigidSurface;
        int group;
        int bin;
        double lef;
    };
    // Bin k stands for a load of 2k - 1 kips, its middle: bins 9 and 10 are 17 and 19 kips, on
    // either side of the standard 18-kip single axle, so their factors lie below and above 1. Bin
    // 17 is 33 kips on a tandem and bin 23 is 45 kips on a tridem.
    const Case cases[] = {
        {false, 1, 9, 0.795856}, {false, 1, 10, 1.238003}, {false, 2, 17, 0.970663}, {false, 3, 23, 0.793263},
        {true, 1, 9, 0.780824},  {true, 1, 10, 1.263694},  {true, 2, 17, 1.713624},  {true, 3, 23, 1.941333},
    };
    for (const Case& c : cases) {
        // Group a owns columns 2a - 1 and 2a, and both must give the same factor.
        for (int column : {2 * c.group - 1, 2 * c.group}) {
            esalcv_loading l = c.rigidSurface ? rigid() : flexible();
            l.xLoadBins[c.bin - 1][column - 1] = 1.0f;
            SCOPED_TRACE(testing::Message()
                         << (c.rigidSurface ? "rigid" : "flexible") << " bin " << c.bin << " column " << column);
            ASSERT_EQ(spectra2esal(&parameters, &l), 1);
            // The expected factors are rounded to six decimals, which alone can cost 5e-7.
            EXPECT_NEAR(l.xAnnualESALs, c.lef, 6e-7);
            EXPECT_EQ(l.xAnnualESALsCV, 0.0f);  // nothing varies
        }
    }
}

TEST_F(BoundAxleconv, ThousandDualTyreSingleAxles) {
    for (const auto& [l0, esal] : {std::pair{flexible(), 1238.003}, std::pair{rigid(), 1263.694}}) {
        esalcv_loading l = l0;
        // Bin 10 of column 2, so the result is 1000 times the factor for a 19-kip single axle.
        l.xLoadBins[9][1] = 1000.0f;
        ASSERT_EQ(spectra2esal(&parameters, &l), 1);
        EXPECT_NEAR(l.xAnnualESALs, esal, 1e-3);
    }
}

// Counts, structural number or slab thickness and serviceability that vary: the coefficient of
// variation of the ESALs from the first-order variance, each term of S squared on its own.
// Expected values computed separately from the equations.
TEST_F(BoundAxleconv, CoefficientOfVariationOfTheESALs) {
    for (const auto& [l0, esal, cv] : {std::tuple{flexible(), 1723.3345947265625, 0.12876558303833008},
                                       std::tuple{rigid(), 2120.506103515625, 0.10089961439371109}}) {
        esalcv_loading l = l0;
        // Both variations are set for both surfaces, but the routine takes the one that belongs to
        // its surface: the structural number for flexible, the slab thickness for rigid.
        l.xStructuralNumberCV = 0.1f;
        l.xSlabThicknessCV = 0.1f;
        l.xTerminalPSICV = 0.1f;
        l.xLoadBins[9][1] = 1000.0f;
        l.xLoadBinsCV[9][1] = 0.1f;
        l.xLoadBins[16][2] = 500.0f;
        l.xLoadBinsCV[16][2] = 0.2f;
        l.xLoadBinsCV[20][4] = 0.5f;  // a variation without counts adds nothing
        ASSERT_EQ(spectra2esal(&parameters, &l), 1);
        EXPECT_FLOAT_EQ(l.xAnnualESALs, static_cast<float>(esal));
        EXPECT_FLOAT_EQ(l.xAnnualESALsCV, static_cast<float>(cv));
    }
}

TEST_F(BoundAxleconv, OnlyTheCountsVaryingGivesTheirVariation) {
    esalcv_loading l = rigid();
    // With a single occupied cell the factor and the count cancel: sqrt((LEF x 250 x 0.25)^2) /
    // (LEF x 250) is 0.25. A second cell with its own independent spread would lower the ratio.
    l.xLoadBins[12][3] = 250.0f;
    l.xLoadBinsCV[12][3] = 0.25f;
    ASSERT_EQ(spectra2esal(&parameters, &l), 1);
    EXPECT_FLOAT_EQ(l.xAnnualESALsCV, 0.25f);
}

// The serviceability term is the first-order spread of the factor: |dLEF/dpt| x sd(pt) / LEF.
TEST_F(BoundAxleconv, ServiceabilityTermFollowsTheSlopeOfTheFactor) {
    for (esalcv_loading base : {flexible(), rigid()}) {
        // With one axle the ESALs are the load equivalency factor itself, so their slope in pt is
        // the slope of the factor.
        base.xLoadBins[14][2] = 1.0f;
        const auto esal_at = [&](float pt) {
            esalcv_loading l = base;
            l.xTerminalPSI = pt;
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
            // lambda returns one.
            EXPECT_EQ(spectra2esal(&parameters, &l), 1);
            return static_cast<double>(l.xAnnualESALs);
        };
        // A power of two, so 2.5 + h and 2.5 - h are exact as floats and the divisor 2h is the
        // true distance between them.
        const float h = 1.0f / 64.0f;
        const double slope = (esal_at(2.5f + h) - esal_at(2.5f - h)) / (2.0 * h);
        esalcv_loading l = base;
        l.xTerminalPSICV = 0.1f;
        ASSERT_EQ(spectra2esal(&parameters, &l), 1);
        // The standard deviation of pt is 2.5 x 0.1 = 0.25; times the slope and divided by the
        // ESALs it gives the expected ratio.
        const double expected = std::fabs(slope) * 2.5 * static_cast<double>(0.1f) / l.xAnnualESALs;
        // The 0.2 % covers the error of the central difference and the rounding of the ESALs to
        // float.
        EXPECT_NEAR(l.xAnnualESALsCV, expected, expected * 2e-3);
    }
}

TEST_F(BoundAxleconv, SingleAndDualTyreColumnsOfAGroupContributeAlike) {
    for (esalcv_loading l : {flexible(), rigid()}) {
        l.xStructuralNumberCV = l.xSlabThicknessCV = l.xTerminalPSICV = 0.1f;
        for (int k = 0; k < esalcv_load_bins; ++k) {
            // Steps of two fill the single-tyre columns and leave the dual-tyre ones at zero, so
            // the swap below moves the whole traffic of each group to its other column. Bin index
            // 1 in column index 2, for example, gets (7 + 6) % 11 = 2, hence 200 axles.
            for (int j = 0; j < esalcv_axle_columns; j += 2) {
                l.xLoadBins[k][j] = static_cast<float>((k * 7 + j * 3) % 11) * 100.0f;
                l.xLoadBinsCV[k][j] = 0.05f * static_cast<float>(j + 1);
            }
        }
        esalcv_loading moved = l;
        for (auto& bin : moved.xLoadBins)
            for (int j = 0; j < esalcv_axle_columns; j += 2) std::swap(bin[j], bin[j + 1]);
        // The variations have to move along with their counts, or the spread would be formed from
        // the wrong pairs.
        for (auto& bin : moved.xLoadBinsCV)
            for (int j = 0; j < esalcv_axle_columns; j += 2) std::swap(bin[j], bin[j + 1]);
        ASSERT_EQ(spectra2esal(&parameters, &l), 1);
        ASSERT_EQ(spectra2esal(&parameters, &moved), 1);
        // Exact equality is expected: both columns of a group share one factor and one factor
        // variance, and their terms enter as plain sums in which one of the two is zero.
        EXPECT_EQ(l.xAnnualESALs, moved.xAnnualESALs);
        EXPECT_EQ(l.xAnnualESALsCV, moved.xAnnualESALsCV);
        // Guards against the comparison above passing merely because both variations are zero.
        EXPECT_GT(l.xAnnualESALsCV, 0.0f);
    }
}

TEST_F(BoundAxleconv, SPECTRA2ESALRefusesInTheOrderOfItsTests) {
    struct Case {
        const char* what;
        int32_t surface;
        float D, pt;
        int32_t index, month;
        float percent;  // of the month
        int32_t result;
    };
    // Several cases break two rules at once, so the code returned shows which test comes first:
    // serviceability, slab thickness, surface, period, then the month for daily spectra. The index
    // column goes into iSpectraPeriod.
    const Case cases[] = {
        {"pt 0", 1, 10.0f, 0.0f, 2, 2, 8.33f, -1},
        {"pt 0 before surface 3", 3, 10.0f, 0.0f, 0, 2, 8.33f, -1},
        {"rigid D 0", 2, 0.0f, 2.5f, 2, 2, 8.33f, -2},
        {"rigid D 0 before index 0", 2, 0.0f, 2.5f, 0, 2, 8.33f, -2},
        {"surface 3", 3, 10.0f, 2.5f, 2, 2, 8.33f, -3},
        {"surface 0 before index 0", 0, 10.0f, 2.5f, 0, 2, 8.33f, -3},
        {"index 0", 1, 10.0f, 2.5f, 0, 2, 8.33f, -4},
        {"index 3", 2, 10.0f, 2.5f, 3, 2, 8.33f, -4},
        {"daily month 13", 2, 10.0f, 2.5f, 1, 13, 8.33f, -5},
        {"daily month 0", 1, 10.0f, 2.5f, 1, 0, 8.33f, -5},
        {"daily month of 0 %", 2, 10.0f, 2.5f, 1, 4, 0.0f, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Months 0 and 13 have no entry in the table, so no percentage is set for them.
        if (c.month >= 1 && c.month <= 12) parameters.xMonthlyPercent[c.month - 1] = c.percent;
        esalcv_loading l = loading(c.surface, 5.0f, c.D, c.pt);
        l.iSpectraPeriod = c.index;
        l.iSpectraMonth = c.month;
        l.xLoadBins[9][1] = 1000.0f;
        // Nonzero results from before, so that a refusal which cleared or overwrote them would be
        // noticed.
        l.xAnnualESALs = 77.0f;
        l.xAnnualESALsCV = 0.7f;
        const esalcv_loading before = l;
        EXPECT_EQ(spectra2esal(&parameters, &l), c.result);
        EXPECT_TRUE(same_bytes(l, before));
    }
    // Annual spectra never read the month.
    esalcv_loading l = flexible();
    l.iSpectraMonth = 13;
    EXPECT_EQ(spectra2esal(&parameters, &l), 1);
}

TEST_F(BoundAxleconv, FlexibleSurfaceNeedsNoSlabThicknessAndNoCountsGiveNoESALs) {
    esalcv_loading l = flexible();
    // A variation on a zero count has no variance, and the spread of pt is weighted by the squared
    // counts. Both sums stay at zero, and the routine gives 0 instead of dividing 0 by 0.
    l.xLoadBinsCV[3][3] = 0.1f;
    l.xTerminalPSICV = 0.1f;
    // Old results must be replaced by zeros, not left in place.
    l.xAnnualESALs = 5.0f;
    l.xAnnualESALsCV = 5.0f;
    ASSERT_EQ(spectra2esal(&parameters, &l), 1);
    EXPECT_EQ(l.xAnnualESALs, 0.0f);
    EXPECT_EQ(l.xAnnualESALsCV, 0.0f);
}

// Daily counts of a month give the ESALs of their annual counts, and their variation too: the
// variance of a count is formed from its annual count.
TEST_F(BoundAxleconv, DailySpectraGiveTheESALsOfTheirAnnualCounts) {
    // A percentage that differs from the 8.33 of the other months, so that using the wrong month
    // would change the result.
    parameters.xMonthlyPercent[1] = 9.5f;
    esalcv_loading daily = rigid();
    daily.iSpectraPeriod = 1;
    daily.iSpectraMonth = 2;
    daily.xSlabThicknessCV = 0.1f;
    daily.xLoadBins[9][1] = 20.0f;
    daily.xLoadBinsCV[9][1] = 0.2f;
    daily.xLoadBins[20][5] = 3.0f;
    daily.xLoadBinsCV[20][5] = 0.1f;
    esalcv_loading annual = daily;
    // Period 2 first asks DYspectra for annual counts and then tells SPECTRA2ESAL that the counts
    // are annual, so the field serves both calls unchanged.
    annual.iSpectraPeriod = 2;
    ASSERT_EQ(dyspectra(&parameters, &annual), 1);
    ASSERT_EQ(spectra2esal(&parameters, &daily), 1);
    ASSERT_EQ(spectra2esal(&parameters, &annual), 1);
    // The daily record is converted inside SPECTRA2ESAL in double precision, the annual one
    // through counts stored as float, hence a comparison within float rounding.
    EXPECT_FLOAT_EQ(daily.xAnnualESALs, annual.xAnnualESALs);
    EXPECT_FLOAT_EQ(daily.xAnnualESALsCV, annual.xAnnualESALsCV);
    // 20 x 28 / 0.095 is about 5894.74.
    EXPECT_NEAR(annual.xLoadBins[9][1], 20.0 * 28 / 0.095, 0.01);
}

TEST_F(BoundAxleconv, DefaultDistributionsOfTheAxleColumns) {
    esalcv_loading l = flexible();
    l.xAnnualESALs = 1.0e6f;
    ASSERT_EQ(esal2spectra2(&parameters, nullptr, &l), 1);
    // Dividing by the column sum removes both the scale of the ESALs and the share of the column,
    // leaving the load distribution alone.
    const double singles = column_sum(l, 1);
    const double expected[] = {0.20936, 0.54121, 0.17599, 0.04852, 0.01556, 0.00580, 0.00244, 0.00113};
    for (int k = 1; k <= esalcv_load_bins; ++k) {
        const double share = l.xLoadBins[k - 1][0] / singles;
        // Outside bins 3 to 10 the share is exactly zero because portions under 0.001 are cut. At
        // the 4000 pounds that end bin 2 the cumulative value is about 4e-8; at 6000 it is about
        // 0.209, which becomes 0.20936 once the column is scaled to add up to 1.
        if (k >= 3 && k <= 10) EXPECT_NEAR(share, expected[k - 3], 5e-6) << "bin " << k;
        else EXPECT_EQ(share, 0.0) << "bin " << k;
        // Columns 1 and 2 have different shares of the axles but the same load distribution.
        EXPECT_FLOAT_EQ(l.xLoadBins[k - 1][1] / column_sum(l, 2), static_cast<float>(share));
    }
    // Occupied bins: tandems 6 to 17, tridems 8 to 22.
    for (const auto& [column, first, last] :
         {std::tuple{3, 6, 17}, std::tuple{4, 6, 17}, std::tuple{5, 8, 22}, std::tuple{6, 8, 22}}) {
        for (int k = 1; k <= esalcv_load_bins; ++k)
            EXPECT_EQ(l.xLoadBins[k - 1][column - 1] > 0.0f, k >= first && k <= last)
                << "column " << column << " bin " << k;
    }
}

TEST_F(BoundAxleconv, ESAL2SPECTRA2ScalesTheDefaultMixToTheESALs) {
    struct Case {
        esalcv_loading record;
        double perAxle;  // ESALs of one axle of the default mix
        double axles;    // F = E / T
    };
    // The number of axles is the ESALs divided by the ESALs of one axle: 1.0e6 / 0.046070 is about
    // 21.7 million for the flexible record. The rigid one has more ESALs per axle and so needs
    // fewer axles.
    const Case cases[] = {{flexible(), 0.046070, 21706040.0}, {rigid(), 0.070081, 14269108.0}};
    for (const Case& c : cases) {
        esalcv_loading l = c.record;
        l.xAnnualESALs = 1.0e6f;
        for (auto& bin : l.xLoadBinsCV)
            for (float& cv : bin) cv = 0.3f;
        ASSERT_EQ(esal2spectra2(&parameters, nullptr, &l), 1);
        // The column shares add up to 1.01 and not to 1, so the counts together are 1.01 times F.
        const double F = total(l) / 1.01;
        EXPECT_NEAR(F, c.axles, c.axles * 1e-6);
        EXPECT_NEAR(1.0e6 / F, c.perAxle, 5e-7);
        const double shares[] = {0.33, 0.14, 0.08, 0.31, 0.01, 0.14};
        for (int j = 1; j <= esalcv_axle_columns; ++j)
            EXPECT_NEAR(column_sum(l, j), shares[j - 1] * F, F * 1e-6) << "column " << j;
        // The 0.3 set above must be replaced by 1 in every cell, including those that receive no
        // axles.
        for (const auto& bin : l.xLoadBinsCV)
            for (float cv : bin) EXPECT_EQ(cv, 1.0f);
        // The counts come from annual ESALs and are annual whatever the period field says; the
        // routine does not set it.
        EXPECT_EQ(l.iSpectraPeriod, 2);
        EXPECT_EQ(l.iSpectraMonth, 2);
        if (c.record.iRIGIDFLEX == idx_esalcvsurf_asph) {
            // Bin 4 of column 2 is F x 0.14 x 0.54121; the next line is bin 7 of column 4, whose
            // share is 0.31.
            EXPECT_NEAR(l.xLoadBins[3][1], 1644651.0f, 1.0f);
            EXPECT_NEAR(l.xLoadBins[6][3], 2165193.0f, 1.0f);
        }
    }
}

TEST_F(BoundAxleconv, ESAL2SPECTRA2OfNoESALsWritesZeroCounts) {
    esalcv_loading l = rigid();
    // Old counts must be overwritten with zeros, not kept because there is nothing to distribute.
    for (auto& bin : l.xLoadBins)
        for (float& n : bin) n = 9.0f;
    ASSERT_EQ(esal2spectra2(&parameters, nullptr, &l), 1);
    EXPECT_EQ(total(l), 0.0);
    // The variation is written even where the count is zero.
    EXPECT_EQ(l.xLoadBinsCV[44][5], 1.0f);
}

TEST_F(BoundAxleconv, ESAL2SPECTRA2FailuresLeaveTheRecord) {
    struct Case {
        const char* what;
        esalcv_loading record;
        int32_t result;
    };
    // The thickness matters just for the rigid surface: surface 0 with D 0 passes that test and
    // fails later as an unknown surface. A zero pt is reported before either.
    const Case cases[] = {
        {"pt 0", loading(1, 5.0f, 10.0f, 0.0f), -1},
        {"pt 0 before surface 3", loading(3, 5.0f, 10.0f, 0.0f), -1},
        {"rigid D 0", loading(2, 5.0f, 0.0f, 2.5f), -2},
        {"surface 3", loading(3, 5.0f, 10.0f, 2.5f), -3},
        {"surface 0 with D 0", loading(0, 5.0f, 0.0f, 2.5f), -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        esalcv_loading l = c.record;
        l.xAnnualESALs = 1.0e6f;
        // Markers in a count and its variation; the routine works in local tables and writes the
        // record once nothing can fail any more.
        l.xLoadBins[4][4] = 12.0f;
        l.xLoadBinsCV[4][4] = 0.2f;
        const esalcv_loading before = l;
        EXPECT_EQ(esal2spectra2(&parameters, nullptr, &l), c.result);
        EXPECT_TRUE(same_bytes(l, before));
    }
    // The last case above failed on its surface and logged an error. This valid call must still
    // succeed, so an error from one call may not carry over into the next.
    esalcv_loading l = loading(idx_esalcvsurf_asph, 5.0f, 0.0f, 2.5f);
    l.xAnnualESALs = 1000.0f;
    EXPECT_EQ(esal2spectra2(&parameters, nullptr, &l), 1);
}

TEST_F(BoundAxleconv, SpectraFromESALsGiveTheESALsBack) {
    // The last two records change the structure and pt, and leave at zero the dimension that their
    // surface does not use.
    for (esalcv_loading l : {flexible(), rigid(), loading(idx_esalcvsurf_asph, 2.0f, 0.0f, 3.0f),
                             loading(idx_esalcvsurf_pcc, 0.0f, 8.0f, 2.0f)}) {
        for (float esal : {1.0e6f, 12345.0f}) {
            l.xAnnualESALs = esal;
            ASSERT_EQ(esal2spectra2(&parameters, nullptr, &l), 1);
            // Clears the input so that the value compared below has to come from SPECTRA2ESAL.
            l.xAnnualESALs = 0.0f;
            ASSERT_EQ(spectra2esal(&parameters, &l), 1);
            // The round trip works because both routines place the load at the same point of a
            // bin: 1000 + 2000 x 9 = 19000 pounds in one is 2 x 10 - 1 = 19 kips in the other.
            // What remains is float rounding of the counts.
            EXPECT_NEAR(l.xAnnualESALs, esal, esal * 1e-6);
        }
    }
}

// The records as the document model fills them, at their byte offsets: bin k, column j at
// 48 + 24 (k - 1) + 4 (j - 1), its variation 1080 bytes further on.
TEST_F(BoundAxleconv, RecordsFilledAtTheirByteOffsets) {
    // The buffers are read as records through a cast below, so they need the alignment of their
    // four-byte fields.
    alignas(4) unsigned char distribution[sizeof(esalcv_parameters)];
    alignas(4) unsigned char conversion[sizeof(esalcv_loading)];
    // Passed along as a caller would do; ESAL2SPECTRA2 does not read this argument.
    alignas(4) unsigned char vehicles[5 * 2216] = {};
    fill_by_offset(distribution, conversion, 1000.0f);
    auto* p = reinterpret_cast<esalcv_parameters*>(distribution);
    auto* l = reinterpret_cast<esalcv_loading*>(conversion);
    ASSERT_EQ(esal2spectra2(p, vehicles, l), 1);
    // Bin 10 of column 2, at byte 268.
    EXPECT_GT(float_at(conversion, 48 + 24 * 9 + 4 * 1), 0.0f);
    // The last variation, bin 45 of column 6, at byte 2204. The record's tail begins right after
    // it at 2208, so a write one cell too far would change the value checked next.
    EXPECT_EQ(float_at(conversion, 1128 + 24 * 44 + 4 * 5), 1.0f);
    EXPECT_EQ(float_at(conversion, 2208), 100.0f);  // the tail is not written
    // Byte 40 holds the annual ESALs and byte 44 their variation. The ESALs are cleared so that
    // the 1000 has to be computed from the spectra.
    std::memset(conversion + 40, 0, 4);
    ASSERT_EQ(spectra2esal(p, l), 1);
    EXPECT_NEAR(float_at(conversion, 40), 1000.0f, 1e-3f);
    // The counts carry a variation of 1 from ESAL2SPECTRA2, so the ESALs must have a spread.
    EXPECT_GT(float_at(conversion, 44), 0.0f);
}

}  // namespace
