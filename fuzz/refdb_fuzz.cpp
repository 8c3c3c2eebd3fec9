// The reference viewer's database from outside: the compressed container and the database XML
// in it, loaded as the viewer loads it, and its version read. A text that begins with "<" is
// packed into a container first.
#include "fuzz/FuzzSupport.h"
#include "platform/xml/XmlObjects.h"
#include "shared/datalib/clsOVXML.h"
#include "shared/utility/CompressedContainer.h"
#include "shared/utility/clsOVzlib.h"
#include "tools/refdb/CompressedDatabase.h"
#include "tools/refdb/RefVersion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static ovfuzz::InputFile file("ovrefdb.xml");
    static const bool registered = (platform::xml::registerXmlClasses(), true);
    (void)registered;
    const std::string bytes = ovfuzz::text(data, size);
    if (!bytes.empty() && bytes[0] == '<') {
        ovutillib::clsOVzlib zlib;
        int32_t zlibResult = 0;
        if (!ovutillib::writeContainer(file.path(), bytes, zlib, zlibResult)) return 0;
    } else {
        file.write(data, size);
    }
    ovdatlib::clsOVXML holder;
    if (!ovrefdb::LoadCompressedDatabase(holder, file.path())) return 0;
    const auto root = holder.XMLDOMDocument()->document()->documentElement();
    if (!root) return 0;
    if (const auto version = root.selectSingleNode("version")) (void)ovrefdb::VersionNumber(version.text());
    return 0;
}
