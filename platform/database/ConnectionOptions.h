#pragma once
// What a connection string asks for, resolved against the providers we serve: the file, the
// access mode and the provider. Shared by connections and compaction.
#include "platform/database/ConnectionString.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::database {

// The providers connection strings may name. Jet 4.0 (directly or under the data shaping
// service) opens the suite's database files. Jet 3.51 is known but reads only the older format,
// which no file of ours has, so it refuses every file as the older engine refuses newer ones.
enum class ProviderKind { Jet40, Jet351, DataShape };
// The provider of a name (case ignored); unknown names raise ComError 3706.
ProviderKind providerOf(std::string_view name);

// A mode text of the "Mode" key ("Read|Share Deny Write", "ReadWrite", "Share Exclusive" ...)
// or a number, as a ConnectMode bit set; anything else raises ComError 3001.
int32_t parseMode(std::string_view text);
// A ConnectMode bit set that is valid (access 0..3 plus at most one sharing value); else 3001.
int32_t checkedMode(int32_t mode);

struct ConnectionOptions {
    std::string provider;                       // as named ("Microsoft.Jet.OLEDB.4.0", "MSDataShape")
    ProviderKind engine = ProviderKind::Jet40;  // the provider that reads the file
    std::string dataSource;                     // as written in the string
    std::string path;                           // the file-system path of the data source
    int32_t mode = 0;
    bool readOnly() const { return (mode & 3) == 1; }
};

// Resolves a connection string: the "Provider" key or else providerProperty (with the data
// shaping service, its "Data Provider"), the "Mode" key or else modeProperty, and "Data Source".
// Missing or unusable parts raise ComError with a clear text.
ConnectionOptions resolveConnection(const ConnectionString& text, const std::string& providerProperty,
                                    int32_t modeProperty);

}  // namespace platform::database
