#pragma once
// The check lists: a fixed-pitch list whose rows have a tick box and are tall
// enough for Polish capitals with accents.
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

#include "common/recordsmodel.h"

class QListWidget;
class QWidget;

QListWidget* CheckList(QWidget* parent, const char* name, const QString& caption);
// A row with its tick box; `number` is the record it stands for, kept with the
// row (never read back out of its text).
void AddChecked(QListWidget* list, const QString& text, int number = 0);
int RowRecord(const QListWidget* list, int row);

// A table's records with a tick box each, in columns sorted by a heading click,
// kept by a finder as the user types. Rows are counted in the records' own
// order (`row` below), whichever way the list is sorted, so what is sent goes
// in record order and the ticks stay with their records.
class TickList : public QTableView {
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
    };
    TickList(QWidget* parent, const char* name, const QString& caption, const Columns& columns);
    // Shows these records, none ticked.
    void SetRows(QList<RecordRow> rows);
    int Count() const { return records_->Records(); }
    int Number(int row) const { return records_->Number(row); }
    QString Line(int row) const { return records_->Line(row); }
    bool Ticked(int row) const { return records_->Ticked(row); }
    void SetTicked(int row, bool on) { records_->SetTicked(row, on); }
    void SetTicked(const QList<int>& rows, bool on) { records_->SetTicked(rows, on); }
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
    void RowClicked(int row);

private:
    QList<int> chars_;
    QList<RecordRow> rows_;
    RecordsModel* records_;
    RecordsFilter* shown_;
};
