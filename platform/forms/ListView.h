#pragma once
// The list view of the common controls in report view: column headers, items with a key, a text
// and sub-items (columns 1 on), optional check boxes, bold items and bold sub-items, one selected
// item. itemCheck(index) is raised when the user checks or unchecks an item, never for a mark
// that code sets (setChecked, addItem).
#include <QTreeWidget>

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

signals:
    void itemCheck(int index);

private:
    QTreeWidgetItem& at(int index) const;
    bool checkboxes_ = false;
    bool byCode_ = false;
};

}  // namespace platform::forms
