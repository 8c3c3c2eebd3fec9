// Database files from outside: opened as the station list and its stored query read, with the
// bounds the program reads it with (the rows the list keeps, one second).
#include "fuzz/FuzzSupport.h"
#include "platform/database/Connection.h"
#include "platform/database/DatabaseError.h"
#include "platform/database/Recordset.h"

using namespace platform::database;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static ovfuzz::InputFile file("wstation.mdb");
    const std::string& path = file.write(data, size);
    try {
        auto connection = std::make_shared<Connection>();
        connection->open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
        connection->setCommandTimeout(1);
        Recordset rs;
        rs.setMaxRecords(32767);
        rs.open("qry_WeatherStations", connection, CursorType::ForwardOnly, LockType::ReadOnly,
                CommandType::StoredProc);
        for (int row = 0; row < 100 && !rs.eof(); ++row) {
            const Fields fields = rs.fields();
            for (int i = 0; i < fields.count(); ++i) (void)fields.item(i).value();
            rs.moveNext();
        }
    } catch (const DatabaseError&) {
    } catch (const platform::automation::ComError&) {
    }
    return 0;
}
