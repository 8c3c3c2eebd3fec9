// Templates, processors, parameters and extension objects; transformNode.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/xml/Document.h"
#include "platform/xml/XmlError.h"
#include "platform/xml/XslTemplate.h"
#include "platform/xml/tests/TestSupport.h"

namespace platform::xml {
namespace {

using testing::loadFixture;
using testing::parse;

// The titles are gathered with //Property from the root, in document order. The strip-space rule
// is there on purpose: it drops blank text nodes during the run, which the first test uses to show
// that the input document stays as it was.
constexpr const char* kCopyTitles = R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" indent="no"/>
  <xsl:strip-space elements="*"/>
  <xsl:template match="/"><titles><xsl:for-each select="//Property[@sName='sTitle']">
    <t><xsl:value-of select="vValue"/></t></xsl:for-each></titles></xsl:template>
</xsl:stylesheet>)";

// The parsed sheet goes out of scope on return, so tests run the template without holding on to
// its source document.
std::shared_ptr<XslTemplate> compiled(const std::string& stylesheet) {
    auto sheet = parse(stylesheet);
    auto templ = XslTemplate::create();
    templ->setStylesheet(sheet->documentElement());
    return templ;
}

TEST(Transform, TransformNodeReturnsTheSerialisedResult) {
    auto doc = loadFixture("project.xml", true);
    const std::string before = doc->xml();
    auto sheet = parse(kCopyTitles);
    // The style sheet is passed here as a document node and further down as its root element; both
    // forms are accepted.
    const std::string result = doc->transformNode(sheet->node());
    EXPECT_EQ(result,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<titles><t>Sample project</t><t>Early-life CRCP</t>"
              "<t>Early-age JPCP</t><t>Long-term JPCP</t><t>CRCP comparison</t><t>JPCP comparison</t></titles>");
    EXPECT_EQ(doc->xml(), before) << "the input is not changed, not even by xsl:strip-space";
    // A subtree transforms as the root of a document of its own.
    Node strategies = doc->selectSingleNode("/Project/colStrategies");
    // "Sample project" lies outside colStrategies. If //Property still searched the whole project,
    // that title would come first, so finding "Early-life CRCP" directly after <titles> proves the
    // subtree was cut off.
    EXPECT_NE(strategies.transformNode(sheet->documentElement()).find("<titles><t>Early-life CRCP</t>"),
              std::string::npos);
}

TEST(Transform, ProcessorWritesIntoAnOutputDocumentThatSavesAsHtml) {
    auto project = loadFixture("mix.xml");
    auto templ = XslTemplate::create();
    templ->setStylesheet(loadFixture("page.xsl")->documentElement());

    // The section is added for the run and taken out again afterwards. The Node variable keeps it
    // usable, so the same section goes back in for the second run.
    Node section = project->createElement("Section");
    section.setAttribute("sName", "Main");
    section.setAttribute("sTitle", "Caf\xC3\xA9 page");
    project->documentElement().appendChild(section);

    // Stands in for the application objects that a page calls through a namespace. hasMember
    // states which names exist, and call serves them with XPath values: numbers arrive as double
    // and node sets as NodeList.
    struct Captions : ExtensionObject {
        bool hasMember(const std::string& name) const override {
            return name == "sStringTable" || name == "sUnitText" || name == "CountElements";
        }
        XPathValue call(const std::string& name, const std::vector<XPathValue>& args) override {
            if (name == "sStringTable") {
                const double id = std::get<double>(args.at(0));
                // An id that is not a number arrives as NaN, which must be caught before the cast
                // because converting NaN to int is undefined. So 212 gives "caption 212" and NaN
                // gives "?".
                return std::isnan(id) ? std::string("?") : "caption " + std::to_string(static_cast<int>(id));
            }
            if (name == "CountElements") return static_cast<double>(std::get<NodeList>(args.at(0)).length());
            // The one name left here is sUnitText. An empty node set is a normal argument and
            // gives "none", since there is no first item to read.
            const NodeList& units = std::get<NodeList>(args.at(0));
            return units.length() ? "unit " + units.item(0).text() : std::string("none");
        }
    };
    auto processor = templ->createProcessor();
    // Objects are bound by namespace URI, so each URI the page uses needs its own addObject call,
    // even when the members are the same.
    processor->addObject(std::make_shared<Captions>(), "urn:Application");
    processor->addObject(std::make_shared<Captions>(), "urn:clsDefinitions");
    auto output = Document::create();
    processor->setInput(project->node());
    processor->setOutput(output);
    EXPECT_TRUE(processor->transform());
    // The input changes before the output is checked, so the result must not depend on nodes of
    // the project.
    project->documentElement().removeChild(section);

    EXPECT_EQ(output->selectSingleNode("/html/body/h1").text(), "Caf\xC3\xA9 page");
    EXPECT_EQ(output->selectNodes("/html/body/p").item(0).text(), "caption 212 (unit 0) 2");
    EXPECT_EQ(output->selectNodes("/html/body/p").item(1).text(), "? (none) 2");

    const auto path = testing::tempDir() / "Temp.html";
    output->save(path.string());
    std::ifstream in(path);
    std::stringstream html;
    html << in.rdbuf();
    // The HTML output form shows in the explicit closing tag: an empty script element written as
    // <script/> would not be closed for an HTML browser. The missing XML declaration checked below
    // is part of the same form.
    EXPECT_NE(html.str().find("<script src=\"page.js\"></script>"), std::string::npos) << html.str();
    EXPECT_NE(html.str().find("Caf\xC3\xA9 page"), std::string::npos) << "saved as UTF-8";
    EXPECT_EQ(html.str().find("<?xml"), std::string::npos);

    // Without an output document the result is text; the style sheet's encoding gives way to UTF-8.
    processor->setOutput(nullptr);
    project->documentElement().appendChild(section);
    // The same processor runs a second time and keeps its input and both extension objects; only
    // the destination has changed.
    processor->transform();
    EXPECT_NE(processor->outputText().find("Caf\xC3\xA9 page"), std::string::npos);
    EXPECT_NE(processor->outputText().find("charset=UTF-8"), std::string::npos);
}

TEST(Transform, ParametersArriveAsLiteralText) {
    auto templ = compiled(R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
      <xsl:output method="text"/><xsl:param name="p" select="'unset'"/><xsl:param name="q" select="'unset'"/>
      <xsl:template match="/">[<xsl:value-of select="$p"/>][<xsl:value-of select="$q"/>]</xsl:template>
    </xsl:stylesheet>)");
    auto input = parse("<r/>");
    // These values would change if they were evaluated as XPath: "1+1" would give 2 and
    // concat('a','b') would give ab. The first one mixes both kinds of quote, which a single XPath
    // 1.0 literal cannot hold.
    for (const char* value : {"He said \"it's\" & left", "1+1", "/r", "concat('a','b')", "", "'", "\""}) {
        auto processor = templ->createProcessor();
        processor->setInput(input->node());
        processor->addParameter("p", value);
        processor->transform();
        // An empty value still counts as given: it prints [] and not the default. The untouched q
        // shows "unset" each time.
        EXPECT_EQ(processor->outputText(), std::string("[") + value + "][unset]") << value;
    }
    auto processor = templ->createProcessor();
    processor->setInput(input->node());
    processor->addParameter("q", "first");
    processor->addParameter("q", "second");
    processor->transform();
    EXPECT_EQ(processor->outputText(), "[unset][second]") << "a parameter given twice takes the last value";
    // A bad name is refused when it is added, before any transform. The prefixed name a:b is
    // refused too, although it is a legal qualified name in XSLT.
    EXPECT_THROW(processor->addParameter("not a name", "x"), XmlError);
    EXPECT_THROW(processor->addParameter("a:b", "x"), XmlError);
}

// As numbers "13" and "013" are equal, as text they are not. The id therefore has to reach the
// style sheet as a string for the last check to hold.
TEST(Transform, DetailsPageComparesTheIdAsText) {
    auto db = loadFixture("ovrefdb.xml");
    auto templ = XslTemplate::create();
    templ->setStylesheet(loadFixture("refdetails.xsl")->documentElement());
    // Each call makes its own processor and output document, so neither parameters nor result
    // nodes carry over from one id to the next. The compiled template is shared.
    auto render = [&](const std::string& id) {
        auto processor = templ->createProcessor();
        processor->setInput(db->node());
        processor->addParameter("miReferenceID", id);
        processor->addParameter("ms_Authors", "O'Neil, \"Doc\" Smith");
        processor->addParameter("ms_Categories", "Curing");
        auto output = Document::create();
        processor->setOutput(output);
        processor->transform();
        return output->xml();
    };
    const std::string page = render("12");
    EXPECT_NE(page.find("<p><b>Author(s):</b><br/>O'Neil, \"Doc\" Smith</p>"), std::string::npos) << page;
    EXPECT_NE(page.find("Curing of concrete pavements"), std::string::npos);
    EXPECT_EQ(page.find("Abstract:"), std::string::npos) << "a blank abstract shows no paragraph";
    EXPECT_EQ(page.find("<?xml"), std::string::npos);
    // "013" is stored with a leading zero: the text comparison with "13" finds nothing.
    EXPECT_EQ(render("13").find("<p>"), std::string::npos);
}

TEST(Transform, FailuresRaiseWithTheStyleSheetsMessage) {
    auto templ = XslTemplate::create();
    EXPECT_THROW(templ->createProcessor(), XmlError);
    EXPECT_THROW(templ->setStylesheet(Node()), XmlError);
    // A plain try block is used because the message is checked as well as the type. ADD_FAILURE is
    // reached only if the broken select expression compiles without an error.
    try {
        templ->setStylesheet(parse("<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                                   "<xsl:template match='/'><xsl:value-of select='(('/></xsl:template>"
                                   "</xsl:stylesheet>")
                                 ->node());
        ADD_FAILURE() << "an invalid style sheet compiled";
    } catch (const XmlError& error) {
        EXPECT_NE(std::string(error.what()).find("not valid"), std::string::npos) << error.what();
    }
    EXPECT_THROW(templ->setStylesheet(parse("<not-a-stylesheet/>")->node()), XmlError);

    // Throws a std::runtime_error, not an XmlError, to show that a foreign exception from a member
    // comes out of transform as XmlError with its text kept.
    struct Failing : ExtensionObject {
        bool hasMember(const std::string& name) const override { return name == "Fail"; }
        XPathValue call(const std::string&, const std::vector<XPathValue>&) override {
            throw std::runtime_error("member refused the value");
        }
    };
    // Compiling succeeds with no object bound to urn:o. The call is resolved when the transform
    // runs, so one template serves both the run with the object and the run without it.
    auto calls =
        compiled(R"x(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:o="urn:o">
      <xsl:template match="/"><r><xsl:value-of select="o:Fail(1)"/></r></xsl:template></xsl:stylesheet>)x");
    auto unknown =
        compiled(R"x(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:o="urn:o">
      <xsl:template match="/"><r><xsl:value-of select="o:NotAMember(1)"/></r></xsl:template></xsl:stylesheet>)x");
    auto stops = compiled(R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
      <xsl:template match="/"><xsl:message terminate="yes">stop here</xsl:message></xsl:template></xsl:stylesheet>)");
    auto input = parse("<r/>");
    // Turns the outcome into text. A run that wrongly succeeds returns "no error", which contains
    // none of the expected fragments, so the check fails and needs no separate branch.
    auto run = [&](const std::shared_ptr<XslTemplate>& t, bool withObject) {
        auto processor = t->createProcessor();
        processor->setInput(input->node());
        if (withObject) processor->addObject(std::make_shared<Failing>(), "urn:o");
        try {
            processor->transform();
        } catch (const XmlError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(run(calls, true).find("member refused the value"), std::string::npos);
    EXPECT_NE(run(calls, false).find("failed"), std::string::npos) << "the same template without its object";
    EXPECT_NE(run(unknown, true).find("failed"), std::string::npos) << "only listed members can be called";
    EXPECT_NE(run(stops, false).find("stop here"), std::string::npos);
    // Follows three rejected setStylesheet calls, so it also shows that a failed call does not
    // leave the template looking ready for use.
    EXPECT_THROW(templ->createProcessor()->transform(), XmlError) << "no style sheet was ever set";
}

TEST(Transform, StylesheetFromAFileIncludesLocalFiles) {
    const auto dir = testing::tempDir();
    // The stream is a temporary that closes at the end of the statement, so the text is complete
    // on disk before the sheet is loaded.
    std::ofstream(dir / "common.xsl")
        << R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
      <xsl:template name="hello">hello from common</xsl:template></xsl:stylesheet>)";
    std::ofstream(dir / "main.xsl")
        << R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
      <xsl:include href="common.xsl"/><xsl:output method="text"/>
      <xsl:template match="/"><xsl:call-template name="hello"/></xsl:template></xsl:stylesheet>)";
    auto sheet = Document::create();
    // The sheet has to come from a file: the relative href "common.xsl" is resolved against the
    // location of main.xsl, and text passed to parse would have no such folder.
    ASSERT_TRUE(sheet->Load((dir / "main.xsl").string()));
    EXPECT_EQ(parse("<r/>")->transformNode(sheet->node()), "hello from common");
}

}  // namespace
}  // namespace platform::xml
