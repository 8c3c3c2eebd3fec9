// The mix project: values by id and position, invalidation, unit conversion, files and the
// engine's event reports.
#include <gtest/gtest.h>

#include "mix/model/Project.h"
#include "mix/model/mo_XML.h"
#include "mix/model/tests/MixTestSupport.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Handles.h"
#include "platform/xml/Document.h"
#include "testsupport/TestSupport.h"

namespace ovvantodom {
namespace {

using platform::automation::ComError;
using platform::automation::Variant;

// A small study: inputs with and without significant digits, two trial batches and results.
constexpr const char* kStudy =
    "<Project>"
    "<Property iID=\"1\" sName=\"sConstSpecificGravity\"><bIsArray>True</bIsArray>"
    "<ArrayElement>3.15</ArrayElement><ArrayElement>2.5</ArrayElement><ArrayElement>2.7</ArrayElement>"
    "<ArrayElement>2.65</ArrayElement></Property>"
    "<Property iID=\"2\" sName=\"sConstCost\"><bIsArray>True</bIsArray><iUnit>168</iUnit>"
    "<iUnitDefaultMetric>169</iUnitDefaultMetric><iUnitDefaultUSCS>168</iUnitDefaultUSCS><iNumSigDigits>3</"
    "iNumSigDigits>"
    "<ArrayElement>0.05</ArrayElement><ArrayElement>0.03</ArrayElement><ArrayElement>0.005</ArrayElement>"
    "<ArrayElement>0.004</ArrayElement></Property>"
    "<Property iID=\"4\" sName=\"sProportionLimitCementitious\"><bIsArray>True</bIsArray><iUnit>13</iUnit>"
    "<iUnitDefaultMetric>13</iUnitDefaultMetric><iUnitDefaultUSCS>11</iUnitDefaultUSCS>"
    "<ArrayElement>300</ArrayElement><ArrayElement>400</ArrayElement></Property>"
    "<Property iID=\"7\" sName=\"sVolumetric\"><bIsArray>True</bIsArray>"
    "<ArrayElement><ArrayElement>.1</ArrayElement><ArrayElement>.2</ArrayElement><ArrayElement>.3</ArrayElement>"
    "<ArrayElement>.4</ArrayElement><ArrayElement>.5</ArrayElement></ArrayElement>"
    "<ArrayElement><ArrayElement>.11</ArrayElement><ArrayElement>.12</ArrayElement><ArrayElement>.13</ArrayElement>"
    "<ArrayElement>.14</ArrayElement><ArrayElement>.25</ArrayElement></ArrayElement></Property>"
    "<Property iID=\"8\" sName=\"sGravimetric\"><bIsArray>True</bIsArray><iUnit>11</iUnit>"
    "<iUnitDefaultMetric>13</iUnitDefaultMetric><iUnitDefaultUSCS>11</iUnitDefaultUSCS>"
    "<ArrayElement><ArrayElement>500</ArrayElement><ArrayElement>100</ArrayElement></ArrayElement></Property>"
    "<Property iID=\"9\" "
    "sName=\"TrialPredictionCost\"><bIsArray>True</bIsArray><ArrayElement>50</ArrayElement></Property>"
    "<Property iID=\"18\" sName=\"MixIDs\"><bIsArray>True</bIsArray><ArrayElement>1</ArrayElement>"
    "<ArrayElement>2</ArrayElement></Property>"
    "<Property iID=\"20\" "
    "sName=\"AnalysisProportionCoarse\"><bIsArray>True</bIsArray><ArrayElement>60</ArrayElement></Property>"
    "<Property iID=\"32\" "
    "sName=\"sLevel2Desire28DayStrength\"><bIsArray>True</bIsArray><ArrayElement>70</ArrayElement></Property>"
    "<Property iID=\"34\" "
    "sName=\"sLabEAStrength\"><bIsArray>True</bIsArray><ArrayElement>3000</ArrayElement></Property>"
    "<Property iID=\"35\" sName=\"sLab28DayStrength\"><bIsArray>False</bIsArray><iUnit>16</iUnit>"
    "<iUnitDefaultMetric>20</iUnitDefaultMetric><iUnitDefaultUSCS>16</iUnitDefaultUSCS><vValue>4000</vValue></Property>"
    "<Property iID=\"36\" sName=\"bTrialBatchesCreated\"><vValue>True</vValue></Property>"
    "<Property iID=\"37\" sName=\"bOptimized\"><vValue>True</vValue></Property>"
    "</Project>";

// Each test gets a fresh application, project and study file, so options changed or events logged
// in one test do not reach another. The project works against app, so the tests steer it through
// app->options and read its reports from app->events().
class MixProject : public ::testing::Test {
protected:
    // The study goes to disk in compressed form because the tests open it through OpenFile, like a
    // user's file. A failed ASSERT here ends the test before its body runs, so the bodies can rely
    // on studyFile being there.
    void SetUp() override {
        app = std::make_shared<testing::TestApplication>();
        project = std::make_shared<Project>();
        project->SetParent(app);
        studyFile = app->appPath + "Study.vto";
        ovdatlib::clsOVXML2 holder;
        Variant text(kStudy);
        ASSERT_TRUE(holder.OVLoadXMLData(text));
        ASSERT_TRUE(SaveXMLCompressed(*app, holder, studyFile));
    }
    // Counts only the direct ArrayElement children. For the nested property 7 that is its 2 rows,
    // not the 10 values inside them.
    int count(int id) const { return project->GetPropertyNode(id).selectNodes("ArrayElement").length(); }
    std::string unitOf(int id) const { return project->GetPropertyNode(id).selectSingleNode("iUnit").text(); }

    std::shared_ptr<testing::TestApplication> app;
    std::shared_ptr<Project> project;
    std::string studyFile;
};

TEST_F(MixProject, ValuesByIdAndPosition) {
    // With both systems off, opening converts nothing, so the texts below can be compared with
    // kStudy character by character.
    app->options->SetbMetric(false);  // keep the study's units as written
    app->options->SetbUSCS(false);
    ASSERT_TRUE(project->OpenFile(studyFile, false));
    // The second argument false opens the document without taking over its path, so sFile stays
    // empty. SetUnitsConvertsOnlyWhatIsOffTheSelectedSystem opens without that argument and gets
    // the path.
    EXPECT_EQ(project->sFile(), "");
    EXPECT_FALSE(project->bChanged());
    EXPECT_EQ(project->GetPropValue(36), "True");
    // Positions count from 1, the row first: row 2, value 5 of property 7 is .25. The text comes
    // back as stored, without a leading zero.
    EXPECT_EQ(project->GetPropValue(7, 2, 5), ".25");
    EXPECT_EQ(project->GetPropValue(1, 4), "2.65");
    // Property 1 has four elements, so position 5 raises an error instead of giving an empty text.
    // Id 19 does the same because the study has no such property.
    EXPECT_THROW(project->GetPropValue(1, 5), ComError);
    EXPECT_THROW(project->GetPropValue(19), ComError);

    // Late-bound, with the positions left out.
    EXPECT_EQ(project->invoke("GetPropValue", platform::automation::CallKind::Method, {Variant(int32_t{37})}).text(),
              "True");

    struct Case {
        int id;
        const char* value;
        int i;
        const char* stored;
    };
    // Property 2 has iNumSigDigits 3 and property 1 has none. Rounding touches only the decimals:
    // 1234.567 becomes 1235, not 1230, because the digits before the point are kept even when
    // there are more than three.
    const Case cases[] = {
        {2, "1234.567", 1, "1235"},     {2, "0.012345", 2, "0.0123"}, {2, "12.34", 3, "12.3"},
        {1, "1234.567", 1, "1234.567"}, {1, "abc", 2, "abc"},  // no significant digits: as given
    };
    // Each value is read back straight after it is written, since later cases write to the same
    // positions again.
    for (const Case& c : cases) {
        project->SetPropValue(c.id, c.value, c.i);
        EXPECT_EQ(project->GetPropValue(c.id, c.i), c.stored) << c.value;
    }
    EXPECT_TRUE(project->bChanged());
    // Property 7 has no significant digits, so the nested value is stored as given, in row 1 at
    // position 3, where .3 stood.
    project->SetPropValue(7, "0.9", 1, 3);
    EXPECT_EQ(project->GetPropValue(7, 1, 3), "0.9");
    // Writing does not extend an array or create a property: position 9 of four and the absent id
    // 19 both raise an error.
    EXPECT_THROW(project->SetPropValue(1, "1", 9), ComError);
    EXPECT_THROW(project->SetPropValue(19, "1"), ComError);
}

TEST_F(MixProject, SetStatusInvalidatesWhatDependsOnTheInput) {
    app->options->SetbMetric(false);
    ASSERT_TRUE(project->OpenFile(studyFile));
    project->SetStatus(9);  // a result: nothing
    EXPECT_EQ(project->GetPropValue(36), "True");
    EXPECT_EQ(count(7), 2);

    project->SetStatus(34);  // a laboratory response: the optimised mixes only
    EXPECT_EQ(project->GetPropValue(36), "True");
    EXPECT_EQ(project->GetPropValue(37), "False");
    EXPECT_EQ(count(7), 2);
    // Properties 20 and 32 held one element each and lose it with the optimised mixes, while
    // property 34, the input that was reported, keeps its value.
    EXPECT_EQ(count(20), 0);
    EXPECT_EQ(count(32), 0);
    EXPECT_EQ(count(34), 1);

    // The previous step left 37 at False. Setting it to True again makes the False below proof of
    // what SetStatus(5) does.
    project->SetPropValue(37, "True");
    project->SetStatus(5);  // a limit: batches and mixes
    EXPECT_EQ(project->GetPropValue(36), "False");
    EXPECT_EQ(project->GetPropValue(37), "False");
    // These held 2, 1, 1 and 2 direct elements before the call, so the zeros show that the trial
    // batches, their results and the mix ids are all cleared. The input in property 1 keeps its
    // four values.
    for (int id : {7, 8, 9, 18}) EXPECT_EQ(count(id), 0) << id;
    EXPECT_EQ(count(1), 4);
    EXPECT_EQ(count(34), 1);  // laboratory responses stay
    EXPECT_TRUE(app->events().empty());
}

TEST_F(MixProject, SetUnitsConvertsOnlyWhatIsOffTheSelectedSystem) {
    // Metric selected (the default): opening converts 2 and 8 and the scalar 35; 4 is already metric.
    ASSERT_TRUE(project->OpenFile(studyFile));
    EXPECT_EQ(project->sFile(), studyFile);
    // The unit id is rewritten together with the values. If only one of them changed, the next
    // conversion would start from the wrong unit.
    EXPECT_EQ(unitOf(2), "169");
    // 0.05 becomes about 0.1102 and is cut to three significant digits. The trailing zero is part
    // of the stored text.
    EXPECT_EQ(project->GetPropValue(2, 1), "0.110");       // 3 significant digits
    EXPECT_EQ(project->GetPropValue(8, 1, 1), "296.638");  // three decimals without them
    EXPECT_EQ(project->GetPropValue(4, 1), "300");         // not converted
    EXPECT_EQ(project->GetPropValue(35), "27.57903");      // a scalar: five decimals
    EXPECT_EQ(unitOf(35), "20");

    // Nothing changed: a second conversion without force does nothing.
    EXPECT_FALSE(project->SetUnits());

    app->options->SetbMetric(false);
    app->options->SetbUSCS(true);
    // Runs without force because the options were changed since the last conversion. The flag
    // bUnitsChanged is down again afterwards, which is why the unforced call further on returns
    // false.
    ASSERT_TRUE(project->SetUnits());
    EXPECT_FALSE(app->options->bUnitsChanged());
    EXPECT_EQ(unitOf(2), "168");
    // Back in the units of the file: its own texts again, not a round trip's drift (0.0499).
    EXPECT_EQ(project->GetPropValue(2, 1), "0.05");
    // Property 4 was already in unit 13 when the file was opened, so it has no earlier text in
    // unit 11 to return to. Its 400 is calculated and gets three decimals.
    EXPECT_EQ(unitOf(4), "11");
    EXPECT_EQ(project->GetPropValue(4, 2), "674.222");  // converted for the first time
    EXPECT_EQ(project->GetPropValue(35), "4000");
    EXPECT_FALSE(project->SetUnits());
    // The result tells whether the conversion ran, not whether a value changed: it is true here
    // although 35 still reads 4000.
    EXPECT_TRUE(project->SetUnits(true));  // forced: runs, and nothing is off the system
    EXPECT_EQ(project->GetPropValue(35), "4000");
    EXPECT_TRUE(app->events().empty());
}

TEST_F(MixProject, AConversionThatCannotRunIsLogged) {
    ASSERT_TRUE(project->OpenFile(studyFile));
    app->options.reset();  // no options to read the unit system from
    // Force matters here. Without it, false could just mean that nothing had changed, whereas a
    // forced call returns false only because it could not run.
    EXPECT_FALSE(project->SetUnits(true));
    ASSERT_FALSE(app->events().empty());
    EXPECT_EQ(app->events().back().source, "Project.SetUnits");
    EXPECT_EQ(project->GetPropValue(2, 1), "0.110");  // the document as it was
}

// Values of a project file that are no number where the installed Default.xml holds one are
// replaced by the default, each with an event naming the file, the property and the text.
TEST_F(MixProject, ValuesThatAreNoNumbersTakeTheDefaults) {
    // The study itself serves as the installed Default.xml, so the default for each damaged value
    // is the text the study had in the same place.
    ovdatlib::clsOVXML2 defaults;
    Variant text(kStudy);
    ASSERT_TRUE(defaults.OVLoadXMLData(text));
    ASSERT_TRUE(SaveXMLCompressed(*app, defaults, app->appPath + "Default.xml"));
    // An index of -1 means the position is not used: both are -1 for a scalar, and only index2 is
    // -1 for a flat array.
    struct Place {
        const char* node;
        const char* hostile;
        int id, index1, index2;
        const char* expected;
    };
    // The places cover a scalar, flat arrays and a nested one. The texts are ones that a lenient
    // reader might take for numbers: 1e309 has the form of a number but is beyond the range of a
    // double, and &H10 looks like a hexadecimal literal.
    const Place places[] = {
        {"Project/Property[@iID=35]/vValue", "NaN", 35, -1, -1, "4000"},
        {"Project/Property[@iID=1]/ArrayElement[2]", "inf", 1, 2, -1, "2.5"},
        {"Project/Property[@iID=4]/ArrayElement[1]", "1e309", 4, 1, -1, "300"},
        {"Project/Property[@iID=7]/ArrayElement[2]/ArrayElement[1]", "&H10", 7, 2, 1, ".11"},
        {"Project/Property[@iID=9]/ArrayElement[1]", "fifty", 9, 1, -1, "50"},
    };
    ovdatlib::clsOVXML2 file;
    ASSERT_TRUE(file.OVLoadXMLData(text));
    for (const Place& p : places) {
        auto node = file.XMLDOMDocument()->document()->selectSingleNode(p.node);
        // A path that matches nothing would leave the file undamaged, so this stops the test
        // before it can count too few replacements.
        ASSERT_TRUE(node) << p.node;
        node.setText(p.hostile);
    }
    const std::string hostile = app->appPath + "Hostile.vto";
    ASSERT_TRUE(SaveXMLCompressed(*app, file, hostile));
    // No unit system is selected, so the defaults come back as written, .11 for example, and not
    // converted.
    app->options->SetbMetric(false);
    app->options->SetbUSCS(false);
    // Only events from this opening count, so the checks start at this index.
    const std::size_t before = app->events().size();
    ASSERT_TRUE(project->OpenFile(hostile, false));
    EXPECT_EQ(project->iReplacedValues(), 5);
    const auto events = app->events();
    ASSERT_EQ(events.size(), before + 5);
    std::string logged;
    for (std::size_t i = before; i < events.size(); ++i) {
        EXPECT_EQ(events[i].source, "Project.OpenFile");
        EXPECT_NE(events[i].description.find(hostile), std::string::npos) << events[i].description;
        // The descriptions are joined into one text, so the check below does not depend on the
        // order in which the values are reported.
        logged += events[i].description + "\n";
    }
    for (const Place& p : places)
        EXPECT_NE(logged.find(std::string("\"") + p.hostile + "\", which is not a number"), std::string::npos) << logged;
    for (const Place& p : places) {
        // Picks the call with as many positions as the place has, because -1 is only a marker of
        // this table and not a position to pass on.
        const std::string value = p.index2 >= 0   ? project->GetPropValue(p.id, p.index1, p.index2)
                                  : p.index1 >= 0 ? project->GetPropValue(p.id, p.index1)
                                                  : project->GetPropValue(p.id);
        EXPECT_EQ(value, p.expected) << p.node;
    }
    // The study itself replaces nothing.
    ASSERT_TRUE(project->OpenFile(studyFile, false));
    // The count belongs to the latest opening: it was 5 after the damaged file and is 0 again now.
    EXPECT_EQ(project->iReplacedValues(), 0);
}

TEST_F(MixProject, SavingAndOpening) {
    // Without a path and without sFile: fails, logged, nothing changes.
    ASSERT_TRUE(project->OpenFile(studyFile, false));
    project->SetPropValue(1, "3.1", 1);
    EXPECT_FALSE(project->SaveFile());
    EXPECT_EQ(project->sFile(), "");
    EXPECT_TRUE(project->bChanged());
    ASSERT_FALSE(app->events().empty());
    // The message ends in the path that was tried, which is empty here. A failed save uses the
    // same wording as a failed open.
    EXPECT_EQ(app->events().back().description, "Error opening file: ");

    const std::string copy = app->appPath + "Copy.vto";
    ASSERT_TRUE(project->SaveFile(copy));
    // A successful save takes over the path and clears the changed flag. The failed one above did
    // neither.
    EXPECT_EQ(project->sFile(), copy);
    EXPECT_FALSE(project->bChanged());
    EXPECT_TRUE(app->localFiles().empty());

    // A second project reads the copy, so the value must come from the file and not from memory.
    // Metric is selected, but property 1 has no unit, so 3.1 stays 3.1.
    auto reopened = std::make_shared<Project>();
    reopened->SetParent(app);
    ASSERT_TRUE(reopened->OpenFile(copy));
    EXPECT_EQ(reopened->GetPropValue(1, 1), "3.1");

    // A file that is not there: False, logged, the previous document replaced by an empty one.
    EXPECT_FALSE(reopened->OpenFile(app->appPath + "missing.vto"));
    EXPECT_EQ(app->events().back().description, "Error opening file: " + app->appPath + "missing.vto");
    // The path of the last successful opening stays although its document is gone. Reading
    // property 1 therefore raises an error while sFile still names the copy.
    EXPECT_EQ(reopened->sFile(), copy);
    EXPECT_THROW(reopened->GetPropValue(1, 1), ComError);
    EXPECT_FALSE(reopened->bChanged());
}

TEST_F(MixProject, TheEngineReachesTheProjectByItsHandle) {
    // The object is reached through a plain integer and numeric member ids. A call returns 0 when
    // it succeeds, and its value arrives in the Variant passed last.
    auto handle = project->engineHandle();
    ASSERT_GE(handle.get(), 1000);
    Variant parent;
    ASSERT_EQ(platform::automation::invokeByHandle(handle.get(), kProjectParent,
                                                   platform::automation::CallKind::PropertyGet, {}, &parent),
              0);
    Variant folder;
    // The second step goes through the object just received, so this also shows that the parent
    // handed out is the application with its local path.
    ASSERT_EQ(parent.toObject()->tryInvoke(kApplicationLocalAppDataPath, platform::automation::CallKind::PropertyGet,
                                           {}, &folder),
              0);
    EXPECT_EQ(folder.text(), app->localPath);

    // The texts are padded with blanks on both sides, and the event must hold them trimmed. All
    // four arguments are passed by reference.
    Variant description("  no convergence   "), source(" pccmixopt_4c  "), number(int32_t{12}), type(int32_t{48});
    platform::automation::Arg args[] = {
        platform::automation::Arg::byRef(description), platform::automation::Arg::byRef(source),
        platform::automation::Arg::byRef(number), platform::automation::Arg::byRef(type)};
    Variant result;
    ASSERT_EQ(platform::automation::invokeByHandle(handle.get(), kProjectAddEventTech,
                                                   platform::automation::CallKind::Method, args, &result),
              0);
    EXPECT_FALSE(result.toBoolean());  // the log answers with an empty text
    ASSERT_EQ(app->events().size(), 1u);
    EXPECT_EQ(app->events()[0].description, "no convergence");
    EXPECT_EQ(app->events()[0].source, "pccmixopt_4c");
    EXPECT_EQ(app->events()[0].number, 12);
    EXPECT_EQ(app->events()[0].type, 48);

    // No file was opened in this test, and both calls answer false without raising an error.
    EXPECT_FALSE(project->ApplyAction("UpdateChart_12_13"));
    EXPECT_FALSE(project->ApplyStylesheet("Inputs", "Inputs"));
}

}  // namespace
}  // namespace ovvantodom
