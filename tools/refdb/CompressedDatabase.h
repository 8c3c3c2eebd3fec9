#pragma once
// The database file: the 32-bit little-endian length of the XML text, then one zlib stream
// of that text.
#include <cstdint>
#include <memory>
#include <string>

namespace platform::xml {
class Document;
}
namespace ovdatlib {
class clsOVXML;
}

namespace ovrefdb {

// The largest stream a length word may claim for a stream of the given size: zlib packs at
// most about 1032 bytes into one, so anything beyond that is not a real container.
bool ContainerLengthPlausible(int64_t lengthWord, int64_t streamBytes);

// Inflates the file through a staging copy (the file's name + "1" in this process's staging
// folder of the user's temporary folder, removed in every case) and loads it into the holder.
// False for a missing, short, damaged or implausible file.
bool LoadCompressedDatabase(ovdatlib::clsOVXML& holder, const std::string& path);

// Writes the document as a container file. The new file is written beside the old one and
// renamed over it, so any failure leaves the previous file whole. True when the file then
// exists with a length above 0.
bool SaveCompressedDatabase(const platform::xml::Document& document, const std::string& path);

}  // namespace ovrefdb
