#pragma once
// How a window's table view works with a list of records (RecordsModel behind a
// RecordsFilter): sorting on a heading click and reloading in place.
class QAbstractItemView;
class QString;
class QTableView;
class QWidget;
class RecordsFilter;
class RecordsModel;

// A read-only list of whole rows showing `shown`, as the program's lists are.
QTableView* RecordsTable(QWidget* parent, RecordsFilter* shown, const QString& accessibleName);
// A click on a heading sorts by its column, a second click the other way; the
// heading shows the order from the first click on.
void SortOnHeadingClick(QTableView* view, RecordsFilter* filter);
// Reads the records again and keeps the user on the row they stood on, as a grid
// refilled in place does (the record there may now be another).
void ReloadKeepingPlace(QAbstractItemView* view, RecordsModel& records);
