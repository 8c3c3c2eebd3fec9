#pragma once
// A question to the user whose answer is remembered per message key in the registry: the next
// time the same message is shown, the remembered answer's button is the default. The answers
// are kept under the current user's hive, key sRegPath, one string value "MSG_" + key each.
// With Yes to All or No to All asked for, the library's own dialog (frm_MessageBox) is shown
// instead of the platform's box.
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/automation/Dispatch.h"
#include "shared/utility/Export.h"

namespace ovutillib {

// The default-button bits that a remembered answer adds to the flags of a button set.
OVUTIL_API int32_t RememberedDefaultBits(int32_t flags, int32_t remembered);
// The button set of the flags, by the rules of the remembered defaults.
OVUTIL_API int32_t MsgBoxButtonSet(int32_t flags);

class OVUTIL_API clsMsgBoxServer : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;

    const std::string& sRegPath() const { return regPath_; }
    void SetsRegPath(const std::string& v) { regPath_ = v; }
    const std::string& sRegMsgKey() const { return regMsgKey_; }
    void SetsRegMsgKey(const std::string& v) { regMsgKey_ = v; }
    int32_t iReturn() const { return return_; }
    bool bYesToAll() const { return yesToAll_; }
    bool bNoToAll() const { return noToAll_; }
    void ClearAll();

    // Raises the registry key object's errors: before the message is shown when the key cannot
    // be opened, created or written, after it was answered when the answer cannot be stored.
    int32_t ShowMsgBox(const std::string& sCaption, std::optional<int32_t> iFlags = std::nullopt,
                       std::optional<std::string> sTitle = std::nullopt, std::optional<Variant> HelpFile = std::nullopt,
                       std::optional<Variant> Context = std::nullopt, std::optional<bool> bYesToAll = std::nullopt,
                       std::optional<bool> bNoToAll = std::nullopt,
                       std::optional<std::string> sRegMsgKey = std::nullopt,
                       std::optional<bool> bUseRegMsg = std::nullopt,
                       std::optional<int32_t> iDefaultValue = std::nullopt);

    QWidget* ParentForm() const { return parent_.data(); }
    void SetParentForm(QWidget* form) { parent_ = form; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::shared_ptr<platform::automation::Dispatch> parentFormObject() const { return parentObject_; }
    void setParentFormObject(std::shared_ptr<platform::automation::Dispatch> form);
    std::string valueName() const { return "MSG_" + regMsgKey_; }

    std::string regPath_;
    std::string regMsgKey_;
    int32_t return_ = 0;
    bool yesToAll_ = false;
    bool noToAll_ = false;
    QPointer<QWidget> parent_;
    std::shared_ptr<platform::automation::Dispatch> parentObject_;
};

}  // namespace ovutillib
