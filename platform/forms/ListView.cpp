/*
 * Builds a flat report list on a tree widget, with keys kept in item data and images painted into
 * a custom header. The per-item accessors reach their item through at(), which throws when the
 * index has none. Methods that change item data raise a shared flag for their duration, so the
 * itemChanged handler can tell the user's check marks from code's. Sorting reorders the item
 * objects themselves, so keys, fonts and marks travel with them.
 */
#include "platform/forms/ListView.h"

#include <QHeaderView>
#include <QPainter>

#include <algorithm>

#include "platform/automation/ComError.h"

namespace platform::forms {

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;

// Marks set while the flag is up are code's, not the user's.
class ByCode {
public:
    // Remembers the previous value instead of assuming false, so a guard nested in another leaves
    // the flag up until the outer one ends.
    explicit ByCode(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~ByCode() { flag_ = saved_; }
    ByCode(const ByCode&) = delete;
    ByCode& operator=(const ByCode&) = delete;

private:
    bool& flag_;
    bool saved_;
};
}  // namespace

// The header: the section as the style draws it (text only), then the column's image of the
// header image list right of the text.
class ListViewHeader : public QHeaderView {
public:
    explicit ListViewHeader(ListView& view) : QHeaderView(Qt::Horizontal, &view), view_(view) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override {
        painter->save();
        QHeaderView::paintSection(painter, rect, section);
        painter->restore();
        const int image = view_.headerImage(section);
        // An image number beyond the list is ignored here, since setHeaderImage stores it
        // unchecked.
        if (image < 0 || image >= view_.headerImages_.size()) return;
        const int side = std::min(16, rect.height() - 4);
        const int textWidth = fontMetrics().horizontalAdvance(model()->headerData(section, orientation()).toString());
        // The image follows the text after a gap but never passes the section's right edge. In a
        // section 100 wide and 20 high starting at 0, side is 16: a text of 30 puts it at 42, a
        // text of 90 at 81 instead of 102, over the end of the text.
        const int left = std::min(rect.left() + 6 + textWidth + 6, rect.right() - side - 2);
        view_.headerImages_[image].paint(painter, QRect(left, rect.top() + (rect.height() - side) / 2, side, side));
    }
    QSize sectionSizeFromContents(int section) const override {
        QSize size = QHeaderView::sectionSizeFromContents(section);
        // Room for the 16-pixel image and a 6-pixel gap, so that auto-sizing does not push the
        // image over the text.
        if (view_.headerImage(section) >= 0) size.rwidth() += 22;
        return size;
    }

private:
    ListView& view_;
};

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setHeader(new ListViewHeader(*this));
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { emit columnClick(column); });
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // itemChanged also fires for texts and fonts; the check mark lives in column 0, so other
        // columns are ignored.
        if (byCode_ || column != 0 || !checkboxes_) return;
        emit itemCheck(indexOfTopLevelItem(item));
    });
}

void ListView::setColumnHeaders(const QStringList& headers) {
    setColumnCount(static_cast<int>(headers.size()));
    setHeaderLabels(headers);
    // New headers start without images; earlier assignments are dropped.
    headerImageOf_.assign(static_cast<std::size_t>(headers.size()), -1);
}

void ListView::setSorted(bool sorted) {
    sorted_ = sorted;
    // Changing the key or order only stores it; calling this again with true applies it. Items
    // added later stay at the end until then.
    if (sorted_) sortNow();
}

void ListView::sortNow() {
    ByCode code(byCode_);
    const bool hadFocus = currentItem() != nullptr;
    // Taking items out loses the current item, but the object survives in the list, so the pointer
    // can be used to restore it afterwards.
    QTreeWidgetItem* current = currentItem();
    QList<QTreeWidgetItem*> items;
    while (topLevelItemCount() > 0) items << takeTopLevelItem(0);
    const int column = sortKey_;
    const bool descending = sortOrder_ == 1;
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int c = QString::compare(a->text(column), b->text(column), Qt::CaseInsensitive);
        // Both directions compare strictly, so equal texts count as neither before nor after and
        // keep their order even when descending. Negating the ascending result instead would break
        // the ordering std::stable_sort requires.
        return descending ? c > 0 : c < 0;
    });
    addTopLevelItems(items);
    if (hadFocus && current) setCurrentItem(current);
}

void ListView::setHeaderImage(int column, int image) {
    if (column < 0 || column >= columnCount()) return;
    // The column count can also change through the base class, so the table is brought to the
    // current size first, with -1 for new columns.
    headerImageOf_.resize(static_cast<std::size_t>(columnCount()), -1);
    headerImageOf_[static_cast<std::size_t>(column)] = image;
    header()->viewport()->update();
}

int ListView::headerImage(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= headerImageOf_.size()) return -1;
    return headerImageOf_[static_cast<std::size_t>(column)];
}

void ListView::autoSizeColumn(int column) { resizeColumnToContents(column); }

QStringList ListView::columnHeaders() const {
    QStringList out;
    for (int c = 0; c < columnCount(); ++c) out << headerItem()->text(c);
    return out;
}

QTreeWidgetItem& ListView::at(int index) const {
    // topLevelItem gives null for a negative index as well as one past the end, so this one test
    // covers both.
    QTreeWidgetItem* item = topLevelItem(index);
    if (!item) throw automation::ComError(35600, "ListView", "Index out of bounds");
    return *item;
}

int ListView::addItem(const QString& key, const QString& text) {
    ByCode code(byCode_);
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kKeyRole, key);
    // Decided when the item is added: switching check boxes on later does not alter existing
    // items. An explicit state is needed, as an item without one shows no box.
    if (checkboxes_) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    addTopLevelItem(item);
    return count() - 1;
}

void ListView::removeItem(int index) {
    ByCode code(byCode_);
    // Deleting the item also takes it out of the tree; the items after it move down by one index.
    delete &at(index);
}

void ListView::clearItems() {
    ByCode code(byCode_);
    clear();
}

// Duplicate keys are not refused by addItem; the first match in the current order wins.
int ListView::findKey(const QString& key) const {
    for (int i = 0; i < count(); ++i)
        if (topLevelItem(i)->data(0, kKeyRole).toString() == key) return i;
    return -1;
}

QString ListView::key(int index) const { return at(index).data(0, kKeyRole).toString(); }
QString ListView::text(int index) const { return at(index).text(0); }

void ListView::setSubItem(int index, int column, const QString& text, bool bold) {
    ByCode code(byCode_);
    QTreeWidgetItem& item = at(index);
    item.setText(column, text);
    // Starts from the view's font, so any other font setting on this cell is replaced.
    QFont f = font();
    f.setBold(bold);
    item.setFont(column, f);
}

QString ListView::subItem(int index, int column) const { return at(index).text(column); }
bool ListView::subItemBold(int index, int column) const { return at(index).font(column).bold(); }

bool ListView::checked(int index) const { return at(index).checkState(0) == Qt::Checked; }

void ListView::setChecked(int index, bool checked) {
    ByCode code(byCode_);
    at(index).setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool ListView::bold(int index) const { return at(index).font(0).bold(); }

void ListView::setBold(int index, bool bold) {
    ByCode code(byCode_);
    QTreeWidgetItem& item = at(index);
    // Covers the sub-items too, overriding the bold given to setSubItem; bold() then reads column
    // 0 alone.
    for (int c = 0; c < std::max(1, columnCount()); ++c) {
        QFont f = item.font(c);
        f.setBold(bold);
        item.setFont(c, f);
    }
}

int ListView::selectedIndex() const {
    const auto items = selectedItems();
    return items.isEmpty() ? -1 : indexOfTopLevelItem(items.front());
}

void ListView::setSelectedIndex(int index) {
    // Any negative index clears the selection, while one past the end throws from at().
    if (index < 0) {
        clearSelection();
        return;
    }
    QTreeWidgetItem& item = at(index);
    setCurrentItem(&item);
    item.setSelected(true);
}

}  // namespace platform::forms
