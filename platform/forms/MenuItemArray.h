#pragma once
// A menu-item control array: menu items of one menu that share a name and are told apart by an
// index, as the forms toolkit had them (the recent-file items of a File menu). Elements are
// actions of one QMenu; the designed ones are added with add(), load(i) makes a new item like
// the element with the lowest index (text, enabled and checked state; hidden, as a newly loaded
// element is) and places it in the menu after the element with the next lower index. Each
// element has a caption (the action's text, "&" marking the access key), a tag and a visibility.
// Errors are those of ControlArray.h (340, 360, 362).
#include <QAction>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::forms {

class MenuItemArray {
public:
    explicit MenuItemArray(QMenu* menu);

    void add(int index, QAction* action);
    bool exists(int index) const;
    QAction* at(int index) const;
    int lBound() const;
    int uBound() const;  // -1 for an empty array
    int count() const;
    QAction* load(int index);
    void unload(int index);

    std::string caption(int index) const;
    void setCaption(int index, const std::string& caption);
    std::string tag(int index) const;
    void setTag(int index, const std::string& tag);
    bool visible(int index) const;
    void setVisible(int index, bool visible);

    // Calls the handler with the element's index whenever an element (also a later loaded one)
    // is chosen.
    void onClick(std::function<void(int index)> handler);

private:
    struct Element {
        QPointer<QAction> action;
        bool designed = false;
    };
    void wire(QAction* action, int index);

    QPointer<QMenu> menu_;
    std::map<int, Element> elements_;
    std::vector<std::function<void(int)>> handlers_;
};

}  // namespace platform::forms
