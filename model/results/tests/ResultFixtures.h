/*
 * Builds the surroundings a result object needs in a test, without the real strategy. A template
 * table is turned into XML text, parsed, and handed to the object as property nodes, so the
 * definitions enter through the object's own loader. The result objects have the fake strategy as
 * parent, and it offers its input objects by member name. SetUp must have run before a test
 * touches the strategy or loads a template, and inputs should be set before the object's own
 * initialisation reads them.
 */
#pragma once
// Test support of the result classes: the property definitions their template supplies (one
// table per class), a fake strategy with the input values the classes read, the installed unit
// texts, and an off-screen chart.
#include <memory>
#include <string>
#include <vector>

#include "model/core/PropertyTableObject.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/core/mod_XML.h"
#include "model/core/tests/ModelTestSupport.h"
#include "model/results/clsAnalysisEACRCP.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "model/results/clsAnalysisLTJPCP.h"
#include "platform/chart/ChartImage.h"
#include "platform/xml/Document.h"
#include <cstdlib>
#include <filesystem>

namespace kv3dom::testing {

// One DataChange (iPropID, vData, vIndexes) as a test records it.
struct Change {
    int32_t id;
    Variant data;
    Variant index;
};

// One property of a class template.
struct PropertyDef {
    // The tables below fill these fields by position, so their order must stay as it is and new
    // fields belong at the end with a default.
    int32_t id;
    int32_t type;           // eDataTypes
    // Zero is not the same as -1: it declares an array that has no elements yet.
    int32_t elements = -1;  // an array of this many elements; -1 a scalar
    int32_t unit = 0;       // 0: no units
    // Zero means that the US default equals unit.
    int32_t usDefault = 0;
    // Used for scalars only; an empty text leaves the value out of the XML.
    std::string value = {};
};

// Writes one property in the form the loader reads. For example {6, 4, 10, 33} gives ten elements
// of 0 with both unit entries at 33, while a US default of 2 beside unit 5 keeps the two apart.
inline std::string propertyXml(const PropertyDef& d) {
    std::string c = child("iDataType", std::to_string(d.type));
    if (d.elements >= 0) {
        c += child("bIsArray", "True");
        for (int32_t i = 0; i < d.elements; ++i) c += child("ArrayElement", "0");
    } else if (!d.value.empty()) {
        c += child("vValue", d.value);
    }
    if (d.unit != 0)
        c += child("bHasUnits", "True") + child("iUnit", std::to_string(d.unit)) +
             child("iDefaultUnitUSCS", std::to_string(d.usDefault ? d.usDefault : d.unit));
    return prop(d.id, c);
}

// The name goes into the attribute as it is, so it must not contain quotes, ampersands or
// less-than signs.
inline std::string classXml(const std::string& name, const std::vector<PropertyDef>& defs) {
    std::string xml = "<Class sName=\"" + name + "\">";
    for (const PropertyDef& d : defs) xml += propertyXml(d);
    return xml + "</Class>";
}

// The definitions the template gives each result class.
inline std::vector<PropertyDef> eajpcpTemplate(int32_t stressUnit = 16) {
    std::vector<PropertyDef> d = {{1, 4, 73}};
    // With no US default in the row, iDefaultUnitUSCS follows stressUnit too, so a test that
    // passes another unit changes both entries.
    for (int32_t id : {2, 3, 4, 5}) d.push_back({id, 4, 73, stressUnit});
    d.push_back({6, 4, 10, 33});
    d.push_back({7, 4, 10, 38});
    d.push_back({8, 4, 73, stressUnit});
    d.push_back({9, 4, 73, stressUnit});
    d.push_back({10, 4, -1, 0, 0, "1"});
    d.push_back({11, 8, -1, 0, 0, "-"});
    d.push_back({12, 4, 73, stressUnit});
    d.push_back({13, 8, -1, 0, 0, "-"});
    d.push_back({14, 4, 73, stressUnit});
    return d;
}
// These arrays start without elements, unlike the fixed 73 of the template above.
inline std::vector<PropertyDef> evapTemplate() { return {{1, 4, 0, 38}, {2, 4, 0, 28}, {3, 4, 0, 159}, {4, 3, 0}}; }
inline std::vector<PropertyDef> eacrcpTemplate() {
    // The unit appears twice in a row because the value is the sixth field and the US default
    // before it has to be filled.
    return {{8, 3, -1, 0, 0, "1"},     {9, 3, -1, 0, 0, "2"},     {10, 8, -1, 2, 2, "3"},
            {11, 8, -1, 1, 1, "0.04"}, {12, 8, -1, 60, 60, "60"}, {13, 8, -1, 2, 2, "8"}};
}
inline std::vector<PropertyDef> eacrcpDataTemplate(int32_t spacingUnit = 2) {
    // Only iUnit follows spacingUnit; the US default stays 2. Passing 5 therefore gives properties
    // 1, 4 and 5 a current unit that differs from their default.
    return {{1, 4, 0, spacingUnit, 2},
            {2, 4, 0, 98},
            {3, 4, 0, 98},
            {4, 8, -1, spacingUnit, 2, "0"},
            {5, 8, -1, spacingUnit, 2, "0"},
            {6, 8, -1, 1, 1, "0"},
            {7, 8, -1, 60, 60, "0"},
            {8, 8, -1, 1, 1, "0"}};
}
inline std::vector<PropertyDef> ltjpcpTemplate() {
    std::vector<PropertyDef> d = {{1, 4, 0}};
    // Faulting in inches, cracking in percent (98), IRI in inches per mile, as the template has them.
    const auto unitOf = [](int32_t id) { return id == 2 ? 1 : id == 6 ? 56 : id >= 3 && id <= 5 ? 98 : 0; };
    // Declared empty, since InitData sets the length from the analysis period.
    for (int32_t id = 2; id <= 7; ++id) d.push_back({id, 4, 0, unitOf(id)});
    d.push_back({8, 3, -1, 0, 0, "2"});
    d.push_back({9, 3, -1, 0, 0, "1"});
    // A single space and not an empty text, because propertyXml would leave an empty value out.
    for (int32_t id = 10; id <= 15; ++id) d.push_back({id, 8, -1, 0, 0, " "});
    // Ids 16 to 21 repeat the units of 2 to 7 with an offset of 14: 18 looks up 4 and gets 98, and
    // 21 looks up 7 and has no unit.
    for (int32_t id = 16; id <= 21; ++id) d.push_back({id, 4, 0, unitOf(id - 14)});
    return d;
}

// An input object of the strategy: a property table that tests fill directly.
class FakeInput : public PropertyTableObject {
public:
    explicit FakeInput(std::string name) : name_(std::move(name)) {}
    // Writes straight into the record. The type defaults to string to suit values given as text,
    // so numbers and booleans must pass their own type. Setting a property again without a unit
    // removes the unit it had.
    void set(int32_t id, const Variant& value, int32_t unit = 0, int32_t type = DataTypeString) {
        // Ids count from 1 and slot 0 stays unused, hence the size of id + 1. Both tables grow
        // together so that an id valid in one is valid in the other, and skipped ids get default
        // records.
        if (id > iNumProperties_) {
            iNumProperties_ = id;
            properties_.resize(static_cast<std::size_t>(id) + 1);
            arrays_.resize(static_cast<std::size_t>(id) + 1);
        }
        tProperty& p = properties_[static_cast<std::size_t>(id)];
        p.iDataType = type;
        p.vValue = value;
        p.iUnit = unit;
        p.bHasUnits = unit != 0;
    }
    // The records themselves, for what set() does not cover.
    tProperty& record(int32_t id) { return propertyAt(id); }
    // The reference points into the table, so take it again after set() has added a higher id.
    tArray& values(int32_t id) { return arrayAt(id); }
    std::string className() const override { return name_; }
    const platform::automation::MemberTable& memberTable() const override {
        // Built on the first call and shared by the instances, which is why it carries one fixed
        // name while className() returns the name given to the object.
        static const platform::automation::MemberTable table("FakeInput", {
                                                                              propertyMembers::iNumProperties,
                                                                              propertyMembers::GetPropValue,
                                                                              propertyMembers::SetPropValue,
                                                                              propertyMembers::GetPropUDT,
                                                                              propertyMembers::GetArrayUDT,
                                                                          });
        return table;
    }

private:
    std::string name_;
};

// The strategy as the result classes see it: the input objects they read (construction 18 to 20,
// environment 16, strategy information 6 and 11 to 17, geometry 5 and 7) and its result objects.
class FakeStrategy : public platform::automation::Dispatch {
public:
    // Use this and not the constructor alone: SetParent needs a shared pointer to the strategy,
    // which does not exist while the constructor is still running.
    static std::shared_ptr<FakeStrategy> create(int32_t type = 3) {
        auto s = std::make_shared<FakeStrategy>();
        s->type_ = type;
        s->eajpcp->SetParent(s);
        s->eacrcp->SetParent(s);
        s->ltjpcp->SetParent(s);
        return s;
    }
    // Default inputs that tests override one by one. The period of 20 gives the long-term series
    // 81 points, and the units of properties 11 and 16 become those of the faulting and IRI
    // series.
    FakeStrategy() {
        construction->set(18, Variant("4000"), 16);
        construction->set(19, Variant(int32_t{3}), 0, DataTypeLong);
        construction->set(20, Variant(false), 0, DataTypeBoolean);
        environment->set(16, Variant(int32_t{8}), 0, DataTypeLong);
        info->set(6, Variant("20"));
        info->set(11, Variant("0.12"), 1);
        info->set(13, Variant("15"), 98);
        info->set(14, Variant("15"), 98);
        info->set(15, Variant("10"), 98);
        info->set(16, Variant("172"), 56);
        info->set(17, Variant("2.5"));
        geometry->set(5, Variant("3.5"), 2);
        geometry->set(7, Variant("8"), 2);
    }

    std::shared_ptr<FakeInput> construction = std::make_shared<FakeInput>("clsEAConstruction");
    std::shared_ptr<FakeInput> environment = std::make_shared<FakeInput>("clsEAEnvironment");
    std::shared_ptr<FakeInput> info = std::make_shared<FakeInput>("clsStrategyInfo");
    std::shared_ptr<FakeInput> geometry = std::make_shared<FakeInput>("clsGeometry");
    std::shared_ptr<clsAnalysisEAJPCP> eajpcp = clsAnalysisEAJPCP::create();
    std::shared_ptr<clsAnalysisEACRCP> eacrcp = clsAnalysisEACRCP::create();
    std::shared_ptr<clsAnalysisLTJPCP> ltjpcp = std::make_shared<clsAnalysisLTJPCP>();
    std::string key;

    // Answers for property 3 only, with the type given to create(); other ids yield an empty
    // Variant and the index is ignored.
    Variant GetPropValue(int32_t id, std::optional<int32_t>) const { return id == 3 ? Variant(type_) : Variant(); }
    DispatchPtr getConstruction() const { return construction; }
    DispatchPtr getEnvironment() const { return environment; }
    DispatchPtr getInfo() const { return info; }
    DispatchPtr getGeometry() const { return geometry; }
    DispatchPtr getEAJPCP() const { return eajpcp; }
    DispatchPtr getEACRCP() const { return eacrcp; }
    DispatchPtr getLTJPCP() const { return ltjpcp; }
    std::string sKey() const { return key; }

    const platform::automation::MemberTable& memberTable() const override {
        using C = FakeStrategy;
        using namespace platform::automation;
        // The quoted names are what callers look up, so they must match the names the result
        // classes ask for; the C++ getter names do not matter.
        static const MemberTable table("clsStrategy", {
                                                          method<&C::GetPropValue>("GetPropValue"),
                                                          getter<&C::getConstruction>("clsEAConstruction"),
                                                          getter<&C::getEnvironment>("clsEAEnvironment"),
                                                          getter<&C::getInfo>("clsStrategyInfo"),
                                                          getter<&C::getGeometry>("clsGeometry"),
                                                          getter<&C::getEAJPCP>("clsAnalysisEAJPCP"),
                                                          getter<&C::getEACRCP>("clsAnalysisEACRCP"),
                                                          getter<&C::getLTJPCP>("clsAnalysisLTJPCP"),
                                                          getter<&C::sKey>("sKey"),
                                                      });
        return table;
    }

private:
    int32_t type_ = 3;
};

// The model's test state with the installed unit texts and lookup lists, a fake strategy whose
// result objects hold their template definitions, and an off-screen chart per need.
class ResultTest : public ModelTest {
protected:
    void SetUp() override {
        // Comes first, because the event log used just below is taken from the shared state.
        ModelTest::SetUp();
        auto xml = std::make_shared<ovdatlib::clsOVXML>();
        xml->setClsEventLog(sharedState().eventLog);
        ASSERT_TRUE(OpenXMLCompressed2(*xml, std::string(KV3_PROGRAM_FOLDER) + "/definitions.xml"));
        auto definitions = std::make_shared<clsDefinitions>();
        // The loader is given the document node, one level above the root element.
        ASSERT_TRUE(
            LoadDefinitionsDocument(*definitions, xml->XMLDOMDocument()->document()->documentElement().parentNode()));
        // Published only after loading succeeded, and before the strategy creates its result
        // objects.
        sharedState().definitions = definitions;
        strategy = FakeStrategy::create();
    }

    platform::xml::NodeList nodesOf(const std::string& name, const std::vector<PropertyDef>& defs) {
        // The document is kept until the fixture ends, so the nodes returned here still have their
        // document while an object loads from them.
        docs_.push_back(platform::xml::Document::create());
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(docs_.back()->loadXML(classXml(name, defs)));
        return docs_.back()->documentElement().selectNodes("Property");
    }
    template <class T>
    void load(T& object, const std::string& name, const std::vector<PropertyDef>& defs) {
        object.LoadPropertyNodes(nodesOf(name, defs), true);
    }
    // Needs nothing from SetUp, so a fixture can call it in a member initialiser. The fixed size
    // gives exported pictures the same dimensions.
    static std::shared_ptr<platform::chart::Chart> newChart() {
        auto c = platform::chart::Chart::create();
        c->setPixelSize(QSize(720, 420));
        return c;
    }
    // Writes the chart's picture into the test's folder (and, when OV_CHART_PICTURES names a
    // folder, a copy there to look at).
    std::string picture(const platform::chart::Chart& chart, const std::string& name) {
        const std::string file = path(name);
        EXPECT_TRUE(platform::chart::exportImage(chart, file, platform::chart::ImageFormat::Png, chart.pixelSize()));
        // Without the variable nothing is copied. The folder must already exist, as copy_file
        // throws otherwise; a picture of the same name is replaced.
        if (const char* folder = std::getenv("OV_CHART_PICTURES"))
            std::filesystem::copy_file(file, std::filesystem::path(folder) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        return file;
    }

    std::shared_ptr<FakeStrategy> strategy;
    std::vector<std::shared_ptr<platform::xml::Document>> docs_;
};

}  // namespace kv3dom::testing
