#include "model/core/mod_XML.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include <sys/stat.h>

#include "model/core/ContainerFile.h"
#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "model/core/mod_Utility.h"
#include "platform/system/ReplaceFile.h"
#include "platform/system/ScratchFile.h"
#include "platform/system/StagingFolder.h"
#include "platform/system/SystemPath.h"

namespace kv3dom {

using namespace platform::automation;
using platform::xml::Node;

namespace {

constexpr const char* kArrayElement = "ArrayElement";

[[noreturn]] void raiseFileError(const std::string& why) { throw ComError(75, "", "Path/File access error: " + why); }

using platform::system::StagingCopy;

std::string readWhole(const std::string& path) {
    std::optional<std::string> bytes = platform::system::readWholeFile(path);
    if (!bytes) raiseFileError("cannot read " + path);
    return std::move(*bytes);
}

// The staging copy is the process's own scratch file: written in place, never flushed.
void writeStagingCopy(const std::string& path, const std::string& bytes) {
    if (const int e = platform::system::writeScratchFile(path, bytes)) raiseFileError(std::strerror(e));
}

// A file without its owner's write permission: what the user marked read-only.
bool isReadOnlyFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// With keepReadOnly a read-only file is never replaced: the user made it so to keep it as it is.
void writeWhole(const std::string& path, const std::string& bytes, bool keepReadOnly = false) {
    if (const int e = platform::system::replaceFileContent(path, bytes, keepReadOnly))
        raiseFileError(std::string(std::strerror(e)) +
                       (e == EACCES && keepReadOnly && isReadOnlyFile(path) ? " (" + path + " is read-only)"
                                                                            : std::string()));
}

ovutillib::clsOVzlib& zlibObject() {
    if (!sharedState().zlib) throw ComError(91, "", "Object variable or With block variable not set");
    return *sharedState().zlib;
}

// Inside a catch block: the event of a file that could not be read or written, with the
// reason (the system's, or the limit the file is over) after the path.
void logFileError(const char* source, const std::string& sFile) {
    const ErrInfo err = currentError();
    const std::string reason = err ? err->Description : std::string();
    logEvent(err, source, "Error opening file: " + sFile + (reason.empty() ? std::string() : " (" + reason + ")"));
}

// Reads a container into the temporary file and loads it with `load`; the shared part of both
// readers.
template <class Load>
bool openCompressed(const std::string& sFile, const char* source, Load load) {
    try {
        StagingCopy temp(containerTempFile(sFile));
        ContainerContent content = readContainer(sFile, zlibObject());
        if (content.status == ContainerStatus::DecompressFailed) return false;
        if (content.status != ContainerStatus::Ok) throw ComError(53, "", content.reason);
        writeStagingCopy(temp.path(), content.bytes);
        content.bytes.clear();
        Variant data(temp.path());
        return load(data);
    } catch (...) {
        logFileError(source, sFile);
        return false;
    }
}

Variant convertedText(const Node& child, int32_t iDataType) {
    if (!child) return Variant();
    return ConvertToDataType(iDataType, Variant(child.text()));
}

}  // namespace

std::string containerTempFile(const std::string& sFile) {
    // In the process's private staging folder inside the local data folder, which goes with the
    // process (and, after a killed one, at the next start).
    const std::string& local = sharedState().sLocalAppDataPath();
    std::string path = platform::system::stagingCopyPath(local, sFile);
    if (path.empty()) raiseFileError("no private staging folder in " + local);
    return path;
}

namespace {

// Writes x's document through the staging copy into the container sFile; once the document's
// text is read back, `textTaken` runs (the caller's chance to let the document go).
template <class TextTaken>
bool saveCompressed(ovdatlib::clsXMLFunctions* x, const std::string& sFile, TextTaken textTaken) {
    try {
        StagingCopy temp(containerTempFile(sFile));
        {
            // Scoped: the document is let go below, and this reference must not outlive that.
            const auto document = x ? x->clsXMLDOM() : nullptr;
            if (!document) throw ComError(91, "", "Object variable or With block variable not set");
            document->document()->saveScratch(temp.path());
        }
        const std::string xml = readWhole(temp.path());
        temp.remove();
        textTaken();
        std::string container;
        int32_t zlibResult = 0;
        // Projects are saved often and read back at any level: zlib's fastest.
        if (!packContainer(xml, zlibObject(), container, zlibResult, ovutillib::clsOVzlib::kFastestLevel))
            return false;
        // Written beside and renamed over sFile: the old file stays whole until this succeeds.
        platform::system::noteReplacement(sharedState().sLocalAppDataPath(), sFile);
        writeWhole(platform::system::toSystemPath(sFile), container, true);
        return !container.empty();
    } catch (...) {
        logFileError("mo_XML.SaveXMLCompressed", sFile);
        return false;
    }
}

}  // namespace

bool SaveXMLCompressed(ovdatlib::clsXMLFunctions& x, const std::string& sFile) {
    return saveCompressed(&x, sFile, [] {});
}

bool SaveXMLCompressedReleasing(std::shared_ptr<ovdatlib::clsXMLFunctions> x, const std::string& sFile) {
    ovdatlib::clsXMLFunctions* const document = x.get();
    // Joined when it goes, on every path: the tree is never freed after this returns.
    std::jthread freeing;
    return saveCompressed(document, sFile, [&] {
        freeing = std::jthread([owned = std::move(x)]() mutable { owned.reset(); });
    });
}

bool OpenXMLCompressed(ovdatlib::clsXMLFunctions& x, const std::string& sFile) {
    return openCompressed(sFile, "mo_XML.OpenXMLCompressed", [&](Variant& data) { return x.LoadXMLData(data); });
}

bool OpenXMLCompressed2(ovdatlib::clsOVXML& x, const std::string& sFile) {
    return openCompressed(sFile, "mo_XML.OpenXMLCompressed2", [&](Variant& data) {
        return x.OVLoadXMLData(data, false, false, false, false, false, false);
    });
}

Variant GetChildValue(const Node& node, const std::string& sChild, int32_t iDataType, ovdatlib::clsXMLFunctions* x) {
    ovdatlib::clsXMLFunctions* selector = x ? x : sharedState().xmlTemplate.get();
    const Node child = selector ? selector->SelectNode(sChild, node) : node.selectSingleNode(sChild);
    return convertedText(child, iDataType);
}

Variant GetNodeValue(const Node& node, const std::string& sChild, int32_t iDataType) {
    if (!node) return Variant();
    return convertedText(node.selectSingleNode(sChild), iDataType);
}

void DefineDefinitionDetails(const Node& node, tDefinition& d) {
    try {
        std::vector<Node> children;
        for (Node c = node.firstChild(); c; c = c.nextSibling()) children.push_back(c);
        d.iNumber = static_cast<int32_t>(children.size());
        d.sName.assign(children.size(), std::string());
        d.iData.assign(children.size(), 0);
        for (std::size_t i = 0; i < children.size(); ++i) {
            d.sName[i] = children[i].text();
            const auto data = children[i].getAttribute("iData");
            if (!data) throw ComError(91, "", "Object variable or With block variable not set");
            d.iData[i] = RoundHalfEvenToLong(Val(*data));
        }
    } catch (...) {
        logEvent(currentError(), "DefineDefinitionDetails");
    }
}

bool HasElementChild(const Node& node) {
    for (Node c = node.firstChild(); c; c = c.nextSibling())
        if (c.nodeType() == platform::xml::NodeType::Element) return true;
    return false;
}

namespace {

// The number of descendant elements of that name: what ".//name" selects. The children of that
// name are counted by the layer's own walk; only elements that hold elements are looked into.
int32_t countDescendants(const Node& node, const char* name) {
    int32_t count = node.selectNodes(name).length();
    for (Node c = node.firstChild(); c; c = c.nextSibling())
        if (c.nodeType() == platform::xml::NodeType::Element && HasElementChild(c)) count += countDescendants(c, name);
    return count;
}

}  // namespace

void CreateXMLArrayElements(const Node& element, int32_t n) {
    try {
        if (!element) return;
        Node node = element;
        auto document = node.ownerDocument();
        if (!document) document = node.document();
        // Counted over all descendants, removed from the children: a nested ArrayElement is
        // counted but never removed.
        int32_t m = countDescendants(node, kArrayElement);
        if (m < n) {
            const Node model = document->createElement(kArrayElement);
            node.appendChild(model);
            for (++m; m < n; ++m) node.appendChild(model.cloneNode(true));
        }
        if (m > n) {
            const auto children = node.selectNodes(kArrayElement);
            for (int32_t last = children.length() - 1; m > n && last >= 0; --m, --last)
                node.removeChild(children.item(last));
        }
    } catch (...) {
        logEvent(currentError(), "mod_XML.CreateXMLArrayElements");
    }
}

}  // namespace kv3dom
