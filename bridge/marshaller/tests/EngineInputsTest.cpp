// The marshaller's records: sizes against the engine's records table, the two forms of the
// general record, and the strategy-to-analysis table.
#include <gtest/gtest.h>

#include <cstring>

#include "bridge/marshaller/EngineInputs.h"
#include "bridge/marshaller/StrategyTypes.h"
#include "bridge/marshaller/tests/FakeEngine.h"
#include "engine/frame/records/RecordTable.h"

namespace KV3WrapperZEHA {
namespace {

namespace records = orfkv3::records;

TEST(EngineInputs, EveryArgumentHasTheSizeOfItsRecordsTimesItsExtent) {
    EngineInputs in{};
    struct Argument {
        const char* record;
        std::size_t size;
    };
    // The general record is measured on the engine's own struct, since the wide form's 16-bit
    // folder makes it a different size.
    const Argument arguments[] = {
        {"ea_analysis_info", sizeof in.ea_analysis_info},
        {"lt_analysis_info", sizeof in.lt_analysis_info},
        {"general", sizeof(orfkv3::general)},
        {"horizontal_geometry", sizeof in.horizontal_geometry},
        {"geolayer_general", sizeof in.geolayer_general},
        {"slab_support", sizeof in.slab_support},
        {"material_general", sizeof in.material_general},
        {"enviroment_info", sizeof in.enviroment_info},
        {"monthly_weatherdata", sizeof in.monthly_weatherdata},
        {"bco_bond", sizeof in.bco_bond},
        {"construction", sizeof in.construction},
        {"traffic_parameters", sizeof in.traffic_parameters},
        {"vehicle_spectra", sizeof in.vehicle_spectra},
        {"traffic_volume", sizeof in.traffic_volume},
        {"esal_conversion", sizeof in.esal_conversion},
        {"traffic_loading", sizeof in.traffic_loading},
        {"master_layertable", sizeof in.master_layertable},
        {"layer_group", sizeof in.layer_group},
        {"aggregate", sizeof in.aggregate},
        {"cement", sizeof in.cement},
        {"pcc_material", sizeof in.pcc_material},
        {"subbase_subgrade", sizeof in.subbase_subgrade},
    };
    for (const Argument& a : arguments) {
        SCOPED_TRACE(a.record);
        // Stops here on a name the table does not know, before its size and extent are asked for.
        ASSERT_NE(records::find_record(a.record), nullptr);
        EXPECT_EQ(a.size, records::record_size(a.record) * records::record_extent(a.record));
    }
    // The sizes the stand-in engine copies are the same.
    EXPECT_EQ(fake_engine::kArgumentSizes[0], sizeof in.ea_analysis_info);
    EXPECT_EQ(fake_engine::kArgumentSizes[17], sizeof in.layer_group);
    // Indexes count the engine's arguments from 0, so 22 to 24 are the last three of its 25, which
    // the loop over the records table leaves out.
    EXPECT_EQ(fake_engine::kArgumentSizes[22], sizeof in.hourly_weatherdata);
    EXPECT_EQ(fake_engine::kArgumentSizes[23], sizeof in.hourly_units);
    EXPECT_EQ(fake_engine::kArgumentSizes[24], sizeof in.ltdistress_threshold);
}

TEST(GeneralRecord, TheFolderCrossesAsUtf8CutAtACharacterAndComesBackPadded) {
    general_wide wide{};
    // 79 ASCII characters and a two-byte one: the 8-bit form has room for only the first 79.
    const std::string folder = std::string(79, 'a') + "\xC3\xA9" + "tail";
    setFolder(wide, folder);
    // Fields of the wide form are addressed by the member pointers of the engine's struct, so both
    // forms share one set of field names.
    wide.set(&orfkv3::general::i_analysistype, int32_t{5});
    wide.set(&orfkv3::general::x_reliability, 90.0f);
    wide.set(&orfkv3::general::iptr_plotdata, int32_t{1234});

    const orfkv3::general engine = toEngineForm(wide);
    // The 80th byte would be the first half of the two-byte character. The cut drops the whole
    // character and a blank fills the place, so the engine never gets broken UTF-8.
    EXPECT_EQ(std::string(engine.c_path, 80), std::string(79, 'a') + " ");
    EXPECT_EQ(engine.i_analysistype, 5);
    EXPECT_FLOAT_EQ(engine.x_reliability, 90.0f);
    EXPECT_EQ(engine.iptr_plotdata, 1234);

    orfkv3::general written = engine;
    std::memcpy(written.c_path, "/d\xC3\xA9j\xC3\xA0/", 9);
    std::memset(written.c_path + 9, ' ', 71);
    // Changes a second field after the call to show that the way back carries more than the
    // folder.
    written.i_constrseason = 3;
    const general_wide back = fromEngineForm(written);
    EXPECT_EQ(folderText(back), "/d\xC3\xA9j\xC3\xA0/");
    // The wide form counts characters, not bytes: this folder is 8 bytes in UTF-8 but 6
    // characters, so the padding has to be worked out anew to reach the 80th place.
    EXPECT_EQ(back.c_path[79], u' ');
    EXPECT_EQ(back.get(&orfkv3::general::i_constrseason), 3);
    EXPECT_EQ(back.get(&orfkv3::general::iptr_plotdata), 1234);
}

TEST(GeneralRecord, AShortFolderIsPaddedWithBlanksInBothForms) {
    general_wide wide{};
    setFolder(wide, "/p/");
    // The text fills places 0 to 2, so 3 is the first blank and 79 the last.
    EXPECT_EQ(wide.c_path[3], u' ');
    EXPECT_EQ(wide.c_path[79], u' ');
    EXPECT_EQ(std::string(toEngineForm(wide).c_path, 80), "/p/" + std::string(77, ' '));
}

TEST(StrategyTypes, EachStrategyTypeHasItsAnalysis) {
    struct Case {
        int32_t strategy;
        AnalysisType analysis;
        PlotArray plot;
        bool crcp, longTerm, persist;
    };
    const Case cases[] = {
        {1, AnalysisType::EarlyLifeCRCP, PlotArray::EarlyLifeCRCP, true, false, false},
        {2, AnalysisType::None, PlotArray::None, false, false, false},
        {3, AnalysisType::EarlyAgeJPCP, PlotArray::EarlyAgeJPCP, false, false, true},
        {4, AnalysisType::None, PlotArray::None, false, false, false},
        {5, AnalysisType::LongTermJPCP, PlotArray::LongTermJPCP, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strategy);
        const StrategyRun* run = strategyRun(c.strategy);
        // Types 2 and 4 do have a row, with AnalysisType::None, so a non-null result alone does
        // not mean that there is something to run.
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->analysis, c.analysis);
        EXPECT_EQ(run->plot, c.plot);
        EXPECT_EQ(run->crcp, c.crcp);
        EXPECT_EQ(run->longTerm, c.longTerm);
        EXPECT_EQ(run->persistResults, c.persist);
    }
    // 0 and 6 lie just outside the known types 1 to 5 and give null, which callers must check
    // before using the row.
    EXPECT_EQ(strategyRun(0), nullptr);
    EXPECT_EQ(strategyRun(6), nullptr);
}

}  // namespace
}  // namespace KV3WrapperZEHA
