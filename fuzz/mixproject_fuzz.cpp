// Mix project files from outside: the compressed container and the mix XML in it, read as the
// mix document model reads them. A text that begins with "<" is packed into a container first.
#include "fuzz/FuzzSupport.h"
#include "mix/model/ApplicationServices.h"
#include "mix/model/mo_XML.h"
#include "platform/xml/XmlObjects.h"
#include "shared/datalib/clsOVXML2.h"
#include "shared/utility/CompressedContainer.h"

namespace {

// The little of an application the reader needs: its folders and the compression object.
class FuzzApplication : public ovvantodom::ApplicationServices {
public:
    explicit FuzzApplication(std::string folder)
        : folder_(std::move(folder) + "/"), zlib_(std::make_shared<ovutillib::clsOVzlib>()) {}
    std::string sAppPath() const override { return folder_; }
    std::string sLocalAppDataPath() const override { return folder_; }
    std::shared_ptr<OVAppManager::clsOVAppManager> AppManager() const override { return nullptr; }
    std::shared_ptr<ovutillib::clsOVzlib> OVzlib() const override { return zlib_; }
    std::shared_ptr<ovvantodom::clsOptions> Options() const override { return nullptr; }

private:
    std::string folder_;
    std::shared_ptr<ovutillib::clsOVzlib> zlib_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static ovfuzz::InputFile file("Mix.vto");
    static const auto app = [] {
        platform::xml::registerXmlClasses();
        return std::make_shared<FuzzApplication>(file.folder());
    }();
    const std::string bytes = ovfuzz::text(data, size);
    if (!bytes.empty() && bytes[0] == '<') {
        int32_t zlibResult = 0;
        if (!ovutillib::writeContainer(file.path(), bytes, *app->OVzlib(), zlibResult)) return 0;
    } else {
        file.write(data, size);
    }
    ovdatlib::clsOVXML2 holder;
    if (!ovvantodom::OpenXMLCompressed(*app, holder, file.path())) return 0;
    (void)holder.XMLDOMDocument()->xml();
    return 0;
}
