#pragma once
// The error a DOM, XPath or XSLT operation raises to its caller.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::xml {

// Error numbers of this layer (automation error values, as the parser objects raise them).
namespace errors {
inline constexpr int32_t Fail = static_cast<int32_t>(0x80004005);  // general failure
inline constexpr int32_t InvalidArgument = static_cast<int32_t>(0x80070057);
}  // namespace errors

class XmlError : public std::runtime_error {
public:
    explicit XmlError(const std::string& description, int32_t number = errors::Fail)
        : std::runtime_error(description), number_(number) {}
    int32_t number() const noexcept { return number_; }

private:
    int32_t number_;
};

}  // namespace platform::xml
