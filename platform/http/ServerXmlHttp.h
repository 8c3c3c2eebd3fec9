#pragma once
// The server HTTP request object, created late-bound by ProgID ("MSXML2.ServerXMLHTTP.4.0"):
// open a synchronous GET, send it, read the status and the answer as text or as an XML
// document. Requests go through HttpClient under its settings. While a request waits for its
// answer the program's events run (it is sent from another thread), so its windows repaint and
// answer; a cancel check set by the caller can end it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/http/HttpClient.h"

namespace platform::http {

// The ProgIDs this class is registered under.
inline constexpr const char* kServerXmlHttpProgIds[] = {"MSXML2.ServerXMLHTTP.4.0"};

// The error number the request members raise (the platform's unspecified failure).
inline constexpr int32_t kRequestFailed = static_cast<int32_t>(0x80004005u);

class ServerXmlHttpRequest : public automation::Dispatch {
public:
    ServerXmlHttpRequest();
    explicit ServerXmlHttpRequest(HttpSettings settings);

    // Prepares a request. Only "GET" and synchronous requests (async False or left out) are
    // supported; anything else raises.
    void open(std::string method, std::string url, std::optional<bool> async);
    // Sends the prepared request and waits for the answer, letting events run meanwhile. A body
    // is refused (GET has none). A refused address, a transport failure, a timeout, an answer
    // over the size limit, too many redirects or a cancel raise an error with its description;
    // any HTTP status is an answer.
    void send(std::optional<automation::Variant> body);
    // Asked while a request runs (from the thread that sends it): true ends the request.
    void setCancelCheck(std::function<bool()> cancelled) { settings_.cancelled = std::move(cancelled); }

    int32_t status() const;
    std::string responseText() const;
    // The answer parsed as an XML document (an object of the XML DOM class); a text that is no
    // XML gives a document without a root element.
    std::shared_ptr<automation::Dispatch> responseXML();

    const automation::MemberTable& memberTable() const override;

private:
    [[noreturn]] void raise(const std::string& description) const;

    HttpSettings settings_;
    std::string url_;
    bool opened_ = false;
    std::optional<HttpResponse> response_;
    std::shared_ptr<automation::Dispatch> document_;
};

}  // namespace platform::http
