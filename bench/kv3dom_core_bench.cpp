// The document model's table loading and container round trip: a class of 300 properties (the
// size of a strategy's larger input classes) loaded from its Property elements, written back
// into them, and a document saved to and read from the compressed container.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "model/core/PropertyTableObject.h"
#include "model/core/SharedState.h"
#include "model/core/WriteProperties.h"
#include "model/core/mod_XML.h"
#include "platform/xml/Document.h"
#include "platform/xml/XmlObjects.h"

namespace {

// Generates property XML and times loading it into an object, writing the object back into the
// nodes, and saving and reopening the document in its compressed form. The class adds only a
// member table to PropertyTableObject, which does the loading. Each benchmark calls setUp first,
// because it fills the shared state and sets the folder from which the container's path is made.
// Parsing and node selection happen before the timed loops.
class clsBench : public kv3dom::PropertyTableObject {
public:
    const platform::automation::MemberTable& memberTable() const override {
        using namespace kv3dom;
        static const platform::automation::MemberTable table(
            "clsBench", {propertyMembers::iNumProperties, propertyMembers::GetPropValue, propertyMembers::GetPropUDT,
                         propertyMembers::GetArrayUDT});
        return table;
    }
};

// Numbers the properties from 1. Each tenth one is an array of 73 elements and the others hold a
// single vValue, so 300 properties give 30 arrays and 270 scalars. The data type is 4 when the id
// divides by 3 and 8 otherwise: id 9 is a scalar of type 4, id 30 an array of type 4.
std::string classXml(int properties) {
    std::string xml = "<Class>";
    for (int id = 1; id <= properties; ++id) {
        const bool array = id % 10 == 0;
        xml += "<Property iID=\"" + std::to_string(id) + "\"><iDataType>" + (id % 3 ? "8" : "4") +
               "</iDataType><iStringID>" + std::to_string(id) +
               "</iStringID><bHasRange>True</bHasRange><iRangeUnit>1</iRangeUnit><vMin>0</vMin><vMax>100</vMax>"
               "<bHasUnits>True</bHasUnits><iUnit>1</iUnit><iDefaultUnitMetric>5</iDefaultUnitMetric>"
               "<iDefaultUnitUSCS>1</iDefaultUnitUSCS><iUnitList>1,5,7</iUnitList><iLookupID>0</iLookupID>";
        if (array) {
            xml += "<bIsArray>True</bIsArray>";
            for (int e = 0; e < 73; ++e) xml += "<ArrayElement>" + std::to_string(e * 0.5) + "</ArrayElement>";
        } else {
            xml += "<vValue>" + std::to_string(id * 1.25) + "</vValue>";
        }
        xml += "</Property>";
    }
    return xml + "</Class>";
}

// Runs again for each benchmark, replacing the zlib and event log objects in the shared state. An
// existing folder is no error for create_directories.
void setUp() {
    platform::xml::registerXmlClasses();
    kv3dom::SharedState& s = kv3dom::sharedState();
    s.zlib = std::make_shared<ovutillib::clsOVzlib>();
    s.eventLog = std::make_shared<ovevent::clsEventLog>();
    const auto folder = std::filesystem::temp_directory_path() / "kv3dom_core_bench";
    std::filesystem::create_directories(folder);
    s.setLocalAppDataPath(folder.string());
}

void BM_LoadProperties(benchmark::State& state) {
    setUp();
    auto doc = platform::xml::Document::create();
    doc->loadXML(classXml(300));
    const auto nodes = doc->documentElement().selectNodes("Property");
    clsBench object;
    // The same object is loaded on each pass, so from the second pass on it already holds the
    // properties.
    for (auto _ : state) object.LoadProperties(nodes, true);
}
BENCHMARK(BM_LoadProperties)->Unit(benchmark::kMillisecond);

void BM_WriteProperties(benchmark::State& state) {
    setUp();
    auto x = std::make_shared<ovdatlib::clsXMLFunctions>();
    platform::automation::Variant text(classXml(300));
    x->LoadXMLData(text);
    const auto nodes = x->clsXMLDOM()->document()->documentElement().selectNodes("Property");
    auto object = std::make_shared<clsBench>();
    // Loaded from the very nodes it is written back to, so the ids in the object and the document
    // match.
    object->LoadProperties(nodes, true);
    for (auto _ : state) kv3dom::WriteProperties(nodes, object, false, *x);
}
BENCHMARK(BM_WriteProperties)->Unit(benchmark::kMillisecond);

void BM_ContainerRoundTrip(benchmark::State& state) {
    setUp();
    ovdatlib::clsXMLFunctions x, back;
    platform::automation::Variant text(classXml(300));
    x.LoadXMLData(text);
    const std::string file = kv3dom::sharedState().sLocalAppDataPath() + "bench.kv3";
    for (auto _ : state) {
        // The save must come first, since the open reads the file it has just written. Both are
        // timed, disk access included.
        kv3dom::SaveXMLCompressed(x, file);
        kv3dom::OpenXMLCompressed(back, file);
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ContainerRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
