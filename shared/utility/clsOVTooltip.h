#pragma once
// One tooltip over the whole client area of one window, optionally a balloon with a title and
// an icon, whose text the caller replaces at any time. Settings are kept until CreateTooltip
// builds the tip window from them; the title, icon, colours and text also reach a tip window
// that exists. Colours are 0x00BBGGRR values.
#include <cstdint>
#include <string>

#include <QPointer>

#include "platform/automation/Dispatch.h"
#include "shared/utility/Export.h"

class QWidget;

namespace ovutillib {

enum eTTIconType : int32_t { TTIconNone = 0, TTIconInfo = 1, TTIconWarning = 2, TTIconError = 3 };

namespace tooltip {
inline constexpr int32_t TTS_ALWAYSTIP = 1;
inline constexpr int32_t TTS_NOPREFIX = 2;
inline constexpr int32_t TTS_BALLOON = 64;
inline constexpr int32_t TTF_CENTERTIP = 2;
inline constexpr int32_t TTF_SUBCLASS = 16;
}  // namespace tooltip

class TipWindow;

class OVUTIL_API clsOVTooltip : public platform::automation::Dispatch {
public:
    clsOVTooltip() = default;
    ~clsOVTooltip() override;
    clsOVTooltip(const clsOVTooltip&) = delete;
    clsOVTooltip& operator=(const clsOVTooltip&) = delete;

    bool CreateTooltip();
    bool bCentered() const { return centered_; }
    void SetbCentered(bool v) { centered_ = v; }
    const std::string& sTitle() const { return title_; }
    void SetsTitle(const std::string& v);
    int32_t iBackColor() const { return backColor_; }
    void SetiBackColor(int32_t v);
    int32_t iForeColor() const { return foreColor_; }
    void SetiForeColor(int32_t v);
    const std::string& sTipText() const { return tipText_; }
    void SetsTipText(const std::string& v);
    int32_t iIconType() const { return iconType_; }
    void SetiIconType(int32_t v);
    int32_t iParentHwnd() const { return parentHwnd_; }
    void SetiParentHwnd(int32_t v) { parentHwnd_ = v; }
    bool bBalloon() const { return balloon_; }
    void SetbBalloon(bool v) { balloon_ = v; }
    bool ResetParentArea();

    // The tip window (nullptr before CreateTooltip) and what it was built with.
    QWidget* tipWindow() const;
    int32_t tipWindowStyle() const;
    int32_t toolFlags() const;

    const platform::automation::MemberTable& memberTable() const override;

private:
    void destroyTip();

    bool balloon_ = false;
    bool centered_ = false;
    std::string title_;
    int32_t backColor_ = 0;
    int32_t foreColor_ = 0;
    std::string tipText_;
    int32_t iconType_ = TTIconNone;
    int32_t parentHwnd_ = 0;
    QPointer<TipWindow> tip_;
};

}  // namespace ovutillib
