// Nothing outside the document is read on load, and style sheets cannot fetch or write.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/xml/Document.h"
#include "platform/xml/XmlError.h"
#include "platform/xml/XslTemplate.h"
#include "platform/xml/tests/TestSupport.h"

namespace platform::xml {
namespace {

using testing::parse;

// A loopback port that records whether anything connected to it.
class Listener {
public:
    // The port is left at zero, so the system picks a free one and test runs side by side do not
    // collide.
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The order matters: the port is known only after bind, and getsockname writes it back
        // into the same address structure.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback listener");
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { ::close(fd_); }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Connections are not accepted, so one that arrived stays in the queue and keeps the socket
    // readable. One call at the end of a test therefore covers everything before it. The wait of
    // up to 50 ms leaves time for a connection still on its way.
    bool contacted() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 50) > 0;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A local file whose content must never show up.
std::string secretFile() {
    const auto path = testing::tempDir() / "secret.txt";
    // The temporary stream closes here, so the content is written before a caller uses the path.
    // The tests search for this upper-case text; the file name is in lower case, so a DOCTYPE that
    // merely names the file does not match.
    std::ofstream(path) << "TOP-SECRET";
    return path.string();
}

TEST(Safety, ExternalEntitiesAndDtdsLoadNothing) {
    Listener server;
    const std::string secret = secretFile();
    const std::string documents[] = {
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + secret + "\">]><r>&e;</r>",
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + secret + "\">]><r a='x'>&e;</r>",
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + server.url("/entity") + "\">]><r>&e;</r>",
        "<!DOCTYPE r SYSTEM \"" + server.url("/remote.dtd") + "\"><r/>",
        "<!DOCTYPE r PUBLIC \"-//X//DTD X//EN\" \"" + server.url("/public.dtd") + "\"><r/>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + server.url("/param.dtd") + "\"> %p;]><r/>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + secret + "\"> %p;]><r/>",
        "<r xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" + secret + "\" parse=\"text\"/></r>",
    };
    for (const std::string& text : documents) {
        // Turning external resolution and validation on must not open a way to the file or the
        // network either.
        for (bool resolve : {false, true}) {
            auto doc = Document::create();
            doc->setResolveExternals(resolve);
            doc->setValidateOnParse(resolve);
            // Whether these documents load is left open. What counts is that the secret appears
            // neither in the serialised document nor, after a successful load, in the text of its
            // root.
            const bool loaded = doc->loadXML(text);
            EXPECT_EQ(doc->xml().find("TOP-SECRET"), std::string::npos) << text;
            if (loaded) {
                EXPECT_EQ(doc->documentElement().text().find("TOP-SECRET"), std::string::npos) << text;
            }
        }
    }
    // Loading straight from a remote address must fail too. The check after it covers this load
    // and all the documents above, since they share one listener.
    auto doc = Document::create();
    EXPECT_FALSE(doc->Load(server.url("/document.xml")));
    EXPECT_FALSE(server.contacted());
}

TEST(Safety, StyleSheetsCannotWriteFiles) {
    const auto dir = testing::tempDir();
    const std::string target = (dir / "written.txt").string();
    // Three instructions that write files: xsl:document, saxon:output and xalan:write. The last
    // two need extension-element-prefixes, without which they would be plain result elements. Each
    // first raw string ends with the quote that opens the attribute, and the string after the path
    // begins with the one that closes it.
    const std::string sheets[] = {
        R"(<xsl:stylesheet version="1.1" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
             <xsl:template match="/"><xsl:document href=")" +
            target + R"(">data</xsl:document><done/></xsl:template>
           </xsl:stylesheet>)",
        R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
             xmlns:saxon="http://icl.com/saxon" extension-element-prefixes="saxon">
             <xsl:template match="/"><saxon:output href=")" +
            target + R"(">data</saxon:output><done/></xsl:template>
           </xsl:stylesheet>)",
        R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
             xmlns:xalan="org.apache.xalan.xslt.extensions.Redirect" extension-element-prefixes="xalan">
             <xsl:template match="/"><xalan:write file=")" +
            target + R"(">data</xalan:write><done/></xsl:template>
           </xsl:stylesheet>)",
    };
    for (const std::string& sheet : sheets) {
        auto stylesheet = parse(sheet);
        EXPECT_THROW(parse("<r/>")->transformNode(stylesheet->node()), XmlError) << sheet;
        // An exception alone would not prove enough, as the file could have been created before
        // the error was raised.
        EXPECT_FALSE(std::filesystem::exists(target)) << sheet;
    }
}

TEST(Safety, StyleSheetsCannotReadRemoteDocuments) {
    Listener server;
    // Only the first address leads to the listener. For the ftp one, the proof is the error text
    // checked below.
    const std::string reads[] = {
        "<xsl:value-of select=\"document('" + server.url("/data.xml") + "')\"/>",
        "<xsl:copy-of select=\"document('ftp://127.0.0.1/data.xml')\"/>",
    };
    for (const std::string& read : reads) {
        auto sheet = parse(
            "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
            "<xsl:template match='/'><r>" +
            read + "</r></xsl:template></xsl:stylesheet>");
        try {
            parse("<r/>")->transformNode(sheet->node());
            // Not fatal, so the remaining reads are still tried.
            ADD_FAILURE() << "the transformation went on: " << read;
        } catch (const XmlError& error) {
            // The wording tells a refusal from an ordinary network failure, which would also end
            // in an XmlError.
            EXPECT_NE(std::string(error.what()).find("read remote documents"), std::string::npos) << error.what();
        }
    }
    // Imports and includes are fetched while the style sheet is compiled, so the error is expected
    // from setStylesheet, before there is a processor or an input. The sheet is parsed outside the
    // EXPECT_THROW, so a parse failure cannot pass for the refusal.
    for (const char* element : {"import", "include"}) {
        auto sheet =
            parse(std::string("<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                              "<xsl:") +
                  element + " href='" + server.url("/remote.xsl") + "'/><xsl:template match='/'/></xsl:stylesheet>");
        EXPECT_THROW(XslTemplate::create()->setStylesheet(sheet->node()), XmlError) << element;
    }
    EXPECT_FALSE(server.contacted());
}

// A local file may be read through document(), but an external entity inside it must stay
// unexpanded. The data holds "ok" followed by a reference to the secret file, and the output is
// exactly "ok": the reference adds nothing and does not make the transformation fail. Text output
// keeps a declaration out of the comparison.
TEST(Safety, LocalDocumentsReadByStyleSheetsAreParsedSafely) {
    const auto dir = testing::tempDir();
    const std::string secret = secretFile();
    std::ofstream(dir / "data.xml") << "<!DOCTYPE d [<!ENTITY e SYSTEM \"file://" << secret << "\">]><d>ok&e;</d>";
    auto sheet = parse(
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:output method='text'/><xsl:template match='/'><xsl:value-of select=\"document('" +
        (dir / "data.xml").string() + "')\"/></xsl:template></xsl:stylesheet>");
    EXPECT_EQ(parse("<r/>")->transformNode(sheet->node()), "ok");
}

}  // namespace
}  // namespace platform::xml
