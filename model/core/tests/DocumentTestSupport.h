#pragma once
// The fixture of the document tests: a fresh shared state as the environment tests have it, the
// services' classes registered in this process under their ProgIDs, and the installed template
// project as the template.
#include <filesystem>
#include <string>

#include "EnvironmentTestSupport.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "model/core/mod_XML.h"
#include "shared/datalib/clsDBFunctions.h"
#include "shared/datalib/clsOVXML.h"
#include "shared/datalib/clsXMLFunctions.h"

namespace kv3dom::testing {

inline const std::filesystem::path kInstalledTemplate = kProgramFolder / "default.xml";

class DocumentTest : public EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        using platform::automation::registerClass;
        registerClass("projOVDataLibrary.clsXMLFunctions",
                      [] { return std::make_shared<ovdatlib::clsXMLFunctions>(); });
        registerClass("projOVDataLibrary.clsOVXML", [] { return std::make_shared<ovdatlib::clsOVXML>(); });
        registerClass("projOVDataLibrary.clsDBFunctions", [] { return std::make_shared<ovdatlib::clsDBFunctions>(); });
        registerClass("projOVEventLog.clsEventLog", [] { return std::make_shared<ovevent::clsEventLog>(); });
        registerClass("projOVUtilityLibrary.clsOVzlib", [] { return std::make_shared<ovutillib::clsOVzlib>(); });
    }

    // The events logged, one line each, for a failure message.
    static std::string eventsText() {
        std::string out;
        for (const auto& e : events()) out += e.source + ": " + e.description + "\n";
        return out;
    }
    // The installed template as the shared template object.
    static std::shared_ptr<ovdatlib::clsXMLFunctions> loadTemplate() {
        auto x = std::make_shared<ovdatlib::clsXMLFunctions>();
        x->setClsEventLog(sharedState().eventLog);
        EXPECT_TRUE(OpenXMLCompressed(*x, kInstalledTemplate.string()));
        sharedState().xmlTemplate = x;
        return x;
    }
    // A copy of the installed template's document, for a test to change and save.
    static std::shared_ptr<ovdatlib::clsXMLFunctions> templateCopy() {
        auto x = std::make_shared<ovdatlib::clsXMLFunctions>();
        x->setClsEventLog(sharedState().eventLog);
        EXPECT_TRUE(OpenXMLCompressed(*x, kInstalledTemplate.string())) << eventsText();
        return x;
    }
    std::string saveAs(ovdatlib::clsXMLFunctions& x, const std::string& name) const {
        const std::string p = path(name);
        EXPECT_TRUE(SaveXMLCompressed(x, p));
        return p;
    }
};

}  // namespace kv3dom::testing
