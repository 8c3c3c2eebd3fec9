#pragma once
// Window operations the programs need for their forms: redrawing off and on, showing and hiding
// without activation, bringing to the front, finding a program's main window and handing it a
// text. Windows are the suite's own: a search looks at this program's top-level windows and,
// for a program file name, asks that program's running instance through its per-user socket
// (InstanceChannel.h); it never looks at other processes' windows. A window found that way is
// named by a handle of its own, to which SendStringData sends over the socket.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/automation/Dispatch.h"
#include "shared/utility/Export.h"

class QWidget;

namespace ovutillib {

class OVUTIL_API clsOVWindowLibrary : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;

    void SetRedraw(int32_t ai_hWnd, bool ab_AllowRedraw, std::optional<bool> ab_UseSendMessage = std::nullopt);
    void ShowWindowNoFocus(Variant& ao_Window);
    bool ShowWindowAndMove(int32_t ai_hWnd, int32_t ai_TopPixels, int32_t ai_LeftPixels);
    bool SendStringData(int32_t hWnd, std::string& as_Data);
    int32_t OVFindWindowByCaption(const std::string& sClassString, const std::string& as_Title,
                                  std::optional<std::string> as_FileName = std::nullopt);
    bool ForceForeground(int32_t ai_hWnd);
    int32_t OVFindWindowByClass(const std::string& sClassString, std::optional<std::string> as_FileName = std::nullopt,
                                std::optional<int32_t> ai_hWndParent = std::nullopt);
    void HideWindow(Variant& ao_Window);

    const platform::automation::MemberTable& memberTable() const override;

private:
    bool foreground(int32_t hWnd, bool move, int top, int left);
};

// The module test for this program's own windows: the file name (compared as given, without
// regard to case) is this program's executable file name.
OVUTIL_API bool IsOwnModule(const std::string& fileName);

}  // namespace ovutillib
