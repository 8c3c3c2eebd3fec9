#pragma once
// The installed string table (every caption, section and message text by string id) with the
// language's name and id.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/xml/Node.h"

namespace kv3dom {

class clsLanguage : public platform::automation::Dispatch {
public:
    // The text of string id Index; "" at or above iNumStrings; a negative id raises.
    std::string sStringTable(int32_t Index) const;
    // Replaces a text; an id outside the table raises Subscript out of range.
    void setSStringTable(int32_t Index, std::string text);
    int32_t iNumStrings() const noexcept { return iNumStrings_; }
    // Sizes the table to 0..value - 1, discarding the texts; below 1 raises.
    void setINumStrings(int32_t value);
    const std::string& sName() const noexcept { return sName_; }
    void setSName(std::string value) { sName_ = std::move(value); }
    const std::string& sCharset() const noexcept { return sCharset_; }
    void setSCharset(std::string value) { sCharset_ = std::move(value); }
    int32_t iCodePage() const noexcept { return iCodePage_; }
    void setICodePage(int32_t value) noexcept { iCodePage_ = value; }
    int32_t iLanguageID() const noexcept { return iLanguageID_; }
    void setILanguageID(int32_t value) noexcept { iLanguageID_ = value; }

    // For the loader: the texts of the ArrayElement nodes by position, with one spare position.
    // A failure is the "DefineStringTable" event; texts stored before it stay.
    void DefineStringTable(const platform::xml::NodeList& nodes);

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::vector<std::string> strings_;
    int32_t iNumStrings_ = 0;
    std::string sName_;
    std::string sCharset_;
    int32_t iCodePage_ = 0;
    int32_t iLanguageID_ = 0;
};

// The loader's steps for a loaded language document: iLanguageID and sName from the clsLanguage
// element, its sStringTable/ArrayElement nodes to DefineStringTable. True when the element and
// the selection exist. Raises what the conversions raise.
bool LoadLanguageDocument(clsLanguage& language, const platform::xml::Node& document);

}  // namespace kv3dom
