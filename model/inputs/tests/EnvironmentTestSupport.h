#pragma once
// The fixture of the station tests: a fresh shared state with the built picking library, the
// ADO classes, the sample station list loaded from wstation.mdb and an empty climate cache of
// 20 entries; and reading a sample climate file into a cache entry.
#include <filesystem>
#include <string>

#include "ModelTestSupport.h"
#include "model/core/mod_Utility.h"
#include "model/inputs/clsWSList.h"
#include "model/inputs/colWSData.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/database/AdoObjects.h"

namespace kv3dom::testing {

inline const std::filesystem::path kProgramFolder = KV3_PROGRAM_FOLDER;
inline const std::filesystem::path kClimateFolder = kProgramFolder / "EnvData" / "Weather Data";

class EnvironmentTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        using namespace platform::database;
        platform::automation::registerClass("ADODB.Connection", [] { return std::make_shared<AdoConnection>(); });
        platform::automation::registerClass("ADODB.Recordset", [] { return std::make_shared<AdoRecordset>(); });
        SharedState& s = sharedState();
        s.stationPickLibrary.setPath(ORF_WSP_PATH);
        s.wsList = std::make_shared<clsWSList>();
        s.wsData = std::make_shared<colWSData>();
        s.wsData->setICacheLimit(20);
    }

    // The station query's record set on the sample station database.
    static std::shared_ptr<platform::database::AdoRecordset> stationRecordset() {
        using namespace platform::database;
        auto connection = std::make_shared<AdoConnection>();
        connection->SetMode(1);
        connection->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (kProgramFolder / "wstation.mdb").string(),
                         std::nullopt, std::nullopt, std::nullopt);
        auto rs = std::make_shared<AdoRecordset>();
        rs->Open(Variant("qry_WeatherStations"), Variant(std::static_pointer_cast<platform::automation::Dispatch>(connection)),
                 0, 1, 4);
        return rs;
    }
    static void loadSampleStations() { sharedState().wsList->LoadStations(stationRecordset()); }
};

}  // namespace kv3dom::testing
