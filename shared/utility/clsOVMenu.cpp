/*
 * Builds a popup menu on Qt item by item and reports the chosen item by the caller's key. AddItem
 * numbers each item, stores the number on its action and files the key under it; PopupMenu reads
 * the number back from the chosen action, looks up the key and raises ItemClick with it.
 */
#include "shared/utility/clsOVMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMenu>
#include <QVariant>

#include "platform/forms/WindowHandles.h"

namespace ovutillib {

namespace {
constexpr const char* idProperty = "_ov_menu_id";
constexpr const char* itemDataProperty = "_ov_item_data";

// Item 3 is filed under "h3"; AddItem and PopupMenu must form this text alike.
std::string idKey(int32_t id) { return "h" + std::to_string(id); }
}  // namespace

clsOVMenu::clsOVMenu() : menu_(std::make_unique<QMenu>()) {}
clsOVMenu::~clsOVMenu() = default;

QMenu* clsOVMenu::menu() const { return menu_.get(); }

clsOVMenu::Variant clsOVMenu::AddItem(const std::string& sKey, const std::string& sCaption, std::optional<int32_t> type,
                                      std::optional<int32_t> state, std::optional<int32_t> lItemData) {
    const int32_t eType = type.value_or(MFT_STRING);
    const int32_t eState = state.value_or(MFS_ENABLED);
    // The number is used up even when the insertion fails, so later items keep counting past the
    // gap.
    const int32_t id = ++count_;
    if (eType & (MFT_BITMAP | MFT_OWNERDRAW)) return {};  // the insertion fails

    auto* action = new QAction(QString::fromStdString(sCaption), menu_.get());
    if (eType & MFT_SEPARATOR) action->setSeparator(true);
    action->setProperty(idProperty, id);
    action->setProperty(itemDataProperty, lItemData.value_or(0));
    action->setEnabled((eState & MFS_GRAYED) == 0);
    // Qt ignores setChecked on an action that is not checkable, so the order matters.
    if (eState & MFS_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    // Each radio item gets its own group, owned by the action, so such items do not uncheck one
    // another.
    if (eType & MFT_RADIOCHECK) {
        action->setCheckable(true);
        (new QActionGroup(action))->addAction(action);  // drawn with a radio mark
    }

    const QList<QAction*> actions = menu_->actions();
    const qsizetype position = id - 1;
    // A null anchor appends, which also covers positions beyond the end after a failed insertion.
    menu_->insertAction(position < actions.size() ? actions[position] : nullptr, action);
    if (eState & MFS_DEFAULT) menu_->setDefaultAction(action);
    if (eState & MFS_HILITE) menu_->setActiveAction(action);
    keys_.Add(sKey, idKey(id));
    return {};
}

clsOVMenu::Variant clsOVMenu::PopupMenu(int32_t lHwnd) {
    if (!platform::forms::isWindow(lHwnd)) return {};  // a menu needs an owner window
    // Blocks until the menu closes and gives null when it is dismissed; the id is then 0 and no
    // event is raised.
    QAction* chosen = menu_->exec(QCursor::pos());
    const int32_t id = chosen ? chosen->property(idProperty).toInt() : 0;
    if (id != 0 && keys_.Exists(idKey(id))) {
        const std::string key = keys_.Item(idKey(id));
        ItemClick.raise(key);
    }
    return {};
}

const platform::automation::MemberTable& clsOVMenu::memberTable() const {
    using namespace platform::automation;
    using C = clsOVMenu;
    static const MemberTable table("clsOVMenu", {
                                                    method<&C::AddItem>("AddItem"),
                                                    method<&C::PopupMenu>("PopupMenu"),
                                                });
    return table;
}

}  // namespace ovutillib
