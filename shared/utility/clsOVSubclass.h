#pragma once
// Window subclassing: objects take part in the handling of single messages of a window of this
// process, before the window's own procedure, after it, or instead of it. A client implements
// IOVSubclass and subscribes to one message of one window at a time with AttachMessage; while a
// window has a subscription, its procedure is the shared one of mod_OVSubclass, which hands each
// subscribed message to the clients in the order they subscribed.
#include <cstdint>
#include <memory>

#include "platform/automation/Dispatch.h"
#include "shared/utility/Export.h"

namespace ovutillib {

// The client's answer: whether and when the window's previous procedure runs for a message.
enum EMsgResponse : int32_t { emrConsume = 0, emrPostProcess = 1, emrPreprocess = 2 };

// The callback interface. Its own implementation keeps MsgResponse as a plain value (0 until
// set) and its WindowProc returns 0; clients derive from it.
class OVUTIL_API IOVSubclass : public platform::automation::Dispatch {
public:
    virtual EMsgResponse MsgResponse() const { return response_; }
    virtual void SetMsgResponse(EMsgResponse response) { response_ = response; }
    virtual int32_t WindowProc(int32_t hWnd, int32_t iMsg, int32_t wParam, int32_t lParam);

    const platform::automation::MemberTable& memberTable() const override;

private:
    int32_t getResponse() const { return MsgResponse(); }
    void letResponse(int32_t value) { SetMsgResponse(static_cast<EMsgResponse>(value)); }
    int32_t callWindowProc(int32_t h, int32_t m, int32_t w, int32_t l) { return WindowProc(h, m, w, l); }
    EMsgResponse response_ = emrConsume;
};

// The subscriptions' front. It holds no state: every instance works on the same bookkeeping.
// AttachMessage raises, as ComError with source "ovutillib.WindowProc" and number 80040000
// (hexadecimal) plus the code: 13081 "Can't subclass window", 13082 "Message already handled
// by another class", 13083 "Invalid window", 13084 "Can't modify external window".
class OVUTIL_API clsOVSubclass : public platform::automation::Dispatch {
public:
    void AttachMessage(const std::shared_ptr<IOVSubclass>& iwp, int32_t hWnd, int32_t iMsg);
    void DetachMessage(const std::shared_ptr<IOVSubclass>& iwp, int32_t hWnd, int32_t iMsg);
    int32_t CurrentMessage() const;
    int32_t CallOldWindowProc(int32_t hWnd, int32_t iMsg, int32_t wParam, int32_t lParam);

    const platform::automation::MemberTable& memberTable() const override;
};

}  // namespace ovutillib
