#pragma once
// The program's list-view routines: the sort icons of the column headers and a column's width
// to its contents.
namespace platform::forms {
class ListView;
}

namespace kestravo3 {

// The header of the sort column (the list's sort key) shows image number = the sort order of the
// header image list (0 ascending, 1 descending) right of its text; every other header text only.
void ShowSortIcons(platform::forms::ListView& list);
// The column's width to its contents.
void AutoSizeColumn(platform::forms::ListView& list, int column);
// A click on column `column`'s header: sorting by that column with the order toggled
// (ascending becomes descending, any other order ascending), then the sort icons.
void SortByColumnClick(platform::forms::ListView& list, int column);

}  // namespace kestravo3
