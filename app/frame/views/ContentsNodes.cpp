/*
 * Keeps each node's text key in column 0 under one data role, which adding writes and finding
 * reads back; selecting goes through finding. Keys are not checked for uniqueness: of two equal
 * ones, the first in tree order is found.
 */
#include "app/frame/views/ContentsNodes.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "app/frame/ImageLists.h"
#include "app/frame/frm_MDI.h"
#include "app/frame/mod_Main.h"

namespace kestravo3 {

namespace {
// The role the main window reads a clicked node's key from.
constexpr int kNodeKeyRole = Qt::UserRole;
}  // namespace

QTreeWidget* ContentsTreeOf(QTreeWidget* filled) {
    if (filled) return filled;
    return gMDI ? gMDI->tvContents() : nullptr;
}

QTreeWidgetItem* AddContentsNode(QTreeWidget& tree, QTreeWidgetItem* parent, const std::string& key,
                                 const std::string& caption, const std::string& image) {
    // Either constructor appends the node and gives it to its parent or the tree, which deletes
    // it.
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    node->setText(0, QString::fromStdString(caption));
    node->setData(0, kNodeKeyRole, QString::fromStdString(key));
    node->setIcon(0, ImageListIcon("imlTree", image));
    return node;
}

QTreeWidgetItem* FindContentsNode(const QTreeWidget& tree, const std::string& key) {
    const QString wanted = QString::fromStdString(key);
    // The iterator takes only a non-const tree; the walk changes nothing and visits a parent
    // before its children.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
        if ((*it)->data(0, kNodeKeyRole).toString() == wanted) return *it;
    return nullptr;
}

std::string ContentsNodeKey(const QTreeWidgetItem& node) {
    return node.data(0, kNodeKeyRole).toString().toStdString();
}

bool SelectContentsNode(QTreeWidget& tree, const std::string& key) {
    QTreeWidgetItem* node = FindContentsNode(tree, key);
    // An unknown key leaves the present selection as it was.
    if (!node) return false;
    tree.setCurrentItem(node);
    node->setSelected(true);
    return true;
}

}  // namespace kestravo3
