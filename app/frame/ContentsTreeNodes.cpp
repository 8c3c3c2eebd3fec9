/*
 * Adds, finds and selects nodes of a contents tree by the text key stored in each node. The
 * caption is only for display; lookups go by the key.
 */
#include "app/frame/ContentsTreeNodes.h"

#include <QTreeWidget>

#include "app/frame/ImageLists.h"
#include "app/frame/frm_MDI.h"
#include "app/frame/mod_Main.h"

namespace kestravo3 {

QTreeWidget* ContentsTreeOf(QTreeWidget* filled) {
    if (filled) return filled;
    return gMDI ? gMDI->tvContents() : nullptr;
}

QTreeWidgetItem* AddContentsNode(QTreeWidget& tree, QTreeWidgetItem* parent, const std::string& key,
                                 const std::string& caption, const std::string& image) {
    // Either constructor appends the node and hands its ownership to the tree, so the returned
    // pointer must not be deleted while the tree keeps it.
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    node->setText(0, QString::fromStdString(caption));
    node->setData(0, Qt::UserRole, QString::fromStdString(key));  // where contentsNodeKey reads it
    node->setIcon(0, ImageListIcon("imlTree", image));
    return node;
}

bool SelectContentsNode(QTreeWidget& tree, const std::string& key) {
    QTreeWidgetItem* node = contentsNodeWithKey(tree, key);
    // An unknown key leaves the present selection untouched.
    if (!node) return false;
    tree.setCurrentItem(node);
    node->setSelected(true);
    return true;
}

}  // namespace kestravo3
