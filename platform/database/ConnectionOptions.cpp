/*
 * Turns a parsed connection string plus fallback provider and mode into one ConnectionOptions
 * value, or throws. Provider names and mode words are matched in a normalized form against small
 * fixed tables. Mode values, whether from the string or the fallback, end in checkedMode, so a
 * returned mode has at most one sharing value. resolveConnection runs the checks in the order
 * provider, data provider, mode, data source, and the first failure is the one reported.
 */
#include "platform/database/ConnectionOptions.h"

#include "platform/database/DatabaseError.h"
#include "platform/database/Enums.h"
#include "platform/database/Sqlite.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform::database {
namespace {

// Drops all white space, inner spaces too, and lowers case, so "Share Deny Write" meets the table
// entry "sharedenywrite". The casts to unsigned char are needed because the cctype functions are
// undefined for negative char values.
std::string normalized(std::string_view s) {
    std::string out;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

ProviderKind providerOf(std::string_view name) {
    static const struct {
        const char* name;
        ProviderKind kind;
    } table[] = {
        {"microsoft.jet.oledb.4.0", ProviderKind::Jet40},
        {"microsoft.jet.oledb.3.51", ProviderKind::Jet351},
        {"msdatashape", ProviderKind::DataShape},
    };
    const std::string key = normalized(name);
    for (const auto& entry : table)
        if (key == entry.name) return entry.kind;
    throw DatabaseError(errors::ProviderNotFound, "ADODB.Connection",
                        "Provider '" + std::string(name) + "' cannot be found. It may not be properly installed.");
}

int32_t checkedMode(int32_t mode) {
    // Clears the two access bits to leave the sharing part. Mode 11 leaves 8 and passes; mode 20
    // leaves 20, which is 4 and 16 together, and is refused. 4 and 8 together give 12, which is
    // ShareExclusive and so valid.
    const int32_t share = mode & ~3;
    if (mode < 0 || (share != 0 && share != ConnectMode::ShareDenyRead && share != ConnectMode::ShareDenyWrite &&
                     share != ConnectMode::ShareExclusive && share != ConnectMode::ShareDenyNone))
        throw DatabaseError(errors::InvalidArgument, "ADODB.Connection",
                            "The connection mode " + std::to_string(mode) + " is not valid.");
    return mode;
}

int32_t parseMode(std::string_view text) {
    static const struct {
        const char* word;
        int32_t bits;
    } table[] = {
        {"read", ConnectMode::Read},
        {"write", ConnectMode::Write},
        {"readwrite", ConnectMode::ReadWrite},
        {"sharedenyread", ConnectMode::ShareDenyRead},
        {"sharedenywrite", ConnectMode::ShareDenyWrite},
        {"shareexclusive", ConnectMode::ShareExclusive},
        {"sharedenynone", ConnectMode::ShareDenyNone},
    };
    int32_t mode = 0;
    size_t pos = 0;
    // The bound includes text.size() so that an empty text or a trailing "|" yields one empty
    // word, which is refused below. After the last word, pos becomes size + 1 and ends the loop.
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('|', pos), text.size());
        const std::string word = normalized(text.substr(pos, end - pos));
        int32_t number = 0;
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), number);
        const auto entry =
            std::find_if(std::begin(table), std::end(table), [&](const auto& e) { return word == e.word; });
        // Words and numbers may be mixed and are ORed: "Read|Share Deny Write" gives 1 | 8 = 9. A
        // number must fill the whole word, so "3x" fails.
        if (entry != std::end(table)) mode |= entry->bits;
        else if (!word.empty() && ec == std::errc() && ptr == word.data() + word.size()) mode |= number;
        else
            throw DatabaseError(errors::InvalidArgument, "ADODB.Connection",
                                "The connection string's Mode '" + std::string(text) + "' is not valid.");
        pos = end + 1;
    }
    // Each part can be valid while the sum is not, such as "4|16", so the combined value is
    // checked.
    return checkedMode(mode);
}

ConnectionOptions resolveConnection(const ConnectionString& text, const std::string& providerProperty,
                                    int32_t modeProperty) {
    ConnectionOptions options;
    // The fallback applies only when the key is absent; "Provider=" with an empty value reaches
    // providerOf and raises 3706.
    options.provider = text.value("Provider").value_or(providerProperty);
    options.engine = providerOf(options.provider);
    if (options.engine == ProviderKind::DataShape) {
        const auto data = text.value("Data Provider");
        if (!data || data->empty())
            throw DatabaseError(errors::ProviderNotFound, "ADODB.Connection",
                                "The data shaping provider needs a Data Provider in the connection string.");
        // Only engine moves on to the inner provider; options.provider keeps the shaping
        // provider's name, which Connection stores after opening.
        options.engine = providerOf(*data);
        if (options.engine == ProviderKind::DataShape)
            throw DatabaseError(errors::ProviderNotFound, "ADODB.Connection",
                                "The data shaping provider cannot be its own Data Provider.");
    }
    const auto mode = text.value("Mode");
    options.mode = mode ? parseMode(*mode) : checkedMode(modeProperty);
    options.dataSource = text.value("Data Source").value_or("");
    if (options.dataSource.empty())
        throw DatabaseError(errors::EngineFailure, EngineSource,
                            "The connection string names no database file (Data Source).");
    options.path = detail::fileSystemPath(options.dataSource);
    return options;
}

}  // namespace platform::database
