/*
 * Fetches an http or https address with libcurl and returns the status, body and final address, or
 * throws an HttpError whose kind tells the cause. Redirects are followed by the loop in get and
 * not by libcurl, so that checkAddress judges each address before a request goes to it. One
 * deadline and one curl handle serve all hops, while the options and the body start afresh for
 * each. An error status such as 404 is returned as a response, not thrown.
 */
#include "platform/http/HttpClient.h"

#include <algorithm>
#include <arpa/inet.h>
#include <curl/curl.h>
#include <strings.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace platform::http {
namespace {

// These deleters let unique_ptr own libcurl's objects, so they are released also when a check or a
// transfer throws.
struct CurlUrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct CurlTextDeleter {
    void operator()(char* p) const { curl_free(p); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// libcurl's global setup must precede its use; call_once makes threads that arrive together wait
// until it is done.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A part the address lacks gives null, which the caller must test before use.
CurlText urlPart(CURLU* u, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(u, part, &text, 0) != CURLUE_OK) return nullptr;
    return CurlText(text);
}

// An address as error texts show it: without the user name and password an address may carry.
std::string shown(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const std::size_t start = scheme + 3;
    // The search for @ stops at the first /, ? or #, so one in a path or query is left alone. The
    // last @ before that point counts, as a password may hold one itself.
    const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
    const std::size_t at = url.rfind('@', end == 0 ? 0 : end - 1);
    if (at == std::string::npos || at < start) return url;
    return url.substr(0, start) + url.substr(at + 1);
}

[[noreturn]] void refuse(const std::string& url, const std::string& why) {
    throw HttpError(HttpError::Kind::Refused, "The address \"" + shown(url) + "\" is refused: " + why);
}

// exceeded carries the reason out of the callback, since libcurl itself reports a refused piece
// just as a write error.
struct BodySink {
    std::string* body;
    std::size_t limit;
    bool exceeded = false;
};

// libcurl's progress report: a non-zero result ends the transfer.
int cancelCheck(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // user points to settings.cancelled, which get registers only when it holds a function, so it
    // can be called untested.
    const auto* cancelled = static_cast<const std::function<bool()>*>(user);
    return (*cancelled)() ? 1 : 0;
}

// A timeout says which address did not answer and what to look at.
[[noreturn]] void timedOut(const std::string& url, int32_t timeoutMs) {
    // Whole seconds are shown as seconds: 30000 becomes 30 s, while 1500 stays 1500 ms.
    throw HttpError(HttpError::Kind::Timeout,
                    "The request to \"" + shown(url) + "\" got no answer within " +
                        (timeoutMs >= 1000 && timeoutMs % 1000 == 0 ? std::to_string(timeoutMs / 1000) + " s"
                                                                    : std::to_string(timeoutMs) + " ms") +
                        ". Check the network connection and that the address is right and its server is running.");
}

[[noreturn]] void cancelledRequest(const std::string& url) {
    throw HttpError(HttpError::Kind::Cancelled, "The request to \"" + shown(url) + "\" was cancelled.");
}

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    // libcurl delivers an answer in pieces. The sum is tested before appending: with a limit of 10
    // and 8 bytes held, a piece of 2 is taken and one of 3 is refused whole.
    if (sink->body->size() + bytes > sink->limit) {
        sink->exceeded = true;
        return 0;  // ends the transfer
    }
    sink->body->append(data, bytes);
    return bytes;
}

// Other 3xx statuses, such as 304, go back to the caller as ordinary answers.
bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

HttpSettings defaultSettings() {
    HttpSettings s;
    const char* allow = std::getenv("OV_HTTP_ALLOW_LOOPBACK_HTTP");
    // Only the exact value 1 allows it; an unset variable or any other text sets false.
    s.allowLoopbackHttp = allow != nullptr && std::string(allow) == "1";
    return s;
}

// Judges the text alone and looks up no name, so a name other than localhost is not loopback
// whatever it resolves to.
bool isLoopbackHost(const std::string& hostIn) {
    std::string host = hostIn;
    // A URL writes an IPv6 host in square brackets, which inet_pton does not accept.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (strcasecmp(host.c_str(), "localhost") == 0) return true;
    in_addr v4{};
    // The whole 127 block is loopback: ntohl brings the first octet to the top 8 bits, and the
    // shift leaves it alone.
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

void checkAddress(const std::string& url, const HttpSettings& settings) {
    if (url.empty()) refuse(url, "no address was given");
    std::unique_ptr<CURLU, CurlUrlDeleter> u(curl_url());
    // The flag lets addresses with unknown schemes parse, so that they are refused below for their
    // scheme and not as malformed.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        refuse(url, "it is not an absolute http or https address");
    CurlText scheme = urlPart(u.get(), CURLUPART_SCHEME);
    CurlText host = urlPart(u.get(), CURLUPART_HOST);
    if (!scheme || !host) refuse(url, "it is not an absolute http or https address");
    const std::string s = scheme.get();
    if (s == "https") return;
    if (s != "http") refuse(url, "only http and https addresses are fetched");
    if (!settings.allowLoopbackHttp) refuse(url, "plain http is not allowed; use https");
    if (!isLoopbackHost(host.get())) refuse(url, "plain http is allowed only to a loopback address");
}

HttpResponse get(const std::string& url, const HttpSettings& settings) {
    initialiseCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) throw HttpError(HttpError::Kind::Transport, "The HTTP client could not be started.");

    using Clock = std::chrono::steady_clock;
    // The time limit covers all hops together: with 30000 ms allowed and 10000 used by the first,
    // the next gets about 20000.
    const auto deadline = Clock::now() + std::chrono::milliseconds(settings.timeoutMs);
    char errorText[CURL_ERROR_SIZE];
    HttpResponse response;
    std::string current = url;

    for (int32_t redirects = 0;; ++redirects) {
        // Runs again for each redirect target, so an https address cannot lead on to another
        // scheme or to plain http beyond loopback.
        checkAddress(current, settings);
        if (settings.cancelled && settings.cancelled()) cancelledRequest(url);
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // A timeout of 0 means no limit to libcurl, so a used-up deadline must end here and not be
        // passed on.
        if (remaining <= 0) timedOut(url, settings.timeoutMs);

        // A new body for each hop keeps the text of a redirect answer out of the final one.
        std::string body;
        BodySink sink{&body, settings.maxBodyBytes};
        errorText[0] = '\0';
        CURL* c = curl.get();
        // Drops the previous hop's options, among them a pointer to its sink, which no longer
        // exists, and its proxy exception; open connections are kept for reuse.
        curl_easy_reset(c);
        curl_easy_setopt(c, CURLOPT_URL, current.c_str());
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // each hop is checked here
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining));
        // Ends the transfer early when the size is announced; writeBody covers answers whose
        // length is not known beforehand.
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBodyBytes));
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeBody);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
        // Plain http goes only to loopback, never through a proxy (the scheme in any case).
        if (strncasecmp(current.c_str(), "http:", 5) == 0) curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
        if (settings.cancelled) {
            curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &cancelCheck);
            curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::function<bool()>*>(&settings.cancelled));
        }

        const CURLcode rc = curl_easy_perform(c);
        // Tested before the general failure, because a body refused by writeBody also makes rc an
        // error.
        if (sink.exceeded || rc == CURLE_FILESIZE_EXCEEDED)
            throw HttpError(HttpError::Kind::TooLarge, "The answer from \"" + shown(current) +
                                                           "\" exceeds the size limit of " +
                                                           std::to_string(settings.maxBodyBytes) + " bytes.");
        if (rc == CURLE_ABORTED_BY_CALLBACK) cancelledRequest(url);
        if (rc == CURLE_OPERATION_TIMEDOUT) timedOut(url, settings.timeoutMs);
        if (rc != CURLE_OK) {
            // errorText was emptied before this hop, so any text in it belongs to this transfer;
            // otherwise the general text for the code is used.
            const std::string detail = errorText[0] != '\0' ? errorText : curl_easy_strerror(rc);
            throw HttpError(HttpError::Kind::Transport, "The request to \"" + shown(current) + "\" failed: " + detail);
        }

        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        // libcurl gives the target as an absolute address in memory owned by the handle, so it is
        // copied into current before the next reset.
        curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
        if (isRedirect(status) && location != nullptr) {
            // With a maximum of 2, redirects is 0 and 1 for the two that are followed, and the
            // third throws; a maximum of 0 refuses the first.
            if (redirects >= settings.maxRedirects)
                throw HttpError(HttpError::Kind::TooManyRedirects,
                                "The request to \"" + shown(url) + "\" was redirected more than " +
                                    std::to_string(settings.maxRedirects) + " times.");
            current = location;
            continue;
        }
        response.status = static_cast<int32_t>(status);
        response.body = std::move(body);
        response.url = current;
        return response;
    }
}

}  // namespace platform::http
