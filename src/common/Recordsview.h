#pragma once
// How a window's table view works with a list of records (RecordsModel behind a
// RecordsFilter): sorting on a heading click and reloading in place; and the
// lists of records a window fills from rows it makes itself.
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

#include "common/recordsmodel.h"

class QAbstractItemView;
class QWidget;

// A read-only list of whole rows showing `shown`, as the program's lists are.
QTableView* RecordsTable(QWidget* parent, RecordsFilter* shown, const QString& accessibleName);
// A click on a heading sorts by its column, a second click the other way; the
// heading shows the order from the first click on.
void SortOnHeadingClick(QTableView* view, RecordsFilter* filter);
// Reads the records again and keeps the user on the row they stood on, as a grid
// refilled in place does (the record there may now be another).
void ReloadKeepingPlace(QAbstractItemView* view, RecordsModel& records);

// A table's records in columns sorted by a heading click, kept by a finder as
// the user types, with a tick box each where the list ticks. Rows are counted
// in the records' own order (`row` below), whichever way the list is sorted, so
// what is sent goes in record order and the ticks stay with their records. The
// font is fixed-pitch and the rows tall enough for Polish capitals' accents.
class RecordsList : public QTableView {
    Q_OBJECT
public:
    // `numeric` columns sort by value; `hidden` ones are found by, not shown
    // (the goods' barcode); `chars` is how many characters a column holds
    // (by default its heading). The first column is the record's number.
    struct Columns {
        QStringList headings;
        QList<int> numeric{};
        QList<int> hidden{};
        QList<int> chars{};
        bool ticks = true;
    };
    RecordsList(QWidget* parent, const char* name, const QString& caption, const Columns& columns);
    // Shows these records, none ticked.
    void SetRows(QList<RecordRow> rows);
    int Count() const { return records_->Records(); }
    int Number(int row) const { return records_->Number(row); }
    QString Line(int row) const { return records_->Line(row); }
    bool Ticked(int row) const { return records_->Ticked(row); }
    void SetTicked(int row, bool on) { records_->SetTicked(row, on); }
    void SetTicked(const QList<int>& rows, bool on) { records_->SetTicked(rows, on); }
    void TickWhere(const std::function<bool(int row)>& tick) { records_->TickWhere(tick); }
    // Keeps the rows whose number starts with, or whose cells hold, the text.
    void SetFindText(const QString& text);
    // Whether the finder keeps a row.
    bool Shown(int row) const;
    // The rows the finder keeps, in record order.
    QList<int> ShownRows() const;
    // The row the user stands on; -1 for none.
    int CurrentRow() const;
    void SetCurrentRow(int row);
    // Where a row is shown now (for a click on it).
    QModelIndex ShownIndex(int row, int column = 0) const;

signals:
    // A row chosen with the mouse or moved to with the keyboard.
    void RowClicked(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    RecordsModel* records_;
    RecordsFilter* shown_;
};
