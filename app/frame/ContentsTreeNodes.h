#pragma once
// The nodes of the main window's contents tree: each keeps its text key in the first column's
// data (nested nodes too), by which the window, the views and the forms address it.
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <string>

namespace kestravo3 {

inline std::string contentsNodeKey(const QTreeWidgetItem& node) {
    return node.data(0, Qt::UserRole).toString().toStdString();
}

// The node with that key at any depth; nullptr for none.
inline QTreeWidgetItem* contentsNodeWithKey(const QTreeWidget& tree, const std::string& key) {
    const QString wanted = QString::fromStdString(key);
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == wanted) return *it;
    return nullptr;
}

}  // namespace kestravo3
