#pragma once
// Compaction of a database file into a new one, from two connection strings of the Jet
// providers. The source is read only; the destination is written whole under a temporary name
// in its folder and then given its name, so a failed compaction leaves no partial file.
#include <string_view>

namespace platform::database {

class JetEngine {
public:
    // Compacts the source database into a new file. Raises ComError when the source is missing,
    // not a database or damaged; when the destination exists or is the source; when a string
    // cannot be read or names an engine type other than 5 (the only format written). Passwords
    // in either string are accepted and not needed.
    void compactDatabase(std::string_view sourceConnection, std::string_view destConnection);
};

}  // namespace platform::database
