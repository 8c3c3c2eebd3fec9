#include "tools/refdb/RefFileLibrary.h"

#include <memory>

namespace ovrefdb {

ovutillib::clsOVFileLibrary& FileLibrary() {
    static const std::shared_ptr<ovutillib::clsOVFileLibrary> library = [] {
        auto made = std::dynamic_pointer_cast<ovutillib::clsOVFileLibrary>(
            ovutillib::OVUtilCreateObject("projOVUtilityLibrary.clsOVFileLibrary"));
        // The library holds no state: without a registration the program's own copy serves.
        return made ? made : std::make_shared<ovutillib::clsOVFileLibrary>();
    }();
    return *library;
}

}  // namespace ovrefdb
