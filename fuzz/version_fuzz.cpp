// The version reader on files from outside (libraries and programs of any shape).
#include "fuzz/FuzzSupport.h"
#include "platform/system/FileVersion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static ovfuzz::InputFile file("library.so");
    (void)platform::system::readFileVersion(file.write(data, size));
    (void)platform::system::parseVersionBlock(ovfuzz::text(data, size));
    return 0;
}
