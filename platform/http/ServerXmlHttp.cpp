#include "platform/http/ServerXmlHttp.h"

#include <strings.h>

#include <atomic>
#include <thread>

#include "platform/automation/Component.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/system/YieldHook.h"

namespace platform::http {

using automation::Variant;

namespace {
constexpr const char* kSource = "ServerXMLHTTP";
constexpr const char* kDocumentProgId = "MSXML2.DOMDocument.4.0";

bool carriesBody(const std::optional<Variant>& body) {
    if (!body || body->isMissing() || body->isEmpty()) return false;
    return !(body->isString() && body->text().empty());
}
}  // namespace

ServerXmlHttpRequest::ServerXmlHttpRequest() : settings_(defaultSettings()) {}

ServerXmlHttpRequest::ServerXmlHttpRequest(HttpSettings settings) : settings_(settings) {}

void ServerXmlHttpRequest::raise(const std::string& description) const {
    throw automation::ComError(kRequestFailed, kSource, description);
}

void ServerXmlHttpRequest::open(std::string method, std::string url, std::optional<bool> async) {
    if (strcasecmp(method.c_str(), "GET") != 0) raise("Only GET requests are supported, not \"" + method + "\".");
    if (async.value_or(false)) raise("Only synchronous requests are supported.");
    url_ = std::move(url);
    opened_ = true;
    response_.reset();
    document_.reset();
}

void ServerXmlHttpRequest::send(std::optional<Variant> body) {
    if (!opened_) raise("The request must be opened before it is sent.");
    if (carriesBody(body)) raise("A GET request carries no body.");
    // The request runs on a thread of its own while this one lets events run; without an event
    // loop it is simply awaited.
    std::optional<HttpResponse> response;
    std::optional<HttpError> failure;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        try {
            response = get(url_, settings_);
        } catch (const HttpError& e) {
            failure = e;
        } catch (const std::exception& e) {
            failure = HttpError(HttpError::Kind::Transport, e.what());
        }
        done = true;
        system::wakeEvents();
    });
    while (!done && system::waitEvents()) {
    }
    worker.join();
    if (failure) raise(failure->what());
    response_ = std::move(response);
}

int32_t ServerXmlHttpRequest::status() const {
    if (!response_) raise("The request has not been sent.");
    return response_->status;
}

std::string ServerXmlHttpRequest::responseText() const {
    if (!response_) raise("The request has not been sent.");
    return response_->body;
}

std::shared_ptr<automation::Dispatch> ServerXmlHttpRequest::responseXML() {
    if (!response_) raise("The request has not been sent.");
    if (!document_) {
        auto document = automation::createObject(kDocumentProgId);
        document->invoke("loadXML", automation::CallKind::Method, {Variant(response_->body)});
        document_ = std::move(document);
    }
    return document_;
}

const automation::MemberTable& ServerXmlHttpRequest::memberTable() const {
    using namespace automation;
    static const MemberTable table("ServerXMLHTTP", {
                                                        method<&ServerXmlHttpRequest::open>("open"),
                                                        method<&ServerXmlHttpRequest::send>("send"),
                                                        getter<&ServerXmlHttpRequest::status>("status"),
                                                        getter<&ServerXmlHttpRequest::responseText>("responseText"),
                                                        getter<&ServerXmlHttpRequest::responseXML>("responseXML"),
                                                    });
    return table;
}

}  // namespace platform::http

OV_COMPONENT_CLASSES({platform::http::kServerXmlHttpProgIds[0], nullptr, "Server HTTP request",
                      &platform::automation::createObject<platform::http::ServerXmlHttpRequest>})
