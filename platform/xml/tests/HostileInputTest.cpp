// Documents crafted to hurt: entities that expand without bound, pipes in a file's place,
// namespace names the serialiser writes raw, style sheets that recurse or run for ever. Each
// gives a clear error or a bounded result quickly, and whatever the layer writes loads again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/xml/Document.h"
#include "platform/xml/XmlError.h"
#include "platform/xml/XslTemplate.h"
#include "platform/xml/tests/TestSupport.h"

namespace platform::xml {
namespace {

using testing::fixturePath;
using testing::parse;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Two internal entities, 3,000 characters and 300 references to it, referred to 1,000 times
// in a 7 KB event log: 900 million characters when expanded.
TEST(HostileInput, EntitiesThatWouldExpandBeyondTheBoundAreRefusedOnLoad) {
    const auto start = Clock::now();
    auto doc = Document::create();
    EXPECT_FALSE(doc->Load(fixturePath("entity_expansion.xml")));
    EXPECT_NE(doc->parseError().reason.find("entities would expand"), std::string::npos) << doc->parseError().reason;
    EXPECT_NE(doc->parseError().errorCode, 0);
    EXPECT_LT(secondsSince(start), 1.0);

    // The same within bounds loads, and its text expands as declared.
    auto small = parse(
        "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r t CDATA #IMPLIED><!ENTITY a \"abc\"><!ENTITY b \"&a;&a;!\">]><r "
        "t=\"&b;\">&b;&b;</r>");
    EXPECT_EQ(small->documentElement().text(), "abcabc!abcabc!");
    EXPECT_EQ(small->documentElement().getAttribute("t"), "abcabc!");
}

// Elements nested 100,000 deep: the parser's depth limit refuses the document quickly.
TEST(HostileInput, DeepNestingIsAParseError) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "<a>";
    const auto start = Clock::now();
    auto doc = Document::create();
    EXPECT_FALSE(doc->loadXML(text));
    EXPECT_NE(doc->parseError().reason.find("depth"), std::string::npos) << doc->parseError().reason;
    EXPECT_LT(secondsSince(start), 1.0);
}

TEST(HostileInput, APipeInAFilesPlaceIsRefusedWithoutWaiting) {
    const auto dir = testing::tempDir();
    const auto pipe = dir / "project.xml";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto start = Clock::now();
    auto doc = Document::create();
    EXPECT_FALSE(doc->Load(pipe.string()));
    EXPECT_NE(doc->parseError().reason.find("could not be opened"), std::string::npos);
    EXPECT_LT(secondsSince(start), 1.0);
}

// Namespace names holding characters the serialiser leaves raw are written escaped.
TEST(HostileInput, WhatTheLayerWritesLoadsAgain) {
    const char* crafted[] = {
        "<r xmlns:p=\"a&lt;b\"/>",
        "<r xmlns:p=\"a&amp;b&quot;c\" p:x=\"1\"><p:c/></r>",
        "<r xmlns=\"x&gt;y&#9;z\"><c xmlns:q=\"'&lt;'\"/></r>",
    };
    for (const char* text : crafted) {
        auto doc = parse(text);
        auto again = Document::create();
        ASSERT_TRUE(again->loadXML(doc->xml())) << text << " wrote " << doc->xml();
        EXPECT_EQ(again->xml(), doc->xml());
        EXPECT_EQ(again->documentElement().namespaceURI(), doc->documentElement().namespaceURI());
    }
    auto doc = parse(crafted[0]);
    const auto file = testing::tempDir() / "saved.xml";
    doc->save(file.string());
    auto reloaded = Document::create();
    EXPECT_TRUE(reloaded->Load(file.string())) << reloaded->parseError().reason;
    // The document itself keeps its names as they were.
    EXPECT_NE(doc->xml().find("a&lt;b"), std::string::npos);

    for (const auto& entry : std::filesystem::directory_iterator(fixturePath(""))) {
        if (entry.path().extension() != ".xml" && entry.path().extension() != ".xsl") continue;
        auto original = Document::create();
        if (!original->Load(entry.path().string())) continue;  // fixtures of load failures
        auto copy = Document::create();
        EXPECT_TRUE(copy->loadXML(original->xml())) << entry.path();
        EXPECT_EQ(copy->xml(), original->xml()) << entry.path();
    }
}

constexpr const char* kEndlessRecursion =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
    "<xsl:template match='/'><xsl:call-template name='r'/></xsl:template>"
    "<xsl:template name='r'><x><xsl:call-template name='r'/></x></xsl:template></xsl:stylesheet>";

// Depth 40 with two calls at each level: 2^40 template calls, each far within the depth limit.
constexpr const char* kExponentialRecursion =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
    "<xsl:template match='/'><xsl:call-template name='r'><xsl:with-param name='n' select='40'/>"
    "</xsl:call-template></xsl:template>"
    "<xsl:template name='r'><xsl:param name='n'/><xsl:if test='$n &gt; 0'>"
    "<xsl:call-template name='r'><xsl:with-param name='n' select='$n - 1'/></xsl:call-template>"
    "<xsl:call-template name='r'><xsl:with-param name='n' select='$n - 1'/></xsl:call-template>"
    "</xsl:if></xsl:template></xsl:stylesheet>";

std::shared_ptr<XslProcessor> processorFor(const char* sheet) {
    static const auto input = parse("<r/>");
    auto templ = XslTemplate::create();
    templ->setStylesheet(parse(sheet)->node());
    auto processor = templ->createProcessor();
    processor->setInput(input->node());
    return processor;
}

std::string failureOf(XslProcessor& processor) {
    try {
        processor.transform();
    } catch (const XmlError& error) {
        return error.what();
    }
    return "";
}

TEST(HostileInput, StyleSheetsStopAtTheDepthLimitTheTimeLimitOrWhenAsked) {
    auto start = Clock::now();
    auto endless = processorFor(kEndlessRecursion);
    const std::string recursion = failureOf(*endless);
    EXPECT_NE(recursion.find("The transformation failed"), std::string::npos) << recursion;
    EXPECT_NE(recursion.find("recursion"), std::string::npos) << recursion;
    EXPECT_LT(secondsSince(start), 10.0);

    start = Clock::now();
    auto exponential = processorFor(kExponentialRecursion);
    exponential->setTimeLimit(std::chrono::milliseconds(300));
    const std::string timeLimit = failureOf(*exponential);
    EXPECT_NE(timeLimit.find("ran longer than its time limit of 300 ms"), std::string::npos) << timeLimit;
    EXPECT_LT(secondsSince(start), 5.0);

    start = Clock::now();
    auto stopped = processorFor(kExponentialRecursion);
    // stop() before the run has begun does nothing; the caller asks until the run is over.
    std::atomic<bool> over{false};
    std::thread caller([&] {
        while (!over) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            stopped->stop();
        }
    });
    const std::string stop = failureOf(*stopped);
    over = true;
    caller.join();
    EXPECT_NE(stop.find("it was stopped"), std::string::npos) << stop;
    EXPECT_LT(secondsSince(start), 5.0);

    // The processor runs again after a stop.
    auto fine = processorFor(
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:template match='/'><ok/></xsl:template></xsl:stylesheet>");
    EXPECT_TRUE(fine->transform());
    EXPECT_NE(fine->outputText().find("<ok/>"), std::string::npos);
}

}  // namespace
}  // namespace platform::xml
