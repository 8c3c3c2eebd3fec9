#include "platform/http/ServerXmlHttp.h"

#include <gtest/gtest.h>

#include "platform/automation/ComponentRegistration.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/http/tests/LoopbackServer.h"
#include "testsupport/TestSupport.h"

namespace auto_ = platform::automation;
using auto_::CallKind;
using auto_::ComError;
using auto_::Variant;

namespace {

constexpr const char* kProgId = "MSXML2.ServerXMLHTTP.4.0";

// Stands in for the XML layer's document class: keeps the text it was asked to load.
class RecordingDocument : public auto_::Dispatch {
public:
    bool loadXML(std::string text) {
        loaded = std::move(text);
        return true;
    }
    std::string xml() const { return loaded; }
    const auto_::MemberTable& memberTable() const override {
        static const auto_::MemberTable table("RecordingDocument",
                                              {
                                                  auto_::method<&RecordingDocument::loadXML>("loadXML"),
                                                  auto_::getter<&RecordingDocument::xml>("xml"),
                                              });
        return table;
    }
    std::string loaded;
};

class ServerXmlHttpTest : public ::testing::Test {
protected:
    ServerXmlHttpTest()
        : server({
              {"/update-check.aspx",
               [](const std::string&) {
                   return ovtest::Reply{200, "<ovrefdb><version>3.5</version></ovrefdb>", {}, 0, true};
               }},
              {"/download.aspx",
               [](const std::string& p) {
                   return ovtest::Reply{200, p, {}, 0, true};
               }},
          }) {}

    void SetUp() override {
        dir = ovtest::freshTestFolder();
        env.set("OV_REGISTRY_DIR", (dir / "user").string());
        env.set("OV_MACHINE_REGISTRY_DIR", (dir / "machine").string());
        env.set("OV_HTTP_ALLOW_LOOPBACK_HTTP", "1");
        platform::registry::Store store(platform::registry::Locations{dir / "user", dir / "machine", true});
        auto_::registerComponent(OV_HTTP_LIBRARY, store);
    }

    std::shared_ptr<auto_::Dispatch> request() {
        auto object = auto_::createObject(kProgId);
        EXPECT_TRUE(object);
        return object;
    }
    static void get(auto_::Dispatch& r, const std::string& url) {
        r.invoke("open", CallKind::Method, {Variant("GET"), Variant(url), Variant(false)});
        r.invoke("send", CallKind::Method);
    }
    static std::string failureOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const ComError& e) {
            EXPECT_EQ(e.number(), platform::http::kRequestFailed);
            return e.description();
        }
        ADD_FAILURE() << "nothing was raised";
        return {};
    }

    ovtest::LoopbackServer server;
    std::filesystem::path dir;
    ovtest::ScopedEnv env;
};

TEST_F(ServerXmlHttpTest, LibraryOffersTheProgId) {
    const auto classes = auto_::componentClasses(OV_HTTP_LIBRARY);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].progId, kProgId);
}

TEST_F(ServerXmlHttpTest, GetByProgIdGivesStatusAndText) {
    auto r = request();
    ASSERT_TRUE(r);
    get(*r, server.url("/update-check.aspx"));
    EXPECT_EQ(r->invoke("status", CallKind::PropertyGet).toLong(), 200);
    EXPECT_EQ(r->invoke("responseText", CallKind::PropertyGet).toString(), "<ovrefdb><version>3.5</version></ovrefdb>");

    get(*r, server.url("/download.aspx?d=1&f=False"));
    EXPECT_EQ(r->invoke("responseText", CallKind::PropertyGet).toString(), "/download.aspx?d=1&f=False");

    get(*r, server.url("/no-such-page.aspx"));
    EXPECT_EQ(r->invoke("status", CallKind::PropertyGet).toLong(), 404);
}

TEST_F(ServerXmlHttpTest, ResponseXmlIsTheAnswerLoadedIntoADocument) {
    auto_::registerClass("MSXML2.DOMDocument.4.0", [] { return std::make_shared<RecordingDocument>(); });
    auto r = request();
    ASSERT_TRUE(r);
    get(*r, server.url("/update-check.aspx"));
    auto doc = r->invoke("responseXML", CallKind::PropertyGet).toObject();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->invoke("xml", CallKind::PropertyGet).toString(), "<ovrefdb><version>3.5</version></ovrefdb>");
    EXPECT_EQ(r->invoke("responseXML", CallKind::PropertyGet).toObject(), doc);  // one document per answer
    auto_::unregisterClass("MSXML2.DOMDocument.4.0");
}

TEST_F(ServerXmlHttpTest, FailuresRaiseWithADescription) {
    auto r = request();
    ASSERT_TRUE(r);
    // No base address: the bare page name is no address.
    EXPECT_NE(failureOf([&] { get(*r, "update-check.aspx"); }).find("update-check.aspx"), std::string::npos);
    EXPECT_NE(failureOf([&] { get(*r, "http://192.0.2.1/update-check.aspx"); }).find("loopback"), std::string::npos);
    EXPECT_FALSE(failureOf([&] { r->invoke("status", CallKind::PropertyGet); }).empty());
    EXPECT_FALSE(failureOf([&] {
                     r->invoke("open", CallKind::Method, {Variant("POST"), Variant(server.url("/download.aspx"))});
                 }).empty());
    EXPECT_FALSE(
        failureOf([&] {
            r->invoke("open", CallKind::Method, {Variant("GET"), Variant(server.url("/download.aspx")), Variant(true)});
        }).empty());
    auto fresh = request();
    EXPECT_FALSE(failureOf([&] { fresh->invoke("send", CallKind::Method); }).empty());
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(ServerXmlHttpTest, PlainHttpNeedsTheSetting) {
    env.unset("OV_HTTP_ALLOW_LOOPBACK_HTTP");
    auto r = request();
    ASSERT_TRUE(r);
    EXPECT_FALSE(failureOf([&] { get(*r, server.url("/update-check.aspx")); }).empty());
    EXPECT_EQ(server.requests(), 0);
}

}  // namespace
