#pragma once
// The list view of the common controls in report view: column headers, items with a key, a text
// and sub-items (columns 1 on), optional check boxes, bold items and bold sub-items, one selected
// item. itemCheck(index) is raised when the user checks or unchecks an item, never for a mark
// that code sets (setChecked, addItem).
//
// Sorting is by one column's text (case ignored; equal texts keep their order), ascending or
// descending, done when sorting is switched on. A click on a column header is reported as
// columnClick(column) and sorts nothing by itself. Column headers can show an image of the
// header image list right of their text.
#include <QIcon>
#include <QList>
#include <QTreeWidget>

#include <vector>

namespace platform::forms {

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    bool checkboxes() const { return checkboxes_; }
    void setCheckboxes(bool shown) { checkboxes_ = shown; }
    // Replaces the column headers.
    void setColumnHeaders(const QStringList& headers);
    QStringList columnHeaders() const;

    int count() const { return topLevelItemCount(); }
    // A new last item (unchecked, not bold); its index.
    int addItem(const QString& key, const QString& text);
    void removeItem(int index);
    void clearItems();
    // The index of the item with the key; -1 for none.
    int findKey(const QString& key) const;
    QString key(int index) const;
    QString text(int index) const;
    // Column 1 on: a sub-item's text and bold.
    void setSubItem(int index, int column, const QString& text, bool bold = false);
    QString subItem(int index, int column) const;
    bool subItemBold(int index, int column) const;
    bool checked(int index) const;
    void setChecked(int index, bool checked);
    bool bold(int index) const;
    void setBold(int index, bool bold);
    // The selected item; -1 for none.
    int selectedIndex() const;
    void setSelectedIndex(int index);

    // --- sorting (order 0 ascending, 1 descending)
    bool sorted() const { return sorted_; }
    // Switching sorting on sorts the items by the sort key and order.
    void setSorted(bool sorted);
    int sortKey() const { return sortKey_; }
    void setSortKey(int column) { sortKey_ = column; }
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }

    // --- column headers: the image list, one header's image (-1: text only), auto width
    void setColumnHeaderIcons(const QList<QIcon>& images) { headerImages_ = images; }
    const QList<QIcon>& columnHeaderIcons() const { return headerImages_; }
    void setHeaderImage(int column, int image);
    int headerImage(int column) const;
    // Column width to its widest text (header included).
    void autoSizeColumn(int column);

signals:
    void itemCheck(int index);
    void columnClick(int column);

private:
    friend class ListViewHeader;
    QTreeWidgetItem& at(int index) const;
    void sortNow();
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = 0;
    QList<QIcon> headerImages_;
    std::vector<int> headerImageOf_;
    bool checkboxes_ = false;
    bool byCode_ = false;
};

}  // namespace platform::forms
