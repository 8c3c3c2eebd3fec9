/*
 * Asks the user a question and can keep the answer in the registry, where a later call finds it
 * and preselects the matching button. ShowMsgBox reads and test-writes the stored value, turns it
 * into default-button flags, shows either the library's own dialog or the platform's message box,
 * then stores the result. The last answer also stays in the object for the getters. Storing needs
 * both a registry path and a message key.
 */
#include "shared/utility/clsMsgBoxServer.h"

#include "platform/forms/MessageBox.h"
#include "platform/forms/WindowHandles.h"
#include "shared/utility/clsOVRegistry.h"
#include "shared/utility/frm_MessageBox.h"

namespace ovutillib {
using namespace platform::automation;

namespace {

constexpr const char* appTitle = "projOVUtilityLibrary";
constexpr const char* errorSource = "clsMsgBoxServer.ShowMsgBox";

// The registry key object on the current user's key of the answers (created when missing).
std::shared_ptr<clsOVRegistry> openAnswers(const std::string& path) {
    auto key = std::make_shared<clsOVRegistry>();
    key->SetAutoCreate(true);
    key->SetRoot(HkeyCurrentUser);
    key->SetKey(path);  // raises when the key can be neither opened nor created
    return key;
}

// A stored text that reads as a number gives the remembered answer (halves to even).
int32_t rememberedAnswer(const std::string& text, int32_t fallback) {
    if (text.empty() || !IsNumeric(Variant(text))) return fallback;
    // A text can pass IsNumeric and still raise in the conversion; it then counts as no answer.
    try {
        return Variant(text).toLong();
    } catch (const ComError&) {
        return fallback;
    }
}

}  // namespace

// Reduces the flags to the button set in their low three bits: 0 to 5 come back unchanged, while 6
// and 7 give 4. For example, 36 is 32 + 4 and gives 4, Yes and No.
int32_t MsgBoxButtonSet(int32_t f) {
    // 5 shares a bit with 4 and one with 1, so it is singled out first; otherwise the test for 4
    // would claim it.
    const bool low5 = (f & 7) == 5;
    const bool bothLow = (f & 3) == 3;
    if ((f & 4) && !low5) return 4;
    if (bothLow && !low5) return 3;
    if ((f & 2) && !bothLow) return 2;
    if ((f & 1) && (f & 4) && !bothLow) return 5;
    if (f & 1) return 1;
    return 0;
}

// Turns a remembered answer into the flag that makes its button the default: 256 for the second
// button, 512 for the third. Cancel (2) is second beside OK or Retry but third after Yes and No.
// An answer whose button comes first, or is not in the set, gives 0.
int32_t RememberedDefaultBits(int32_t flags, int32_t r) {
    const int32_t set = MsgBoxButtonSet(flags);
    switch (r) {
    case 2:
        if (set == 1 || set == 5) return 256;
        if (set == 3) return 512;
        return 0;
    case 4: return set == 2 ? 256 : 0;
    case 5: return set == 2 ? 512 : 0;
    case 7: return set == 4 || set == 3 ? 256 : 0;
    default: return 0;
    }
}

// Clears the results only; the registry path, message key and parent form stay. The plain message
// box does not touch the two to-all flags, so they last until this call or the next dialog with
// to-all choices.
void clsMsgBoxServer::ClearAll() {
    return_ = 0;
    yesToAll_ = false;
    noToAll_ = false;
}

int32_t clsMsgBoxServer::ShowMsgBox(const std::string& sCaption, std::optional<int32_t> iFlags,
                                    std::optional<std::string> sTitle, std::optional<Variant> HelpFile,
                                    std::optional<Variant> Context, std::optional<bool> bYesToAll,
                                    std::optional<bool> bNoToAll, std::optional<std::string> sRegMsgKey,
                                    std::optional<bool> bUseRegMsg, std::optional<int32_t> iDefaultValue) {
    // 64 is the information icon with a single OK button.
    int32_t flags = iFlags.value_or(64);
    const std::string title = sTitle.value_or(std::string());
    const bool toAllYes = bYesToAll.value_or(false);
    const bool toAllNo = bNoToAll.value_or(false);
    const int32_t fallback = iDefaultValue.value_or(0);

    // A key given here replaces the object's own and also serves later calls that pass none.
    if (sRegMsgKey && !sRegMsgKey->empty()) regMsgKey_ = *sRegMsgKey;
    const bool stores = !regMsgKey_.empty() && !regPath_.empty();

    // The key is opened, and proved writable, before the question is asked: a registry that
    // cannot keep the answer is reported before the user gives it.
    std::shared_ptr<clsOVRegistry> answers;
    std::string storedText;
    if (stores) {
        answers = openAnswers(regPath_);
        // Read before the test write, which puts the same text back and so leaves a stored answer
        // unchanged.
        storedText = answers->GetValue(Variant(valueName()));
        if (!answers->SetValue(Variant(valueName()), storedText))
            throw ComError(REG_ERROR_CREATE_FAIL, errorSource, "Unable to write the value " + valueName());
        // The probe made the value if it was missing; an empty text still reads as no answer.
    }

    int32_t r = 0;
    // With bUseRegMsg false nothing is preselected, yet the new answer is still stored. The
    // fallback applies even without a registry path, as long as a message key is set.
    if (!regMsgKey_.empty() && bUseRegMsg.value_or(true))
        r = stores ? rememberedAnswer(storedText, fallback) : fallback;
    // A Yes/No question with flags 36 and a remembered No (7) becomes 36 + 256 = 292, which makes
    // No the default.
    if (r != 0) flags += RememberedDefaultBits(flags, r);

    int32_t result = 0;
    // The to-all choices exist only in the library's own dialog, which gets the remembered answer
    // as well; help file and context are used only in the other branch.
    if (toAllYes || toAllNo) {
        frm_MessageBox dialog(ParentForm());
        dialog.Prepare(sCaption, flags, title, toAllYes, toAllNo, r);
        dialog.exec();
        return_ = dialog.answer();
        yesToAll_ = dialog.yesToAll();
        noToAll_ = dialog.noToAll();
        // The caller gets a separate code for a to-all choice, while return_ keeps the button's
        // plain answer.
        result = yesToAll_ ? answerYesToAll : noToAll_ ? answerNoToAll : return_;
    } else {
        platform::forms::MessageBoxRequest request;
        request.prompt = sCaption;
        request.flags = flags;
        request.title = title.empty() ? std::string(appTitle) : std::string(appTitle) + " : " + title;
        // Help needs both the file and the context; with either one missing, neither is passed on.
        if (HelpFile && Context && !HelpFile->isMissing() && !Context->isMissing()) {
            request.helpFile = HelpFile->toString();
            request.helpContext = Context->toLong();
        }
        result = platform::forms::messageBox(request, ParentForm());
        return_ = result;
    }

    // If this write fails, the error is raised after the user has answered, but return_ already
    // holds the answer.
    if (stores && !answers->SetValue(Variant(valueName()), std::to_string(result)))
        throw ComError(REG_ERROR_CREATE_FAIL, errorSource, "Unable to write the value " + valueName());
    return result;
}

// The window handle is read once, here. A form that cannot supply hWnd is still kept as the
// object, but message boxes then have no parent window.
void clsMsgBoxServer::setParentFormObject(std::shared_ptr<Dispatch> form) {
    parentObject_ = std::move(form);
    parent_ = nullptr;
    if (!parentObject_) return;
    try {
        parent_ = platform::forms::windowFromHandle(parentObject_->invoke("hWnd", CallKind::PropertyGet).toLong());
    } catch (const ComError&) {
    }
}

const MemberTable& clsMsgBoxServer::memberTable() const {
    // ParentForm is registered with setter because it takes an object, the text properties with
    // letter because they take plain values.
    static const MemberTable table("clsMsgBoxServer", {
                                                          getter<&clsMsgBoxServer::sRegPath>("sRegPath"),
                                                          letter<&clsMsgBoxServer::SetsRegPath>("sRegPath"),
                                                          getter<&clsMsgBoxServer::sRegMsgKey>("sRegMsgKey"),
                                                          letter<&clsMsgBoxServer::SetsRegMsgKey>("sRegMsgKey"),
                                                          getter<&clsMsgBoxServer::iReturn>("iReturn"),
                                                          getter<&clsMsgBoxServer::bYesToAll>("bYesToAll"),
                                                          getter<&clsMsgBoxServer::bNoToAll>("bNoToAll"),
                                                          method<&clsMsgBoxServer::ClearAll>("ClearAll"),
                                                          method<&clsMsgBoxServer::ShowMsgBox>("ShowMsgBox"),
                                                          setter<&clsMsgBoxServer::setParentFormObject>("ParentForm"),
                                                          getter<&clsMsgBoxServer::parentFormObject>("ParentForm"),
                                                      });
    return table;
}

}  // namespace ovutillib
