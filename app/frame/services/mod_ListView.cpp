/*
 * Changes a list's sort key and order on a header click and sets the header icons from them.
 */
#include "app/frame/services/mod_ListView.h"

#include "platform/forms/ListView.h"

namespace kestravo3 {

void ShowSortIcons(platform::forms::ListView& list) {
    for (int c = 0; c < list.columnCount(); ++c) list.setHeaderImage(c, c == list.sortKey() ? list.sortOrder() : -1);
}

void AutoSizeColumn(platform::forms::ListView& list, int column) { list.autoSizeColumn(column); }

void SortByColumnClick(platform::forms::ListView& list, int column) {
    list.setSorted(false);
    list.setSortKey(column);
    // The order toggles even when another column is clicked: order 0 becomes 1 whichever column
    // was sorted before.
    list.setSortOrder(list.sortOrder() == 0 ? 1 : 0);
    list.setSorted(true);
    ShowSortIcons(list);
}

}  // namespace kestravo3
