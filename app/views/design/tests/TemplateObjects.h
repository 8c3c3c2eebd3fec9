#pragma once
// Objects of the installed template project (default.xml in the program folder), loaded as a
// project loads them: a model object of one class from its Class element, under the project or
// under one of its strategies ("KV3ST1" early-life CRCP, "KV3ST2" long-term JPCP, "KV3ST3"
// early-age JPCP). The tests are built with KV3_PROGRAM_FOLDER.
#include <memory>
#include <string>

#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "model/core/mod_XML.h"
#include "model/inputs/colWSData.h"
#include "platform/xml/XmlObjects.h"
#include "shared/datalib/clsOVXML.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/utility/clsOVzlib.h"
#include "testsupport/TestSupport.h"

namespace kestravo3::testing {

// The model's shared services a form test needs: the XML classes, the compressed container's
// zlib, an event log, a data folder of the test's own and the unit conversion library.
inline void prepareModel() {
    static const bool done = [] {
        platform::xml::registerXmlClasses();
        kv3dom::SharedState& s = kv3dom::sharedState();
        if (!s.eventLog) s.eventLog = std::make_shared<ovevent::clsEventLog>();
        s.zlib = std::make_shared<ovutillib::clsOVzlib>();
        s.unitLibrary.setPath(ORF_UNITCV_PATH);
        s.setLocalAppDataPath(ovtest::freshTestFolder().string());  // one per test process
        s.wsData = std::make_shared<kv3dom::colWSData>();           // an empty climate cache
        // The installed definitions and language file, for unit texts and lookup lists.
        auto definitions = std::make_shared<kv3dom::clsDefinitions>();
        ovdatlib::clsOVXML d;
        if (kv3dom::OpenXMLCompressed2(d, std::string(KV3_PROGRAM_FOLDER) + "/definitions.xml") &&
            kv3dom::LoadDefinitionsDocument(*definitions,
                                            d.XMLDOMDocument()->document()->documentElement().parentNode()))
            s.definitions = definitions;
        auto language = std::make_shared<kv3dom::clsLanguage>();
        ovdatlib::clsOVXML l;
        if (kv3dom::OpenXMLCompressed2(l, std::string(KV3_PROGRAM_FOLDER) + "/Languages/English.xml") &&
            kv3dom::LoadLanguageDocument(*language, l.XMLDOMDocument()->document()->documentElement().parentNode()))
            s.language = language;
        return true;
    }();
    (void)done;
}

inline std::shared_ptr<ovdatlib::clsOVXML> templateProject() {
    prepareModel();
    static std::shared_ptr<ovdatlib::clsOVXML> xml = [] {
        auto x = std::make_shared<ovdatlib::clsOVXML>();
        if (!kv3dom::OpenXMLCompressed2(*x, std::string(KV3_PROGRAM_FOLDER) + "/default.xml"))
            return std::shared_ptr<ovdatlib::clsOVXML>();
        return x;
    }();
    return xml;
}

// strategyKey empty: the project's own Class element.
template <class T>
std::shared_ptr<T> templateObject(const std::string& className, const std::string& strategyKey = {}) {
    auto xml = templateProject();
    if (!xml) return nullptr;
    auto root = xml->XMLDOMDocument()->document()->documentElement();
    const std::string path = strategyKey.empty() ? "//Class[@sName='" + className + "']"
                                                 : "//colStrategies/clsStrategy[@Key='" + strategyKey +
                                                       "']/Class[@sName='" + className + "']";
    auto node = root.selectSingleNode(path);
    if (!node) return nullptr;
    auto object = std::make_shared<T>();
    object->LoadProperties(node.selectNodes("Property"), true);
    return object;
}

}  // namespace kestravo3::testing

#include "model/core/clsProjectInfo.h"
#include "model/inputs/clsProjectEnv.h"

namespace kestravo3::testing {

// The template project's environment, owned by a stand-in project that answers clsProjectInfo
// and clsProjectEnv by member name as the project does (the environment asks its project for
// the project type when it recomputes).
class TemplateEnvironmentProject : public platform::automation::Dispatch {
public:
    TemplateEnvironmentProject()
        : info(templateObject<kv3dom::clsProjectInfo>("clsProjectInfo")),
          env(templateObject<kv3dom::clsProjectEnv>("clsProjectEnv")) {}
    std::shared_ptr<kv3dom::clsProjectInfo> clsProjectInfo() const { return info; }
    std::shared_ptr<kv3dom::clsProjectEnv> clsProjectEnv() const { return env; }
    const platform::automation::MemberTable& memberTable() const override {
        using namespace platform::automation;
        static const MemberTable table("Project",
                                       {
                                           getter<&TemplateEnvironmentProject::clsProjectInfo>("clsProjectInfo"),
                                           getter<&TemplateEnvironmentProject::clsProjectEnv>("clsProjectEnv"),
                                       });
        return table;
    }
    std::shared_ptr<kv3dom::clsProjectInfo> info;
    std::shared_ptr<kv3dom::clsProjectEnv> env;
};

inline std::shared_ptr<TemplateEnvironmentProject> templateEnvironmentProject() {
    auto project = std::make_shared<TemplateEnvironmentProject>();
    if (!project->info || !project->env) return nullptr;
    project->env->SetProject(project);
    return project;
}

}  // namespace kestravo3::testing

namespace kestravo3::testing {

// Every property with units into its metric default, converting the values (the unit-system
// switch of a strategy, for one object).
inline void toMetric(kv3dom::PropertyTableObject& object) {
    for (int32_t id = 1; id <= object.iNumProperties(); ++id) {
        const kv3dom::tProperty p = object.GetPropUDT(id);
        if (p.bHasUnits && p.iDefaultUnitMetric > 0 && p.iUnit != p.iDefaultUnitMetric)
            object.SetUnit(id, p.iDefaultUnitMetric, true);
    }
}

}  // namespace kestravo3::testing
