/*
 * Keeps menu actions under integer indexes, where elements are either designed (added) or loaded
 * at run time as copies of the lowest one. Entries hold guarded pointers, so an action destroyed
 * elsewhere counts as absent though its entry remains. Click handlers are stored as well as
 * connected, which lets elements that arrive later receive them too.
 */
#include "platform/forms/MenuItemArray.h"

#include <QSignalBlocker>
#include <QVariant>

#include "platform/forms/ControlArray.h"

namespace platform::forms {
namespace {
constexpr const char* tagProperty = "_ov_tag";

// The element's own Enabled: a hidden action reads as disabled, so it is shown for the moment
// (without telling anyone) to read what it comes back with.
bool ownEnabled(QAction& action) {
    if (action.isVisible()) return action.isEnabled();
    const QSignalBlocker quiet(&action);
    action.setVisible(true);
    const bool enabled = action.isEnabled();
    action.setVisible(false);
    return enabled;
}
}  // namespace

MenuItemArray::MenuItemArray(QMenu* menu) : menu_(menu) {}

void MenuItemArray::add(int index, QAction* action) {
    if (exists(index)) controlArrayErrors::raise(controlArrayErrors::AlreadyLoaded, index);
    elements_[index] = Element{QPointer<QAction>(action), true};
    wire(action, index);
}

// The entry alone is not enough: its pointer turns null once the action is destroyed, and the
// index may then be used again.
bool MenuItemArray::exists(int index) const {
    auto it = elements_.find(index);
    return it != elements_.end() && it->second.action;
}

QAction* MenuItemArray::at(int index) const {
    if (!exists(index)) controlArrayErrors::raise(controlArrayErrors::ElementDoesNotExist, index);
    return elements_.at(index).action.data();
}

int MenuItemArray::lBound() const {
    for (const auto& [i, e] : elements_)
        if (e.action) return i;
    return 0;
}

// With no live element this gives -1 and lBound gives 0, so a loop from lower to upper bound runs
// zero times.
int MenuItemArray::uBound() const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
        if (it->second.action) return it->first;
    return -1;
}

int MenuItemArray::count() const {
    int n = 0;
    for (const auto& [i, e] : elements_) n += e.action ? 1 : 0;
    return n;
}

QAction* MenuItemArray::load(int index) {
    if (exists(index)) controlArrayErrors::raise(controlArrayErrors::AlreadyLoaded, index);
    // A live element is needed as the model to copy; with none, lBound() is 0 and the error names
    // index 0.
    if (count() == 0 || !menu_) controlArrayErrors::raise(controlArrayErrors::ElementDoesNotExist, lBound());
    QAction* model = at(lBound());
    auto* action = new QAction(model->text(), menu_.data());
    // A plain isEnabled() would read false for a hidden model and leave the copy disabled once
    // shown.
    action->setEnabled(ownEnabled(*model));
    action->setCheckable(model->isCheckable());
    action->setChecked(model->isChecked());
    action->setSeparator(false);
    // A loaded element starts hidden whatever the model's state; the caller shows it. The tag is
    // not copied either.
    action->setVisible(false);
    // After the element with the next lower index (before the next higher one when there is
    // none), so that the menu keeps the index order.
    const QList<QAction*> actions = menu_->actions();
    QAction* before = nullptr;
    bool placed = false;
    // Walks down from the nearest lower index, skipping elements that are destroyed or no longer
    // in this menu. With elements 0, 1 and 5, loading 3 starts at 5, steps back to 1 and inserts
    // before whatever action follows 1 in the menu.
    for (auto it = elements_.lower_bound(index); it != elements_.begin() && !placed;) {
        --it;
        const qsizetype at = it->second.action ? actions.indexOf(it->second.action.data()) : -1;
        if (at >= 0) {
            before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
            placed = true;
        }
    }
    for (auto it = elements_.upper_bound(index); it != elements_.end() && !placed; ++it) {
        if (it->second.action && actions.contains(it->second.action.data())) {
            before = it->second.action.data();
            placed = true;
        }
    }
    // A null before appends, which covers both a lower neighbour in last place and no neighbour
    // found at all.
    menu_->insertAction(before, action);
    elements_[index] = Element{QPointer<QAction>(action), false};
    wire(action, index);
    return action;
}

void MenuItemArray::unload(int index) {
    if (!exists(index)) controlArrayErrors::raise(controlArrayErrors::ElementDoesNotExist, index);
    Element& e = elements_.at(index);
    if (e.designed) controlArrayErrors::raise(controlArrayErrors::CannotUnloadDesigned, index);
    // Destroying the action removes it from the menu and ends its click connections; the entry
    // goes afterwards because e refers into it.
    delete e.action.data();
    elements_.erase(index);
}

std::string MenuItemArray::caption(int index) const { return at(index)->text().toStdString(); }
void MenuItemArray::setCaption(int index, const std::string& caption) {
    at(index)->setText(QString::fromStdString(caption));
}
std::string MenuItemArray::tag(int index) const { return at(index)->property(tagProperty).toString().toStdString(); }
void MenuItemArray::setTag(int index, const std::string& tag) {
    at(index)->setProperty(tagProperty, QString::fromStdString(tag));
}
bool MenuItemArray::visible(int index) const { return at(index)->isVisible(); }
void MenuItemArray::setVisible(int index, bool visible) { at(index)->setVisible(visible); }

// Connects the new handler to the elements present now; wire() does the same for later ones, so
// each pairing is connected once.
void MenuItemArray::onClick(std::function<void(int)> handler) {
    handlers_.push_back(std::move(handler));
    for (const auto& [i, e] : elements_)
        if (e.action) {
            const int index = i;
            auto& h = handlers_.back();
            // The lambda holds its own copy of the handler, since a reference into handlers_ would
            // dangle when the vector grows.
            QObject::connect(e.action.data(), &QAction::triggered, e.action.data(), [h, index] { h(index); });
        }
}

void MenuItemArray::wire(QAction* action, int index) {
    for (const auto& h : handlers_) QObject::connect(action, &QAction::triggered, action, [h, index] { h(index); });
}

}  // namespace platform::forms
