#pragma once
// The nodes of the main window's contents tree, addressed by their text keys: a node added with
// its key, caption and picture of the tree's image list ("ArrowBlue" of imlTree), found and
// selected by key.
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace kestravo3 {

// The tree a view filled last, else the main window's contents tree (nullptr without either).
QTreeWidget* ContentsTreeOf(QTreeWidget* filled);
// Adds a node at the end of the top level (parent nullptr) or of the parent's children.
QTreeWidgetItem* AddContentsNode(QTreeWidget& tree, QTreeWidgetItem* parent, const std::string& key,
                                 const std::string& caption, const std::string& image);
// The node with the key anywhere in the tree; nullptr for none.
QTreeWidgetItem* FindContentsNode(const QTreeWidget& tree, const std::string& key);
// The key a node was added with.
std::string ContentsNodeKey(const QTreeWidgetItem& node);
// Makes the node with the key the tree's selected (and current) node; False when there is none.
bool SelectContentsNode(QTreeWidget& tree, const std::string& key);

}  // namespace kestravo3
