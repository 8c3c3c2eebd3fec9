#pragma once
// The copy-data record of WM_COPYDATA (74): three 32-bit fields, the data word, the byte count
// and the address of the bytes. Addresses are handles of the process-wide handle table, so the
// record and its text travel as 32-bit numbers: lParam is the record's handle, lpData the
// handle of the UTF-16 code units. The sender keeps both alive until the message returns.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/automation/Handles.h"
#include "platform/forms/WindowHandles.h"

namespace platform::forms {

#pragma pack(push, 1)
struct COPYDATASTRUCT {
    int32_t dwData;
    int32_t cbData;  // 2 x the number of UTF-16 code units, no terminating zero
    int32_t lpData;
};
#pragma pack(pop)
static_assert(sizeof(COPYDATASTRUCT) == 12);

// A copy-data message being sent: the record and its text, alive for the life of this object.
class CopyDataMessage {
public:
    explicit CopyDataMessage(std::u16string text, int32_t dataWord = 0);
    int32_t lParam() const noexcept { return record_.get(); }

private:
    automation::ScopedHandle text_;
    automation::ScopedHandle record_;
};

// The record behind an lParam; nothing for a handle that is no copy-data record.
std::optional<COPYDATASTRUCT> copyDataRecord(int32_t lParam);
// The text of a record: byte count / 2 code units (never more than the sender gave).
std::u16string copyDataText(const COPYDATASTRUCT& record);

// Sends WM_COPYDATA with the text to the window (wParam the sender's window, 0 for none) and
// returns the window procedure's result.
int32_t sendCopyData(HWnd target, const std::u16string& text, HWnd sender = 0);

}  // namespace platform::forms
