/*
 * Sends a UTF-16 text with a window message and reads it back: the sender registers text and
 * record as handles, and the receiver resolves lParam to the record, then lpData to the text.
 */
#include "platform/forms/CopyData.h"

#include <algorithm>
#include <memory>

#include "platform/forms/WindowProcedure.h"

namespace platform::forms {

CopyDataMessage::CopyDataMessage(std::u16string text, int32_t dataWord) {
    // Must be computed before the move below empties text.
    const auto byteCount = static_cast<int32_t>(text.size() * 2);
    text_ = automation::ScopedHandle(std::make_shared<std::u16string>(std::move(text)));
    record_ =
        automation::ScopedHandle(std::make_shared<COPYDATASTRUCT>(COPYDATASTRUCT{dataWord, byteCount, text_.get()}));
}

std::optional<COPYDATASTRUCT> copyDataRecord(int32_t lParam) {
    auto record = automation::resolveHandle<COPYDATASTRUCT>(lParam);
    if (!record) return std::nullopt;
    return *record;
}

std::u16string copyDataText(const COPYDATASTRUCT& record) {
    auto text = automation::resolveHandle<std::u16string>(record.lpData);
    if (!text || record.cbData <= 0) return {};
    // Caps the length at the real text: for 4 units, cbData 100 yields 4 and cbData 7 yields 3.
    const std::size_t units = std::min<std::size_t>(static_cast<std::size_t>(record.cbData) / 2, text->size());
    return text->substr(0, units);
}

int32_t sendCopyData(HWnd target, const std::u16string& text, HWnd sender) {
    CopyDataMessage message(text);
    return sendMessage(target, wm::WM_COPYDATA, sender, message.lParam());
}

}  // namespace platform::forms
