#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/http/tests/LoopbackServer.h"

using platform::http::HttpError;
using platform::http::HttpSettings;
namespace http = platform::http;

namespace {

std::map<std::string, ovtest::LoopbackServer::Route> routes() {
    return {
        {"/version",
         [](const std::string&) {
             return ovtest::Reply{200, "<r><version>3.5</version></r>", {}, 0, true};
         }},
        {"/query",
         [](const std::string& p) {
             return ovtest::Reply{200, p, {}, 0, true};
         }},
        {"/gone",
         [](const std::string&) {
             return ovtest::Reply{404, "no such page", {}, 0, true};
         }},
        {"/big",
         [](const std::string&) {
             return ovtest::Reply{200, std::string(5000, 'x'), {}, 0, true};
         }},
        {"/big-unsized",
         [](const std::string&) {
             return ovtest::Reply{200, std::string(5000, 'y'), {}, 0, false};
         }},
        {"/slow",
         [](const std::string&) {
             return ovtest::Reply{200, "late", {}, 3000, true};
         }},
        {"/loop",
         [](const std::string&) {
             return ovtest::Reply{302, "", {{"Location", "/loop"}}, 0, true};
         }},
        {"/hop",
         [](const std::string&) {
             return ovtest::Reply{301, "", {{"Location", "/version"}}, 0, true};
         }},
        {"/offsite",
         [](const std::string&) {
             return ovtest::Reply{302, "", {{"Location", "http://192.0.2.1/x"}}, 0, true};
         }},
    };
}

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() : server(routes()) {
        settings.allowLoopbackHttp = true;
        settings.maxBodyBytes = 1000;
        settings.timeoutMs = 5000;
    }
    HttpError::Kind failureOf(const std::string& url) {
        try {
            http::get(url, settings);
        } catch (const HttpError& e) {
            EXPECT_FALSE(std::string(e.what()).empty());
            return e.kind();
        }
        ADD_FAILURE() << "no error for " << url;
        return HttpError::Kind::Transport;
    }
    ovtest::LoopbackServer server;
    HttpSettings settings;
};

TEST_F(HttpClientTest, ReturnsStatusAndBody) {
    const auto r = http::get(server.url("/version"), settings);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "<r><version>3.5</version></r>");
    const auto q = http::get(server.url("/query?d=1&f=False"), settings);
    EXPECT_EQ(q.body, "/query?d=1&f=False");
}

TEST_F(HttpClientTest, ErrorStatusIsAResponseNotAFailure) {
    const auto r = http::get(server.url("/gone"), settings);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, "no such page");
}

TEST_F(HttpClientTest, BodyOverTheLimitIsRefused) {
    EXPECT_EQ(failureOf(server.url("/big")), HttpError::Kind::TooLarge);          // told by Content-Length
    EXPECT_EQ(failureOf(server.url("/big-unsized")), HttpError::Kind::TooLarge);  // counted while receiving
    settings.maxBodyBytes = 5000;
    EXPECT_EQ(http::get(server.url("/big"), settings).body.size(), 5000u);
}

TEST_F(HttpClientTest, SlowServerTimesOut) {
    settings.timeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failureOf(server.url("/slow")), HttpError::Kind::Timeout);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The message names the address and says what to check.
    try {
        http::get(server.url("/slow"), settings);
        ADD_FAILURE() << "no timeout";
    } catch (const HttpError& e) {
        EXPECT_EQ(std::string(e.what()), "The request to \"" + server.url("/slow") +
                                             "\" got no answer within 300 ms. Check the network connection and that "
                                             "the address is right and its server is running.");
    }
}

// A cancel check ends a waiting request soon after it turns true, and one that is true from the
// start sends nothing.
TEST_F(HttpClientTest, ACancelledRequestEndsWithoutWaitingForItsAnswer) {
    settings.timeoutMs = 20000;
    const auto start = std::chrono::steady_clock::now();
    settings.cancelled = [start] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(200); };
    EXPECT_EQ(failureOf(server.url("/slow")), HttpError::Kind::Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    settings.cancelled = [] { return true; };
    EXPECT_EQ(failureOf(server.url("/version")), HttpError::Kind::Cancelled);
}

TEST_F(HttpClientTest, RedirectsAreFollowedAndLoopsStopped) {
    const auto r = http::get(server.url("/hop"), settings);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.url, server.url("/version"));

    settings.maxRedirects = 3;
    const int before = server.requests();
    EXPECT_EQ(failureOf(server.url("/loop")), HttpError::Kind::TooManyRedirects);
    EXPECT_EQ(server.requests() - before, 4);  // the first request and three redirects
}

TEST_F(HttpClientTest, RedirectOffLoopbackOverPlainHttpIsRefused) {
    EXPECT_EQ(failureOf(server.url("/offsite")), HttpError::Kind::Refused);
}

TEST_F(HttpClientTest, NothingIsSentWhenPlainHttpIsNotAllowed) {
    settings.allowLoopbackHttp = false;
    EXPECT_EQ(failureOf(server.url("/version")), HttpError::Kind::Refused);
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(HttpClientTest, PlainHttpNeverGoesThroughAProxy) {
    // A proxy of the environment would carry a loopback request off this machine.
    ovtest::LoopbackServer proxy({});
    const char* saved = std::getenv("http_proxy");
    const std::string old = saved ? saved : "";
    ::setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.port())).c_str(), 1);
    const std::string port = std::to_string(server.port());
    for (const std::string& url : {"http://127.0.0.1:" + port + "/version", "HTTP://127.0.0.1:" + port + "/version",
                                   "Http://localhost:" + port + "/version"}) {
        const auto r = http::get(url, settings);
        EXPECT_EQ(r.status, 200) << url;
        EXPECT_EQ(r.body, "<r><version>3.5</version></r>") << url;
    }
    EXPECT_EQ(proxy.requests(), 0);
    if (saved) ::setenv("http_proxy", old.c_str(), 1);
    else ::unsetenv("http_proxy");
}

TEST(HttpAddressTest, PolicyTable) {
    struct Case {
        const char* url;
        bool allowLoopback;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.com/update-check.aspx", false, true},
        {"http://example.com/update-check.aspx", false, false},
        {"http://example.com/update-check.aspx", true, false},
        {"http://192.0.2.1/", true, false},
        {"http://127.0.0.1:8080/", false, false},
        {"http://127.0.0.1:8080/", true, true},
        {"http://127.1.2.3/", true, true},
        {"http://localhost/", true, true},
        {"http://[::1]:81/", true, true},
        {"http://[::2]/", true, false},
        {"http://128.0.0.1/", true, false},
        {"ftp://127.0.0.1/", true, false},
        {"file:///etc/passwd", true, false},
        {"update-check.aspx", true, false},  // no base address
        {"", true, false},
    };
    for (const auto& c : cases) {
        HttpSettings s;
        s.allowLoopbackHttp = c.allowLoopback;
        bool accepted = true;
        try {
            http::checkAddress(c.url, s);
        } catch (const HttpError& e) {
            accepted = false;
            EXPECT_EQ(e.kind(), HttpError::Kind::Refused);
        }
        EXPECT_EQ(accepted, c.accepted) << c.url << " loopback allowed " << c.allowLoopback;
    }
}

// A user name and password in an address never appear in an error text.
TEST_F(HttpClientTest, ErrorTextsNeverShowTheAddressesCredentials) {
    const std::string withCredentials = "http://user:s3cret@127.0.0.1:" + std::to_string(server.port());
    settings.timeoutMs = 300;
    const std::string urls[] = {
        "http://user:s3cret@192.0.2.1/x",    // refused
        withCredentials + "/big",            // too large
        withCredentials + "/slow",           // timed out
        "http://user:s3cret@127.0.0.1:9/x",  // nothing listens: the transfer fails
    };
    for (const auto& url : urls) {
        try {
            http::get(url, settings);
            ADD_FAILURE() << "no error for " << url;
        } catch (const HttpError& e) {
            const std::string text = e.what();
            EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
            EXPECT_EQ(text.find("user:"), std::string::npos) << text;
        }
    }
}

TEST(HttpAddressTest, LoopbackHttpIsOffUnlessTheEnvironmentAllowsIt) {
    ::unsetenv("OV_HTTP_ALLOW_LOOPBACK_HTTP");
    EXPECT_FALSE(http::defaultSettings().allowLoopbackHttp);
    ::setenv("OV_HTTP_ALLOW_LOOPBACK_HTTP", "1", 1);
    EXPECT_TRUE(http::defaultSettings().allowLoopbackHttp);
    ::unsetenv("OV_HTTP_ALLOW_LOOPBACK_HTTP");
}

}  // namespace
