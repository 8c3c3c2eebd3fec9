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

// Adds a node at the end of the top level (parent nullptr) or of the parent's children, with its
// key, caption and picture of the main window's tree image list (imlTree).
QTreeWidgetItem* AddContentsNode(QTreeWidget& tree, QTreeWidgetItem* parent, const std::string& key,
                                 const std::string& caption, const std::string& image);
// Makes the node with the key the tree's selected (and current) node; False when there is none.
bool SelectContentsNode(QTreeWidget& tree, const std::string& key);
// The tree a view filled last, else the main window's contents tree (nullptr without either).
QTreeWidget* ContentsTreeOf(QTreeWidget* filled);

}  // namespace kestravo3
