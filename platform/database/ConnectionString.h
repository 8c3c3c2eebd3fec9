#pragma once
// Connection strings of the OLE DB form: "Key=Value;Key=Value". Keys are matched without regard
// to case; a value may be quoted with " or ' (a doubled quote stands for itself). Passwords are
// accepted and dropped: our database files need none, so none is ever kept.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::database {

class ConnectionString {
public:
    // Parses text; throws ComError (number 3709 or 3001) when a part has no "=" or a quote is
    // left open. The error never repeats the text, which may hold a password.
    static ConnectionString parse(std::string_view text);

    // The value of a key, or nothing when the key is absent (the last of duplicates wins).
    std::optional<std::string> value(std::string_view key) const;
    bool has(std::string_view key) const { return value(key).has_value(); }
    bool empty() const { return pairs_.empty(); }

    // The pairs as text again, quoting values that need it. Passwords are not part of it.
    std::string text() const;

    // Whether a key names a password ("Password", "Pwd", "Jet OLEDB:Database Password" ...).
    static bool isPasswordKey(std::string_view key);

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace platform::database
