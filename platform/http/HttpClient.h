#pragma once
// Synchronous HTTP GET: https with certificate checks, plain http only to a loopback address
// when the settings allow it, with a body size limit, a timeout and a bounded redirect count.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace platform::http {

struct HttpSettings {
    // Whole request, redirects included.
    int32_t timeoutMs = 30000;
    // Largest response body accepted, in bytes.
    std::size_t maxBodyBytes = 32u * 1024u * 1024u;
    // Redirects followed before the request is given up.
    int32_t maxRedirects = 5;
    // Plain http to 127.0.0.0/8, ::1 or localhost (tests and local servers).
    bool allowLoopbackHttp = false;
    // Asked now and then while the request runs (on the thread that runs it); true ends the
    // request with Kind::Cancelled.
    std::function<bool()> cancelled;
};

// The settings a request object starts with: the defaults above, with plain loopback http
// allowed when the environment variable OV_HTTP_ALLOW_LOOPBACK_HTTP is "1".
HttpSettings defaultSettings();

struct HttpResponse {
    int32_t status = 0;
    std::string body;
    std::string url;  // the address that answered, after redirects
};

class HttpError : public std::runtime_error {
public:
    enum class Kind { Refused, Transport, Timeout, TooLarge, TooManyRedirects, Cancelled };
    HttpError(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

// Throws HttpError with Kind::Refused when the address may not be fetched under the settings.
void checkAddress(const std::string& url, const HttpSettings& settings);

// True for 127.0.0.0/8, ::1 (with or without brackets) and "localhost".
bool isLoopbackHost(const std::string& host);

// Performs a GET and returns the final status and body; any status is a response, transport
// failures and refusals throw HttpError.
HttpResponse get(const std::string& url, const HttpSettings& settings = defaultSettings());

}  // namespace platform::http
