#pragma once
// The pavement document model as the program sets it up, once per fuzz process: the services'
// classes registered in process, the installed template (from the build's program folder) as
// the template, a local data folder of its own, and a project list to open files into.
#include <filesystem>
#include <memory>
#include <string>

#include "model/core/Projects.h"
#include "model/core/SharedState.h"
#include "model/core/mod_XML.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/database/AdoObjects.h"
#include "platform/xml/XmlObjects.h"

// The model loads the suite's libraries (the bridge, unit conversion, engines) and unloads them
// after use; an unloaded library takes its coverage counters with it while the fuzzer still
// clears and reads them. In a fuzz target (one source file each, which includes this header
// once) libraries stay loaded: this definition takes the place of the system's.
extern "C" __attribute__((used)) int dlclose(void*) noexcept { return 0; }
#include "shared/datalib/clsDBFunctions.h"
#include "shared/datalib/clsOVXML.h"
#include "shared/datalib/clsXMLFunctions.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/utility/clsOVzlib.h"

namespace ovfuzz {

class ModelSetup {
public:
    explicit ModelSetup(const std::string& localFolder) {
        using platform::automation::registerClass;
        platform::xml::registerXmlClasses();
        registerClass("ADODB.Connection", [] { return std::make_shared<platform::database::AdoConnection>(); });
        registerClass("ADODB.Recordset", [] { return std::make_shared<platform::database::AdoRecordset>(); });
        registerClass("projOVDataLibrary.clsDBFunctions", [] { return std::make_shared<ovdatlib::clsDBFunctions>(); });
        registerClass("projOVDataLibrary.clsXMLFunctions",
                      [] { return std::make_shared<ovdatlib::clsXMLFunctions>(); });
        registerClass("projOVDataLibrary.clsOVXML", [] { return std::make_shared<ovdatlib::clsOVXML>(); });
        registerClass("projOVEventLog.clsEventLog", [] { return std::make_shared<ovevent::clsEventLog>(); });
        registerClass("projOVUtilityLibrary.clsOVzlib", [] { return std::make_shared<ovutillib::clsOVzlib>(); });
        kv3dom::SharedState& s = kv3dom::sharedState();
        s.eventLog = std::make_shared<ovevent::clsEventLog>();
        s.zlib = std::make_shared<ovutillib::clsOVzlib>();
        s.unitLibrary.setPath(ORF_UNITCV_PATH);
        s.setLocalAppDataPath(localFolder + "/");
        auto x = std::make_shared<ovdatlib::clsXMLFunctions>();
        x->setClsEventLog(s.eventLog);
        if (!kv3dom::OpenXMLCompressed(*x, std::string(KV3_PROGRAM_FOLDER) + "/default.xml")) ::abort();
        s.xmlTemplate = x;
        projects = kv3dom::Projects::create();
    }
    // The events of one input are not kept for the next.
    void clearEvents() const {
        auto& log = *kv3dom::sharedState().eventLog;
        log.colEvents(std::make_shared<ovevent::colEvents>());
        log.bClear(true);
    }

    std::shared_ptr<kv3dom::Projects> projects;
};

}  // namespace ovfuzz
