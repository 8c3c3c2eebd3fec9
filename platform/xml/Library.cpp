/*
 * Ties libxml2 and libxslt to a per-thread error record and to loaders that read local files only.
 * ensureInitialized installs the process-wide hooks once and has to run before libxslt's text can
 * reach a capture. An ErrorCapture is the receiver on its thread while it lives, and keeps the
 * joined messages plus the details of the first error. Documents a style sheet asks for pass
 * through localPathOf and readFile, are parsed, and then have their entities measured.
 */
#include "platform/xml/detail/Library.h"

#include "platform/xml/detail/DocumentLimits.h"

#include <libxml/parserInternals.h>
#include <libxml/uri.h>
#include <libxml/xmlIO.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/xsltutils.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace platform::xml::detail {

namespace {

// The innermost living capture of this thread, or null. Hooks that get no context of their own
// find their receiver here.
thread_local ErrorCapture* currentCapture = nullptr;

void structuredHandler(void* context, xmlErrorPtr error) {
    if (auto* capture = static_cast<ErrorCapture*>(context)) capture->addStructured(error);
}

// libxslt reports through printf-like calls; the pieces of one message are joined.
void genericHandler(void*, const char* format, ...) {
    if (!currentCapture) return;
    // One call contributes at most 2047 characters; vsnprintf cuts off the rest.
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    currentCapture->addText(buffer);
}

// Nothing is ever fetched as an external entity or DTD.
xmlParserInputPtr refuseExternal(const char* url, const char*, xmlParserCtxtPtr) {
    if (currentCapture)
        currentCapture->addRefusal(std::string("External resources are not loaded: ") + (url ? url : ""));
    return nullptr;
}

// Style sheets (imports, includes) and documents read by document(): local files only,
// parsed with the safe options.
xmlDocPtr loadForStylesheet(const xmlChar* uri, xmlDictPtr dict, int, void*, xsltLoadType) {
    const std::string given = uri ? reinterpret_cast<const char*>(uri) : "";
    const std::string path = localPathOf(given);
    std::string bytes;
    if (path.empty() || !readFile(path, bytes)) {
        if (currentCapture) currentCapture->addRefusal("The document could not be read: " + given);
        return nullptr;
    }
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser) return nullptr;
    // The parser shares the caller's dictionary instead of its own, which is dropped first. The
    // reference added here is the one that xmlFreeParserCtxt gives back.
    if (dict) {
        if (parser->dict) xmlDictFree(parser->dict);
        parser->dict = dict;
        xmlDictReference(dict);
    }
    xmlDocPtr doc = xmlCtxtReadMemory(parser, bytes.data(), static_cast<int>(bytes.size()), given.c_str(), nullptr,
                                      kSafeParseOptions);
    xmlFreeParserCtxt(parser);
    if (doc) {
        // Entities can be measured only in a parsed tree, so this check follows the parse.
        if (const std::string refusal = refusalOf(doc, bytes.size()); !refusal.empty()) {
            xmlFreeDoc(doc);
            if (currentCapture) currentCapture->addRefusal(refusal + ": " + given);
            return nullptr;
        }
    }
    return doc;
}

// Returning 0 tells libxslt that the access is denied; the stopped state also ends the running
// transformation.
int forbid(xsltSecurityPrefsPtr, xsltTransformContextPtr context, const char* value) {
    if (currentCapture)
        currentCapture->addRefusal(std::string("The style sheet may not write files or read remote documents: ") +
                                   (value ? value : ""));
    if (context) context->state = XSLT_STATE_STOPPED;
    return 0;
}

}  // namespace

void ensureInitialized() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseExternal);
        xsltSetLoaderFunc(loadForStylesheet);
        xsltSetGenericErrorFunc(nullptr, genericHandler);
        xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, forbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, forbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, forbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, forbid);
        // libxslt goes on using this object as its default, so it is not freed here. Reading local
        // files has no entry and stays allowed.
        xsltSetDefaultSecurityPrefs(prefs);
    });
}

// Saves the handlers in force before replacing them, so captures can be nested. They must end in
// reverse order and on the thread that made them, or a pointer to a dead capture would be put
// back.
ErrorCapture::ErrorCapture()
    : previous_(currentCapture),
      previousFunc_(xmlStructuredError),
      previousContext_(xmlStructuredErrorContext),
      previousGeneric_(xmlGenericError),
      previousGenericContext_(xmlGenericErrorContext) {
    currentCapture = this;
    xmlSetStructuredErrorFunc(this, structuredHandler);
    xmlSetGenericErrorFunc(nullptr, genericHandler);
}

ErrorCapture::~ErrorCapture() {
    currentCapture = previous_;
    xmlSetStructuredErrorFunc(previousContext_, previousFunc_);
    xmlSetGenericErrorFunc(previousGenericContext_, previousGeneric_);
}

namespace {
std::string trimmedLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}
}  // namespace

// A warning joins the full text but does not count as a failure. After one warning and two errors,
// all three texts are kept, while code, line and column are those of the first error.
void ErrorCapture::addStructured(const xmlError* error) {
    if (!error) return;
    const std::string message = trimmedLine(error->message ? error->message : "");
    if (!all_.empty()) all_ += '\n';
    all_ += message;
    if (error->level < XML_ERR_ERROR || hasError_) return;
    hasError_ = true;
    code_ = error->code;
    firstMessage_ = message;
    line_ = error->line;
    column_ = error->int2;
}

// Collects fragments until a line feed completes a message: "cannot " and then "load\n" give
// "cannot load". Text without a line feed waits in pendingText_ and is not yet part of the result.
void ErrorCapture::addText(const std::string& text) {
    pendingText_ += text;
    std::string::size_type end;
    while ((end = pendingText_.find('\n')) != std::string::npos) {
        const std::string message = trimmedLine(pendingText_.substr(0, end));
        pendingText_.erase(0, end + 1);
        if (message.empty()) continue;
        if (!all_.empty()) all_ += '\n';
        all_ += message;
        if (!hasError_) {
            hasError_ = true;
            code_ = 1;
            firstMessage_ = message;
        }
    }
}

// The hooks call this before they return failure, so the refusal comes ahead of the library's
// follow-up error and supplies the first message, unless an earlier error already did.
void ErrorCapture::addRefusal(const std::string& message) {
    if (!all_.empty()) all_ += '\n';
    all_ += message;
    if (!hasError_) {
        hasError_ = true;
        code_ = XML_IO_NETWORK_ATTEMPT;
        firstMessage_ = message;
    }
}

std::string localPathOf(const std::string& pathOrUrl) {
    const auto colon = pathOrUrl.find(':');
    const auto slash = pathOrUrl.find('/');
    // A colon at index 1 is taken for a drive letter, as in "C:/x", and one after a slash for part
    // of a name, as in "dir/a:b".
    const bool hasScheme = colon != std::string::npos && colon > 1 && (slash == std::string::npos || colon < slash);
    if (!hasScheme) return pathOrUrl;
    std::string scheme = pathOrUrl.substr(0, colon);
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "file") return {};
    std::string rest = pathOrUrl.substr(colon + 1);
    if (rest.rfind("//", 0) == 0) {
        rest.erase(0, 2);
        // file://host/path: only the local host.
        const auto pathStart = rest.find('/');
        if (pathStart == std::string::npos) return {};
        const std::string host = rest.substr(0, pathStart);
        if (!host.empty() && host != "localhost") return {};
        rest.erase(0, pathStart);
    }
    char* unescaped = xmlURIUnescapeString(rest.c_str(), 0, nullptr);
    if (!unescaped) return {};
    std::string path(unescaped);
    xmlFree(unescaped);
    return path;
}

bool readFile(const std::string& path, std::string& bytes) {
    // Opened without waiting (a FIFO in a file's place would block for ever), then refused
    // unless it is a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info {};
    // The type is checked on the open descriptor, so it is that of the file being read. F_SETFL
    // with 0 then takes O_NONBLOCK off for the reads.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fcntl(fd, F_SETFL, 0) == 0;
    std::string data;
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) ok = false;
        else if (n == 0) break;
        else data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // The caller's string changes only once the whole file has been read.
    if (ok) bytes = std::move(data);
    return ok;
}

}  // namespace platform::xml::detail
