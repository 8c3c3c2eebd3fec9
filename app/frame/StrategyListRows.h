#pragma once
// The rows of the main window's strategy list: each keeps its strategy's or comparison's key in
// the first column's data.
#include <QString>
#include <QTreeWidget>

#include <string>

namespace kestravo3 {

inline QString listRowKey(const QTreeWidgetItem& row) { return row.data(0, Qt::UserRole).toString(); }

// The row with that key; nullptr for none.
inline QTreeWidgetItem* itemWithKey(QTreeWidget& list, const std::string& key) {
    const QString wanted = QString::fromStdString(key);
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (listRowKey(*list.topLevelItem(i)) == wanted) return list.topLevelItem(i);
    return nullptr;
}

// The first selected row; nullptr for none.
inline QTreeWidgetItem* selectedItem(QTreeWidget& list) {
    const QList<QTreeWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

}  // namespace kestravo3
