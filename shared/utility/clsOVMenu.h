#pragma once
// A pop-up menu built item by item. Items get the ids 1, 2, 3 ... in the order of AddItem
// calls (a failed insertion uses up its id too); PopupMenu shows the menu at the pointer and
// raises ItemClick with the key of the chosen item.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Events.h"
#include "platform/automation/KeyedCollection.h"
#include "shared/utility/Export.h"

class QMenu;

namespace ovutillib {

enum enumMenuItemTypes : int32_t {
    MFT_STRING = 0,
    MFT_BITMAP = 4,
    MFT_MENUBARBREAK = 32,
    MFT_MENUBREAK = 64,
    MFT_OWNERDRAW = 256,
    MFT_RADIOCHECK = 512,
    MFT_SEPARATOR = 2048,
    MFT_RIGHTORDER = 8192,
    MFT_RIGHTJUSTIFY = 16384,
};

enum enumMenuItemStates : int32_t {
    MFS_GRAYED = 3,
    MFS_DISABLED = 3,
    MFS_CHECKED = 8,
    MFS_HILITE = 128,
    MFS_ENABLED = 0,
    MFS_UNCHECKED = 0,
    MFS_UNHILITE = 0,
    MFS_DEFAULT = 4096,
    MFS_MASK = 4235,
    MFS_HOTTRACKDRAWN = 268435456,
    MFS_CACHEDBMP = 536870912,
    MFS_BOTTOMGAPDROP = 1073741824,
    MFS_TOPGAPDROP = static_cast<int32_t>(0x80000000u),
    MFS_GAPDROP = -1073741824,
};

class OVUTIL_API clsOVMenu : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;

    clsOVMenu();
    ~clsOVMenu() override;
    clsOVMenu(const clsOVMenu&) = delete;
    clsOVMenu& operator=(const clsOVMenu&) = delete;

    // Bitmap and owner-drawn items need drawing this menu cannot do: their insertion fails.
    // eType defaults to MFT_STRING and eState to MFS_ENABLED.
    Variant AddItem(const std::string& sKey, const std::string& sCaption, std::optional<int32_t> eType = std::nullopt,
                    std::optional<int32_t> eState = std::nullopt, std::optional<int32_t> lItemData = std::nullopt);
    Variant PopupMenu(int32_t lHwnd);

    platform::automation::Event<const std::string&> ItemClick;

    // The menu being shown (tests choose from it).
    QMenu* menu() const;

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::unique_ptr<QMenu> menu_;
    int32_t count_ = 0;
    platform::automation::KeyedCollection<std::string> keys_;
};

}  // namespace ovutillib
