#pragma once
// Process-wide set-up of libxml2 and libxslt, and the error capture of one call
// (internal to the layer).
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <string>

namespace platform::xml::detail {

// Sets up both libraries once: no loader may fetch external entities, DTDs or anything from
// the network, and style sheets get the layer's own document loader and security checks.
void ensureInitialized();

// Parser options of every document the layer parses: no network, no DTD loading, no
// entity substitution (so no external subset or entity is ever read).
inline constexpr int kSafeParseOptions = XML_PARSE_NONET;

// Collects the errors that libxml2 and libxslt report on this thread while it lives,
// instead of printing them.
class ErrorCapture {
public:
    ErrorCapture();
    ~ErrorCapture();
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // The first error (not warning) reported, with its position.
    bool hasError() const noexcept { return hasError_; }
    int code() const noexcept { return code_; }
    const std::string& firstMessage() const noexcept { return firstMessage_; }
    int line() const noexcept { return line_; }
    int column() const noexcept { return column_; }
    // Every message, one a line.
    const std::string& allMessages() const noexcept { return all_; }

    void addStructured(const xmlError* error);
    void addText(const std::string& text);
    // A message of the layer itself (a refused load or write).
    void addRefusal(const std::string& message);

private:
    ErrorCapture* previous_;
    xmlStructuredErrorFunc previousFunc_;
    void* previousContext_;
    xmlGenericErrorFunc previousGeneric_;
    void* previousGenericContext_;
    bool hasError_ = false;
    int code_ = 0;
    std::string firstMessage_;
    int line_ = 0;
    int column_ = 0;
    std::string all_;
    std::string pendingText_;
};

// The local file a path or file: URL names; empty when it names anything else.
std::string localPathOf(const std::string& pathOrUrl);

// Reads a whole file; false when it cannot be read.
bool readFile(const std::string& path, std::string& bytes);

}  // namespace platform::xml::detail
