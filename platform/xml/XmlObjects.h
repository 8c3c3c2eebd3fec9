#pragma once
// The parser classes as automation objects, created by the ProgIDs the suite's components try
// (MSXML2.DOMDocument.4.0 and the rest, see xmlClassProgIds). Each wraps a Document or an
// XslTemplate of this layer; C++ callers take it from the object and call it directly. The
// late-bound members are the document's load and save members and its four load options.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/automation/Dispatch.h"
#include "platform/xml/Document.h"
#include "platform/xml/XslTemplate.h"

namespace platform::xml {

// The four load options of a document, set together when a document object is made.
struct ParserOptions {
    bool async = false;
    bool validateOnParse = false;
    bool resolveExternals = false;
    bool preserveWhiteSpace = false;
};

class DOMDocumentObject : public automation::Dispatch {
public:
    explicit DOMDocumentObject(bool freeThreaded = false);

    const std::shared_ptr<Document>& document() const noexcept { return document_; }
    bool freeThreaded() const noexcept { return freeThreaded_; }

    bool async() const { return document_->async(); }
    void setAsync(bool value) { document_->setAsync(value); }
    bool validateOnParse() const { return document_->validateOnParse(); }
    void setValidateOnParse(bool value) { document_->setValidateOnParse(value); }
    bool resolveExternals() const { return document_->resolveExternals(); }
    void setResolveExternals(bool value) { document_->setResolveExternals(value); }
    bool preserveWhiteSpace() const { return document_->preserveWhiteSpace(); }
    void setPreserveWhiteSpace(bool value) { document_->setPreserveWhiteSpace(value); }
    void setParserOptions(const ParserOptions& options);
    bool Load(std::string path) { return document_->Load(path); }
    bool loadXML(std::string text) { return document_->loadXML(text); }
    // Raises ComError when the file cannot be written.
    void save(std::string path);
    std::string xml() const { return document_->xml(); }

    const automation::MemberTable& memberTable() const override;

private:
    std::shared_ptr<Document> document_;
    bool freeThreaded_;
};

class XSLTemplateObject : public automation::Dispatch {
public:
    XSLTemplateObject();
    const std::shared_ptr<XslTemplate>& xslTemplate() const noexcept { return template_; }

    const automation::MemberTable& memberTable() const override;

private:
    std::shared_ptr<XslTemplate> template_;
};

// Every ProgID this layer answers to, in the order the creators try them.
std::span<const std::string_view> xmlClassProgIds();

// Registers the classes in this process (the object factory's in-process classes). Installed
// programs find them in the registry instead, where the build registers this library.
void registerXmlClasses();

}  // namespace platform::xml
